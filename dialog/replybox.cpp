#include "dialog/replybox.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QTextEdit>

namespace {

// Ten lines, each cut to two rows by fitted(), keep the box inside a 640 x 480 screen.
// The cut in characters comes first and keeps a megabyte out of the font measuring.
constexpr int maxLines = 10;
constexpr int maxLineLength = 160;
constexpr int maxCharacters = 800;

const QChar ellipsis(0x2026);

// Never between the two halves of a surrogate pair.
int cutAt(const QString& text, int position)
{
    return position > 0 && text.at(position - 1).isHighSurrogate() ? position - 1 : position;
}

}  // namespace

QString ReplyBox::shortened(const QString& reply)
{
    QString shown;
    int start = 0;
    for (int line = 0; line < maxLines; ++line) {
        const int newline = reply.indexOf(QLatin1Char('\n'), start);
        const int end = newline < 0 ? reply.size() : newline;
        const int room = maxCharacters - shown.size();
        const int limit = qMin(maxLineLength, room);
        if (end - start > limit) {
            shown += reply.mid(start, cutAt(reply, start + limit) - start);
            shown += ellipsis;
            if (limit == room)
                return shown;  // the budget is spent
        } else {
            shown += reply.mid(start, end - start);
        }
        if (newline < 0)
            return shown;
        shown += QLatin1Char('\n');
        start = newline + 1;
    }
    return start == reply.size() ? shown : shown + ellipsis;  // more lines follow
}

QString ReplyBox::fitted(const QString& text) const
{
    // QMessageBox makes the box about half the screen wide, at most 500 px, and wraps its
    // text to that; the icon and the margins take some 80 px of it. A word wider than the
    // column cannot wrap and would widen the box up to the whole screen, so it is cut;
    // a line is cut at two rows' worth, so the box keeps its height.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const int column = qMin(screen ? screen->availableGeometry().width() / 2 : 400, 500) - 80;
    const QFontMetrics metrics(font());
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        QStringList words = line.split(QLatin1Char(' '));
        for (QString& word : words)
            if (metrics.horizontalAdvance(word) > column)
                word = metrics.elidedText(word, Qt::ElideRight, column);
        line = metrics.elidedText(words.join(QLatin1Char(' ')), Qt::ElideRight, 2 * column);
    }
    return lines.join(QLatin1Char('\n'));
}

ReplyBox::ReplyBox(const QString& title, const QString& reply, QWidget* parent, const QString& note)
    : QMessageBox(QMessageBox::Information, title, QString(), QMessageBox::Ok, parent)
{
    setTextFormat(Qt::PlainText);
    const QString shown = fitted(shortened(reply));
    setText(shown);
    const QString lead = note.isEmpty() ? QString() : note + QLatin1String("\n\n");
    if (shown != reply) {
        // Translated with the dialog's own texts.
        setInformativeText(
            QCoreApplication::translate("ZephCrashReporter", "The server's whole answer is in the details."));
        // Laying out a megabyte takes a good part of a second, so the details get the
        // reply when they are first opened; until then they hold what the box shows.
        // Wrapped, a megabyte on one line would take a minute; unwrapped it scrolls.
        setDetailedText(lead + shown);
        details = findChild<QTextEdit*>();
        if (details)
            details->setLineWrapMode(QTextEdit::NoWrap);
        for (QAbstractButton* button : buttons())
            if (buttonRole(button) == QMessageBox::ActionRole)
                connect(button, &QAbstractButton::clicked, this, [this, lead, reply] {
                    if (details && !detailsFilled)
                        details->setPlainText(lead + reply);
                    detailsFilled = true;
                });
    } else if (!note.isEmpty()) {
        setDetailedText(note);
    }
    setDefaultButton(QMessageBox::Ok);
}

void ReplyBox::resizeEvent(QResizeEvent* event)
{
    QMessageBox::resizeEvent(event);
    // Opening the details grows the box downwards; keep all of it on the screen.
    const QScreen* shownOn = screen();
    if (!isVisible() || !shownOn)
        return;
    const QRect available = shownOn->availableGeometry();
    QRect frame = frameGeometry();
    if (available.contains(frame))
        return;
    frame.moveBottom(qMin(frame.bottom(), available.bottom()));
    frame.moveRight(qMin(frame.right(), available.right()));
    frame.moveTop(qMax(frame.top(), available.top()));
    frame.moveLeft(qMax(frame.left(), available.left()));
    move(frame.topLeft());
}

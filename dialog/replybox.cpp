#include "dialog/replybox.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QTextEdit>

namespace {

// A dozen short lines keep the box well inside a 640 x 480 screen; a line without
// spaces cannot wrap, so lines are cut well before they would widen the box.
constexpr int maxLines = 12;
constexpr int maxLineLength = 72;
constexpr int maxCharacters = 600;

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
        const int limit = qMin(maxLineLength, maxCharacters - shown.size());
        if (end - start > limit)
            return shown + reply.mid(start, cutAt(reply, start + limit) - start) + ellipsis;
        shown += reply.midRef(start, end - start);
        if (newline < 0)
            return shown;  // all of it
        shown += QLatin1Char('\n');
        start = newline + 1;
    }
    return start == reply.size() ? shown : shown + ellipsis;
}

QString ReplyBox::fitted(const QString& text) const
{
    // A line wider than the box's text column would widen the box, or wrap into many; the
    // column is about half the screen, at most 500 px, as QMessageBox lays it out.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const int width = qMin(screen ? screen->availableGeometry().width() / 2 : 320, 500) - 40;
    const QFontMetrics metrics(font());
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, width);
    return lines.join(QLatin1Char('\n'));
}

ReplyBox::ReplyBox(const QString& title, const QString& reply, QWidget* parent)
    : QMessageBox(QMessageBox::Information, title, QString(), QMessageBox::Ok, parent)
{
    setTextFormat(Qt::PlainText);
    const QString shown = fitted(shortened(reply));
    setText(shown);
    if (shown != reply) {
        setInformativeText(tr("The server's whole answer is in the details."));
        setDetailedText(reply);
        // Wrapped, a megabyte on one line takes a minute to lay out; unwrapped it scrolls.
        if (auto* details = findChild<QTextEdit*>())
            details->setLineWrapMode(QTextEdit::NoWrap);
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

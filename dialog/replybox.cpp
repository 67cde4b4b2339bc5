#include "dialog/replybox.h"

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

// The length of the line break at position (CR LF is one), 0 where there is none.
// Qt's layout ends a line at LF, CR, U+2028 and U+2029; VT, FF and U+0085 end one in
// Unicode's line-breaking rules. Each counts as a line of the box.
int lineBreakAt(const QString& text, int position)
{
    switch (text.at(position).unicode()) {
    case u'\r':
        return position + 1 < text.size() && text.at(position + 1) == QLatin1Char('\n') ? 2 : 1;
    case u'\n':
    case u'\v':
    case u'\f':
    case 0x0085:  // next line
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
        return 1;
    default:
        return 0;
    }
}

// Where the line that begins at start ends: at its line break, or at the text's end.
int lineEnd(const QString& text, int start)
{
    int end = start;
    while (end < text.size() && lineBreakAt(text, end) == 0)
        ++end;
    return end;
}

}  // namespace

QString ReplyBox::shortened(const QString& reply)
{
    QString shown;
    int start = 0;
    for (int line = 0; line < maxLines; ++line) {
        const int end = lineEnd(reply, start);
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
        if (end == reply.size())
            return shown;
        const int breakLength = lineBreakAt(reply, end);
        shown += reply.mid(end, breakLength);  // the line break as the server sent it
        start = end + breakLength;
    }
    return start == reply.size() ? shown : shown + ellipsis;  // more lines follow
}

QString ReplyBox::detailed(const QString& reply)
{
    if (reply.size() <= maxDetailCharacters)
        return reply;
    const int kept = cutAt(reply, maxDetailCharacters);
    int leftOut = 0;  // in characters, a surrogate pair being one
    for (int i = kept; i < reply.size(); ++i)
        if (!(reply.at(i).isLowSurrogate() && reply.at(i - 1).isHighSurrogate()))
            ++leftOut;
    return reply.left(kept) + ellipsis + QLatin1String("\n\n")
        + QCoreApplication::translate("ZephCrashReporter", "%n more characters of the server's answer are not shown.",
                                      nullptr, leftOut);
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
    QString result;
    int start = 0;
    for (;;) {
        const int end = lineEnd(text, start);
        QStringList words = text.mid(start, end - start).split(QLatin1Char(' '));
        for (QString& word : words)
            if (metrics.horizontalAdvance(word) > column)
                word = metrics.elidedText(word, Qt::ElideRight, column);
        result += metrics.elidedText(words.join(QLatin1Char(' ')), Qt::ElideRight, 2 * column);
        if (end == text.size())
            return result;
        const int breakLength = lineBreakAt(text, end);
        result += text.mid(end, breakLength);
        start = end + breakLength;
    }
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
        setInformativeText(reply.size() <= maxDetailCharacters
                               ? QCoreApplication::translate("ZephCrashReporter",
                                                             "The server's whole answer is in the details.")
                               : QCoreApplication::translate("ZephCrashReporter",
                                                             "The start of the server's answer is in the details."));
        setDetailedText(lead + detailed(reply));
        // Unwrapped: wrapping a long line costs many times what laying it out does.
        if (auto* details = findChild<QTextEdit*>())
            details->setLineWrapMode(QTextEdit::NoWrap);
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

/*
 * Puts invisible Unicode marks into values bound for displayed text: address() adds word joiners
 * first and hands the result to isolated(), while spoken() strips the joiners again.
 */
#include "dialog/shownvalue.h"

#include <QTextBoundaryFinder>

namespace ShownValue {

namespace {
constexpr QChar wordJoiner(0x2060);
}  // namespace

QString isolated(const QString& value, Qt::LayoutDirection direction)
{
    if (direction != Qt::RightToLeft || value.isEmpty())
        return value;
    return QChar(0x2068) + value + QChar(0x2069);  // first strong isolate, pop directional isolate
}

QString address(const QString& value, Qt::LayoutDirection direction)
{
    QString joined;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, value);
    int from = 0;
    // The start and the end get no joiner; toNextBoundary() returns -1 when none is left, which
    // ends the loop.
    for (int at = breaks.toNextBoundary(); at > 0 && at < value.size(); at = breaks.toNextBoundary()) {
        joined += value.mid(from, at - from) + wordJoiner;
        from = at;
    }
    joined += value.mid(from);
    return isolated(joined, direction);
}

QString spoken(QString text)
{
    return text.remove(wordJoiner);
}

}  // namespace ShownValue

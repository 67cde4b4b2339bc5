#pragma once

#include <QString>
#include <Qt>

// A value (an address, a path, a file name) put into a text the dialog shows. Never for
// a text the user may copy, such as the failure details or a tooltip: the marks would
// travel with it.
namespace ShownValue {

// In right-to-left text, set apart from it by direction isolates (U+2068 … U+2069), so
// that a left-to-right value reads whole on one side, its slashes and dots included;
// left-to-right text takes it as it is.
QString isolated(const QString& value, Qt::LayoutDirection direction);

// As isolated, and kept on one line: a word joiner (U+2060) at every place where Qt
// would otherwise let the line break ("https://|www").
QString address(const QString& value, Qt::LayoutDirection direction);

// A text as it is to be read out: without the word joiners, which only keep the lines
// whole on screen (the isolates stay: they say how the text reads).
QString spoken(QString text);

}  // namespace ShownValue

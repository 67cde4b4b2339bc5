#pragma once

#include <QString>

#include <string>

// Text crosses between Qt and the transport as UTF-16 code units, cut at the first
// U+0000, with no other conversion.
inline std::u16string toWide(const QString& text)
{
    const int end = text.indexOf(QChar(0));
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), end < 0 ? text.size() : end);
}

// And back the same way; unlike QString::fromUtf16 this gives a leading byte-order
// mark no meaning.
inline QString fromWide(const std::u16string& text)
{
    const std::size_t end = text.find(u'\0');
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   int(end == std::u16string::npos ? text.size() : end));
}

#pragma once

#include "transport/utfconversion.h"

#include <QString>

#include <string>
#include <string_view>

// Text crosses between Qt and the transport as UTF-8, converted here and nowhere
// else, by the transport's rules: cut at the first U+0000 (or zero byte), and an
// unpaired surrogate or malformed UTF-8 becomes U+FFFD. QString::toUtf8 keeps the
// zero and writes an unpaired surrogate otherwise, so it is not used.
inline std::string utf8FromText(const QString& text)
{
    return transport::toUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

// And back the same way; a leading byte-order mark stays a character of the text.
inline QString textFromUtf8(const std::string& bytes)
{
    const std::u16string units = transport::fromUtf8(bytes);
    return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<int>(units.size()));
}

#pragma once

#include <string>

namespace transport {

// Both conversions stop at the first zero unit or byte, turn malformed input
// (unpaired surrogates, invalid UTF-8) into U+FFFD and never fail.
std::string toUtf8(const std::u16string& text);
std::u16string fromUtf8(const std::string& bytes);

} // namespace transport

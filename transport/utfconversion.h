#pragma once

#include <string>
#include <string_view>

namespace transport {

// Both conversions stop at the first zero unit or byte, turn malformed input
// (unpaired surrogates, invalid UTF-8) into U+FFFD and never fail.
std::string toUtf8(std::u16string_view text);
std::u16string fromUtf8(std::string_view bytes);

} // namespace transport

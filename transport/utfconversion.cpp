/*
 * Converts between UTF-16 and UTF-8 through utfcpp's unchecked functions, which do not test their
 * input. Each direction therefore repairs the text first: toUtf8 unit by unit as it goes, fromUtf8
 * in a separate pass over the bytes.
 */
#include "transport/utfconversion.h"

#include <iterator>

#include <utf8.h>

namespace transport {

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

bool isLeadSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isTrailSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

std::string toUtf8(std::u16string_view text)
{
    const std::u16string_view::size_type end = text.find(u'\0');
    const std::u16string_view::size_type length = end == std::u16string_view::npos ? text.size() : end;

    // utfcpp throws on an unpaired surrogate instead of replacing it, so the
    // code points are paired here and only the encoding is left to it.
    std::string result;
    result.reserve(length);
    auto out = std::back_inserter(result);
    for (std::u16string_view::size_type i = 0; i < length; ++i) {
        const char16_t unit = text[i];
        char32_t codePoint = unit;
        if (isLeadSurrogate(unit) && i + 1 < length && isTrailSurrogate(text[i + 1])) {
            // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // The trail unit is then skipped, or the next round would replace it as unpaired.
            codePoint = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            ++i;
        } else if (isLeadSurrogate(unit) || isTrailSurrogate(unit)) {
            codePoint = replacementCharacter;
        }
        out = utf8::unchecked::append(codePoint, out);
    }
    return result;
}

std::u16string fromUtf8(std::string_view bytes)
{
    const std::string_view::size_type end = bytes.find('\0');
    const std::string_view::size_type length = end == std::string_view::npos ? bytes.size() : end;

    std::string valid;
    valid.reserve(length);
    // The repaired copy can outgrow the reserved length, as U+FFFD takes three bytes.
    utf8::replace_invalid(bytes.begin(), bytes.begin() + length, std::back_inserter(valid),
                          replacementCharacter);

    std::u16string result;
    // Enough for any text: one to three bytes make one unit, four bytes make two.
    result.reserve(valid.size());
    utf8::unchecked::utf8to16(valid.begin(), valid.end(), std::back_inserter(result));
    return result;
}

} // namespace transport

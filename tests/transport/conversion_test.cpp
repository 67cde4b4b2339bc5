/*
 * Checks HttpFormUpload's two text conversions, UTF-16 to UTF-8 and back, against tables of inputs
 * and expected outputs. In both directions the text ends at the first zero unit, and malformed
 * input becomes U+FFFD while the text around it is kept. A mismatch is reported with the row's
 * name and the remaining rows still run.
 */
#include "transport/httpformupload.h"

#include <gtest/gtest.h>

namespace {

using namespace transport;

struct Utf16Case {
    const char* name;
    std::u16string input;
    std::string expected;
};

TEST(Utf16ToUtf8, ConvertsCutsAndReplaces)
{
    // Rows with an embedded zero pass an explicit length, since a bare literal would end at that
    // zero. With D83D D83D DE00 the first lead is replaced alone and the second still pairs with
    // the trail, giving U+1F600.
    const Utf16Case cases[] = {
        {"empty", u"", ""},
        {"ascii", u"prod", "prod"},
        {"two-byte", u"\u00e9", "\xC3\xA9"},
        {"three-byte", u"\u20ac", "\xE2\x82\xAC"},
        {"surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"cut at zero", std::u16string(u"ab\0cd", 5), "ab"},
        {"zero first", std::u16string(u"\0x", 2), ""},
        {"lone lead at end", std::u16string{u'a', char16_t(0xD83D)}, "a\xEF\xBF\xBD"},
        {"lead before non-trail", std::u16string{char16_t(0xD83D), u'b'}, "\xEF\xBF\xBD" "b"},
        {"lone trail", std::u16string{char16_t(0xDE00), u'c'}, "\xEF\xBF\xBD" "c"},
        {"two leads then trail", std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},
         "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    };
    for (const Utf16Case& c : cases)
        EXPECT_EQ(HttpFormUpload::utf16ToUtf8(c.input), c.expected) << c.name;
}

struct Utf8Case {
    const char* name;
    std::string input;
    std::u16string expected;
};

TEST(Utf8ToUtf16, ConvertsCutsAndReplaces)
{
    const char16_t fffd = 0xFFFD;
    // E2 28 A1 shows where decoding resumes: E2 is replaced, 28 is kept as '(' and A1 is replaced
    // as a stray.
    const Utf8Case cases[] = {
        {"empty", "", u""},
        {"ascii", "Thank you", u"Thank you"},
        {"two-byte", "\xC3\xA9", u"\u00e9"},
        {"four-byte", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"cut at zero", std::string("ok\0rest", 7), u"ok"},
        {"stray continuation", "a\x80" "b", std::u16string{u'a', fffd, u'b'}},
        {"invalid lead", "\xFF", std::u16string{fffd}},
        {"truncated sequence", "x\xE2\x82", std::u16string{u'x', fffd}},
        {"overlong", "\xC0\xAF", std::u16string{fffd}},
        {"encoded surrogate", "\xED\xA0\x80", std::u16string{fffd}},
        {"truncated four-byte", "\xF0\x9F\x98", std::u16string{fffd}},
        {"bad continuation", "\xE2\x28\xA1", std::u16string{fffd, u'(', fffd}},
    };
    // One U+FFFD per invalid sequence, never '?'.
    for (const Utf8Case& c : cases)
        EXPECT_EQ(HttpFormUpload::utf8ToUtf16(c.input), c.expected) << c.name;
}

} // namespace

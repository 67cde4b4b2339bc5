// The two conversions: well-formed output whatever the input, cut at the first
// zero, and a round trip that gives back every well-formed text unchanged.

#include "fuzz_support.h"

#include "transport/utfconversion.h"

namespace {

// The UTF-16 text up to its first zero with every unpaired surrogate as U+FFFD.
std::u16string repaired(const std::u16string& units)
{
    std::u16string out;
    for (std::size_t i = 0; i < units.size() && units[i] != 0; ++i) {
        const char16_t unit = units[i];
        const bool lead = unit >= 0xD800 && unit <= 0xDBFF;
        const bool trail = unit >= 0xDC00 && unit <= 0xDFFF;
        if (lead && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            out.push_back(unit);
            out.push_back(units[++i]);
        } else {
            out.push_back(lead || trail ? char16_t(0xFFFD) : unit);
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The bytes as UTF-8.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string decoded = transport::fromUtf8(bytes);
    FUZZ_CHECK(decoded.find(u'\0') == std::u16string::npos);
    FUZZ_CHECK(fuzzsupport::isValidUtf16(decoded));
    const std::string prefix = bytes.substr(0, bytes.find('\0'));
    if (fuzzsupport::isValidUtf8(prefix))
        FUZZ_CHECK(transport::toUtf8(decoded) == prefix);
    else
        FUZZ_CHECK(decoded.find(u'\uFFFD') != std::u16string::npos);

    // The same bytes as UTF-16 code units.
    const std::u16string units = fuzzsupport::unitsOf(data, size);
    const std::string encoded = transport::toUtf8(units);
    FUZZ_CHECK(encoded.find('\0') == std::string::npos);
    FUZZ_CHECK(fuzzsupport::isValidUtf8(encoded));
    FUZZ_CHECK(transport::fromUtf8(encoded) == repaired(units));
    return 0;
}

// The spelling rules of the UI-language argument: whatever the bytes, a name read is well
// formed and reads back as itself, letter case does not matter, the choice is always one
// of the shipped files in the script asked for, and the corrected English when none fits.

#include "fuzz_support.h"

#include "app/languagechoice.h"
#include "translations/shippedlanguages.h"

#include <algorithm>

namespace {

const std::vector<std::string> shipped(shippedlanguages::codes.begin(), shippedlanguages::codes.end());

bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string flippedCase(std::string text)
{
    for (char& c : text)
        c = isLower(c) ? char(c - 'a' + 'A') : isUpper(c) ? char(c - 'A' + 'a') : c;
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string spelling(reinterpret_cast<const char*>(data), size);
    const auto name = languagechoice::parse(spelling);
    if (name) {
        FUZZ_CHECK(name->language.size() == 2 || name->language.size() == 3);
        FUZZ_CHECK(std::all_of(name->language.begin(), name->language.end(), isLower));
        FUZZ_CHECK(name->region.empty() || (name->region.size() == 2 && std::all_of(name->region.begin(), name->region.end(), isUpper))
                   || (name->region.size() == 3 && std::all_of(name->region.begin(), name->region.end(), isDigit)));
        FUZZ_CHECK(name->script.empty()
                   || (name->script.size() == 4 && isUpper(name->script[0])
                       && std::all_of(name->script.begin() + 1, name->script.end(), isLower)));
        const auto again = languagechoice::parse(name->text());
        FUZZ_CHECK(again && again->language == name->language && again->region == name->region);
    }
    const auto flipped = languagechoice::parse(flippedCase(spelling));
    FUZZ_CHECK(flipped.has_value() == name.has_value() && (!name || *flipped == *name));

    const std::string picked = languagechoice::pick(spelling, shipped);
    FUZZ_CHECK(picked.empty() || std::find(shipped.begin(), shipped.end(), picked) != shipped.end());
    FUZZ_CHECK(picked.empty() == (!name || std::none_of(shipped.begin(), shipped.end(), [&](const std::string& file) {
                                      const auto shippedName = languagechoice::parse(file);
                                      return shippedName->language == name->language
                                             && languagechoice::scriptOf(*shippedName) == languagechoice::scriptOf(*name);
                                  })));
    // Never a file in another script than the one asked for (Simplified for a Traditional reader).
    if (!picked.empty())
        FUZZ_CHECK(languagechoice::scriptOf(*languagechoice::parse(picked)) == languagechoice::scriptOf(*name));
    if (name && !name->region.empty() && name->script.empty()
        && std::find(shipped.begin(), shipped.end(), name->text()) != shipped.end())
        FUZZ_CHECK(picked == name->text());

    // The argument decides whenever it names a shipped language; the user's come after,
    // the corrected English last.
    const std::string chosen = languagechoice::choose(spelling, {"fr-FR", spelling}, shipped);
    FUZZ_CHECK(chosen == (picked.empty() ? "fr" : picked));
    FUZZ_CHECK(languagechoice::choose(spelling, {spelling}, shipped) == (picked.empty() ? "en" : picked));
    return 0;
}

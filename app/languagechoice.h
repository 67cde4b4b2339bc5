#pragma once

// Which translation a language spelling asks for. Plain C++, so the fuzz build, which has
// no Qt, can test the spelling rules as they are.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace languagechoice {

// A language as the translations are named: "de", "pt_BR", "zh_CN".
struct LanguageName {
    std::string language;  // two or three lower-case letters
    std::string region;    // two upper-case letters, three digits, or empty

    std::string text() const { return region.empty() ? language : language + '_' + region; }
    bool operator==(const LanguageName& other) const
    {
        return language == other.language && region == other.region;
    }
};

// Reads the usual spellings: "de", "de_DE", "de-DE", "de_DE.UTF-8", "de_DE@euro" and
// BCP 47 tags such as "zh-Hans-CN" (the script is left out). Letters in any case.
// Nothing for an empty text, "C", "POSIX" or anything else.
std::optional<LanguageName> parse(std::string_view spelling);

// The shipped translation for one spelling: the exact name, else the one file of that
// language (a file without a region first, then the alphabetically first). Empty when
// nothing fits. `shipped` holds names as LanguageName::text() gives them.
std::string pick(std::string_view spelling, const std::vector<std::string>& shipped);

// The translation for the UI-language argument, else for the first of the user's
// languages that has one; empty means the source texts.
std::string choose(std::string_view argument, const std::vector<std::string>& userLanguages,
                   const std::vector<std::string>& shipped);

}  // namespace languagechoice

#pragma once

// Which translation a language spelling asks for, and which languages the user's locale
// asks for. Plain C++, so the fuzz build, which has no Qt, can test the rules as they are.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace languagechoice {

// The translation shown when nothing else fits: the corrected English, never the source texts.
inline constexpr std::string_view fallback = "en";

// A language as the translations are named: "de", "pt_BR", "zh_CN".
struct LanguageName {
    std::string language;  // two or three lower-case letters
    std::string script;    // "Hant", "Latn": a capital and three small letters, or empty
    std::string region;    // two upper-case letters, three digits, or empty

    // The name a translation file carries; the script is not part of it.
    std::string text() const { return region.empty() ? language : language + '_' + region; }
    bool operator==(const LanguageName& other) const
    {
        return language == other.language && script == other.script && region == other.region;
    }
};

// Reads the usual spellings: "de", "de_DE", "de-DE", "de_DE.UTF-8", "de_DE@euro" and
// BCP 47 tags such as "zh-Hant-TW". Letters in any case. Nothing for an empty text, "C",
// "POSIX" or anything else.
std::optional<LanguageName> parse(std::string_view spelling);

// The script a name is written in when it names none: Traditional Chinese for Taiwan,
// Hong Kong and Macao, Simplified for other Chinese; empty where one script serves all.
std::string scriptOf(const LanguageName& name);

// The shipped translation for one spelling: the exact name, else a file of that language
// in the same script (a file without a region first, then the alphabetically first).
// Empty when nothing fits. `shipped` holds names as LanguageName::text() gives them.
std::string pick(std::string_view spelling, const std::vector<std::string>& shipped);

// The locale variables as the environment has them (empty when unset).
struct LocaleVariables {
    std::string lcAll;
    std::string lcMessages;
    std::string lang;
    std::string language;  // gettext's LANGUAGE, a list separated by colons
};

// The user's languages in gettext's order: none for a C or POSIX locale (LC_ALL, else
// LC_MESSAGES, else LANG, the first that is set), whatever LANGUAGE says; otherwise
// LANGUAGE's entries, then that locale.
std::vector<std::string> userLanguages(const LocaleVariables& variables);

// The translation for the UI-language argument, else for the first of the user's
// languages that has one, else the fallback.
std::string choose(std::string_view argument, const std::vector<std::string>& userLanguages,
                   const std::vector<std::string>& shipped);

}  // namespace languagechoice

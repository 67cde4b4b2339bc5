/*
 * Turns loosely spelled language names into the name of a shipped translation. parse splits and
 * normalises a spelling, scriptOf supplies the script it leaves out, and pick compares the result
 * with each shipped name. userLanguages orders the locale variables into a list, which choose
 * tries after the explicit argument and before the fallback. Nothing is kept between calls; a
 * spelling that fits nothing yields an empty result, and the next candidate gets its turn.
 */
#include "app/languagechoice.h"

#include <algorithm>

namespace languagechoice {

namespace {

// Plain ASCII ranges keep these four independent of the process locale, and bytes of other UTF-8
// characters count as neither letter nor digit.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool allOf(std::string_view part, bool (*test)(char))
{
    // all_of is true for an empty range, so emptiness has to be ruled out separately.
    return !part.empty() && std::all_of(part.begin(), part.end(), test);
}

// "C", "POSIX" and their code-set forms ("C.UTF-8"): the locale of no language.
bool isPortableLocale(std::string_view locale)
{
    locale = locale.substr(0, locale.find_first_of(".@"));
    return locale == "C" || locale == "POSIX";
}

}  // namespace

std::optional<LanguageName> parse(std::string_view spelling)
{
    // POSIX names carry a code set and a modifier after the name; neither picks a translation.
    spelling = spelling.substr(0, spelling.find_first_of(".@"));

    std::vector<std::string_view> parts;
    // Empty pieces are kept on purpose: "de_" becomes "de" and "", and the empty region is refused
    // further down.
    for (;;) {
        const std::size_t separator = spelling.find_first_of("_-");
        parts.push_back(spelling.substr(0, separator));
        if (separator == std::string_view::npos)
            break;
        spelling.remove_prefix(separator + 1);
    }
    if (parts.size() > 3)
        return std::nullopt;

    LanguageName name;
    const std::string_view language = parts[0];
    // "C" and "POSIX" fail here: one letter, five letters.
    if (language.size() < 2 || language.size() > 3 || !allOf(language, isLetter))
        return std::nullopt;
    for (const char c : language)
        name.language += lower(c);

    // Index of the first part not yet read. The script is optional, so the region may be part 1
    // ("zh_TW") or part 2 ("zh-Hant-TW").
    std::size_t next = 1;
    if (next < parts.size() && parts[next].size() == 4 && allOf(parts[next], isLetter)) {
        for (const char c : parts[next])
            name.script += name.script.empty() ? upper(c) : lower(c);
        ++next;
    }
    if (next < parts.size()) {
        const std::string_view region = parts[next];
        const bool letters = region.size() == 2 && allOf(region, isLetter);
        // Three digits are a UN area code, as in "es-419".
        const bool digits = region.size() == 3 && allOf(region, isDigit);
        if (!letters && !digits)
            return std::nullopt;
        for (const char c : region)
            name.region += upper(c);
        ++next;
    }
    // A part left over makes the whole spelling invalid: "de_DE_AT" stops here with AT unread.
    if (next != parts.size())
        return std::nullopt;
    return name;
}

std::string scriptOf(const LanguageName& name)
{
    if (!name.script.empty())
        return name.script;
    // Chinese is the one language we ship in two scripts; a reader of one may not read the other.
    if (name.language == "zh")
        return name.region == "TW" || name.region == "HK" || name.region == "MO" ? "Hant" : "Hans";
    return std::string();
}

std::string pick(std::string_view spelling, const std::vector<std::string>& shipped)
{
    const std::optional<LanguageName> wanted = parse(spelling);
    if (!wanted)
        return std::string();
    const std::string script = scriptOf(*wanted);

    std::vector<std::string> sameLanguage;
    for (const std::string& file : shipped) {
        // Shipped names go through the same parser, so both sides are compared in normal form and
        // a name that does not parse is passed over. For "zh_HK" the script is Hant, so "zh_CN"
        // drops out and "zh_TW" remains a candidate.
        const std::optional<LanguageName> name = parse(file);
        if (!name || name->language != wanted->language || scriptOf(*name) != script)
            continue;
        // Tested after the script, because text() leaves the script out: "zh-Hant-CN" also reads
        // "zh_CN", yet must not get the Simplified file.
        if (file == wanted->text())
            return file;
        sameLanguage.push_back(file);
    }
    if (sameLanguage.empty())
        return std::string();
    std::sort(sameLanguage.begin(), sameLanguage.end());  // the shortest, region-less name sorts first
    return sameLanguage.front();
}

std::vector<std::string> userLanguages(const LocaleVariables& variables)
{
    const std::string& locale = !variables.lcAll.empty()        ? variables.lcAll
                                : !variables.lcMessages.empty() ? variables.lcMessages
                                                                : variables.lang;
    std::vector<std::string> languages;
    // As gettext: no locale set is the C locale, and the C locale ignores LANGUAGE.
    if (locale.empty() || isPortableLocale(locale))
        return languages;
    std::string_view list = variables.language;
    // Empty entries, as in "de::fr", are skipped. LANGUAGE "de:fr" with the locale "it_IT.UTF-8"
    // gives de, fr, it_IT.UTF-8.
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string_view entry = list.substr(0, colon);
        if (!entry.empty())
            languages.emplace_back(entry);
        list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
    }
    languages.push_back(locale);
    return languages;
}

std::string choose(std::string_view argument, const std::vector<std::string>& userLanguages,
                   const std::vector<std::string>& shipped)
{
    // An argument that does not parse, such as "C", just leaves this empty. With the user language
    // "fr_CA" and "en" and "fr" shipped, the loop then ends on "fr".
    std::string chosen = pick(argument, shipped);
    for (auto language = userLanguages.begin(); chosen.empty() && language != userLanguages.end(); ++language)
        chosen = pick(*language, shipped);
    return chosen.empty() ? std::string(fallback) : chosen;
}

}  // namespace languagechoice

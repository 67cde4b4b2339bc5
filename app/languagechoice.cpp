#include "app/languagechoice.h"

#include <algorithm>

namespace languagechoice {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool allOf(std::string_view part, bool (*test)(char))
{
    return !part.empty() && std::all_of(part.begin(), part.end(), test);
}

}  // namespace

std::optional<LanguageName> parse(std::string_view spelling)
{
    // POSIX names carry a code set and a modifier after the name; neither picks a translation.
    spelling = spelling.substr(0, spelling.find_first_of(".@"));

    std::vector<std::string_view> parts;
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

    std::size_t next = 1;
    if (next < parts.size() && parts[next].size() == 4 && allOf(parts[next], isLetter))
        ++next;  // a script, as in zh-Hans-CN
    if (next < parts.size()) {
        const std::string_view region = parts[next];
        const bool letters = region.size() == 2 && allOf(region, isLetter);
        const bool digits = region.size() == 3 && allOf(region, isDigit);
        if (!letters && !digits)
            return std::nullopt;
        for (const char c : region)
            name.region += upper(c);
        ++next;
    }
    if (next != parts.size())
        return std::nullopt;
    return name;
}

std::string pick(std::string_view spelling, const std::vector<std::string>& shipped)
{
    const std::optional<LanguageName> wanted = parse(spelling);
    if (!wanted)
        return std::string();
    const std::string exact = wanted->text();
    if (std::find(shipped.begin(), shipped.end(), exact) != shipped.end())
        return exact;

    std::vector<std::string> sameLanguage;
    for (const std::string& file : shipped) {
        const std::optional<LanguageName> name = parse(file);
        if (name && name->language == wanted->language)
            sameLanguage.push_back(file);
    }
    if (sameLanguage.empty())
        return std::string();
    std::sort(sameLanguage.begin(), sameLanguage.end());  // the shortest, region-less name sorts first
    return sameLanguage.front();
}

std::string choose(std::string_view argument, const std::vector<std::string>& userLanguages,
                   const std::vector<std::string>& shipped)
{
    std::string chosen = pick(argument, shipped);
    for (auto language = userLanguages.begin(); chosen.empty() && language != userLanguages.end(); ++language)
        chosen = pick(*language, shipped);
    return chosen;
}

}  // namespace languagechoice

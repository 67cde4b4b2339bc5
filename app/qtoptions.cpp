#include "app/qtoptions.h"

#include <cstdlib>
#include <string_view>

namespace qtoptions {
namespace {

// What one pass does with an option it sees.
enum class Take {
    Keep,            // not its option: the argument stays
    Option,          // the option goes, alone
    OptionAndValue,  // the option goes with the argument after it, when there is one
};

// The loop every Qt pass shares: an argument that does not start with '-' stays, and
// "--name" is read as "-name". `match` gets the option and the argument after it
// (null at the end) and says what to take.
template <typename Match>
void runPass(std::vector<std::string>& arguments, Match match)
{
    if (arguments.empty())
        return;
    std::vector<std::string> kept{arguments[0]};
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.empty() || argument[0] != '-') {
            kept.push_back(argument);
            continue;
        }
        std::string_view option(argument);
        if (option.size() > 1 && option[1] == '-')
            option.remove_prefix(1);
        const std::string* next = i + 1 < arguments.size() ? &arguments[i + 1] : nullptr;
        switch (match(option, next)) {
        case Take::Keep:
            kept.push_back(argument);
            break;
        case Take::Option:
            break;
        case Take::OptionAndValue:
            if (next)
                ++i;
            break;
        }
    }
    arguments = std::move(kept);
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string asciiLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// QGuiApplication's choice before any option is read, as Debian 12's Qt 5.15 and 6.4
// make it (neither keeps away from Wayland on GNOME).
std::string platformFromEnvironment(const PlatformEnvironment& environment)
{
    if (!environment.qpaPlatform.empty())
        return environment.qpaPlatform;
    if (environment.qtMajorVersion >= 6) {
        // Qt 6: xcb when DISPLAY is set, Wayland ahead of it when WAYLAND_DISPLAY is set
        // or the session says so, the build's default after both when it is not named.
        std::vector<std::string> order;
        if (environment.displaySet)
            order.push_back("xcb");
        if (environment.waylandDisplaySet || environment.sessionType == "wayland")
            order.insert(order.begin(), "wayland");
        std::string name;
        for (const std::string& entry : order)
            name += (name.empty() ? "" : ";") + entry;
        if (!contains(name, defaultPlatform))
            name += std::string(name.empty() ? "" : ";") + defaultPlatform;
        return name;
    }
    // Qt 5: the build's default, or the desktop session's kind, then the default as a
    // fallback.
    std::string name = defaultPlatform;
    if (environment.sessionType == "x11" && !contains(name, "xcb"))
        name = "xcb";
    else if (environment.sessionType == "wayland" && !contains(name, "wayland"))
        name = "wayland";
    if (!contains(name, defaultPlatform))
        name += std::string(";") + defaultPlatform;
    return name;
}

// The platform pass. -geometry, -title and -icon are xcb's own spellings and count only
// while the name chosen so far starts with "xcb", as Qt checks it argument by argument.
std::string platformPass(std::vector<std::string>& arguments, std::string name)
{
    runPass(arguments, [&](std::string_view option, const std::string* next) {
        const bool xcbIsDefault = startsWith(name, "xcb");
        if (option == "-platform") {
            if (next)
                name = *next;
            return Take::OptionAndValue;
        }
        if (option == "-platformpluginpath" || option == "-platformtheme" || option == "-qwindowgeometry"
            || option == "-qwindowtitle" || option == "-qwindowicon")
            return Take::OptionAndValue;
        if (xcbIsDefault && (option == "-geometry" || option == "-title" || option == "-icon"))
            return Take::OptionAndValue;
        return Take::Keep;
    });
    return name;
}

// The xcb plugin's constructor, run whether or not it then reaches a display.
std::optional<std::string> xcbPass(std::vector<std::string>& arguments)
{
    std::optional<std::string> display;
    runPass(arguments, [&](std::string_view option, const std::string* next) {
        if (option == "-nograb" || option == "-dograb")
            return Take::Option;
        if (!next)
            return Take::Keep;
        if (option == "-display") {
            display = *next;
            return Take::OptionAndValue;
        }
        return option == "-name" || option == "-visual" ? Take::OptionAndValue : Take::Keep;
    });
    return display;
}

// init_platform: the names split at ';', each cut at ':' and lowered.
std::vector<std::string> platformList(const std::string& names)
{
    std::vector<std::string> list;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = names.find(';', start);
        const std::string entry = names.substr(start, end == std::string::npos ? std::string::npos : end - start);
        list.push_back(asciiLower(entry.substr(0, entry.find(':'))));
        if (end == std::string::npos)
            return list;
        start = end + 1;
    }
}

void coreApplicationPass(std::vector<std::string>& arguments)
{
    runPass(arguments, [](std::string_view option, const std::string* next) {
        if (startsWith(option, "-qmljsdebugger="))
            return Take::Option;
        return option == "-qmljsdebugger" && next ? Take::OptionAndValue : Take::Keep;
    });
}

void guiApplicationPass(std::vector<std::string>& arguments)
{
    runPass(arguments, [](std::string_view option, const std::string* next) {
        if (option == "-plugin")
            return Take::OptionAndValue;
        if (option == "-reverse" || option == "-testability" || startsWith(option, "-style="))
            return Take::Option;
        if ((option == "-session" || option == "-style") && next)
            return Take::OptionAndValue;
        return Take::Keep;
    });
}

void applicationPass(std::vector<std::string>& arguments)
{
    runPass(arguments, [](std::string_view option, const std::string* next) {
        // -qdevel and -qdebug are obsolete, and still taken.
        if (option == "-qdevel" || option == "-qdebug" || option == "-widgetcount"
            || startsWith(option, "-stylesheet="))
            return Take::Option;
        return option == "-stylesheet" && next ? Take::OptionAndValue : Take::Keep;
    });
}

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

PlatformEnvironment platformEnvironment(int qtMajorVersion)
{
    return {variable("QT_QPA_PLATFORM"), variable("XDG_SESSION_TYPE"), std::getenv("DISPLAY") != nullptr,
            std::getenv("WAYLAND_DISPLAY") != nullptr, qtMajorVersion};
}

Scan scan(const std::vector<std::string>& argv, const PlatformEnvironment& environment, const PlatformProbe& probe)
{
    Scan result;
    result.arguments = argv;
    const std::string names = platformPass(result.arguments, platformFromEnvironment(environment));
    result.platforms = platformList(names);
    for (const std::string& name : result.platforms) {
        PlatformAttempt attempt{name, std::nullopt};
        if (name == "xcb") {
            attempt.display = xcbPass(result.arguments);
            result.display = attempt.display;
        }
        // No plugin has an empty name.
        if (!name.empty() && probe(attempt)) {
            result.platform = name;
            break;
        }
    }
    coreApplicationPass(result.arguments);
    guiApplicationPass(result.arguments);
    applicationPass(result.arguments);
    return result;
}

}  // namespace qtoptions

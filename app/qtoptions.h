#pragma once

// The arguments QApplication leaves once it has taken Qt's own options out, worked out
// before any Qt object exists: the program has to count its arguments, and find out
// whether a display can be reached, before QApplication aborts for want of one.
// Plain C++, so the fuzz build, which has no Qt, can take it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qtoptions {

// The variables Qt reads when it picks its platform plugin, and whose rules it picks by:
// Qt 5.15 follows XDG_SESSION_TYPE alone, Qt 6 also whichever display variables are set.
struct PlatformEnvironment {
    std::string qpaPlatform;         // QT_QPA_PLATFORM; empty counts as unset, as in Qt
    std::string sessionType;         // XDG_SESSION_TYPE
    bool displaySet = false;         // DISPLAY is set, even to nothing (Qt 6 asks no more)
    bool waylandDisplaySet = false;  // WAYLAND_DISPLAY likewise
    int qtMajorVersion = 5;
};

// The values of this process, for the rules of the given Qt.
PlatformEnvironment platformEnvironment(int qtMajorVersion);

// One platform plugin Qt would try, as init_platform names it: lower case, its
// ":arguments" cut off.
struct PlatformAttempt {
    std::string name;
    std::optional<std::string> display;  // xcb only: the -display value, if one was given
};

// Whether the plugin would start: the display check, or a stand-in for it in tests.
using PlatformProbe = std::function<bool(const PlatformAttempt&)>;

struct Scan {
    std::vector<std::string> arguments;  // the program path first, as arguments() gives them
    std::vector<std::string> platforms;  // the plugins Qt would try, in its order
    std::string platform;                // the one that would start; empty: none would
    std::optional<std::string> display;  // the -display value the xcb plugin took, if any
};

// The default plugin of this Qt build (Debian's is xcb).
inline constexpr char defaultPlatform[] = "xcb";

// Runs Qt 5.15's passes over argv in the order QApplication runs them: the platform
// options, the options of each plugin tried (xcb's own), then QCoreApplication's,
// QGuiApplication's and QApplication's. Each pass sees what the last one left.
Scan scan(const std::vector<std::string>& argv, const PlatformEnvironment& environment, const PlatformProbe& probe);

}  // namespace qtoptions

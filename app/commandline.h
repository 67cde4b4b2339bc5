#pragma once

// What the program answers from its command line alone, before Qt needs a display:
// --help, --version, too few arguments, and a display that cannot be reached.

#include <memory>
#include <optional>
#include <string>

namespace commandline {

inline constexpr int requiredArgumentCount = 7;  // the program path and positions 1 to 6
inline constexpr int exitUsage = 1;        // fewer than six arguments
inline constexpr int exitNoDisplay = 69;   // EX_UNAVAILABLE: no display; the dump is kept

struct Answer {
    // Set when the program is done here, having written what it had to say; empty when
    // the dialog is to be started.
    std::optional<int> exitCode;
    // The display check's connection: keep it until QApplication has made its own.
    std::shared_ptr<void> heldDisplay;
    // The plugins Qt is going to try, in its order ("wayland;xcb").
    std::string platforms;
    std::string program;   // as the program names itself in its messages
    std::string dumpPath;  // the dump that is kept

    // The one line written before the program ends with exitNoDisplay.
    std::string noDisplayLine(const std::string& cause) const;
};

Answer answerWithoutDisplay(int argc, char* argv[]);

}  // namespace commandline

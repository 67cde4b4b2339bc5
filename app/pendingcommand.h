#pragma once

// The kept reports' commands, answered without Qt and without a display:
//   --send-pending      sends the kept reports, oldest first
//   --discard-pending   removes them all

#include <optional>
#include <string>

namespace pendingcommand {

inline constexpr int exitSomeLeft = 75;  // EX_TEMPFAIL: reports stay for a later run

// Where this build sends and keeps reports.
struct Target {
    std::string uploadUrl;
    std::string trustedAuthorities;  // empty: the system's
    std::string packageName;         // names the folder of kept reports
};

// Empty when the command line asks for neither; else the exit code: 0 when no report is
// left, exitSomeLeft when some are, 1 for a usage error.
std::optional<int> run(int argc, char* argv[], const Target& target);

}  // namespace pendingcommand

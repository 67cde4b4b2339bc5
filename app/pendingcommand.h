#pragma once

// The kept reports' commands of a build with KEEP_UNSENT_REPORTS, answered without Qt
// and without a display:
//   --send-pending      sends the kept reports, oldest first
//   --discard-pending   removes them all

#include <optional>
#include <string>
#include <string_view>

namespace pendingcommand {

// The setting as configure leaves it: ON or OFF.
constexpr bool keepsReports(std::string_view keepUnsentReports)
{
    return keepUnsentReports == "ON";
}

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

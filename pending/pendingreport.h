#pragma once

#include <cstdint>
#include <utility>
#include <vector>
#include <optional>
#include <string>
#include <string_view>

namespace pending {

// What a kept report sends again, and its history. Texts are UTF-8; the filename is
// the bytes the report was first sent with (the original dump path).
struct PendingReport {
    std::vector<std::pair<std::string, std::string>> fields;  // in the order they are sent
    std::string filename;
    std::int64_t firstFailureTime = 0;  // seconds since the epoch
    std::string firstFailureCause;
    std::int64_t lastFailureTime = 0;
    std::string lastFailureCause;
    std::int32_t attempts = 0;
};

// The format written now; an entry of another version is never read as this one.
inline constexpr int reportFormatVersion = 1;

// Records of "<tag> <length>\n<bytes>\n", the first one the format version: a value
// may hold any byte, line breaks included, and a cut file never parses.
std::string encodeReport(const PendingReport& report);

struct DecodedReport {
    enum class Outcome { Read, Damaged, OtherFormat };
    Outcome outcome = Outcome::Damaged;
    PendingReport report;
};
DecodedReport decodeReport(std::string_view bytes);

} // namespace pending

#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace transport {

// Date (yyyymmdd as a number, -1 for none) of the last successful send and the
// number of successful sends on that UTC day.
struct CheckpointState {
    std::int32_t lastSendDate = -1;
    std::int32_t sendsToday = 0;
};

// The checkpoint file: "GBP1", the date and the count, one a line. Every
// success is recorded under an exclusive lock on a file of its own beside it
// (<path>.lock, left in place: the checkpoint itself is replaced by a rename,
// and a lock on a replaced file locks nothing), and the count is read again
// under that lock, so that two programs finishing on one day both count.
class CheckpointFile {
public:
    // The file system's own bytes; an empty path means no file at all.
    explicit CheckpointFile(std::string path);

    // What the file holds, or nothing when it is absent or not a regular file.
    // A file with a wrong first line or unreadable numbers holds what could be
    // read of it, down to no date and no count.
    std::optional<CheckpointState> read() const;

    // Adds one success on `date` to what the file holds now (to `known` when
    // it holds nothing) and replaces the file with the sum; the sum is returned
    // even when the file cannot be written.
    CheckpointState recordSuccess(std::int32_t date, const CheckpointState& known) const;

private:
    std::string path;
};

} // namespace transport

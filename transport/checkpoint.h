#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace transport {

// Date (yyyymmdd as a number, -1 for none) of the last successful send and the
// number of successful sends on that UTC day.
struct CheckpointState {
    std::int32_t lastSendDate = -1;
    std::int32_t sendsToday = 0;
};

// What became of one success in the file.
enum class Recording {
    Written,       // the file holds the new count
    NotWritten,    // no file, or it could not be written; nothing is said about it
    LockBusy,      // another program held the lock for the whole wait; the file was left alone
    WaitCancelled, // the caller stopped the wait for the lock; the file was left alone
};

struct RecordedSuccess {
    CheckpointState sum;  // the count with this success, written or not
    Recording recording = Recording::NotWritten;
};

// The checkpoint file: "GBP1", the date and the count, one a line. Every
// success is recorded under an exclusive lock on a file of its own beside it
// (<path>.lock, left in place: the checkpoint itself is replaced by a rename,
// and a lock on a replaced file locks nothing), and the count is read again
// under that lock, so that two programs finishing on one day both count.
class CheckpointFile {
public:
    // Far above the 29 bytes the program writes, and quick to read.
    static constexpr std::size_t maxSize = 4096;
    // Long enough for six programs recording at once on a slow, loaded machine;
    // short enough that a program holding the lock for good costs the user little.
    static constexpr std::chrono::milliseconds lockWait{5000};
    static constexpr char lockSuffix[] = ".lock";

    // The file system's own bytes; an empty path means no file at all.
    explicit CheckpointFile(std::string path);

    // What the file holds, or nothing when it is absent, not a regular file,
    // unreadable or larger than maxSize. A file with a wrong first line or
    // unreadable numbers holds what could be read of it, down to no date and no count.
    std::optional<CheckpointState> read() const;

    // Adds one success on `date` to what the file holds now (to `known` when
    // it holds nothing) and replaces the file with the sum. The lock is waited
    // for at most lockWait, and no longer once `stopWaiting` (when given) says so;
    // without the lock the file is left as it is. The sum is returned either way.
    RecordedSuccess recordSuccess(std::int32_t date, const CheckpointState& known,
                                  const std::function<bool()>& stopWaiting = {}) const;

private:
    std::string path;
};

} // namespace transport

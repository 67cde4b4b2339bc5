#pragma once

#include <cstdint>
#include <string>

namespace compression {

// When compressing is worth going on with.
struct GzipLimits {
    int level = 6;
    // After this much of the dump (or at its end, if it is shorter), the gzip stream
    // must be at most usefulPercent of what was read, or the dump goes as it is:
    // it is compressed already, or random.
    std::uint64_t probeSize = 4u << 20;
    unsigned usefulPercent = 90;
    // Space the copy leaves free on its file system, for everything else the user runs.
    std::uint64_t freeSpaceReserve = 64u << 20;
};

// How compressing one file ended.
struct GzipResult {
    enum class Outcome {
        Compressed,      // the copy holds the whole gzip stream
        NotWorthIt,      // it would not shrink enough
        DiskNearlyFull,  // the copy's file system came near its end
        Cancelled,
        Failed,          // see step and error
    };
    enum class Step { None, MakeCopy, ReadDump, WriteCopy };

    Outcome outcome = Outcome::Failed;
    Step step = Step::None;
    int error = 0;  // the system's errno of a failure
    std::uint64_t dumpBytes = 0;        // read
    std::uint64_t compressedBytes = 0;  // written
};

// What compressing tells its caller, and asks it, on the caller's thread.
class GzipObserver {
public:
    virtual ~GzipObserver() = default;
    virtual void compressed(std::uint64_t read, std::uint64_t total) = 0;
    virtual bool cancelRequested() = 0;
};

// Writes the gzip stream of the file at `sourcePath` to the empty file `target`, in
// pieces of fixed size, so memory stays flat whatever the size. The observer is asked
// between pieces. On any outcome but Compressed, what the target holds is of no use.
GzipResult gzipFile(const std::string& sourcePath, int target, const GzipLimits& limits, GzipObserver& observer);

} // namespace compression

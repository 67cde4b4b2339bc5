/*
 * Turns a file into a gzip stream on an open descriptor, up to 256 KiB of input at a time.
 * gzipFile() builds a GzipRun, whose loop asks the observer and the free space, reads a piece and
 * hands it to deflatePiece(), which drains the deflater into the target before the next read
 * reuses the input buffer. Counts and outcome gather in one result member, so a GzipRun serves one
 * file only. The gain is judged at the probe size, if the file gets that far, and again once the
 * stream is whole.
 */
#include "compression/gzipfile.h"

#include "files/regularfile.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

namespace compression {

namespace {

// A few milliseconds of deflate: Cancel acts between pieces.
constexpr std::size_t pieceSize = 256u << 10;
// zlib's window bits for a gzip wrapper rather than a zlib one.
constexpr int gzipWindowBits = 15 + 16;
constexpr int defaultMemoryLevel = 8;

// One deflate stream, ended when it goes.
class Deflater {
public:
    explicit Deflater(int level)
    {
        ready = ::deflateInit2(&stream, level, Z_DEFLATED, gzipWindowBits, defaultMemoryLevel, Z_DEFAULT_STRATEGY)
                == Z_OK;
    }
    ~Deflater()
    {
        if (ready)
            ::deflateEnd(&stream);
    }
    // zlib's internal state belongs to this one z_stream: a copy would end it a second time.
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    bool valid() const { return ready; }
    z_stream& get() { return stream; }
    // What the stream has made so far, counting what it holds back.
    std::uint64_t madeSoFar()
    {
        // total_out counts only bytes already handed to the output buffer; the pending ones are
        // made but still inside zlib.
        unsigned pending = 0;
        int bits = 0;
        ::deflatePending(&stream, &pending, &bits);
        return stream.total_out + pending;
    }

private:
    z_stream stream{};
    bool ready = false;
};

bool writeAll(int target, const char* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t put = ::write(target, bytes, count);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        bytes += put;
        count -= std::size_t(put);
    }
    return true;
}

bool nearlyFull(int target, std::uint64_t reserve)
{
    struct statvfs space {};
    // A file system that cannot say leaves the write itself to find out.
    if (::fstatvfs(target, &space) != 0)
        return false;
    // Counted in blocks open to ordinary users: with a reserve of 64 MiB and 4096-byte blocks,
    // 16383 left is nearly full and 16384 is not.
    return std::uint64_t(space.f_bavail) * space.f_frsize < reserve;
}

bool worthIt(std::uint64_t made, std::uint64_t read, unsigned usefulPercent)
{
    // Whole numbers without division: at 90 percent of 4194304 bytes read, 3774873 made passes and
    // 3774874 does not. An empty file fails, as its gzip header and trailer still make bytes.
    return made * 100 <= read * usefulPercent;
}

class GzipRun {
public:
    GzipRun(int target, const GzipLimits& limits, GzipObserver& observer)
        : target(target), limits(limits), observer(observer), deflater(limits.level), output(pieceSize)
    {
    }

    GzipResult run(const std::string& sourcePath);

private:
    // Deflates what the stream holds as input; false, with the result set, to stop.
    bool deflatePiece(int flush);
    GzipResult end(GzipResult::Outcome outcome, GzipResult::Step step = GzipResult::Step::None, int error = 0)
    {
        result.outcome = outcome;
        result.step = step;
        result.error = error;
        return result;
    }

    const int target;
    const GzipLimits& limits;
    GzipObserver& observer;
    Deflater deflater;
    std::vector<char> output;
    GzipResult result;
};

GzipResult GzipRun::run(const std::string& sourcePath)
{
    // Cleared so that an open refused without an errno shows as EINVAL, not as some earlier error.
    errno = 0;
    std::optional<files::RegularFile> source = files::RegularFile::open(sourcePath);
    if (!source)
        return end(GzipResult::Outcome::Failed, GzipResult::Step::ReadDump, errno ? errno : EINVAL);
    if (!deflater.valid())
        return end(GzipResult::Outcome::Failed, GzipResult::Step::WriteCopy, ENOMEM);
    ::posix_fadvise(source->descriptor(), 0, 0, POSIX_FADV_SEQUENTIAL);
    const std::uint64_t total = source->size();
    std::vector<char> input(pieceSize);
    bool probed = false;
    for (;;) {
        if (observer.cancelRequested())
            return end(GzipResult::Outcome::Cancelled);
        if (nearlyFull(target, limits.freeSpaceReserve))
            return end(GzipResult::Outcome::DiskNearlyFull);
        const ssize_t got = ::read(source->descriptor(), input.data(), input.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return end(GzipResult::Outcome::Failed, GzipResult::Step::ReadDump, errno);
        result.dumpBytes += std::uint64_t(got);
        z_stream& stream = deflater.get();
        stream.next_in = reinterpret_cast<Bytef*>(input.data());
        stream.avail_in = uInt(got);
        // Only a read of 0 is the end; a short read is just a smaller piece. The finishing round
        // has no input and writes out what deflate still holds.
        if (!deflatePiece(got == 0 ? Z_FINISH : Z_NO_FLUSH))
            return result;
        // The file may have grown since it was opened, so the total never falls below what was
        // read.
        observer.compressed(result.dumpBytes, std::max(total, result.dumpBytes));
        if (!probed && result.dumpBytes >= limits.probeSize) {
            probed = true;
            if (!worthIt(deflater.madeSoFar(), result.dumpBytes, limits.usefulPercent))
                return end(GzipResult::Outcome::NotWorthIt);
        }
        if (got == 0)
            break;
    }
    // Catches files shorter than the probe and those whose later part packs badly; the written
    // count is complete here, as the stream has ended.
    if (!worthIt(result.compressedBytes, result.dumpBytes, limits.usefulPercent))
        return end(GzipResult::Outcome::NotWorthIt);
    return end(GzipResult::Outcome::Compressed);
}

bool GzipRun::deflatePiece(int flush)
{
    z_stream& stream = deflater.get();
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(output.data());
        stream.avail_out = uInt(output.size());
        // Z_BUF_ERROR is no failure here: after a round that filled the output exactly, the next
        // may find nothing to do, make 0 bytes and so end the loop.
        const int status = ::deflate(&stream, flush);
        if (status == Z_STREAM_ERROR) {
            end(GzipResult::Outcome::Failed, GzipResult::Step::WriteCopy, EINVAL);
            return false;
        }
        const std::size_t made = output.size() - stream.avail_out;
        if (!writeAll(target, output.data(), made)) {
            end(GzipResult::Outcome::Failed, GzipResult::Step::WriteCopy, errno);
            return false;
        }
        result.compressedBytes += made;
        // Done when deflate has room left over: it has taken all the input, and, when
        // finishing, ended the stream.
        if (flush == Z_FINISH ? status == Z_STREAM_END : stream.avail_out != 0)
            return true;
    }
}

}  // namespace

GzipResult gzipFile(const std::string& sourcePath, int target, const GzipLimits& limits, GzipObserver& observer)
{
    return GzipRun(target, limits, observer).run(sourcePath);
}

} // namespace compression

/*
 * Opens regular files for reading and loads whole ones up to a size limit. The type and length are
 * taken from the open descriptor, not the path, so they describe the very file that is read. One
 * object owns the descriptor at a time: a move or release() leaves -1 behind, which the destructor
 * skips.
 */
#include "transport/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace transport {

std::optional<RegularFile> RegularFile::open(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return std::nullopt;
    }
    return RegularFile(descriptor, static_cast<std::uint64_t>(status.st_size));
}

RegularFile::RegularFile(RegularFile&& other) noexcept : fd(other.fd), length(other.length) { other.fd = -1; }

RegularFile::~RegularFile()
{
    if (fd >= 0)
        ::close(fd);
}

int RegularFile::release()
{
    const int released = fd;
    fd = -1;
    return released;
}

std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxSize)
{
    const std::optional<RegularFile> file = RegularFile::open(path);
    // Refuses an oversized file by its measured length before anything is reserved or read.
    if (!file || file->size() > maxSize)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(file->size()));
    char chunk[64 * 1024];
    // Reads to the real end, not the measured length. `bytes` never exceeds `maxSize`, so the
    // subtraction cannot wrap: with a limit of 100 and 90 held, 11 more are refused.
    for (;;) {
        const ssize_t count = ::read(file->descriptor(), chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            return bytes;
        // It may have grown since it was measured.
        if (static_cast<std::size_t>(count) > maxSize - bytes.size())
            return std::nullopt;
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
}

} // namespace transport

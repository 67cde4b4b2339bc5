/*
 * Opens, reads and creates files through descriptors that close themselves. RegularFile::open()
 * hands out only regular files, and readRegularFile() builds on it to load one whole within a size
 * limit. TemporarySibling makes a new file beside a target for the caller to fill through its
 * descriptor; renameTo() then puts it in place, and without a successful rename the destructor
 * removes it.
 */
#include "files/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace files {

bool Descriptor::close()
{
    // The member becomes -1 before the system call, so a second close(), or the destructor after
    // it, finds nothing to close and counts as success.
    const int closing = std::exchange(fd, -1);
    return closing < 0 || ::close(closing) == 0;
}

std::optional<RegularFile> RegularFile::open(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status {};
    // The check is made on the open descriptor, so it holds for the very file that will be read,
    // whatever happens to the path.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return std::nullopt;
    }
    return RegularFile(descriptor, static_cast<std::uint64_t>(status.st_size));
}

TemporarySibling::TemporarySibling(const std::string& target, Naming naming)
{
    if (naming == Naming::Visible) {
        path = target + ".XXXXXX";
        file.reset(::mkostemp(&path[0], O_CLOEXEC));
    } else {
        const std::size_t slash = target.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
        std::random_device random;
        for (int attempt = 0; attempt < 16 && !file.valid(); ++attempt) {
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, ".%08x", unsigned(random()));
            // For the target "a/b.txt" and the random number 0x1f this gives
            // "a/.b.txt.0000001f.part". O_EXCL refuses a name already taken, and only that failure
            // leads to another try.
            path = folder + "." + name + suffix + ".part";
            // 0666 before the umask, as for any file the user saves.
            file.reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (!file.valid() && errno != EEXIST)
                break;
        }
    }
    if (!file.valid())
        path.clear();
}

TemporarySibling::~TemporarySibling()
{
    file.close();
    if (!renamed && !path.empty())
        ::unlink(path.c_str());
}

bool TemporarySibling::renameTo(const std::string& target)
{
    renamed = ::rename(path.c_str(), target.c_str()) == 0;
    return renamed;
}

std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxSize)
{
    const std::optional<RegularFile> file = RegularFile::open(path);
    if (!file || file->size() > maxSize)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(file->size()));
    char chunk[64 * 1024];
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

} // namespace files

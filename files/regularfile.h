#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace files {

// A descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd(other.release()) {}
    ~Descriptor() { close(); }

    int get() const { return fd; }
    bool valid() const { return fd >= 0; }
    void reset(int opened)
    {
        close();
        fd = opened;
    }
    // Hands the descriptor over; the caller closes it.
    int release() { return std::exchange(fd, -1); }
    // False when the close reports a failed write, which write() may not have.
    bool close();

private:
    int fd;
};

// A regular file opened for reading by the file system's own bytes. It is opened
// without blocking, so that a FIFO or a device put where a file belongs cannot hold
// the caller in open(); anything but a regular file is then refused.
class RegularFile {
public:
    static std::optional<RegularFile> open(const std::string& path);

    int descriptor() const { return fd.get(); }
    std::uint64_t size() const { return length; }  // when it was opened

    // Hands the descriptor over; the caller closes it.
    int release() { return fd.release(); }

private:
    RegularFile(int fd, std::uint64_t length) : fd(fd), length(length) {}

    Descriptor fd;
    std::uint64_t length;
};

// A new file beside a target, removed again unless it was renamed into place.
class TemporarySibling {
public:
    enum class Naming {
        Visible,  // "target.XXXXXX", six random characters; readable by its owner alone
        Hidden,   // ".target.xxxxxxxx.part", with the modes the umask leaves
    };

    TemporarySibling(const std::string& target, Naming naming);
    ~TemporarySibling();

    // False with errno set as the system left it when no file could be made.
    bool created() const { return file.valid(); }
    int descriptor() const { return file.get(); }
    bool close() { return file.close(); }
    bool renameTo(const std::string& target);

private:
    std::string path;  // empty when nothing was made: then nothing is ours to remove
    Descriptor file;
    bool renamed = false;
};

// The whole of a regular file of at most `maxSize` bytes; nothing when it is not a
// regular file, cannot be read or is larger.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxSize);

} // namespace files

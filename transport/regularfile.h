#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace transport {

// A regular file opened for reading by the file system's own bytes. It is opened
// without blocking, so that a FIFO or a device put where a file belongs cannot hold
// the caller in open(); anything but a regular file is then refused.
class RegularFile {
public:
    static std::optional<RegularFile> open(const std::string& path);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    RegularFile& operator=(RegularFile&&) = delete;
    ~RegularFile();

    int descriptor() const { return fd; }
    std::uint64_t size() const { return length; }  // when it was opened

    // Hands the descriptor over; the caller closes it.
    int release();

private:
    RegularFile(int fd, std::uint64_t length) : fd(fd), length(length) {}

    int fd;
    std::uint64_t length;
};

// The whole of a regular file of at most `maxSize` bytes; nothing when it is not a
// regular file, cannot be read or is larger.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxSize);

} // namespace transport

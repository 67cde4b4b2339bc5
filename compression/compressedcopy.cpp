/*
 * Makes, locks and deletes the file that holds a gzip copy, and clears away copies whose process
 * has died. create() takes an flock on each new file; removeLeftovers() deletes only files whose
 * lock it can get, since the kernel drops a dead process's locks. Both compare the open file with
 * the one its name leads to, because a name can change hands between open and lock. An empty path
 * marks an object with nothing to unlink.
 */
#include "compression/compressedcopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <utility>

namespace compression {

namespace {

constexpr int hexDigits = 16;
constexpr int creationAttempts = 16;

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Joins two 32-bit draws into 64 bits. Zero padding keeps the length fixed, as isCopyName()
// requires: 255 becomes 00000000000000ff.
std::string randomName()
{
    std::random_device random;
    const unsigned long long value = (static_cast<unsigned long long>(random()) << 32) | random();
    char digits[hexDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", value);
    return std::string(copyNamePrefix) + digits + copyNameSuffix;
}

struct DirCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

}  // namespace

CompressedCopy::CompressedCopy(std::string path, files::Descriptor file)
    : filePath(std::move(path)), file(std::move(file))
{
}

// The source's path is emptied explicitly, as a plain string move leaves its content unspecified
// and the source's destructor could then unlink the file.
CompressedCopy::CompressedCopy(CompressedCopy&& other) noexcept
    : filePath(std::exchange(other.filePath, std::string())), file(std::move(other.file))
{
}

CompressedCopy& CompressedCopy::operator=(CompressedCopy&& other) noexcept
{
    // Without this check, self-assignment would delete the object's own file.
    if (this != &other) {
        remove();
        filePath = std::exchange(other.filePath, std::string());
        file.reset(other.file.release());
    }
    return *this;
}

CompressedCopy::~CompressedCopy()
{
    remove();
}

void CompressedCopy::remove()
{
    // Removed while still locked, so that no cleanup can take a new file of that name
    // for a leftover.
    if (!filePath.empty())
        ::unlink(filePath.c_str());
    // The empty path makes a second remove() skip the unlink, as when the destructor follows.
    filePath.clear();
    file.close();
}

std::optional<CompressedCopy> CompressedCopy::create(const std::string& folder)
{
    // An empty folder stays empty, which means the working directory; "/tmp" becomes "/tmp/", and
    // "/" is not doubled.
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (int attempt = 0; attempt < creationAttempts; ++attempt) {
        std::string path = prefix + randomName();
        files::Descriptor file(
            ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
        // O_EXCL refuses a name that is already taken, even by a symbolic link, so another random
        // name is tried.
        if (!file.valid() && errno == EEXIST)
            continue;
        if (!file.valid())
            return std::nullopt;
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
            // Another run's cleanup took it between the open and the lock, and removes it.
            if (errno == EWOULDBLOCK)
                continue;
            // Kept because unlink may overwrite errno, which compressDump() reports as the reason.
            const int error = errno;
            ::unlink(path.c_str());
            errno = error;
            return std::nullopt;
        }
        // A cleanup may have locked and removed it just before the lock was ours.
        struct stat opened {};
        struct stat named {};
        // If the name is gone or leads to another inode, the locked file is no longer reachable by
        // its path, so the next attempt starts afresh.
        if (::fstat(file.get(), &opened) != 0 || ::lstat(path.c_str(), &named) != 0 || !sameFile(opened, named))
            continue;
        return CompressedCopy(std::move(path), std::move(file));
    }
    errno = EEXIST;
    return std::nullopt;
}

bool isCopyName(const std::string& name)
{
    const std::size_t prefixLength = std::strlen(copyNamePrefix);
    const std::size_t suffixLength = std::strlen(copyNameSuffix);
    // The length is checked first, so the digit loop below stays within the name. Upper-case hex
    // is refused, since randomName() writes only lower case.
    if (name.size() != prefixLength + hexDigits + suffixLength || name.compare(0, prefixLength, copyNamePrefix) != 0
        || name.compare(prefixLength + hexDigits, suffixLength, copyNameSuffix) != 0)
        return false;
    for (std::size_t i = prefixLength; i < prefixLength + hexDigits; ++i) {
        const char digit = name[i];
        if (!((digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f')))
            return false;
    }
    return true;
}

int removeLeftovers(const std::string& folder)
{
    const std::unique_ptr<DIR, DirCloser> listing(::opendir(folder.c_str()));
    if (!listing)
        return 0;
    const int folderFd = ::dirfd(listing.get());
    int removed = 0;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string name = entry->d_name;
        if (!isCopyName(name))
            continue;
        // O_NONBLOCK keeps a FIFO of that name from stalling the open, and O_NOFOLLOW refuses a
        // symbolic link.
        const files::Descriptor file(::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {};
        if (!file.valid() || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode)
            || opened.st_uid != ::geteuid())
            continue;
        // A running dialog holds its copy locked from the moment it is made.
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // Checks the name again under the lock, so that a file which replaced the opened one is
        // not deleted in its place.
        struct stat named {};
        if (::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(opened, named)
            && ::unlinkat(folderFd, name.c_str(), 0) == 0)
            ++removed;
    }
    return removed;
}

std::optional<std::string> privateCacheFolder(const std::string& name)
{
    std::string base;
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    if (cacheHome && cacheHome[0] == '/')
        base = cacheHome;
    else if (home && home[0] == '/')
        base = std::string(home) + "/.cache";
    else
        return std::nullopt;
    // Made as the base directory rules ask, when it is missing; otherwise left alone.
    if (::mkdir(base.c_str(), S_IRWXU) != 0 && errno != EEXIST)
        return std::nullopt;
    const std::string folder = base + "/" + name;
    if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST)
        return std::nullopt;
    struct stat status {};
    // lstat does not follow a link, so a symbolic link fails the directory test. Mode 0700 passes;
    // 0755 leaves 055 under the mask and is refused.
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()
        || (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        errno = EPERM;
        return std::nullopt;
    }
    return folder;
}

} // namespace compression

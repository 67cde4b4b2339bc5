#include "dialog/copytask.h"

#include "files/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

using files::Descriptor;
using files::TemporarySibling;

constexpr std::size_t pieceSize = 8 << 20;  // a few milliseconds of copying: Cancel acts between pieces

}  // namespace

class CopyWorker : public BackgroundWork {
public:
    CopyWorker(std::string source, std::string target) : sourcePath(std::move(source)), targetPath(std::move(target))
    {
    }

    void run() override { result = copy(); }
    // Only once the thread has been joined.
    const CopyOutcome& outcome() const { return result; }

private:
    CopyOutcome copy();
    // Moves the bytes; false on a failure, with errno set.
    bool copyBytes(int from, int to, std::uint64_t size);

    static CopyOutcome failed(int error) { return CopyOutcome{CopyOutcome::Result::Failed, error}; }

    const std::string sourcePath;
    const std::string targetPath;
    CopyOutcome result;
};

CopyOutcome CopyWorker::copy()
{
    Descriptor source(::open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat sourceStatus {};
    if (!source.valid() || ::fstat(source.get(), &sourceStatus) != 0)
        return failed(errno);
    if (!S_ISREG(sourceStatus.st_mode))
        return failed(EINVAL);
    // Saved over the dump itself, the copy would go with it at close.
    struct stat targetStatus {};
    if (::stat(targetPath.c_str(), &targetStatus) == 0 && targetStatus.st_dev == sourceStatus.st_dev
        && targetStatus.st_ino == sourceStatus.st_ino)
        return failed(EEXIST);

    const auto size = std::uint64_t(sourceStatus.st_size);
    setProgress(0, size);
    TemporarySibling target(targetPath, TemporarySibling::Naming::Hidden);
    if (!target.created())
        return failed(errno);
    if (!copyBytes(source.get(), target.descriptor(), size))
        return failed(errno);
    if (cancelRequested())
        return CopyOutcome{CopyOutcome::Result::Cancelled, 0};
    struct stat copiedStatus {};
    if (::fstat(target.descriptor(), &copiedStatus) != 0)
        return failed(errno);
    if (std::uint64_t(copiedStatus.st_size) != size)
        return failed(0);  // the dump changed under the copy
    // On the disk before it takes the name, so the name never shows a partial file.
    if (::fdatasync(target.descriptor()) != 0 || !target.close())
        return failed(errno);
    if (!target.renameTo(targetPath))
        return failed(errno);
    return CopyOutcome{CopyOutcome::Result::Copied, 0};
}

bool CopyWorker::copyBytes(int from, int to, std::uint64_t size)
{
    std::uint64_t copied = 0;
    // In the kernel, without a trip through this process (and shared extents where the
    // file system has them); where it cannot, or stops short, read and write go on from
    // the same offsets.
    bool inKernel = true;
    while (inKernel && copied < size && !cancelRequested()) {
        const ssize_t moved = ::copy_file_range(from, nullptr, to, nullptr, pieceSize, 0);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved < 0 && copied == 0
            && (errno == ENOSYS || errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP || errno == EPERM))
            inKernel = false;
        else if (moved < 0)
            return false;
        else if (moved == 0)
            inKernel = false;
        else {
            copied += std::uint64_t(moved);
            setProgress(copied, size);
        }
    }
    std::vector<char> buffer(1 << 20);
    while (!cancelRequested()) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = ::write(to, buffer.data() + written, std::size_t(got - written));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return false;
            written += put;
        }
        copied += std::uint64_t(got);
        setProgress(copied, std::max(size, copied));
    }
    return true;
}

CopyTask::CopyTask(std::string sourcePath, std::string targetPath)
    : BackgroundTask(std::make_unique<CopyWorker>(std::move(sourcePath), std::move(targetPath)))
{
}

void CopyTask::emitEnded()
{
    emit ended(worker().outcome());
}

CopyWorker& CopyTask::worker() const
{
    return static_cast<CopyWorker&>(work());
}

#include "transport/checkpoint.h"

#include "files/regularfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

namespace transport {

namespace {

constexpr char signatureLine[] = "GBP1\n";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using ScopedFile = std::unique_ptr<std::FILE, FileCloser>;

// Opened without blocking, so that a FIFO or a device put where the checkpoint
// belongs cannot hold the dialog; only a regular file is read.
ScopedFile openForReading(const std::string& path)
{
    std::optional<files::RegularFile> regular = files::RegularFile::open(path);
    if (!regular)
        return nullptr;
    std::FILE* file = ::fdopen(regular->descriptor(), "r");
    if (file)
        regular->release();  // the stream closes it now
    return ScopedFile(file);
}

bool writeAll(int descriptor, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}

std::string parentDirectory(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The whole new content goes to a fresh file that is flushed to disk and then
// renamed over the old one, so a crash or a full disk leaves either the old
// file or the new one, never a cut one. rename() replaces a link at the path
// rather than writing through it. A directory at the path is left alone.
bool replaceFile(const std::string& path, const std::string& content)
{
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))
        return false;
    files::TemporarySibling temporary(path, files::TemporarySibling::Naming::Visible);
    if (!temporary.created() || ::fchmod(temporary.descriptor(), 0644) != 0
        || !writeAll(temporary.descriptor(), content) || ::fsync(temporary.descriptor()) != 0 || !temporary.close()
        || !temporary.renameTo(path))
        return false;
    // Makes the rename itself durable; the file is in place either way.
    const files::Descriptor directory(::open(parentDirectory(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.valid())
        ::fsync(directory.get());
    return true;
}

// Reads what "%d\n" reads: blanks skipped, an optional sign, decimal digits,
// then any trailing white space. A number outside 32 bits counts as unreadable
// (fscanf leaves that undefined).
std::optional<std::int32_t> scanInteger(std::FILE* file)
{
    int c = std::fgetc(file);
    while (c != EOF && std::isspace(c))
        c = std::fgetc(file);
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = std::fgetc(file);
    }
    std::int64_t magnitude = 0;
    bool anyDigit = false;
    bool overflow = false;
    for (; c != EOF && std::isdigit(c); c = std::fgetc(file)) {
        anyDigit = true;
        magnitude = overflow ? magnitude : magnitude * 10 + (c - '0');
        overflow = overflow || magnitude > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    }
    while (c != EOF && std::isspace(c))
        c = std::fgetc(file);
    if (c != EOF)
        std::ungetc(c, file);

    const std::int64_t value = negative ? -magnitude : magnitude;
    if (!anyDigit || overflow || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// The lock beside the checkpoint, held until it goes out of scope. Opened
// without following a link, so that a link put there cannot have a file
// elsewhere created; read-only when it cannot be opened for writing. Without
// it (a folder that cannot be written) the success is recorded unlocked.
class CheckpointLock {
public:
    explicit CheckpointLock(const std::string& path) : file(openLockFile(path))
    {
        struct stat status {};
        if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
            return;
        while (::flock(file.get(), LOCK_EX) != 0 && errno == EINTR) {
        }
    }

private:
    static int openLockFile(const std::string& path)
    {
        const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        return descriptor >= 0 ? descriptor : ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }

    files::Descriptor file;
};

// One more success on `date`: a new day starts again at one.
CheckpointState counted(CheckpointState state, std::int32_t date)
{
    if (date != state.lastSendDate) {
        state.lastSendDate = date;
        state.sendsToday = 0;
    }
    if (state.sendsToday < std::numeric_limits<std::int32_t>::max())
        ++state.sendsToday;
    return state;
}

} // namespace

CheckpointFile::CheckpointFile(std::string path) : path(std::move(path)) {}

std::optional<CheckpointState> CheckpointFile::read() const
{
    const ScopedFile file = openForReading(path);
    if (!file)
        return std::nullopt;
    CheckpointState state;
    char line[128];
    if (!std::fgets(line, sizeof line, file.get()) || std::strcmp(line, signatureLine) != 0)
        return state;
    const std::optional<std::int32_t> date = scanInteger(file.get());
    if (!date)
        return state;
    state.lastSendDate = *date;
    const std::optional<std::int32_t> count = scanInteger(file.get());
    state.sendsToday = count ? *count : 0;
    return state;
}

CheckpointState CheckpointFile::recordSuccess(std::int32_t date, const CheckpointState& known) const
{
    if (path.empty())
        return counted(known, date);
    const CheckpointLock lock(path + ".lock");
    const CheckpointState sum = counted(read().value_or(known), date);
    replaceFile(path, signatureLine + std::to_string(sum.lastSendDate) + "\n" + std::to_string(sum.sendsToday) + "\n");
    return sum;
}

} // namespace transport

#include "transport/checkpoint.h"

#include "files/regularfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string_view>
#include <thread>

namespace transport {

namespace {

constexpr char signatureLine[] = "GBP1\n";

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

// Reads what "%d\n" reads from `text` at `at`: blanks skipped, an optional sign,
// decimal digits, then any trailing white space. A number outside 32 bits counts
// as unreadable (fscanf leaves that undefined).
std::optional<std::int32_t> scanInteger(std::string_view text, std::size_t& at)
{
    const auto space = [&] { return at < text.size() && std::isspace(static_cast<unsigned char>(text[at])); };
    const auto digit = [&] { return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); };
    while (space())
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    std::int64_t magnitude = 0;
    bool anyDigit = false;
    bool overflow = false;
    for (; digit(); ++at) {
        anyDigit = true;
        magnitude = overflow ? magnitude : magnitude * 10 + (text[at] - '0');
        overflow = overflow || magnitude > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    }
    while (space())
        ++at;

    const std::int64_t value = negative ? -magnitude : magnitude;
    if (!anyDigit || overflow || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// The lock beside the checkpoint, held until it goes out of scope. Opened
// without following a link, so that a link put there cannot have a file
// elsewhere created; read-only when it cannot be opened for writing. Without
// it (a folder that cannot be written) the success is recorded unlocked.
//
// flock() has no time-out, and only a signal ends a blocking one, so the lock
// is tried without blocking, with pauses growing to a bound that keeps a stop
// prompt; anyone who can open the lock file, even read-only, can hold it.
class CheckpointLock {
public:
    enum class State { Held, Unlockable, Busy, Cancelled };

    CheckpointLock(const std::string& path, const std::function<bool()>& stopWaiting) : file(openLockFile(path))
    {
        struct stat status {};
        if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
            return;
        state = acquire(stopWaiting);
    }

    State outcome() const { return state; }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds firstPause{1};
    static constexpr std::chrono::milliseconds longestPause{25};

    static int openLockFile(const std::string& path)
    {
        const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        return descriptor >= 0 ? descriptor : ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }

    State acquire(const std::function<bool()>& stopWaiting) const
    {
        const Clock::time_point deadline = Clock::now() + CheckpointFile::lockWait;
        std::chrono::milliseconds pause = firstPause;
        for (;;) {
            if (::flock(file.get(), LOCK_EX | LOCK_NB) == 0)
                return State::Held;
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK)
                return State::Unlockable;  // e.g. a file system without locks
            if (stopWaiting && stopWaiting())
                return State::Cancelled;
            const Clock::time_point now = Clock::now();
            if (now >= deadline)
                return State::Busy;
            std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
            pause = std::min(pause * 2, longestPause);
        }
    }

    files::Descriptor file;
    State state = State::Unlockable;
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
    // A larger file is no checkpoint of ours; it is not read at all.
    const std::optional<std::string> text = files::readRegularFile(path, maxSize);
    if (!text)
        return std::nullopt;
    CheckpointState state;
    // The first line must be the signature and its line end, nothing more.
    if (text->compare(0, std::strlen(signatureLine), signatureLine) != 0)
        return state;
    std::size_t at = std::strlen(signatureLine);
    const std::optional<std::int32_t> date = scanInteger(*text, at);
    if (!date)
        return state;
    state.lastSendDate = *date;
    const std::optional<std::int32_t> count = scanInteger(*text, at);
    state.sendsToday = count ? *count : 0;
    return state;
}

RecordedSuccess CheckpointFile::recordSuccess(std::int32_t date, const CheckpointState& known,
                                              const std::function<bool()>& stopWaiting) const
{
    if (path.empty())
        return {counted(known, date), Recording::NotWritten};
    const CheckpointLock lock(path + lockSuffix, stopWaiting);
    switch (lock.outcome()) {
    case CheckpointLock::State::Busy:
        return {counted(known, date), Recording::LockBusy};
    case CheckpointLock::State::Cancelled:
        return {counted(known, date), Recording::WaitCancelled};
    case CheckpointLock::State::Held:
    case CheckpointLock::State::Unlockable:
        break;
    }
    const CheckpointState sum = counted(read().value_or(known), date);
    const bool written = replaceFile(
        path, signatureLine + std::to_string(sum.lastSendDate) + "\n" + std::to_string(sum.sendsToday) + "\n");
    return {sum, written ? Recording::Written : Recording::NotWritten};
}

} // namespace transport

#include "transport/reportsender.h"

#include "transport/httpformupload.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>

namespace {

constexpr char signatureLine[] = "GBP1\n";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using ScopedFile = std::unique_ptr<std::FILE, FileCloser>;

// Opened without blocking, so that a FIFO or a device put where the checkpoint
// belongs cannot hold the dialog; only a regular file is read.
ScopedFile openForReading(const std::u16string& path)
{
    const std::string localPath = HttpFormUpload::utf16ToUtf8(path);
    if (localPath.empty())
        return nullptr;
    const int descriptor = ::open(localPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    struct stat status {};
    std::FILE* file = nullptr;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
        file = ::fdopen(descriptor, "r");
    if (!file)
        ::close(descriptor);
    return ScopedFile(file);
}

class ScopedDescriptor {
public:
    explicit ScopedDescriptor(int descriptor) : descriptor(descriptor) {}
    ScopedDescriptor(const ScopedDescriptor&) = delete;
    ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;
    ~ScopedDescriptor() { reset(); }
    int get() const { return descriptor; }
    // Closing reports write-back errors that write() did not.
    bool reset()
    {
        const bool closed = descriptor < 0 || ::close(descriptor) == 0;
        descriptor = -1;
        return closed;
    }

private:
    int descriptor;
};

// A new file beside the checkpoint that is removed again unless it was renamed
// into place.
class TemporarySibling {
public:
    explicit TemporarySibling(const std::string& target)
        : name(target + ".XXXXXX"), file(::mkostemp(&name[0], O_CLOEXEC)), exists(file.get() >= 0)
    {
    }
    TemporarySibling(const TemporarySibling&) = delete;
    TemporarySibling& operator=(const TemporarySibling&) = delete;
    ~TemporarySibling()
    {
        file.reset();
        if (exists && !committed)
            ::unlink(name.c_str());
    }
    bool created() const { return file.get() >= 0; }
    int descriptor() const { return file.get(); }
    bool close() { return file.reset(); }
    bool renameTo(const std::string& target)
    {
        committed = ::rename(name.c_str(), target.c_str()) == 0;
        return committed;
    }

private:
    std::string name;
    ScopedDescriptor file;
    bool exists;
    bool committed = false;
};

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
    TemporarySibling temporary(path);
    if (!temporary.created() || ::fchmod(temporary.descriptor(), 0644) != 0
        || !writeAll(temporary.descriptor(), content) || ::fsync(temporary.descriptor()) != 0 || !temporary.close()
        || !temporary.renameTo(path))
        return false;
    // Makes the rename itself durable; the file is in place either way.
    const ScopedDescriptor directory(::open(parentDirectory(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0)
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

std::int32_t todayUtc()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc {};
    if (now == static_cast<std::time_t>(-1) || !gmtime_r(&now, &utc))
        return -1;
    return ((utc.tm_year + 1900) * 100 + (utc.tm_mon + 1)) * 100 + utc.tm_mday;
}

} // namespace

ReportSender::ReportSender(const std::u16string& checkpointPath) : checkpointPath(checkpointPath)
{
    if (checkpointPath.empty())
        return;
    const ScopedFile file = openForReading(checkpointPath);
    if (file)
        loadCheckpoint(file.get());
}

void ReportSender::loadCheckpoint(std::FILE* file)
{
    char line[128];
    if (!std::fgets(line, sizeof line, file) || std::strcmp(line, signatureLine) != 0)
        return;
    const std::optional<std::int32_t> date = scanInteger(file);
    if (!date) {
        lastSendDate = -1;
        return;
    }
    lastSendDate = *date;
    const std::optional<std::int32_t> count = scanInteger(file);
    sendsToday = count ? *count : 0;
}

SendResult ReportSender::send(const std::u16string& url, const FormFields& fields,
                              const std::u16string& dumpFilePath, std::u16string& reply,
                              TransferObserver* observer, TransferFailure* failure)
{
    if (failure)
        *failure = TransferFailure();
    const std::int32_t today = todayUtc();
    if (today == lastSendDate && dailyLimit != -1 && sendsToday >= dailyLimit)
        return SendResult::Throttled;

    std::int32_t status = 0;
    if (HttpFormUpload::post(url, fields, dumpFilePath, u"upload_file_minidump", timeoutMs, &reply, &status,
                             observer, failure, trustedAuthorities)) {
        recordSuccess(today);
        return SendResult::Succeeded;
    }
    if (static_cast<std::uint32_t>(status) - 400u <= 99u)
        return SendResult::Rejected;
    return SendResult::Failed;
}

void ReportSender::recordSuccess(std::int32_t date)
{
    if (date != lastSendDate) {
        lastSendDate = date;
        sendsToday = 0;
    }
    if (sendsToday < std::numeric_limits<std::int32_t>::max())
        ++sendsToday;
    if (checkpointPath.empty())
        return;
    const std::string localPath = HttpFormUpload::utf16ToUtf8(checkpointPath);
    if (localPath.empty())
        return;
    replaceFile(localPath, signatureLine + std::to_string(lastSendDate) + "\n" + std::to_string(sendsToday) + "\n");
}

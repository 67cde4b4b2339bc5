#include "transport/reportsender.h"

#include "transport/httpformupload.h"

#include <cctype>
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

ScopedFile openFile(const std::u16string& path, const char* mode)
{
    const std::string localPath = HttpFormUpload::utf16ToUtf8(path);
    if (localPath.empty())
        return nullptr;
    return ScopedFile(std::fopen(localPath.c_str(), mode));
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
    const ScopedFile file = openFile(checkpointPath, "r");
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
    if (HttpFormUpload::post(url, fields, dumpFilePath, u"upload_file_minidump", std::nullopt, &reply, &status,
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
    const ScopedFile file = openFile(checkpointPath, "w");
    if (!file)
        return;
    std::fputs(signatureLine, file.get());
    std::fprintf(file.get(), "%d\n", lastSendDate);
    std::fprintf(file.get(), "%d\n", sendsToday);
}

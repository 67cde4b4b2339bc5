#pragma once

#include "transport/checkpoint.h"
#include "transport/formfields.h"
#include "transport/uploadexchange.h"

#include <cstdint>
#include <string>

namespace transport {

class TransferObserver;

// Sends one crash report and keeps the daily count in the checkpoint file,
// which is read once at construction and counted into after each success.
class ReportSender {
public:
    // An empty path means that no file is read or written.
    explicit ReportSender(const std::u16string& checkpointPath);

    // One upload through the exchange, throttled by the daily limit. Rejected for
    // a status from 400 to 499, unless the observer cancelled it: a cancelled
    // send is Failed with Cause::Cancelled and records nothing. Once the server
    // has taken the report, a cancel only ends the wait for the checkpoint's
    // lock: the send stays Succeeded, and its recording says what became of the count.
    UploadResult send(const UploadRequest& request, TransferObserver* observer = nullptr);

    // The same for a request with the file part "upload_file_minidump" and the
    // client's bounded time-outs. `reply` receives the server's text on success
    // and is untouched otherwise.
    SendResult send(const std::u16string& url, const FormFields& fields, const std::u16string& dumpFilePath,
                    std::u16string& reply);

    // Most successful sends per UTC day; -1 (the default) means no limit.
    void setDailyLimit(std::int32_t limit) { dailyLimit = limit; }

    CheckpointState checkpoint() const { return {lastSendDate, sendsToday}; }

private:
    bool limitReached(std::int32_t today) const;
    Recording recordSuccess(std::int32_t date, TransferObserver* observer);

    std::u16string checkpointPath;
    std::int32_t dailyLimit = -1;
    std::int32_t lastSendDate = -1;
    std::int32_t sendsToday = 0;
    CheckpointFile file;
};

} // namespace transport

/*
 * Sends a report unless the day's limit is reached, and counts each success in the checkpoint
 * file. The UTF-16 send() converts its arguments and passes through the other one, so both share
 * the limit, the exchange and the count.
 */
#include "transport/reportsender.h"

#include "transport/httpformupload.h"
#include "transport/transferobserver.h"
#include "transport/utfconversion.h"

#include <ctime>
#include <functional>

namespace transport {

namespace {

std::int32_t todayUtc()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc {};
    if (now == static_cast<std::time_t>(-1) || !gmtime_r(&now, &utc))
        return -1;
    // Packs the date into one number: 7 March 2024 gives (2024 * 100 + 3) * 100 + 7 = 20240307.
    return ((utc.tm_year + 1900) * 100 + (utc.tm_mon + 1)) * 100 + utc.tm_mday;
}

} // namespace

ReportSender::ReportSender(const std::u16string& checkpointPath)
    : checkpointPath(checkpointPath), file(toUtf8(checkpointPath))
{
    // Without a stored state the date stays -1 and the count 0.
    if (const std::optional<CheckpointState> stored = file.read()) {
        lastSendDate = stored->lastSendDate;
        sendsToday = stored->sendsToday;
    }
}

UploadResult ReportSender::send(const UploadRequest& request, TransferObserver* observer)
{
    // Taken once before the upload, so a send that runs past midnight counts for the day it began.
    const std::int32_t today = todayUtc();
    if (limitReached(today)) {
        UploadResult throttled;
        throttled.result = SendResult::Throttled;
        return throttled;
    }
    UploadResult result = UploadExchange().send(request, observer);
    if (result.result == SendResult::Succeeded) {
        result.recording = recordSuccess(today, observer);
        return result;
    }
    // One unsigned comparison covers both ends: 404 gives 4 and passes, 500 gives 100 and fails,
    // and 0 wraps to a huge number and fails.
    if (static_cast<std::uint32_t>(result.status) - 400u <= 99u
        && result.failure.cause != TransferFailure::Cause::Cancelled)
        result.result = SendResult::Rejected;
    return result;
}

SendResult ReportSender::send(const std::u16string& url, const FormFields& fields,
                              const std::u16string& dumpFilePath, std::u16string& reply)
{
    const std::optional<UploadRequest> request =
        uploadRequestOf(url, fields, dumpFilePath, fromUtf8(reportFilePartName), std::nullopt);
    // A field name that cannot be sent fails as the exchange would fail it, once the
    // daily limit has had its say.
    if (!request)
        return limitReached(todayUtc()) ? SendResult::Throttled : SendResult::Failed;
    const UploadResult result = send(*request);
    if (result.result == SendResult::Succeeded)
        reply = fromUtf8(result.reply);
    return result.result;
}

bool ReportSender::limitReached(std::int32_t today) const
{
    // A count from another day does not throttle: three sends yesterday leave a limit of three
    // open today.
    return today == lastSendDate && dailyLimit != -1 && sendsToday >= dailyLimit;
}

Recording ReportSender::recordSuccess(std::int32_t date, TransferObserver* observer)
{
    std::function<bool()> stopWaiting;
    if (observer)
        stopWaiting = [observer] { return observer->cancelRequested(); };
    const RecordedSuccess recorded = file.recordSuccess(date, checkpoint(), stopWaiting);
    // Takes over the sums that came back from the checkpoint file, so the next limit check uses
    // them.
    lastSendDate = recorded.sum.lastSendDate;
    sendsToday = recorded.sum.sendsToday;
    return recorded.recording;
}

} // namespace transport

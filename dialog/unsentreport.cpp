/*
 * Follows one report through its attempts and decides whether its dump is stored for later.
 * attemptEnded() records each result that was not cancelled, wouldKeep() judges the latest one,
 * and keep() builds the stored report from that record.
 */
#include "dialog/unsentreport.h"

#include "pending/pendingfolder.h"
#include "pending/pendingstore.h"
#include "pending/sendverdict.h"

#include <cstdio>
#include <ctime>

void UnsentReport::attemptEnded(const transport::UploadResult& result)
{
    if (result.failure.cause == transport::TransferFailure::Cause::Cancelled)
        return;
    last = result;
    // Copied only here, so a later attempt that is cancelled leaves these fields matching the
    // result in last.
    lastFields = sending;
    // last is already replaced by now, so any other verdict makes wouldKeep() false even after
    // earlier failures that may pass.
    if (pending::verdictOf(result) != pending::SendVerdict::MayPass)
        return;
    // Only the first counted failure sets time and cause; later ones just raise the count.
    if (failedAttempts++ == 0) {
        firstFailureTime = static_cast<std::int64_t>(std::time(nullptr));
        firstFailureCause = pending::causeOf(result);
    }
}

bool UnsentReport::wouldKeep() const
{
    // A report tried as often as a kept one may be would be removed as soon as kept.
    return keepingOn() && last && pending::verdictOf(*last) == pending::SendVerdict::MayPass
           && failedAttempts < pending::Bounds::maxAttempts;
}

UnsentReport::Kept UnsentReport::keep(const std::string& dumpPath)
{
    if (!wouldKeep())
        return Kept::No;
    pending::OpenedFolder opened = pending::PendingFolder::open(folder, true);
    if (!opened.folder) {
        std::fprintf(stderr, "pending reports: %s\n", opened.problem.c_str());
        return Kept::Failed;
    }
    pending::PendingReport report;
    report.fields = lastFields;
    report.filename = dumpPath;
    report.firstFailureTime = firstFailureTime;
    report.firstFailureCause = firstFailureCause;
    report.lastFailureTime = static_cast<std::int64_t>(std::time(nullptr));
    report.lastFailureCause = pending::causeOf(*last);
    report.attempts = failedAttempts;
    pending::PendingStore store(std::move(*opened.folder), stderr);
    return store.keep(dumpPath, report, report.lastFailureTime) ? Kept::Yes : Kept::Failed;
}

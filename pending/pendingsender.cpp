/*
 * Sends the kept reports one by one and sorts each answer into sent, refused or kept. sendPending
 * tidies the store, claims each listed entry, uploads it through one ReportSender and lets
 * verdictOf decide whether the entry is removed or stays. A claim lives for one turn of the loop,
 * so its lock is gone before the closing tidy.
 */
#include "pending/pendingsender.h"

#include "pending/sendverdict.h"
#include "transport/reportsender.h"
#include "transport/utfconversion.h"

#include <ctime>

namespace pending {

namespace {

std::int64_t now()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

transport::UploadRequest requestFor(const Claim& claim, const SendSettings& settings)
{
    transport::UploadRequest request;
    request.url = settings.url;
    request.trustedAuthorities = settings.trustedAuthorities;
    request.fields = claim.report().fields;
    // The kept bytes, under the name they were first sent with.
    request.file.path = claim.dumpPath();
    request.file.fileName = claim.report().filename;
    return request;
}

void say(std::FILE* log, const Claim& claim, const std::string& what)
{
    if (!log)
        return;
    std::fprintf(log, "pending report %s (%s): %s\n", claim.name().c_str(), claim.report().filename.c_str(),
                 what.c_str());
    std::fflush(log);
}

} // namespace

SendRun sendPending(PendingStore& store, const SendSettings& settings, std::FILE* log)
{
    SendRun run;
    store.tidy(now());
    transport::ReportSender sender(transport::fromUtf8(settings.checkpointPath));
    for (const std::string& name : store.entries()) {
        std::optional<Claim> claim = store.claim(name);
        if (!claim)
            continue;
        store.step(Step::SendClaimed);
        const transport::UploadResult result = sender.send(requestFor(*claim, settings));
        store.step(Step::SendAnswered);
        const std::string cause = causeOf(result);
        // A continue in these cases moves on to the next entry; the break only leaves the switch,
        // so the entry is then counted as kept.
        switch (verdictOf(result)) {
        case SendVerdict::Received:
            claim->remove();
            ++run.sent;
            say(log, *claim, "sent");
            continue;
        case SendVerdict::Refused:
            claim->remove();
            ++run.refused;
            say(log, *claim, "refused by the server (" + cause + "), removed");
            continue;
        case SendVerdict::MayPass:
        case SendVerdict::NotSent:
            break;
        }
        ++run.kept;
        // A throttled send stops the condition before recordFailure and so uses up no attempt. The
        // attempt number is logged only when it was written to the entry.
        if (result.result == transport::SendResult::Throttled || !claim->recordFailure(now(), cause))
            say(log, *claim, "kept (" + cause + ")");
        else
            say(log, *claim,
                "kept (" + cause + "), attempt " + std::to_string(claim->report().attempts) + " of "
                    + std::to_string(Bounds::maxAttempts));
        break;
    }
    // An entry that has just reached its last attempt can go now, before the rest are counted.
    store.tidy(now());
    run.left = store.entries().size();
    return run;
}

} // namespace pending

/*
 * Turns an upload's result into a decision about the kept entry and into a short text for people.
 * verdictOf goes from the surest evidence to the weakest: success, cancellation, the HTTP status,
 * then the failure's cause. causeOf is independent of it and only words the result.
 */
#include "pending/sendverdict.h"

namespace pending {

using Cause = transport::TransferFailure::Cause;

SendVerdict verdictOf(const transport::UploadResult& result)
{
    if (result.result == transport::SendResult::Succeeded)
        return SendVerdict::Received;
    // Stands before the status checks, so a cancelled send counts as not sent whatever status had
    // arrived.
    if (result.failure.cause == Cause::Cancelled)
        return SendVerdict::NotSent;
    const std::int32_t status = result.status;
    if (status >= 200 && status <= 299)
        return SendVerdict::Received;
    // Must precede the refusal range, which includes 408 and 429: 429 may pass, while 404 goes on
    // and is refused.
    if (status == 408 || status == 429 || (status >= 500 && status <= 599))
        return SendVerdict::MayPass;
    if (status >= 300 && status <= 499)
        return SendVerdict::Refused;
    // Reached with status 0 or one outside 200 to 599, where only the cause can decide.
    switch (result.failure.cause) {
    case Cause::CouldNotConnect:
    case Cause::TlsRefused:
    case Cause::NoAnswer:
        return SendVerdict::MayPass;
    case Cause::SendFailed:
        // The connection broke before any status: the network's doing as far as
        // anyone can tell, and losing the report is worse than a second copy.
        return status == 0 ? SendVerdict::MayPass : SendVerdict::NotSent;
    default:
        return SendVerdict::NotSent;
    }
}

std::string causeOf(const transport::UploadResult& result)
{
    // Checked first, as the limit is told by the result and not by a failure cause.
    if (result.result == transport::SendResult::Throttled)
        return "daily limit reached";
    switch (result.failure.cause) {
    case Cause::None:            return result.status ? "status " + std::to_string(result.status) : "none";
    case Cause::InvalidRequest:  return "invalid request";
    case Cause::FileUnavailable: return "report file unavailable";
    case Cause::FileChanged:     return "report file changed while sent";
    case Cause::CouldNotConnect: return "could not connect";
    case Cause::AuthoritiesUnavailable: return "trusted authorities unavailable";
    case Cause::AuthoritiesTooLarge: return "trusted authorities too large";
    case Cause::AuthoritiesWithoutCertificate: return "trusted authorities hold no certificate";
    case Cause::AuthoritiesUnusable: return "trusted authorities unusable";
    case Cause::TlsRefused:      return "TLS refused";
    case Cause::NoAnswer:        return "no answer";
    case Cause::SendFailed:      return "send failed";
    case Cause::HttpStatus:      return "status " + std::to_string(result.failure.status);
    case Cause::ReplyIncomplete: return "reply cut";
    case Cause::ReplyTooLarge:   return "reply too large";
    case Cause::Cancelled:       return "cancelled";
    }
    // Reached only by a cause that has no case above.
    return "unknown";
}

} // namespace pending

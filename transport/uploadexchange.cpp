#include "transport/uploadexchange.h"

#include "files/regularfile.h"
#include "transport/transferobserver.h"
#include "transport/uploadurl.h"

#include <algorithm>

namespace transport {

namespace {

using Cause = TransferFailure::Cause;

constexpr char userAgent[] = "CrashReporter/1.0 (Linux)";

// Keeps the progress an observer sees from falling when the body is sent again
// with a new boundary.
class SteadyProgress : public TransferObserver {
public:
    explicit SteadyProgress(TransferObserver& observer) : observer(observer) {}
    void bodyProgress(std::uint64_t sent, std::uint64_t total) override
    {
        highest = std::max(highest, sent);
        observer.bodyProgress(highest, total);
    }
    bool cancelRequested() override { return observer.cancelRequested(); }

private:
    TransferObserver& observer;
    std::uint64_t highest = 0;
};

// Digits only, leading blanks skipped; text without digits is 0. A number past
// 64 bits is none at all: saturating it would let it match the largest size.
std::optional<std::uint64_t> parseDecimal(const std::string& text)
{
    std::string::size_type i = text.find_first_not_of(" \t");
    std::uint64_t value = 0;
    for (; i != std::string::npos && i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        if (value > (UINT64_MAX - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

UploadResult failed(Cause cause, const std::string& host = {})
{
    UploadResult result;
    result.failure.cause = cause;
    result.failure.host = host;
    return result;
}

bool tooLarge(const std::string& path)
{
    const std::optional<files::RegularFile> file = files::RegularFile::open(path);
    return file && file->size() > maxTrustedAuthoritiesSize;
}

// Whether a bundle the TLS library refused has a certificate in PEM form at all;
// one that has is damaged or cut. The markers are those OpenSSL reads.
bool holdsPemCertificate(const std::string& bundle)
{
    for (const char* label : {"-----BEGIN CERTIFICATE-----", "-----BEGIN TRUSTED CERTIFICATE-----",
                              "-----BEGIN X509 CERTIFICATE-----"})
        if (bundle.find(label) != std::string::npos)
            return true;
    return false;
}

struct RefusedTimeouts {
    bool send = false;
    bool receive = false;
};

// The send bound covers connecting too.
RefusedTimeouts applyTimeouts(HttpRequest& request, const std::optional<std::int32_t>& timeoutMs)
{
    if (!timeoutMs)
        return {};
    const std::chrono::milliseconds limit(*timeoutMs);
    const bool sendSet = request.setConnectTimeout(limit) && request.setSendTimeout(limit);
    return {!sendSet, !request.setReceiveTimeout(limit)};
}

// What a send that went its whole way comes to.
UploadResult outcomeOf(const HttpRequest& exchange, const HttpResponse& response, TransferObserver* observer,
                       const std::string& host)
{
    UploadResult result;
    result.status = response.status;
    result.failure.host = host;
    if (response.status == 200 && response.cause == Cause::None && readReply(exchange, response, &result.reply)) {
        result.result = SendResult::Succeeded;
        return result;
    }
    result.failure.cause = response.cause == Cause::None ? Cause::ReplyIncomplete : response.cause;
    // Whatever else went wrong, an upload the caller asked to stop was cancelled.
    if (observer && observer->cancelRequested())
        result.failure.cause = Cause::Cancelled;
    switch (result.failure.cause) {
    case Cause::HttpStatus:
        result.failure.status = response.status;
        break;
    case Cause::NoAnswer:
        result.failure.idleLimitSeconds = static_cast<std::int32_t>((response.idleLimit.count() + 999) / 1000);
        break;
    default:
        break;
    }
    if (result.failure.cause != Cause::Cancelled)
        result.failure.errorText = response.errorText;
    return result;
}

} // namespace

std::string RandomBoundaries::next() { return makeBoundary(); }

UploadExchange::UploadExchange() : boundaries(randomBoundaries) {}

UploadExchange::UploadExchange(BoundarySource& boundaries, const ExchangeBounds& bounds)
    : boundaries(boundaries), bounds(bounds)
{
}

UploadResult UploadExchange::send(const UploadRequest& request, TransferObserver* observer) const
{
    if (!fieldNamesValid(request.fields))
        return failed(Cause::InvalidRequest);
    // The host names the failure as soon as the address splits.
    UrlComponents target;
    if (!splitUrl(request.url, target))
        return failed(Cause::InvalidRequest);
    if (uploadUrlProblem(request.url, target))
        return failed(Cause::InvalidRequest, target.host);
    const bool secure = target.scheme == "https";
    // Read here, once, as the dump is: the TLS library would block in opening a FIFO.
    std::optional<std::string> authorities;
    if (secure && !request.trustedAuthorities.empty()) {
        authorities = files::readRegularFile(request.trustedAuthorities, maxTrustedAuthoritiesSize);
        if (!authorities)
            return failed(tooLarge(request.trustedAuthorities) ? Cause::AuthoritiesTooLarge
                                                               : Cause::AuthoritiesUnavailable,
                          target.host);
    }

    std::optional<SteadyProgress> steadyProgress;
    if (observer)
        steadyProgress.emplace(*observer);
    for (int draw = 0; draw < maxBoundaryDraws; ++draw) {
        HttpRequest exchange(userAgent, target, secure, bounds);
        if (!exchange.isOpen())
            return failed(Cause::SendFailed, target.host);
        if (authorities && !exchange.trustOnly(*authorities))
            return failed(Cause::TlsRefused, target.host);

        const std::string boundary = boundaries.next();
        // A part could end where a value holds the boundary.
        if (boundaryInTexts(boundary, request.fields, request.file))
            continue;
        exchange.addHeader(makeContentTypeHeader(boundary));

        // The file is opened, and its length fixed, before anything is sent.
        std::optional<UploadFile> file = UploadFile::open(request.file.path);
        if (!file)
            return failed(Cause::FileUnavailable, target.host);
        std::optional<MultipartBody> body = MultipartBody::frame(request.fields, request.file, boundary,
                                                                 std::move(*file), MultipartBody::Clash::StopTheBody);
        if (!body)
            return failed(Cause::InvalidRequest, target.host);
        const RefusedTimeouts refused = applyTimeouts(exchange, request.timeoutMs);

        HttpResponse response = exchange.send(*body, steadyProgress ? &*steadyProgress : nullptr);
        // Stopped before the piece that holds the boundary went out, so the
        // server has an unfinished body it cannot take for a report.
        if (body->boundaryInFile())
            continue;

        UploadResult result = outcomeOf(exchange, response, observer, target.host);
        if (result.failure.cause == Cause::AuthoritiesUnusable && authorities && !holdsPemCertificate(*authorities))
            result.failure.cause = Cause::AuthoritiesWithoutCertificate;
        result.sendTimeoutRefused = refused.send;
        result.receiveTimeoutRefused = refused.receive;
        return result;
    }
    // Only a boundary source that keeps giving clashing boundaries gets here.
    return failed(Cause::InvalidRequest, target.host);
}

bool readReply(const HttpRequest& request, const HttpResponse& response, std::string* reply)
{
    if (!replyComplete(request.replyHeader("Content-Length"), response.entityComplete, response.entity.size()))
        return false;
    if (reply)
        *reply = response.entity;
    return true;
}

bool replyComplete(const std::optional<std::string>& contentLength, bool transferComplete, std::uint64_t entitySize)
{
    // A Content-Length of 32 characters or more counts as absent.
    const bool lengthPresent = contentLength && contentLength->size() < 32;
    return transferComplete && (!lengthPresent || parseDecimal(*contentLength) == std::optional(entitySize));
}

} // namespace transport

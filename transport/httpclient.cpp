#include "transport/httpclient.h"

#include "transport/bodysource.h"
#include "transport/transferobserver.h"

#include <curl/curl.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <string_view>

namespace transport {

void CurlEasyCleanup::operator()(CURL* handle) const { curl_easy_cleanup(handle); }
void CurlHeaderListCleanup::operator()(curl_slist* list) const { curl_slist_free_all(list); }

HttpClientLibrary::HttpClientLibrary() : initialised(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {}

HttpClientLibrary::~HttpClientLibrary()
{
    if (initialised)
        curl_global_cleanup();
}

namespace {

using Clock = std::chrono::steady_clock;
using Cause = TransferFailure::Cause;

struct CurlMultiCleanup {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using CurlMultiHandle = std::unique_ptr<CURLM, CurlMultiCleanup>;

// An easy handle inside a multi handle for the length of one transfer.
class MultiAttachment {
public:
    MultiAttachment(CURLM* multi, CURL* easy)
        : multi(multi), easy(easy), attached(multi && curl_multi_add_handle(multi, easy) == CURLM_OK)
    {
    }
    MultiAttachment(const MultiAttachment&) = delete;
    MultiAttachment& operator=(const MultiAttachment&) = delete;
    ~MultiAttachment()
    {
        if (attached)
            curl_multi_remove_handle(multi, easy);
    }
    bool ok() const { return attached; }

private:
    CURLM* multi;
    CURL* easy;
    bool attached;
};

// Bytes libcurl asks the read callback for at a time, and so the largest
// piece of the body in memory; chosen by measurement (docs/benchmark-collectors.md).
#ifndef CRASHREPORTER_UPLOAD_BUFFER_KIB
#define CRASHREPORTER_UPLOAD_BUFFER_KIB 256
#endif
constexpr long uploadBufferSize = CRASHREPORTER_UPLOAD_BUFFER_KIB * 1024L;

// The longest wait for the socket between two looks at the observer and the
// idle bounds; well inside the 100 ms the observer is promised.
constexpr int pollIntervalMs = 40;
// Progress is told at most this often: a caller showing it needs no more.
constexpr auto progressInterval = std::chrono::milliseconds(40);

// Why the program itself ended an exchange; libcurl's own reasons are its CURLcode.
enum class Stop {
    None,
    StatusNotOk,     // a final status other than 200: its entity is not read
    ReplyTooLarge,   // a 200 entity longer than the cap
    BodyUnavailable, // the body source could not deliver what it promised
    Cancelled,       // the observer asked for it
    IdleTimeout,     // no progress for longer than the bound
    ReplyTooSlow,    // the whole reply took longer than the receive bound
    ClientFailure,   // the multi interface itself failed
};

// The one place where a stop, libcurl's result and the status become a cause.
Cause causeOf(Stop stop, CURLcode code, std::int32_t status)
{
    switch (stop) {
    case Stop::Cancelled:       return Cause::Cancelled;
    case Stop::BodyUnavailable: return Cause::FileChanged;
    case Stop::IdleTimeout:
    case Stop::ReplyTooSlow:    return Cause::NoAnswer;
    case Stop::ReplyTooLarge:   return Cause::ReplyTooLarge;
    case Stop::ClientFailure:   return Cause::SendFailed;
    case Stop::StatusNotOk:
    case Stop::None:            break;
    }
    if (status != 0 && status != 200)
        return Cause::HttpStatus;
    if (code == CURLE_OK)
        return Cause::None;
    if (status == 200)
        return Cause::ReplyIncomplete;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT: // only the connection phase has a libcurl time-out
        return Cause::CouldNotConnect;
    case CURLE_SSL_CACERT_BADFILE: // the TLS library could not take the trusted authorities
        return Cause::AuthoritiesUnusable;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
        return Cause::TlsRefused;
    default:
        return Cause::SendFailed;
    }
}

// The status of "HTTP/1.1 413 ...", or 0 when the text starts otherwise.
std::int32_t parseStatusLine(std::string_view line)
{
    if (line.substr(0, 5) != "HTTP/")
        return 0;
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos || line.size() < space + 4)
        return 0;
    std::int32_t code = 0;
    for (const char digit : line.substr(space + 1, 3)) {
        if (digit < '0' || digit > '9')
            return 0;
        code = code * 10 + (digit - '0');
    }
    return code;
}

// A collector that answers early (413) and closes with the body unread makes
// the next send fail; libcurl then gives up without reading the answer that
// already arrived. It still waits in the socket, so its status line is taken
// from there as the socket closes. Its limit: plain HTTP only (over TLS the
// bytes in the socket are encrypted, and the reset has ended the session that
// could decrypt them; the collector must read the body before it closes), only
// when libcurl saw no header at all and the exchange ended in a send error; then
// only the status is known, and never its entity.
class EarlyStatusRescue {
public:
    void arm() { armed = true; }
    void disarm() { armed = false; }
    void headerArrived() { headerSeen = true; }

    // On each socket libcurl closes.
    void atClose(int socket)
    {
        if (!armed || headerSeen)
            return;
        char head[64];
        const ssize_t count = ::recv(socket, head, sizeof head, MSG_DONTWAIT);
        if (count > 0)
            statusLeftUnread = parseStatusLine(std::string_view(head, std::size_t(count)));
    }

    // The status the exchange came to: libcurl's, or the rescued one.
    std::int32_t status(std::int32_t curlStatus, CURLcode code) const
    {
        if (curlStatus == 0 && code == CURLE_SEND_ERROR)
            return statusLeftUnread;
        return curlStatus;
    }

private:
    bool armed = false;
    bool headerSeen = false;
    std::int32_t statusLeftUnread = 0;
};

std::uint64_t info(CURL* handle, CURLINFO item)
{
    curl_off_t value = 0;
    if (curl_easy_getinfo(handle, item, &value) != CURLE_OK || value < 0)
        return 0;
    return static_cast<std::uint64_t>(value);
}

std::int32_t responseCode(CURL* handle)
{
    long code = 0;
    if (curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK || code < 0
        || code > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(code);
}

// Tells the observer how much of the body is out: at each interval, at once
// when the body is all out, and at the end.
class ProgressReport {
public:
    ProgressReport(TransferObserver* observer, std::uint64_t bodySize, Clock::time_point start)
        : observer(observer), bodySize(bodySize), reportedAt(start - progressInterval)
    {
    }

    void tell(std::uint64_t sent, bool last)
    {
        if (!observer)
            return;
        sent = std::max(reportedSent, std::min(sent, bodySize));
        const auto now = Clock::now();
        const bool due = now - reportedAt >= progressInterval || (sent == bodySize && reportedSent != bodySize)
            || (last && sent != reportedSent);
        if (!due)
            return;
        reportedSent = sent;
        reportedAt = now;
        observer->bodyProgress(sent, bodySize);
    }

private:
    TransferObserver* observer;
    std::uint64_t bodySize;
    std::uint64_t reportedSent = 0;
    Clock::time_point reportedAt;
};

// The program's own time bounds on one transfer: the longest time without
// progress once connected (the send bound while the body goes out, the
// receive bound after), and the receive bound once more for the whole reply.
class TimeBounds {
public:
    TimeBounds(std::uint64_t bodySize, std::chrono::milliseconds sendIdle, std::chrono::milliseconds receiveIdle)
        : bodySize(bodySize), sendIdleLimit(sendIdle), receiveIdleLimit(receiveIdle)
    {
    }

    void start(Clock::time_point now) { lastProgress = now; }

    // The stop a passed bound calls for, or Stop::None.
    Stop check(CURL* handle, Clock::time_point now)
    {
        // Until the connection stands, libcurl's connect time-out is the bound.
        long requestBytes = 0;
        curl_easy_getinfo(handle, CURLINFO_REQUEST_SIZE, &requestBytes);
        if (info(handle, CURLINFO_CONNECT_TIME_T) == 0 && requestBytes <= 0) {
            lastProgress = now;
            return Stop::None;
        }
        long headerBytes = 0;
        curl_easy_getinfo(handle, CURLINFO_HEADER_SIZE, &headerBytes);
        const std::uint64_t uploaded = info(handle, CURLINFO_SIZE_UPLOAD_T);
        const std::uint64_t moved =
            uploaded + info(handle, CURLINFO_SIZE_DOWNLOAD_T) + std::uint64_t(std::max(headerBytes, 0L));
        if (uploaded >= bodySize && !bodyOutAt)
            bodyOutAt = now;
        if (bodyOutAt && now - *bodyOutAt > receiveIdleLimit) {
            limit = receiveIdleLimit;
            return Stop::ReplyTooSlow;
        }
        if (moved != lastMoved) {
            lastMoved = moved;
            lastProgress = now;
            return Stop::None;
        }
        limit = uploaded >= bodySize ? receiveIdleLimit : sendIdleLimit;
        return now - lastProgress > limit ? Stop::IdleTimeout : Stop::None;
    }

    // The bound that the last check held the transfer to.
    std::chrono::milliseconds limitHit() const { return limit; }

private:
    const std::uint64_t bodySize;
    const std::chrono::milliseconds sendIdleLimit;
    const std::chrono::milliseconds receiveIdleLimit;
    Clock::time_point lastProgress;
    std::optional<Clock::time_point> bodyOutAt;
    std::uint64_t lastMoved = 0;
    std::chrono::milliseconds limit{0};
};

} // namespace

// Everything one send changes, fresh for each.
struct HttpRequest::Transfer {
    Transfer(CURL* handle, BodySource& source, const ExchangeBounds& bounds, std::chrono::milliseconds sendIdle,
             std::chrono::milliseconds receiveIdle)
        : handle(handle), source(source), bodySize(source.size()), maxReplySize(bounds.maxReplySize),
          timeBounds(bodySize, sendIdle, receiveIdle)
    {
    }

    bool configure();
    void run(TransferObserver* observer);
    HttpResponse response();

    static std::size_t readBody(char* buffer, std::size_t size, std::size_t count, void* transfer);
    static std::size_t receiveHeader(char* data, std::size_t size, std::size_t count, void* transfer);
    static std::size_t receiveEntity(char* data, std::size_t size, std::size_t count, void* transfer);
    static int closeSocket(void* transfer, curl_socket_t socket);

    CURL* const handle;
    BodySource& source;
    const std::uint64_t bodySize;
    const std::size_t maxReplySize;
    TimeBounds timeBounds;

    Stop stop = Stop::None;
    CURLcode code = CURLE_OK;
    EarlyStatusRescue rescue;
    std::string received;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

HttpRequest::HttpRequest(const std::string& userAgent, const UrlComponents& target, bool secure,
                         const ExchangeBounds& bounds)
    : handle(curl_easy_init()), bounds(bounds), sendIdleLimit(bounds.idleTimeout),
      receiveIdleLimit(bounds.idleTimeout)
{
    if (!handle)
        return;
    CURL* h = handle.get();
    const std::string url = std::string(secure ? "https" : "http") + "://" + target.host + ":"
        + std::to_string(target.port) + target.path;

    // libcurl adds "Accept: */*" and, for larger bodies, "Expect: 100-continue";
    // an empty value removes a header it would add.
    headers.reset(curl_slist_append(nullptr, "Accept:"));
    const bool listed = headers && curl_slist_append(headers.get(), "Expect:");

    const bool configured = listed
        && curl_easy_setopt(h, CURLOPT_URL, url.c_str()) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, secure ? "https" : "http") == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_USERAGENT, userAgent.c_str()) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1)) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get()) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
        // A cancel during name resolution must not wait for getaddrinfo(): libcurl
        // then leaves its resolver thread to end by itself instead of joining it.
        && curl_easy_setopt(h, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, Transfer::closeSocket) == CURLE_OK
        // A proxy's answer to CONNECT is not the server's reply.
        && curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(bounds.connectTimeout.count())) == CURLE_OK;
    if (!configured)
        handle.reset();
}

HttpRequest::~HttpRequest() = default;

bool HttpRequest::addHeader(const std::string& line)
{
    if (!handle)
        return false;
    // Appending to a non-empty list keeps its head, which headers still owns.
    if (!curl_slist_append(headers.get(), line.c_str()))
        return false;
    return curl_easy_setopt(handle.get(), CURLOPT_HTTPHEADER, headers.get()) == CURLE_OK;
}

bool HttpRequest::trustOnly(const std::string& pemBundle)
{
    if (!handle)
        return false;
    // From memory, so that the TLS library opens no file of ours while it connects:
    // an open() there cannot be cancelled. The blob takes the place of the CA file;
    // libcurl copies it, and a null CA path drops the system's certificate folder.
    curl_blob bundle{const_cast<char*>(pemBundle.data()), pemBundle.size(), CURL_BLOB_COPY};
    return curl_easy_setopt(handle.get(), CURLOPT_CAINFO_BLOB, &bundle) == CURLE_OK
        && curl_easy_setopt(handle.get(), CURLOPT_CAPATH, nullptr) == CURLE_OK;
}

bool HttpRequest::setConnectTimeout(std::chrono::milliseconds limit)
{
    if (!handle || limit.count() < 1 || limit.count() > std::numeric_limits<long>::max())
        return false;
    return curl_easy_setopt(handle.get(), CURLOPT_CONNECTTIMEOUT_MS, long(limit.count())) == CURLE_OK;
}

bool HttpRequest::setSendTimeout(std::chrono::milliseconds limit)
{
    if (!handle || limit.count() < 1)
        return false;
    sendIdleLimit = limit;
    return true;
}

bool HttpRequest::setReceiveTimeout(std::chrono::milliseconds limit)
{
    if (!handle || limit.count() < 1)
        return false;
    receiveIdleLimit = limit;
    return true;
}

HttpResponse HttpRequest::send(BodySource& body, TransferObserver* observer)
{
    HttpResponse response;
    if (!handle) {
        response.cause = Cause::SendFailed;
        return response;
    }
    transfer = std::make_unique<Transfer>(handle.get(), body, bounds, sendIdleLimit, receiveIdleLimit);
    if (!transfer->configure()) {
        response.cause = Cause::SendFailed;
        return response;
    }
    transfer->rescue.arm();
    transfer->run(observer);
    transfer->rescue.disarm();
    return transfer->response();
}

std::optional<std::string> HttpRequest::replyHeader(const char* name) const
{
    if (!handle)
        return std::nullopt;
    curl_header* header = nullptr;
    if (curl_easy_header(handle.get(), name, 0, CURLH_HEADER, -1, &header) != CURLHE_OK || !header)
        return std::nullopt;
    return std::string(header->value);
}

bool HttpRequest::Transfer::configure()
{
    if (bodySize > std::uint64_t(std::numeric_limits<curl_off_t>::max()))
        return false;
    // The Content-Length is the exact length announced by the source, sent
    // as it is read rather than from a copy in memory.
    return curl_easy_setopt(handle, CURLOPT_POST, 1L) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(bodySize)) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_READFUNCTION, readBody) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_READDATA, this) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_UPLOAD_BUFFERSIZE, uploadBufferSize) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, receiveHeader) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_HEADERDATA, this) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, receiveEntity) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_WRITEDATA, this) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_CLOSESOCKETDATA, this) == CURLE_OK;
}

// The multi interface rather than curl_easy_perform: it hands control back
// at every socket event and after each poll interval, so the observer and the
// idle bounds are looked at often also while the server sends nothing (the
// easy interface's progress callback then runs about once a second).
void HttpRequest::Transfer::run(TransferObserver* observer)
{
    const CurlMultiHandle multi(curl_multi_init());
    const MultiAttachment attachment(multi.get(), handle);
    if (!attachment.ok()) {
        stop = Stop::ClientFailure;
        return;
    }
    const Clock::time_point start = Clock::now();
    timeBounds.start(start);
    ProgressReport progress(observer, bodySize, start);

    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            stop = Stop::ClientFailure;
            return;
        }
        int queued = 0;
        while (const CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == handle) {
                code = message->data.result;
                progress.tell(info(handle, CURLINFO_SIZE_UPLOAD_T), true);
                return;
            }
        }
        progress.tell(info(handle, CURLINFO_SIZE_UPLOAD_T), false);
        if (observer && observer->cancelRequested()) {
            stop = Stop::Cancelled;
            return;
        }
        stop = timeBounds.check(handle, Clock::now());
        if (stop != Stop::None)
            return;
        if (curl_multi_poll(multi.get(), nullptr, 0, pollIntervalMs, nullptr) != CURLM_OK) {
            stop = Stop::ClientFailure;
            return;
        }
    }
}

HttpResponse HttpRequest::Transfer::response()
{
    HttpResponse response;
    response.status = rescue.status(responseCode(handle), code);
    if (response.status != 0 && response.status != 200 && stop == Stop::None)
        stop = Stop::StatusNotOk;
    response.cause = causeOf(stop, code, response.status);
    response.entityComplete = code == CURLE_OK && stop == Stop::None;
    response.entity = std::move(received);
    if (response.cause == Cause::NoAnswer)
        response.idleLimit = timeBounds.limitHit();
    // libcurl's words matter only where its own result is the cause.
    const bool curlsCause = stop == Stop::None || stop == Stop::StatusNotOk;
    if (code != CURLE_OK && curlsCause && response.cause != Cause::HttpStatus)
        response.errorText = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    return response;
}

std::size_t HttpRequest::Transfer::readBody(char* buffer, std::size_t size, std::size_t count, void* transfer)
{
    auto* self = static_cast<Transfer*>(transfer);
    std::size_t delivered = 0;
    if (!self->source.read(buffer, size * count, delivered)) {
        self->stop = Stop::BodyUnavailable;
        return CURL_READFUNC_ABORT;
    }
    return delivered;
}

// At the end of each header block: a final status other than 200 ends the
// exchange here, so its entity, however large, is never read.
std::size_t HttpRequest::Transfer::receiveHeader(char* data, std::size_t size, std::size_t count, void* transfer)
{
    auto* self = static_cast<Transfer*>(transfer);
    const std::size_t length = size * count;
    self->rescue.headerArrived();
    const bool blankLine = length <= 2 && (length == 0 || data[0] == '\r' || data[0] == '\n');
    if (!blankLine)
        return length;
    const std::int32_t code = responseCode(self->handle);
    if (code >= 200 && code != 200) {
        self->stop = Stop::StatusNotOk;
        return 0;
    }
    return length;
}

std::size_t HttpRequest::Transfer::receiveEntity(char* data, std::size_t size, std::size_t count, void* transfer)
{
    auto* self = static_cast<Transfer*>(transfer);
    const std::size_t length = size * count;
    if (length > self->maxReplySize - self->received.size()) {
        self->stop = Stop::ReplyTooLarge;
        return 0;
    }
    self->received.append(data, length);
    return length;
}

int HttpRequest::Transfer::closeSocket(void* transfer, curl_socket_t socket)
{
    if (transfer)
        static_cast<Transfer*>(transfer)->rescue.atClose(socket);
    return ::close(socket);
}

} // namespace transport

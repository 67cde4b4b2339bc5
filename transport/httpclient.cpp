#include "transport/httpclient.h"

#include "transport/transferobserver.h"
#include "transport/utfconversion.h"

#include <curl/curl.h>

#include <algorithm>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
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

struct CurlUrlCleanup {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using CurlUrlHandle = std::unique_ptr<CURLU, CurlUrlCleanup>;

struct CurlTextCleanup {
    void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlTextCleanup>;

std::optional<std::string> urlPart(CURLU* url, CURLUPart part, unsigned int flags)
{
    char* raw = nullptr;
    if (curl_url_get(url, part, &raw, flags) != CURLUE_OK)
        return std::nullopt;
    const CurlText text(raw);
    return std::string(text.get());
}

bool assignLimited(const std::string& utf8, std::size_t limit, std::u16string& out)
{
    out = fromUtf8(utf8);
    return out.size() <= limit;
}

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
// piece of the body in memory; chosen by measurement (README, Benchmark).
#ifndef CRASHREPORTER_UPLOAD_BUFFER_KIB
#define CRASHREPORTER_UPLOAD_BUFFER_KIB 1024
#endif
constexpr long uploadBufferSize = CRASHREPORTER_UPLOAD_BUFFER_KIB * 1024L;

// The longest wait for the socket between two looks at the observer and the
// idle bounds; well inside the 100 ms the observer is promised.
constexpr int pollIntervalMs = 40;
// Progress is told at most this often: a caller showing it needs no more.
constexpr auto progressInterval = std::chrono::milliseconds(40);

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

std::uint64_t info(CURL* handle, CURLINFO item)
{
    curl_off_t value = 0;
    if (curl_easy_getinfo(handle, item, &value) != CURLE_OK || value < 0)
        return 0;
    return static_cast<std::uint64_t>(value);
}

} // namespace

bool splitUrl(const std::u16string& url, UrlComponents& components)
{
    const std::string text = toUtf8(url);
    const CurlUrlHandle parsed(curl_url());
    if (!parsed || text.empty())
        return false;
    // Any syntactically valid scheme parses; the caller decides which it speaks.
    if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return false;

    const auto scheme = urlPart(parsed.get(), CURLUPART_SCHEME, 0);
    const auto host = urlPart(parsed.get(), CURLUPART_HOST, 0);
    const auto path = urlPart(parsed.get(), CURLUPART_PATH, 0);
    const auto query = urlPart(parsed.get(), CURLUPART_QUERY, 0);
    const auto port = urlPart(parsed.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!scheme || !host || !path)
        return false;

    UrlComponents result;
    if (!assignLimited(*scheme, maxSchemeLength, result.scheme) || !assignLimited(*host, maxHostLength, result.host)
        || !assignLimited(query ? *path + "?" + *query : *path, maxPathLength, result.path))
        return false;
    if (port) {
        std::uint16_t number = 0;
        const auto [end, error] = std::from_chars(port->data(), port->data() + port->size(), number);
        if (error != std::errc() || end != port->data() + port->size())
            return false;
        result.port = number;
    }
    components = std::move(result);
    return true;
}

HttpRequest::HttpRequest(const std::string& userAgent, const UrlComponents& target, bool secure)
    : handle(curl_easy_init())
{
    if (!handle)
        return;
    CURL* h = handle.get();
    const std::string url = std::string(secure ? "https" : "http") + "://" + toUtf8(target.host) + ":"
        + std::to_string(target.port) + toUtf8(target.path);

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
        && curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, closeSocket) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_CLOSESOCKETDATA, this) == CURLE_OK
        // A proxy's answer to CONNECT is not the server's reply.
        && curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                            long(std::chrono::milliseconds(defaultConnectTimeout).count())) == CURLE_OK;
    if (!configured)
        handle.reset();
}

bool HttpRequest::addHeader(const std::string& line)
{
    if (!handle)
        return false;
    // Appending to a non-empty list keeps its head, which headers still owns.
    if (!curl_slist_append(headers.get(), line.c_str()))
        return false;
    return curl_easy_setopt(handle.get(), CURLOPT_HTTPHEADER, headers.get()) == CURLE_OK;
}

bool HttpRequest::trustOnly(const std::string& pemFile)
{
    if (!handle || pemFile.empty())
        return false;
    // libcurl copies both strings; a null CA path drops the system's certificate folder.
    return curl_easy_setopt(handle.get(), CURLOPT_CAINFO, pemFile.c_str()) == CURLE_OK
        && curl_easy_setopt(handle.get(), CURLOPT_CAPATH, nullptr) == CURLE_OK;
}

bool HttpRequest::setSendTimeout(std::chrono::milliseconds limit)
{
    if (!handle || limit.count() < 1 || limit.count() > std::numeric_limits<long>::max())
        return false;
    if (curl_easy_setopt(handle.get(), CURLOPT_CONNECTTIMEOUT_MS, long(limit.count())) != CURLE_OK)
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

static_assert(CURL_ERROR_SIZE <= 256, "libcurl's error text must fit HttpRequest::errorBuffer");

bool HttpRequest::send(BodySource& body, TransferObserver* observer)
{
    if (!handle)
        return false;
    received.clear();
    complete = false;
    status = 0;
    stop = ExchangeStop::None;
    curlCode = 0;
    curlError.clear();
    errorBuffer[0] = '\0';
    statusLeftUnread = 0;
    headerSeen = false;
    if (!configureTransfer(body))
        return false;
    salvageOnClose = true;
    runTransfer(observer);
    salvageOnClose = false;
    source = nullptr;

    long code = 0;
    if (curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &code) != CURLE_OK || code < 0
        || code > std::numeric_limits<std::int32_t>::max())
        code = 0;
    status = static_cast<std::int32_t>(code);
    if (status == 0 && curlCode == CURLE_SEND_ERROR && statusLeftUnread != 0) {
        status = statusLeftUnread;
        if (status != 200)
            stop = ExchangeStop::StatusNotOk;
    }
    complete = curlCode == CURLE_OK && stop == ExchangeStop::None;
    if (curlCode != CURLE_OK)
        curlError = errorBuffer[0] ? errorBuffer : curl_easy_strerror(static_cast<CURLcode>(curlCode));
    return status != 0;
}

bool HttpRequest::configureTransfer(BodySource& body)
{
    if (body.size() > std::uint64_t(std::numeric_limits<curl_off_t>::max()))
        return false;
    source = &body;
    bodySize = body.size();
    CURL* h = handle.get();
    // The Content-Length is the exact length announced by the source, sent
    // as it is read rather than from a copy in memory.
    return curl_easy_setopt(h, CURLOPT_POST, 1L) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(bodySize)) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_READFUNCTION, readBody) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_READDATA, this) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_UPLOAD_BUFFERSIZE, uploadBufferSize) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, receiveHeader) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_HEADERDATA, this) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, receiveEntity) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_WRITEDATA, this) == CURLE_OK;
}

// The multi interface rather than curl_easy_perform: it hands control back
// at every socket event and after each poll interval, so the observer and the
// idle bounds are looked at often also while the server sends nothing (the
// easy interface's progress callback then runs about once a second).
void HttpRequest::runTransfer(TransferObserver* observer)
{
    const CurlMultiHandle multi(curl_multi_init());
    const MultiAttachment attachment(multi.get(), handle.get());
    if (!attachment.ok()) {
        curlCode = CURLE_FAILED_INIT;
        return;
    }
    CURL* h = handle.get();
    lastMoved = 0;
    lastProgress = std::chrono::steady_clock::now();
    std::uint64_t reportedSent = 0;
    auto reportedAt = lastProgress - progressInterval;
    // Told at each interval, at once when the body is all out, and at the end.
    const auto report = [&](std::uint64_t sent, bool last) {
        if (!observer)
            return;
        sent = std::max(reportedSent, std::min(sent, bodySize));
        const auto now = std::chrono::steady_clock::now();
        const bool due = now - reportedAt >= progressInterval || (sent == bodySize && reportedSent != bodySize)
            || (last && sent != reportedSent);
        if (!due)
            return;
        reportedSent = sent;
        reportedAt = now;
        observer->bodyProgress(sent, bodySize);
    };

    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            curlCode = CURLE_FAILED_INIT;
            return;
        }
        int queued = 0;
        while (const CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == h) {
                curlCode = message->data.result;
                report(info(h, CURLINFO_SIZE_UPLOAD_T), true);
                return;
            }
        }
        report(info(h, CURLINFO_SIZE_UPLOAD_T), false);
        if (observer && observer->cancelRequested()) {
            stop = ExchangeStop::Cancelled;
            curlCode = CURLE_ABORTED_BY_CALLBACK;
            return;
        }
        if (idleTooLong(std::chrono::steady_clock::now())) {
            stop = ExchangeStop::IdleTimeout;
            curlCode = CURLE_OPERATION_TIMEDOUT;
            return;
        }
        if (curl_multi_poll(multi.get(), nullptr, 0, pollIntervalMs, nullptr) != CURLM_OK) {
            curlCode = CURLE_FAILED_INIT;
            return;
        }
    }
}

bool HttpRequest::idleTooLong(std::chrono::steady_clock::time_point now)
{
    CURL* h = handle.get();
    // Until the connection stands, libcurl's connect time-out is the bound.
    long requestBytes = 0;
    curl_easy_getinfo(h, CURLINFO_REQUEST_SIZE, &requestBytes);
    if (info(h, CURLINFO_CONNECT_TIME_T) == 0 && requestBytes <= 0) {
        lastProgress = now;
        return false;
    }
    long headerBytes = 0;
    curl_easy_getinfo(h, CURLINFO_HEADER_SIZE, &headerBytes);
    const std::uint64_t uploaded = info(h, CURLINFO_SIZE_UPLOAD_T);
    const std::uint64_t moved = uploaded + info(h, CURLINFO_SIZE_DOWNLOAD_T) + std::uint64_t(std::max(headerBytes, 0L));
    if (moved != lastMoved) {
        lastMoved = moved;
        lastProgress = now;
        return false;
    }
    idleLimit = uploaded >= bodySize ? receiveIdleLimit : sendIdleLimit;
    return now - lastProgress > idleLimit;
}

std::size_t HttpRequest::readBody(char* buffer, std::size_t size, std::size_t count, void* request)
{
    auto* self = static_cast<HttpRequest*>(request);
    std::size_t delivered = 0;
    if (!self->source || !self->source->read(buffer, size * count, delivered)) {
        self->stop = ExchangeStop::BodyUnavailable;
        return CURL_READFUNC_ABORT;
    }
    return delivered;
}

// At the end of each header block: a final status other than 200 ends the
// exchange here, so its entity, however large, is never read.
std::size_t HttpRequest::receiveHeader(char* data, std::size_t size, std::size_t count, void* request)
{
    auto* self = static_cast<HttpRequest*>(request);
    const std::size_t length = size * count;
    self->headerSeen = true;
    const bool blankLine = length <= 2 && (length == 0 || data[0] == '\r' || data[0] == '\n');
    if (!blankLine)
        return length;
    long code = 0;
    curl_easy_getinfo(self->handle.get(), CURLINFO_RESPONSE_CODE, &code);
    if (code >= 200 && code != 200) {
        self->stop = ExchangeStop::StatusNotOk;
        return 0;
    }
    return length;
}

// A collector that answers early (413) and closes with the body unread makes
// the next send fail; libcurl then gives up without reading the answer that
// already arrived. It still waits in the socket, so its status line is taken
// from there before the socket closes. Plain HTTP only: over TLS the bytes
// are not readable here.
int HttpRequest::closeSocket(void* request, int socket)
{
    auto* self = static_cast<HttpRequest*>(request);
    if (self->salvageOnClose && !self->headerSeen) {
        char head[64];
        const ssize_t count = ::recv(socket, head, sizeof head, MSG_DONTWAIT);
        if (count > 0)
            self->statusLeftUnread = parseStatusLine(std::string_view(head, std::size_t(count)));
    }
    return ::close(socket);
}

std::size_t HttpRequest::receiveEntity(char* data, std::size_t size, std::size_t count, void* request)
{
    auto* self = static_cast<HttpRequest*>(request);
    const std::size_t length = size * count;
    if (length > maxReplySize - self->received.size()) {
        self->stop = ExchangeStop::ReplyTooLarge;
        return 0;
    }
    self->received.append(data, length);
    return length;
}

TransferError HttpRequest::transferError() const
{
    switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_OK:
        return TransferError::None;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT: // only the connection phase has a libcurl time-out
        return TransferError::Connect;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
        return TransferError::Tls;
    default:
        return TransferError::Other;
    }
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

} // namespace transport

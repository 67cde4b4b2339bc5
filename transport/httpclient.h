#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// A small HTTP client over libcurl with just what one form upload needs:
// split a URL, open a POST request, add a header, bound the wait, stream a
// body from a source, then read the status, a reply header and the reply entity.

typedef void CURL;
struct curl_slist;
class TransferObserver;

namespace transport {

// libcurl's global state, set up once for the whole program. Create one in
// main before any thread starts and keep it until main returns.
class HttpClientLibrary {
public:
    HttpClientLibrary();
    ~HttpClientLibrary();
    HttpClientLibrary(const HttpClientLibrary&) = delete;
    HttpClientLibrary& operator=(const HttpClientLibrary&) = delete;

    bool ready() const { return initialised; }

private:
    bool initialised = false;
};

struct UrlComponents {
    std::u16string scheme;
    std::u16string host;
    std::uint16_t port = 0;
    std::u16string path;
};

// Component limits in UTF-16 units; a longer component fails the split.
constexpr std::size_t maxSchemeLength = 15;
constexpr std::size_t maxHostLength = 255;
constexpr std::size_t maxPathLength = 255;

// Splits an absolute URL into scheme, host, port (written or the scheme's
// default, 80 or 443) and path (with the query, if any). The scheme is not
// judged here beyond its syntax.
bool splitUrl(const std::u16string& url, UrlComponents& components);

// Bounds that apply when the caller sets none, so that a server that accepts
// the connection and then stays silent cannot hold the caller forever.
constexpr std::chrono::seconds defaultConnectTimeout{60};
constexpr std::chrono::seconds defaultIdleTimeout{60};

// The largest reply entity read; a longer one is not read in full.
constexpr std::size_t maxReplySize = std::size_t(1) << 20;

// Where a request body comes from, piece by piece, as the network takes it.
class BodySource {
public:
    virtual ~BodySource() = default;

    // The exact length of the whole body, fixed before anything is sent.
    virtual std::uint64_t size() const = 0;

    // Copies the next at most `capacity` bytes into `buffer` and sets
    // `delivered`; 0 only once all of size() has been delivered. False when
    // the source cannot deliver what it promised.
    virtual bool read(char* buffer, std::size_t capacity, std::size_t& delivered) = 0;
};

struct CurlEasyCleanup {
    void operator()(CURL* handle) const;
};
struct CurlHeaderListCleanup {
    void operator()(curl_slist* list) const;
};
using CurlEasyHandle = std::unique_ptr<CURL, CurlEasyCleanup>;
using CurlHeaderList = std::unique_ptr<curl_slist, CurlHeaderListCleanup>;

// Why an exchange ended before the reply was read to its end; None when it
// was, or when libcurl's own result says why (see HttpRequest::transferCode).
enum class ExchangeStop {
    None,
    StatusNotOk,     // a final status other than 200: its entity is not read
    ReplyTooLarge,   // a 200 entity longer than maxReplySize
    BodyUnavailable, // the body source could not deliver what it promised
    Cancelled,       // the observer asked for it
    IdleTimeout,     // no progress for longer than the bound
};

// What libcurl's own result says went wrong.
enum class TransferError {
    None,
    Connect, // the host's name, the connection or the connection phase's time-out
    Tls,     // the handshake or the certificate
    Other,
};

// One POST request. Nothing goes on the wire before send(). The proxy is the
// system's (libcurl's http_proxy, https_proxy and no_proxy handling); cookies
// are neither sent nor stored; certificates are checked as libcurl does.
class HttpRequest {
public:
    HttpRequest(const std::string& userAgent, const UrlComponents& target, bool secure);
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool isOpen() const { return handle != nullptr; }

    // A complete header line without line end, e.g. "Content-Type: text/plain".
    bool addHeader(const std::string& line);

    // Trusts only the authorities in this PEM bundle, in place of the system's.
    // Certificate and host-name checks stay on; a bundle that cannot be read fails
    // the exchange rather than fall back.
    bool trustOnly(const std::string& pemFile);

    // The send bound covers connecting and sending the body, the receive
    // bound the wait for the reply and its reading: each is the longest time
    // without progress once connected. Values below 1 ms are refused.
    bool setSendTimeout(std::chrono::milliseconds limit);
    bool setReceiveTimeout(std::chrono::milliseconds limit);

    // Streams the body from `body` with a Content-Length of body.size(). The
    // observer, when given, is told the progress and asked about cancelling at
    // least every 100 ms. True once a final status line has arrived, even if
    // the exchange ended before the entity that follows was read in full.
    bool send(BodySource& body, TransferObserver* observer = nullptr);

    // 0 until a status line has arrived.
    std::int32_t statusCode() const { return status; }

    // The value of a header of the final reply, if it has one.
    std::optional<std::string> replyHeader(const char* name) const;

    // True when the entity arrived to its end as the reply framed it.
    bool entityComplete() const { return complete; }
    const std::string& entity() const { return received; }

    ExchangeStop stopReason() const { return stop; }
    // libcurl's result of the transfer (a CURLcode) and its error text, if any.
    int transferCode() const { return curlCode; }
    TransferError transferError() const;
    const std::string& errorText() const { return curlError; }
    // The idle bound that ended the exchange, for IdleTimeout.
    std::chrono::milliseconds idleLimitHit() const { return idleLimit; }

private:
    static std::size_t readBody(char* buffer, std::size_t size, std::size_t count, void* request);
    static std::size_t receiveHeader(char* data, std::size_t size, std::size_t count, void* request);
    static std::size_t receiveEntity(char* data, std::size_t size, std::size_t count, void* request);
    static int closeSocket(void* request, int socket);

    bool configureTransfer(BodySource& body);
    void runTransfer(TransferObserver* observer);
    bool idleTooLong(std::chrono::steady_clock::time_point now);

    CurlEasyHandle handle;
    CurlHeaderList headers;
    std::chrono::milliseconds sendIdleLimit{defaultIdleTimeout};
    std::chrono::milliseconds receiveIdleLimit{defaultIdleTimeout};
    std::chrono::milliseconds idleLimit{0};
    std::chrono::steady_clock::time_point lastProgress;
    std::uint64_t lastMoved = 0;
    std::uint64_t bodySize = 0;
    BodySource* source = nullptr;
    std::int32_t status = 0;
    std::int32_t statusLeftUnread = 0;
    bool salvageOnClose = false;
    bool headerSeen = false;
    bool complete = false;
    ExchangeStop stop = ExchangeStop::None;
    int curlCode = 0;
    std::string curlError;
    char errorBuffer[256] = {};
    std::string received;
};

} // namespace transport

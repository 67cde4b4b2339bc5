#pragma once

#include "transport/transferfailure.h"
#include "transport/uploadurl.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// A small HTTP client over libcurl with just what one form upload needs: open
// a POST request, add a header, bound the wait, stream a body from a source,
// then read the status, a reply header and the reply entity.

typedef void CURL;
struct curl_slist;

namespace transport {

class BodySource;
class TransferObserver;

// libcurl's global state, set up once for the whole program. Create one in
// main before any thread starts and keep it until main returns.
class HttpClientLibrary {
public:
    HttpClientLibrary();
    ~HttpClientLibrary();
    HttpClientLibrary(const HttpClientLibrary&) = delete;
    HttpClientLibrary& operator=(const HttpClientLibrary&) = delete;

private:
    bool initialised = false;
};

// The bounds that apply when the caller sets none, so that a server that
// accepts the connection and then stays silent cannot hold the caller forever,
// and the largest reply entity read.
struct ExchangeBounds {
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(60)};
    std::chrono::milliseconds idleTimeout{std::chrono::seconds(60)};
    std::size_t maxReplySize = std::size_t(1) << 20;
};

// What one send came to.
struct HttpResponse {
    std::int32_t status = 0;       // 0 until a status line has arrived
    bool entityComplete = false;   // the entity arrived to its end as the reply framed it
    std::string entity;
    // Why the exchange ended before the reply was read to its end; None when it was.
    TransferFailure::Cause cause = TransferFailure::Cause::None;
    std::chrono::milliseconds idleLimit{0};  // the bound that ended it, for NoAnswer
    std::string errorText;                   // libcurl's text, where it gave one
};

struct CurlEasyCleanup {
    void operator()(CURL* handle) const;
};
struct CurlHeaderListCleanup {
    void operator()(curl_slist* list) const;
};
using CurlEasyHandle = std::unique_ptr<CURL, CurlEasyCleanup>;
using CurlHeaderList = std::unique_ptr<curl_slist, CurlHeaderListCleanup>;

// One POST request. Nothing goes on the wire before send(). The proxy is the
// system's (libcurl's http_proxy, https_proxy and no_proxy handling); cookies
// are neither sent nor stored; certificates are checked as libcurl does.
class HttpRequest {
public:
    HttpRequest(const std::string& userAgent, const UrlComponents& target, bool secure,
                const ExchangeBounds& bounds = {});
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool isOpen() const { return handle != nullptr; }

    // A complete header line without line end, e.g. "Content-Type: text/plain".
    bool addHeader(const std::string& line);

    // Trusts only the authorities in this PEM bundle (its bytes, not a path), in
    // place of the system's. Certificate and host-name checks stay on; a bundle that
    // holds no certificate fails the exchange rather than fall back.
    bool trustOnly(const std::string& pemBundle);

    // The connect bound is the longest wait for the connection to stand. The
    // send bound covers sending the body, the receive bound the wait for the
    // reply and its reading: each is the longest time without progress once
    // connected. The receive bound is also the longest the whole reply may take
    // once the body is out, so that a server sending a byte now and then cannot
    // hold the caller. Values below 1 ms are refused.
    bool setConnectTimeout(std::chrono::milliseconds limit);
    bool setSendTimeout(std::chrono::milliseconds limit);
    bool setReceiveTimeout(std::chrono::milliseconds limit);

    // Streams the body from `body` with a Content-Length of body.size(). The
    // observer, when given, is told the progress and asked about cancelling at
    // least every 100 ms. A final status other than 200 ends the exchange
    // before its entity is read.
    HttpResponse send(BodySource& body, TransferObserver* observer = nullptr);

    // The value of a header of the final reply, if it has one.
    std::optional<std::string> replyHeader(const char* name) const;

private:
    struct Transfer;

    // The state of the latest send, made fresh for each; it outlives the handle,
    // whose clean-up may still close a socket of that send.
    std::unique_ptr<Transfer> transfer;
    CurlEasyHandle handle;
    CurlHeaderList headers;
    ExchangeBounds bounds;
    std::chrono::milliseconds sendIdleLimit;
    std::chrono::milliseconds receiveIdleLimit;
};

} // namespace transport

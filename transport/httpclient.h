#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// A small HTTP client over libcurl with just what one form upload needs:
// split a URL, open a POST request, add a header, bound the wait, send a body
// from memory, then read the status, a reply header and the reply entity.

typedef void CURL;
struct curl_slist;

namespace transport {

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

// Largest body sent in one request: its length must fit a 32-bit count.
constexpr std::uint64_t maxBodySize = 0xFFFFFFFFu;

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
    // without progress. Values below 1 ms are refused.
    bool setSendTimeout(std::chrono::milliseconds limit);
    bool setReceiveTimeout(std::chrono::milliseconds limit);

    // Sends the body in one request. True once a status line has arrived,
    // even if the entity that follows could not be read in full.
    bool send(const std::string& body);

    // 0 until a status line has arrived.
    std::int32_t statusCode() const { return status; }

    // The value of a header of the final reply, if it has one.
    std::optional<std::string> replyHeader(const char* name) const;

    // True when the entity arrived to its end as the reply framed it.
    bool entityComplete() const { return complete; }
    const std::string& entity() const { return received; }

    // Progress bookkeeping for the idle bounds; called by libcurl.
    bool idleTooLong(std::int64_t uploadTotal, std::int64_t uploaded, std::int64_t downloaded);

private:
    CurlEasyHandle handle;
    CurlHeaderList headers;
    std::chrono::milliseconds sendIdleLimit{defaultIdleTimeout};
    std::chrono::milliseconds receiveIdleLimit{defaultIdleTimeout};
    std::chrono::steady_clock::time_point lastProgress;
    std::int64_t lastUploaded = 0;
    std::int64_t lastDownloaded = 0;
    std::int32_t status = 0;
    bool complete = false;
    std::string received;
};

} // namespace transport

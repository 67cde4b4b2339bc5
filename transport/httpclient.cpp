#include "transport/httpclient.h"

#include "transport/utfconversion.h"

#include <curl/curl.h>

#include <charconv>
#include <limits>

namespace transport {

void CurlEasyCleanup::operator()(CURL* handle) const { curl_easy_cleanup(handle); }
void CurlHeaderListCleanup::operator()(curl_slist* list) const { curl_slist_free_all(list); }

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

size_t appendEntity(char* data, size_t size, size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

int reportProgress(void* request, curl_off_t, curl_off_t downloaded, curl_off_t uploadTotal, curl_off_t uploaded)
{
    return static_cast<HttpRequest*>(request)->idleTooLong(uploadTotal, uploaded, downloaded) ? 1 : 0;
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

bool HttpRequest::idleTooLong(std::int64_t uploadTotal, std::int64_t uploaded, std::int64_t downloaded)
{
    const auto now = std::chrono::steady_clock::now();
    if (uploaded != lastUploaded || downloaded != lastDownloaded) {
        lastUploaded = uploaded;
        lastDownloaded = downloaded;
        lastProgress = now;
        return false;
    }
    const bool bodyOut = uploadTotal > 0 && uploaded >= uploadTotal;
    return now - lastProgress > (bodyOut ? receiveIdleLimit : sendIdleLimit);
}

bool HttpRequest::send(const std::string& body)
{
    if (!handle || body.size() > maxBodySize)
        return false;
    CURL* h = handle.get();
    received.clear();
    complete = false;
    status = 0;
    lastUploaded = 0;
    lastDownloaded = 0;
    lastProgress = std::chrono::steady_clock::now();

    // The body is sent from our buffer; libcurl does not copy it.
    const bool configured = curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data()) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size())) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendEntity) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_WRITEDATA, &received) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, reportProgress) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_XFERINFODATA, this) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
    if (!configured)
        return false;

    const CURLcode result = curl_easy_perform(h);
    long code = 0;
    if (curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK || code < 0
        || code > std::numeric_limits<std::int32_t>::max())
        code = 0;
    status = static_cast<std::int32_t>(code);
    complete = result == CURLE_OK;
    return status != 0;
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

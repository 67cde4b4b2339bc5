/*
 * Takes an address apart with libcurl and judges whether it can serve as an upload target. Both
 * public functions parse the text once into a ParsedUrl and hand it to splitProblem, which reads
 * the parts, measures them against the limits and builds the result. splitUrl reduces the outcome
 * to a bool, while uploadUrlProblem goes on to stricter rules and returns the first one broken as
 * text. Results are built in locals first, so the caller's components change on success only.
 */
#include "transport/uploadurl.h"

#include "transport/utfconversion.h"

#include <curl/curl.h>

#include <charconv>
#include <memory>

namespace transport {

namespace {

struct CurlUrlCleanup {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using CurlUrlHandle = std::unique_ptr<CURLU, CurlUrlCleanup>;

struct CurlTextCleanup {
    void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlTextCleanup>;

// An absent part and a failed read both give nullopt, so callers cannot tell them apart.
std::optional<std::string> urlPart(CURLU* url, CURLUPart part, unsigned int flags = 0)
{
    char* raw = nullptr;
    if (curl_url_get(url, part, &raw, flags) != CURLUE_OK || !raw)
        return std::nullopt;
    // Owned before the copy, so that libcurl's text is released even when building the string
    // throws.
    const CurlText text(raw);
    return std::string(text.get());
}

std::string limitText(std::size_t limit) { return std::to_string(limit) + " characters"; }

// The address parsed by libcurl, accepting any syntactically valid scheme.
struct ParsedUrl {
    CurlUrlHandle handle{curl_url()};
    // Stays as it is when curl_url() gave no handle, because the constructor then assigns nothing.
    CURLUcode result = CURLUE_OUT_OF_MEMORY;

    explicit ParsedUrl(const std::string& text)
    {
        if (handle && !text.empty())
            result = curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME);
        else if (handle)
            result = CURLUE_MALFORMED_INPUT;
    }
};

// The split proper, with the reason when it fails.
std::optional<std::string> splitProblem(const ParsedUrl& parsed, UrlComponents& components)
{
    if (parsed.result != CURLUE_OK)
        return std::string("is not a valid absolute URL (") + curl_url_strerror(parsed.result) + ")";
    CURLU* url = parsed.handle.get();
    const auto scheme = urlPart(url, CURLUPART_SCHEME);
    const auto host = urlPart(url, CURLUPART_HOST);
    const auto path = urlPart(url, CURLUPART_PATH);
    const auto query = urlPart(url, CURLUPART_QUERY);
    // The flag fills in the scheme's default port; with no port written and a scheme libcurl has
    // no default for, the result's port stays 0.
    const auto port = urlPart(url, CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!scheme || !host || !path)
        return std::string("cannot be split into scheme, host, port and path");

    // Made valid UTF-8 as they are measured, in UTF-16 units.
    const std::u16string schemeUnits = fromUtf8(*scheme);
    const std::u16string hostUnits = fromUtf8(*host);
    // The '?' counts too: "/upload.php" with the query "a=1" measures 11 + 1 + 3 = 15 units.
    const std::u16string pathUnits = fromUtf8(query ? *path + "?" + *query : *path);
    if (schemeUnits.size() > maxSchemeLength)
        return "has a scheme longer than " + limitText(maxSchemeLength);
    if (hostUnits.size() > maxHostLength)
        return "has a host name longer than " + limitText(maxHostLength);
    if (pathUnits.size() > maxPathLength)
        return "has a path and query longer than " + limitText(maxPathLength);
    UrlComponents result;
    if (port) {
        std::uint16_t number = 0;
        const auto [end, error] = std::from_chars(port->data(), port->data() + port->size(), number);
        if (error != std::errc() || end != port->data() + port->size())
            return std::string("has a port that is not a number from 0 to 65535");
        result.port = number;
    }
    // Converted back from the measured units, so invalid bytes reach the caller as U+FFFD.
    result.scheme = toUtf8(schemeUnits);
    result.host = toUtf8(hostUnits);
    result.path = toUtf8(pathUnits);
    components = std::move(result);
    return std::nullopt;
}

// libcurl 7.88 reads "https:///upload.php" and "https:/upload.php" as the host
// "upload.php"; an address whose "//" is not followed by a host has none.
bool hostIsWritten(const std::string& url)
{
    const std::string::size_type colon = url.find(':');
    return colon != std::string::npos && url.compare(colon, 3, "://") == 0 && colon + 3 < url.size()
        && url[colon + 3] != '/';
}

} // namespace

bool splitUrl(const std::string& url, UrlComponents& components)
{
    return !splitProblem(ParsedUrl(url), components);
}

std::optional<std::string> uploadUrlProblem(const std::string& url, UrlComponents& components)
{
    const ParsedUrl parsed(url);
    // Tested before the split, which would report the same code as an invalid URL.
    if (parsed.result == CURLUE_OUT_OF_MEMORY)
        return std::string("could not be checked: out of memory");
    UrlComponents target;
    if (auto problem = splitProblem(parsed, target))
        return problem;
    if (urlPart(parsed.handle.get(), CURLUPART_USER) || urlPart(parsed.handle.get(), CURLUPART_PASSWORD)
        || urlPart(parsed.handle.get(), CURLUPART_OPTIONS))
        return std::string("must not carry user information (a user name or password before the host)");
    // libcurl drops an empty fragment silently; any '#' marks one.
    if (url.find('#') != std::string::npos)
        return std::string("must not have a fragment (the part from '#')");
    if (!hostIsWritten(url))
        return std::string("has no host between \"//\" and the path");
    if (target.scheme != "http" && target.scheme != "https")
        return "must use the http or https scheme, not " + target.scheme;
    // The scheme is http or https by now, so an address without a port already has 80 or 443 here.
    if (target.port == 0)
        return std::string("names port 0, which cannot be connected to");
    components = std::move(target);
    return std::nullopt;
}

} // namespace transport

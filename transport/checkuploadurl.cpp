// Judges the upload address fixed into a build. Configure runs it (see
// cmake/UploadUrlCheck.cmake) and stops on an address the transport would refuse, so
// a broken address never reaches a user's machine. It is built from the transport's
// own sources: the rules it applies are those of HttpFormUpload::post.
//
// Usage: checkuploadurl <url>. Prints "error: <reason>" and exits 1 for an address
// that cannot be used, prints "warning: <reason>" for one that works but should not
// be shipped, and prints nothing for a good one.

#include "transport/httpclient.h"
#include "transport/utfconversion.h"

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace {

struct CurlUrlCleanup {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::optional<std::string> part(CURLU* url, CURLUPart which)
{
    char* raw = nullptr;
    if (curl_url_get(url, which, &raw, 0) != CURLUE_OK || !raw)
        return std::nullopt;
    std::string text(raw);
    curl_free(raw);
    return text;
}

bool isLoopback(std::string host)
{
    for (char& c : host)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (host == "localhost")
        return true;
    in_addr v4{};
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (host.size() > 2 && host.front() == '[' && host.back() == ']'
        && ::inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

std::string limitText(std::size_t limit) { return std::to_string(limit) + " characters"; }

// The reason the address cannot be used, or nothing.
std::optional<std::string> problem(const std::string& url, transport::UrlComponents& target)
{
    const std::unique_ptr<CURLU, CurlUrlCleanup> parsed(curl_url());
    if (!parsed)
        return "could not be checked: out of memory";
    const CURLUcode parseResult = curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME);
    if (parseResult != CURLUE_OK)
        return std::string("is not a valid absolute URL (") + curl_url_strerror(parseResult) + ")";
    if (part(parsed.get(), CURLUPART_USER) || part(parsed.get(), CURLUPART_PASSWORD)
        || part(parsed.get(), CURLUPART_OPTIONS))
        return "must not carry user information (a user name or password before the host)";
    // libcurl drops an empty fragment silently; any '#' marks one.
    if (url.find('#') != std::string::npos)
        return "must not have a fragment (the part from '#')";

    const std::string scheme = part(parsed.get(), CURLUPART_SCHEME).value_or("");
    const std::string host = part(parsed.get(), CURLUPART_HOST).value_or("");
    const std::string path = part(parsed.get(), CURLUPART_PATH).value_or("");
    const std::optional<std::string> query = part(parsed.get(), CURLUPART_QUERY);
    if (transport::fromUtf8(scheme).size() > transport::maxSchemeLength)
        return "has a scheme longer than " + limitText(transport::maxSchemeLength);
    if (transport::fromUtf8(host).size() > transport::maxHostLength)
        return "has a host name longer than " + limitText(transport::maxHostLength);
    if (transport::fromUtf8(query ? path + "?" + *query : path).size() > transport::maxPathLength)
        return "has a path and query longer than " + limitText(transport::maxPathLength);

    // The transport's own split has the last word.
    if (!transport::splitUrl(transport::fromUtf8(url), target))
        return std::string("cannot be split into scheme, host, port and path");
    if (target.scheme != u"http" && target.scheme != u"https")
        return "must use the http or https scheme, not " + scheme;
    if (target.port == 0)
        return std::string("names port 0, which cannot be connected to");
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: checkuploadurl <url>\n", stderr);
        return 2;
    }
    const std::string url = argv[1];
    transport::UrlComponents target;
    if (const auto reason = problem(url, target)) {
        std::printf("error: %s\n", reason->c_str());
        return 1;
    }
    const std::string host = transport::toUtf8(target.host);
    if (target.scheme == u"http" && !isLoopback(host))
        std::printf("warning: is plain http to %s, which is not a loopback address: crash dumps hold the memory "
                    "of the user's program and would travel unencrypted. Set REPORT_UPLOAD_URL to an https address.\n",
                    host.c_str());
    return 0;
}

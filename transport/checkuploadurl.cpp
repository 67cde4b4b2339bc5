// Judges the upload address fixed into a build. Configure runs it (see
// cmake/UploadUrlCheck.cmake) and stops on an address the transport would refuse, so
// a broken address never reaches a user's machine. It is built from the transport's
// own sources and applies the transport's own rule, transport::uploadUrlProblem.
//
// Usage: checkuploadurl <url>. Prints "error: <reason>" and exits 1 for an address
// that cannot be used, prints "warning: <reason>" for one that works but should not
// be shipped, and prints nothing for a good one.
// checkuploadurl --host <host[:port]> judges the address http://<host>/upload.php made
// from a host setting the same way, and refuses a host whose text is more than the host
// and port of that address.

#include "transport/uploadurl.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdio>
#include <string>

namespace {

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

} // namespace

int main(int argc, char** argv)
{
    const bool hostOnly = argc == 3 && std::string(argv[1]) == "--host";
    if (argc != 2 && !hostOnly) {
        std::fputs("usage: checkuploadurl <url> | --host <host[:port]>\n", stderr);
        return 2;
    }
    const std::string given = argv[argc - 1];
    const std::string url = hostOnly ? "http://" + given + "/upload.php" : given;
    transport::UrlComponents target;
    if (const auto reason = transport::uploadUrlProblem(url, target)) {
        if (hostOnly)
            std::printf("error: makes the address \"%s\", which %s\n", url.c_str(), reason->c_str());
        else
            std::printf("error: %s\n", reason->c_str());
        return 1;
    }
    const std::string host = target.host;
    if (hostOnly) {
        // Anything past the host and the port ('?', '#', '/') would make another address than the one meant.
        if (given != host && given != host + ":" + std::to_string(target.port)) {
            std::printf("error: must be a host name or address, optionally with :port, and nothing else: the address "
                        "\"%s\" goes to host \"%s\", port %u, path \"%s\"\n",
                        url.c_str(), host.c_str(), unsigned(target.port), target.path.c_str());
            return 1;
        }
        return 0;
    }
    if (target.scheme == "http" && !isLoopback(host))
        std::printf("warning: is plain http to %s, which is not a loopback address: crash dumps hold the memory "
                    "of the user's program and would travel unencrypted. Set REPORT_UPLOAD_URL to an https address.\n",
                    host.c_str());
    return 0;
}

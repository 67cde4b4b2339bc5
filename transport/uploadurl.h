#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The rules an upload address must meet. The exchange applies them before it
// opens anything, and the configure-time checker applies the same ones, so a
// build never ships an address the program would refuse.

namespace transport {

// The parts of an address, in UTF-8.
struct UrlComponents {
    std::string scheme;
    std::string host;
    std::uint16_t port = 0;
    std::string path;
};

// Component limits in UTF-16 units, as the address was first specified; a longer
// component fails the split.
constexpr std::size_t maxSchemeLength = 15;
constexpr std::size_t maxHostLength = 255;
constexpr std::size_t maxPathLength = 255;

// Splits an absolute URL (UTF-8) into scheme, host, port (written or the
// scheme's default, 80 or 443) and path (with the query, if any). The scheme is
// not judged here beyond its syntax. `components` is left as it was when false.
bool splitUrl(const std::string& url, UrlComponents& components);

// Why `url` (UTF-8) cannot be an upload address, in words that follow the
// address ("must not have a fragment ..."), or nothing when it can; then
// `components` holds its parts. Beyond the split: http or https only, a host
// written between "//" and the path, no user information, no fragment, no port 0.
std::optional<std::string> uploadUrlProblem(const std::string& url, UrlComponents& components);

} // namespace transport

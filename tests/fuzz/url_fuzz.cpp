// The URL split: nothing crashes, and a URL that splits keeps every limit; an
// address the upload rule accepts splits the same way and can be connected to.

#include "fuzz_support.h"

#include "transport/uploadurl.h"
#include "transport/utfconversion.h"

namespace {

void checkSplit(const std::string& url)
{
    transport::UrlComponents parts;
    parts.port = 7;
    if (!transport::splitUrl(url, parts)) {
        // A failed split leaves the output as it was.
        FUZZ_CHECK(parts.scheme.empty() && parts.host.empty() && parts.path.empty() && parts.port == 7);
        return;
    }
    // The limits count UTF-16 units.
    FUZZ_CHECK(!parts.scheme.empty() && transport::fromUtf8(parts.scheme).size() <= transport::maxSchemeLength);
    FUZZ_CHECK(transport::fromUtf8(parts.host).size() <= transport::maxHostLength);
    FUZZ_CHECK(!parts.path.empty() && transport::fromUtf8(parts.path).size() <= transport::maxPathLength);
    FUZZ_CHECK(parts.path[0] == '/');
    FUZZ_CHECK(fuzzsupport::isValidUtf8(parts.scheme) && fuzzsupport::isValidUtf8(parts.host)
               && fuzzsupport::isValidUtf8(parts.path));
}

} // namespace

void checkUploadRule(const std::string& url)
{
    transport::UrlComponents accepted;
    if (transport::uploadUrlProblem(url, accepted))
        return;
    transport::UrlComponents split;
    FUZZ_CHECK(transport::splitUrl(url, split));
    FUZZ_CHECK(split.scheme == accepted.scheme && split.host == accepted.host && split.port == accepted.port
               && split.path == accepted.path);
    FUZZ_CHECK(accepted.scheme == "http" || accepted.scheme == "https");
    FUZZ_CHECK(!accepted.host.empty() && accepted.port != 0);
    FUZZ_CHECK(url.find('#') == std::string::npos);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkSplit(text);
    if (transport::toUtf8(transport::fromUtf8(text)) == text)
        checkUploadRule(text);
    checkSplit(transport::toUtf8(fuzzsupport::unitsOf(data, size)));
    return 0;
}

// The URL split: nothing crashes, and a URL that splits keeps every limit.

#include "fuzz_support.h"

#include "transport/httpclient.h"
#include "transport/utfconversion.h"

namespace {

void checkSplit(const std::u16string& url)
{
    transport::UrlComponents parts;
    parts.port = 7;
    if (!transport::splitUrl(url, parts)) {
        // A failed split leaves the output as it was.
        FUZZ_CHECK(parts.scheme.empty() && parts.host.empty() && parts.path.empty() && parts.port == 7);
        return;
    }
    FUZZ_CHECK(!parts.scheme.empty() && parts.scheme.size() <= transport::maxSchemeLength);
    FUZZ_CHECK(parts.host.size() <= transport::maxHostLength);
    FUZZ_CHECK(!parts.path.empty() && parts.path.size() <= transport::maxPathLength);
    FUZZ_CHECK(parts.path[0] == u'/');
    FUZZ_CHECK(fuzzsupport::isValidUtf16(parts.host) && fuzzsupport::isValidUtf16(parts.path));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkSplit(transport::fromUtf8(std::string(reinterpret_cast<const char*>(data), size)));
    checkSplit(fuzzsupport::unitsOf(data, size));
    return 0;
}

// Qt's options taken out of a command line: nothing crashes, what is left is a
// subsequence of the input with the program path first, and a plain word put in front
// changes nothing but itself.

#include "fuzz_support.h"

#include "app/qtoptions.h"

#include <vector>

namespace {

bool isSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole)
{
    std::size_t k = 0;
    for (const std::string& item : whole)
        if (k < part.size() && part[k] == item)
            ++k;
    return k == part.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks which platforms start; the rest are NUL-separated arguments.
    const unsigned starts = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string> argv{"program"};
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\0', start);
        argv.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    const qtoptions::PlatformEnvironment environment{(starts & 1) ? "xcb;offscreen" : "", (starts & 2) ? "wayland" : "",
                                                     (starts & 16) != 0, (starts & 32) != 0, (starts & 64) ? 6 : 5};
    const auto probe = [&](const qtoptions::PlatformAttempt& attempt) {
        return attempt.name == "xcb" ? (starts & 4) != 0 : (starts & 8) != 0;
    };
    const qtoptions::Scan scan = qtoptions::scan(argv, environment, probe);
    FUZZ_CHECK(!scan.arguments.empty() && scan.arguments[0] == "program");
    FUZZ_CHECK(isSubsequence(scan.arguments, argv));
    FUZZ_CHECK(!scan.platforms.empty());

    std::vector<std::string> prefixed{"program", "plain"};
    prefixed.insert(prefixed.end(), argv.begin() + 1, argv.end());
    std::vector<std::string> expected{"program", "plain"};
    expected.insert(expected.end(), scan.arguments.begin() + 1, scan.arguments.end());
    FUZZ_CHECK(qtoptions::scan(prefixed, environment, probe).arguments == expected);
    return 0;
}

// A proxy configured on the developer's machine must not carry the tests' traffic to
// 127.0.0.1; the proxy test sets its own. Cleared before any test runs.

#include <cstdlib>
#include <initializer_list>

namespace {

const bool proxiesCleared = [] {
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                             "no_proxy", "NO_PROXY"})
        ::unsetenv(name);
    return true;
}();

}  // namespace

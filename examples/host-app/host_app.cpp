// An example host application: it prepares the crash reporter at start-up, then crashes
// on purpose in the way asked for, so the reporter's dialog comes up for its dump.
//
//   host-app [--reporter PATH] --crash segv|abort|fpe

#include "crash_handler.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

constexpr const char* productName = "Lumvik Host Example";
constexpr const char* productVersion = "1.0.0";

int usage()
{
    std::fprintf(stderr, "usage: host-app [--reporter PATH] --crash segv|abort|fpe\n");
    return 2;
}

// Without --reporter: the one built beside this program, else the installed one.
std::string defaultReporter()
{
    for (const char* candidate : {CRASHREPORTER_BUILD_PATH, CRASHREPORTER_INSTALLED_PATH})
        if (access(candidate, X_OK) == 0)
            return candidate;
    return CRASHREPORTER_INSTALLED_PATH;
}

// Where a desktop program keeps data it can lose: $XDG_CACHE_HOME, else ~/.cache.
std::string applicationFolder()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && *cache == '/')
        return std::string(cache) + "/lumvik-host-example";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.cache/lumvik-host-example";
}

// The faults, hidden from the optimiser so that they really happen.
[[noreturn]] __attribute__((noinline)) void crashWithSegv()
{
    volatile std::uintptr_t address = 16;
    *reinterpret_cast<volatile int*>(address) = 1;
    std::abort();  // not reached
}

[[noreturn]] __attribute__((noinline)) void crashWithFpe()
{
#if defined(__x86_64__) || defined(__i386__)
    // Both operands volatile: a constant dividend lets the compiler drop the division.
    volatile int dividend = 1;
    volatile int divisor = 0;
    volatile int quotient = dividend / divisor;  // the CPU traps on an integer division by zero
    (void)quotient;
#endif
    // Where integer division does not trap (AArch64 among others), the signal is sent instead.
    raise(SIGFPE);
    std::abort();
}

}  // namespace

int main(int argc, char* argv[])
{
    std::string reporter;
    std::string fault;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--reporter") == 0 && i + 1 < argc)
            reporter = argv[++i];
        else if (std::strcmp(argv[i], "--crash") == 0 && i + 1 < argc)
            fault = argv[++i];
        else
            return usage();
    }
    if (fault != "segv" && fault != "abort" && fault != "fpe")
        return usage();

    const std::string folder = applicationFolder();
    CrashHandler handler(
        CrashReporterSetup{reporter.empty() ? defaultReporter() : reporter, productName, productVersion, folder,
                           folder + "/dumps"});
    if (!handler.installed()) {
        std::fprintf(stderr, "host-app: %s\n", handler.failure().c_str());
        return 1;
    }
    std::fprintf(stderr, "host-app: crashing with %s; the dump goes to %s\n", fault.c_str(),
                 handler.dumpPath().c_str());

    if (fault == "segv")
        crashWithSegv();
    if (fault == "fpe")
        crashWithFpe();
    std::abort();
}

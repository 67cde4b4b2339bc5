// An example host application: it prepares the crash reporter at start-up, has it send
// the reports kept after earlier failed uploads, then crashes on purpose in the way asked
// for, so the reporter's dialog comes up for its dump.
//
//   host-app [--reporter PATH] [--description TEXT] [--no-consent]
//            --crash segv|abort|fpe|bus|ill|two-threads [--delay-us N]

#include "crash_handler.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr const char* productName = "Lumvik Host Example";
constexpr const char* productVersion = "1.0.0";

int usage()
{
    std::fprintf(stderr, "usage: host-app [--reporter PATH] [--description TEXT] [--no-consent]"
                         " --crash segv|abort|fpe|bus|ill|two-threads [--delay-us N]\n");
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

// Sends the reports that earlier crashes left kept (a reporter built with
// KEEP_UNSENT_REPORTS), in the folder the dialog runs in, so that both count in one
// checkpoint file. Detached and not waited for: the grandchild, in a session of its own,
// is nobody's child to reap, and it holds none of the host's files or streams.
void sendKeptReports(const std::string& reporter, const std::string& folder)
{
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        if (fork() == 0) {
            const int nothing = open("/dev/null", O_RDWR);
            for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
                dup2(nothing, stream);
            if (close_range(3, ~0U, 0) == 0 && chdir(folder.c_str()) == 0)
                execl(reporter.c_str(), reporter.c_str(), "--send-pending", static_cast<char*>(nullptr));
            _exit(127);
        }
        _exit(0);
    }
    if (child > 0)
        waitpid(child, nullptr, 0);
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

// A store into a mapping past the end of its (empty) file.
[[noreturn]] __attribute__((noinline)) void crashWithBus()
{
    const int fd = memfd_create("host-app-bus", 0);
    void* mapped = fd >= 0 ? mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    if (mapped != MAP_FAILED)
        *static_cast<volatile int*>(mapped) = 1;
    raise(SIGBUS);  // no memfd here: the signal is sent instead
    std::abort();
}

[[noreturn]] __attribute__((noinline)) void crashWithIll()
{
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("ud2");
#elif defined(__aarch64__)
    asm volatile(".inst 0x00000000");  // permanently undefined (UDF #0)
#endif
    raise(SIGILL);
    std::abort();
}

void spinFor(long microseconds)
{
    timespec start{}, now{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    do
        clock_gettime(CLOCK_MONOTONIC, &now);
    while ((now.tv_sec - start.tv_sec) * 1000000L + (now.tv_nsec - start.tv_nsec) / 1000 < microseconds);
}

// The main thread and a second one both crash, the second `delay` microseconds after the
// first: the handler must still write one whole dump and start the reporter once.
[[noreturn]] void crashInTwoThreads(long delay)
{
    static std::atomic<bool> go{false};
    std::thread second([delay] {
        while (!go.load())
            ;
        spinFor(delay);
        crashWithSegv();
    });
    go.store(true);
    crashWithSegv();
}

}  // namespace

int main(int argc, char* argv[])
{
    std::string reporter;
    std::string fault;
    long delay = 0;
    std::string description;
    bool consent = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--reporter") == 0 && i + 1 < argc)
            reporter = argv[++i];
        else if (std::strcmp(argv[i], "--crash") == 0 && i + 1 < argc)
            fault = argv[++i];
        else if (std::strcmp(argv[i], "--description") == 0 && i + 1 < argc)
            description = argv[++i];
        else if (std::strcmp(argv[i], "--no-consent") == 0)
            consent = false;
        else if (std::strcmp(argv[i], "--delay-us") == 0 && i + 1 < argc)
            delay = std::strtol(argv[++i], nullptr, 10);
        else
            return usage();
    }
    if (fault != "segv" && fault != "abort" && fault != "fpe" && fault != "bus" && fault != "ill"
        && fault != "two-threads")
        return usage();

    const std::string folder = applicationFolder();
    CrashReporterSetup setup;
    setup.reporterPath = reporter.empty() ? defaultReporter() : reporter;
    setup.productName = productName;
    setup.productVersion = productVersion;
    setup.applicationFolder = folder;
    setup.dumpDirectory = folder + "/dumps";
    setup.uploadAllowed = consent;  // a real product asks its user first
    setup.description = description;
    CrashHandler handler(setup);
    if (!handler.installed()) {
        std::fprintf(stderr, "host-app: %s\n", handler.failure().c_str());
        return 1;
    }
    sendKeptReports(setup.reporterPath, folder);
    std::fprintf(stderr, "host-app: crashing with %s; the dump goes to %s\n", fault.c_str(),
                 handler.dumpPath().c_str());

    if (fault == "segv")
        crashWithSegv();
    if (fault == "fpe")
        crashWithFpe();
    if (fault == "bus")
        crashWithBus();
    if (fault == "ill")
        crashWithIll();
    if (fault == "two-threads")
        crashInTwoThreads(delay);
    std::abort();
}

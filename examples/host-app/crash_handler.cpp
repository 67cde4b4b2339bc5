#include "crash_handler.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

extern char** environ;

namespace {

struct HandledSignal {
    int number;
    const char* name;
    const char* meaning;
};

constexpr std::array<HandledSignal, 5> handledSignals{{
    {SIGSEGV, "SIGSEGV", "invalid memory access"},
    {SIGBUS, "SIGBUS", "bus error"},
    {SIGFPE, "SIGFPE", "arithmetic error"},
    {SIGILL, "SIGILL", "illegal instruction"},
    {SIGABRT, "SIGABRT", "abort"},
}};

constexpr std::size_t descriptionPosition = 7;
constexpr std::size_t stackBytes = 16 * 1024;
constexpr std::size_t alternateStackBytes = 64 * 1024;

// Dump format, version 1 (README.md): a 64-byte header, then sections.
constexpr char dumpMagic[8] = {'L', 'V', 'K', 'D', 'U', 'M', 'P', '\0'};
constexpr std::uint32_t dumpVersion = 1;
constexpr std::uint32_t headerBytes = 64;
enum SectionType : std::uint32_t { endSection = 0, registersSection = 1, stackSection = 2, mapsSection = 3 };

#if defined(__x86_64__)
constexpr std::uint16_t elfMachine = 62;
#elif defined(__aarch64__)
constexpr std::uint16_t elfMachine = 183;
#else
constexpr std::uint16_t elfMachine = 0;
#endif

}  // namespace

struct CrashHandler::Plan {
    std::string dumpPath;
    std::string reporterPath;
    std::string workingDirectory;
    std::vector<std::string> argumentTexts;              // positions 0 to 8
    std::array<std::string, handledSignals.size()> descriptions;
    std::vector<char*> argv;                              // into argumentTexts, null-terminated
    std::vector<std::string> environmentTexts;
    std::vector<char*> envp;
    std::vector<char> alternateStack;
    stack_t previousStack{};
    std::array<struct sigaction, handledSignals.size()> previousActions{};
};

namespace {

// A signal handler gets no data of its own, so the plan it works from is reachable from
// here; it is set once before the handlers go in and cleared after they are gone.
std::atomic<CrashHandler::Plan*> activePlan{nullptr};
static_assert(std::atomic<CrashHandler::Plan*>::is_always_lock_free);
// The first crashing thread writes the dump; any other waits for the re-raise to end the process.
std::atomic_flag crashInProgress = ATOMIC_FLAG_INIT;

// ---- Start-up helpers: may allocate and use the C library freely.

std::string languageFromLocale()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        std::string language(value, std::strcspn(value, "_.@"));
        if (language == "C" || language == "POSIX" || language.empty())
            break;
        return language;
    }
    return "en";
}

std::string operatingSystemText()
{
    utsname names{};
    if (uname(&names) != 0)
        return "Linux";
    return std::string(names.sysname) + " " + names.release + " " + names.machine;
}

// A random (version 4) UUID as the dump's base name, so no two crashes share a file.
bool freshDumpId(std::string& id)
{
    unsigned char bytes[16];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        return false;
    bytes[6] = (bytes[6] & 0x0f) | 0x40;
    bytes[8] = (bytes[8] & 0x3f) | 0x80;
    static const char hex[] = "0123456789abcdef";
    id.clear();
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            id += '-';
        id += hex[bytes[i] >> 4];
        id += hex[bytes[i] & 0x0f];
    }
    return true;
}

bool makeDirectories(const std::string& path)
{
    for (std::size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<char*> pointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// ---- Crash path: async-signal-safe calls only, no allocation, no locks.

bool writeAll(int fd, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void putLittleEndian(unsigned char* at, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

bool writeU64(int fd, std::uint64_t value)
{
    unsigned char bytes[8];
    putLittleEndian(bytes, value, 8);
    return writeAll(fd, bytes, sizeof bytes);
}

bool writeSectionHeader(int fd, std::uint32_t type, std::uint64_t length)
{
    unsigned char bytes[16] = {};
    putLittleEndian(bytes, type, 4);
    putLittleEndian(bytes + 8, length, 8);
    return writeAll(fd, bytes, sizeof bytes);
}

// A section whose length is known only after its contents are written: the header is
// written first with length 0 and patched afterwards.
class OpenSection {
public:
    OpenSection(int fd, std::uint32_t type) : fd(fd), type(type), start(lseek(fd, 0, SEEK_CUR))
    {
        ok = start >= 0 && writeSectionHeader(fd, type, 0);
    }
    bool add(const void* data, std::size_t size)
    {
        ok = ok && writeAll(fd, data, size);
        length += ok ? size : 0;
        return ok;
    }
    // One write(2) from memory that may be unreadable; false when it did not go in whole.
    bool tryAdd(const void* data, std::size_t size)
    {
        if (!ok)
            return false;
        ssize_t written;
        do
            written = write(fd, data, size);
        while (written < 0 && errno == EINTR);
        length += written > 0 ? static_cast<std::uint64_t>(written) : 0;
        return written == static_cast<ssize_t>(size);
    }
    bool close()
    {
        return ok && lseek(fd, start, SEEK_SET) == start && writeSectionHeader(fd, type, length)
               && lseek(fd, 0, SEEK_END) >= 0;
    }

private:
    int fd;
    std::uint32_t type;
    off_t start;
    std::uint64_t length = 0;
    bool ok;
};

struct MachineState {
    std::uint64_t instructionPointer = 0;
    std::uint64_t stackPointer = 0;
    std::uint64_t registers[34] = {};  // in the order README.md gives
    std::size_t registerCount = 0;
};

MachineState machineState(void* context)
{
    MachineState state;
    if (!context)
        return state;
    auto* user = static_cast<ucontext_t*>(context);
#if defined(__x86_64__)
    static_assert(NGREG <= 34);
    for (int i = 0; i < NGREG; ++i)
        state.registers[i] = static_cast<std::uint64_t>(user->uc_mcontext.gregs[i]);
    state.registerCount = NGREG;
    state.instructionPointer = static_cast<std::uint64_t>(user->uc_mcontext.gregs[REG_RIP]);
    state.stackPointer = static_cast<std::uint64_t>(user->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
    for (int i = 0; i < 31; ++i)
        state.registers[i] = user->uc_mcontext.regs[i];
    state.registers[31] = user->uc_mcontext.sp;
    state.registers[32] = user->uc_mcontext.pc;
    state.registers[33] = user->uc_mcontext.pstate;
    state.registerCount = 34;
    state.instructionPointer = user->uc_mcontext.pc;
    state.stackPointer = user->uc_mcontext.sp;
#else
    (void)user;  // no register layout known here: the dump has no registers section
#endif
    return state;
}

bool writeHeader(int fd, int signalNumber, const siginfo_t* info, const MachineState& state)
{
    unsigned char header[headerBytes] = {};
    std::memcpy(header, dumpMagic, sizeof dumpMagic);
    putLittleEndian(header + 8, dumpVersion, 4);
    putLittleEndian(header + 12, headerBytes, 4);
    putLittleEndian(header + 16, static_cast<std::uint32_t>(signalNumber), 4);
    putLittleEndian(header + 20, static_cast<std::uint32_t>(info ? info->si_code : 0), 4);
    putLittleEndian(header + 24, info ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0, 8);
    putLittleEndian(header + 32, state.instructionPointer, 8);
    putLittleEndian(header + 40, state.stackPointer, 8);
    putLittleEndian(header + 48, static_cast<std::uint32_t>(getpid()), 4);
    putLittleEndian(header + 52, elfMachine, 2);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    putLittleEndian(header + 56, static_cast<std::uint64_t>(now.tv_sec), 8);
    return writeAll(fd, header, sizeof header);
}

bool writeRegisters(int fd, const MachineState& state)
{
    if (state.registerCount == 0)
        return true;
    if (!writeSectionHeader(fd, registersSection, 8 * state.registerCount))
        return false;
    for (std::size_t i = 0; i < state.registerCount; ++i)
        if (!writeU64(fd, state.registers[i]))
            return false;
    return true;
}

// The stack from the stack pointer upwards, a page at a time: write(2) reports an
// unmapped page as EFAULT instead of faulting, so the copy stops at the stack's end.
bool writeStack(int fd, const MachineState& state)
{
    if (state.stackPointer == 0)
        return true;
    OpenSection section(fd, stackSection);
    unsigned char start[8];
    putLittleEndian(start, state.stackPointer, 8);
    section.add(start, sizeof start);
    const std::uint64_t page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    for (std::uint64_t at = state.stackPointer, copied = 0; copied < stackBytes;) {
        std::uint64_t chunk = page - at % page;
        if (chunk > stackBytes - copied)
            chunk = stackBytes - copied;
        if (!section.tryAdd(reinterpret_cast<const void*>(at), chunk))
            break;
        at += chunk;
        copied += chunk;
    }
    return section.close();
}

bool writeMaps(int fd)
{
    const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0)
        return true;  // no /proc: the dump goes without the map
    OpenSection section(fd, mapsSection);
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(maps, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || !section.add(buffer, static_cast<std::size_t>(got)))
            break;
    }
    close(maps);
    return section.close();
}

// True only when the whole dump, end section included, is on disk.
bool writeDump(const CrashHandler::Plan& plan, int signalNumber, const siginfo_t* info, void* context)
{
    const int fd = open(plan.dumpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const MachineState state = machineState(context);
    const bool written = writeHeader(fd, signalNumber, info, state) && writeRegisters(fd, state)
                         && writeStack(fd, state) && writeMaps(fd) && writeSectionHeader(fd, endSection, 0);
    return close(fd) == 0 && written;
}

pid_t forkSafely()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // fork() runs the atfork handlers, which take locks (malloc's among them) that the
    // crashed thread may hold; _Fork() does not.
    return _Fork();
#else
    return fork();
#endif
}

// Starts the reporter as a grandchild in a session of its own, so it is nobody's child
// the host waits for and no signal aimed at the host's group reaches it.
void startReporter(const CrashHandler::Plan& plan)
{
    const pid_t child = forkSafely();
    if (child < 0)
        return;
    if (child == 0) {
        setsid();
        const pid_t grandchild = forkSafely();
        if (grandchild == 0) {
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);  // the crash signal is blocked in the handler
            // The host's files and sockets stay with the host: a listening socket held by
            // the reporter would keep a restarted host from binding its port.
            if (close_range(3, ~0U, 0) != 0)
                for (int fd = 3; fd < 1024; ++fd)
                    close(fd);
            // Nothing of the host's standard streams either: a launcher that reads the
            // host's output would otherwise wait for the dialog to close.
            const int nothing = open("/dev/null", O_RDWR);
            if (nothing >= 0) {
                for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
                    if (nothing != stream)
                        dup2(nothing, stream);
                if (nothing > STDERR_FILENO)
                    close(nothing);
            }
            if (chdir(plan.workingDirectory.c_str()) != 0) {
                // Stays in the host's folder; the reporter still runs.
            }
            execve(plan.reporterPath.c_str(), plan.argv.data(), plan.envp.data());
            _exit(127);
        }
        _exit(grandchild > 0 ? 0 : 1);
    }
    int status;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

extern "C" void onCrashSignal(int signalNumber, siginfo_t* info, void* context)
{
    CrashHandler::Plan* plan = activePlan.load();
    if (crashInProgress.test_and_set()) {
        for (;;)
            pause();
    }
    if (plan) {
        for (std::size_t i = 0; i < handledSignals.size(); ++i)
            if (handledSignals[i].number == signalNumber)
                plan->argv[descriptionPosition] = plan->descriptions[i].data();
        // Without a whole dump the dialog would offer a file that is not there, or
        // one it cannot read.
        if (writeDump(*plan, signalNumber, info, context))
            startReporter(*plan);
    }
    // The default action, then the signal itself: it stays blocked until the handler
    // returns and then ends the process the way the crash would have, also when it was
    // sent rather than caused. Threads waiting in the handler above end with it.
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    sigaction(signalNumber, &defaultAction, nullptr);
    raise(signalNumber);
}

}  // namespace

CrashHandler::CrashHandler(const CrashReporterSetup& setup) : plan(std::make_unique<Plan>())
{
    std::string dumpId;
    if (access(setup.reporterPath.c_str(), X_OK) != 0) {
        error = "the crash reporter " + setup.reporterPath + " cannot be run: " + std::strerror(errno);
        return;
    }
    if (!makeDirectories(setup.dumpDirectory)) {
        error = "the dump folder " + setup.dumpDirectory + " cannot be made: " + std::strerror(errno);
        return;
    }
    if (!freshDumpId(dumpId)) {
        error = "no random dump id";
        return;
    }
    if (activePlan.load()) {
        error = "a crash handler is installed already";
        return;
    }

    plan->dumpPath = setup.dumpDirectory + "/" + dumpId + ".dmp";
    plan->reporterPath = setup.reporterPath;
    plan->workingDirectory = setup.applicationFolder;
    plan->argumentTexts = {setup.reporterPath, setup.productName, setup.productVersion, operatingSystemText(),
                           languageFromLocale(), setup.dumpDirectory, dumpId, std::string(),
                           setup.uploadAllowed ? "1" : "0"};
    for (std::size_t i = 0; i < handledSignals.size(); ++i)
        plan->descriptions[i] = !setup.description.empty()
                                    ? setup.description
                                    : setup.productName + " stopped with " + handledSignals[i].name + " ("
                                          + handledSignals[i].meaning + ").";
    plan->argv = pointersTo(plan->argumentTexts);
    for (char** variable = environ; variable && *variable; ++variable)
        plan->environmentTexts.emplace_back(*variable);
    plan->envp = pointersTo(plan->environmentTexts);

    // A stack overflow leaves no stack to run the handler on.
    plan->alternateStack.resize(alternateStackBytes + static_cast<std::size_t>(sysconf(_SC_SIGSTKSZ)));
    stack_t alternate{};
    alternate.ss_sp = plan->alternateStack.data();
    alternate.ss_size = plan->alternateStack.size();
    if (sigaltstack(&alternate, &plan->previousStack) != 0) {
        error = std::string("no alternate signal stack: ") + std::strerror(errno);
        return;
    }

    activePlan.store(plan.get());
    struct sigaction action {};
    action.sa_sigaction = onCrashSignal;
    // No SA_RESETHAND: a second thread that crashes while the first still writes must
    // enter the handler and wait there, not meet the default action and end the process.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const HandledSignal& handled : handledSignals)
        sigaddset(&action.sa_mask, handled.number);  // one crash at a time in this thread
    for (std::size_t i = 0; i < handledSignals.size(); ++i)
        sigaction(handledSignals[i].number, &action, &plan->previousActions[i]);
}

CrashHandler::~CrashHandler()
{
    if (!installed())
        return;
    for (std::size_t i = 0; i < handledSignals.size(); ++i)
        sigaction(handledSignals[i].number, &plan->previousActions[i], nullptr);
    sigaltstack(&plan->previousStack, nullptr);
    activePlan.store(nullptr);
}

const std::string& CrashHandler::dumpPath() const
{
    return plan->dumpPath;
}

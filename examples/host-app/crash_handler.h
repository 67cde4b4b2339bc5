#pragma once

// Prepares, at start-up, everything a crash needs: the dump file's path, the crash
// reporter's arguments and environment, an alternate signal stack. On SIGSEGV, SIGBUS,
// SIGFPE, SIGILL or SIGABRT it writes a dump (format: README.md), starts the crash
// reporter detached from this process, and re-raises the signal with its default action.
// Only async-signal-safe calls run after the crash.

#include <memory>
#include <string>

struct CrashReporterSetup {
    std::string reporterPath;      // the crash reporter executable
    std::string productName;
    std::string productVersion;
    std::string applicationFolder; // the reporter runs here (it keeps its checkpoint file here)
    std::string dumpDirectory;     // created when missing
    // The user's consent to uploading, as the product has asked for it before: without
    // it the reporter shows the dump but offers no upload.
    bool uploadAllowed = false;
    // The text the dialog's description field starts with; empty gives one naming the
    // product and the signal ("<product> stopped with SIGSEGV (invalid memory access).").
    std::string description;
};

class CrashHandler {
public:
    explicit CrashHandler(const CrashReporterSetup& setup);
    ~CrashHandler();  // puts the previous handlers and signal stack back

    CrashHandler(const CrashHandler&) = delete;
    CrashHandler& operator=(const CrashHandler&) = delete;

    bool installed() const { return error.empty(); }
    const std::string& failure() const { return error; }
    const std::string& dumpPath() const;

    struct Plan;

private:
    std::unique_ptr<Plan> plan;
    std::string error;
};

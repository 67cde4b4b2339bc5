/*
 * Helpers shared by the tests of kept reports: plain file access, a sample report, a store opened
 * on a temporary directory, a log that can be read back, and a way to die at a chosen step. A
 * StepHook given to openStore is handed on to the store; killedAt builds such a hook, and the work
 * it runs has to pass it to the store for the kill to happen.
 */
#pragma once

#include "http_test_temp_dir.h"
#include "pending/pendingstore.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

namespace pendingtest {

inline void writeFile(const std::string& path, const std::string& bytes, mode_t mode = 0644)
{
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before chmod sets a mode the umask cannot narrow.
    std::ofstream(path, std::ios::binary) << bytes;
    ::chmod(path.c_str(), mode);
}

inline std::optional<std::string> readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline bool exists(const std::string& path)
{
    // lstat, so a link counts as existing even when its target is gone.
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

inline mode_t modeOf(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

inline pending::PendingReport sampleReport(const std::string& filename = "/dumps/a1b2.dmp")
{
    pending::PendingReport report;
    report.fields = {{"prod", "Lumvik"}, {"ver", "2.1"}, {"os", "Debian 12"},
                     {"comments_", "me@example.com\nIt crashed\non save. Grüße"}};
    report.filename = filename;
    report.firstFailureTime = report.lastFailureTime = 1766300000;
    report.firstFailureCause = report.lastFailureCause = "could not connect";
    report.attempts = 1;
    return report;
}

// <dir>/state/crashreporter/pending, made as the tool makes it.
inline std::string folderIn(const testsupport::TempDir& dir)
{
    return dir.file("state/crashreporter/pending");
}

inline pending::PendingStore openStore(const std::string& location, std::FILE* log = nullptr,
                                       pending::StepHook hook = {})
{
    pending::OpenedFolder opened = pending::PendingFolder::open(location, true);
    return pending::PendingStore(std::move(*opened.folder), log, std::move(hook));
}

// What `work` wrote on its log, one string.
class Log {
public:
    Log() : file(std::tmpfile()) {}
    ~Log() { std::fclose(file); }
    std::FILE* get() const { return file; }
    std::string text() const
    {
        // Flushed before rewinding and read through to the end, so a later write lands after what
        // is there and text() can be called again.
        std::fflush(file);
        std::string all;
        std::rewind(file);
        char chunk[4096];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
            all.append(chunk, got);
        return all;
    }
    int lines() const
    {
        const std::string all = text();
        return static_cast<int>(std::count(all.begin(), all.end(), '\n'));
    }

private:
    std::FILE* file;
};

// Runs `work` in a child that is killed (SIGKILL) when it reaches `at`; true when it
// was killed there.
inline bool killedAt(pending::Step at, const std::function<void(pending::StepHook)>& work)
{
    // The child ends by SIGKILL or _exit, so the caller's objects copied by the fork are not
    // destroyed in it and the caller's temporary directories stay.
    const pid_t child = ::fork();
    if (child == 0) {
        work([at](pending::Step reached) {
            if (reached == at)
                ::raise(SIGKILL);
        });
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace pendingtest

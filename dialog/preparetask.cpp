#include "dialog/preparetask.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <memory>
#include <utility>

namespace {

// Below the window's thread, yet not starved when the user waits for it on a busy
// machine (nice 19 would give it little more than a hundredth of a contended core).
constexpr int preparationNiceness = 10;
// The best-effort I/O class (2) at its lowest level (7): ioprio.h's IOPRIO_PRIO_VALUE.
constexpr int lowestBestEffortIo = (2 << 13) | 7;
constexpr int ioprioWhoProcess = 1;

// Lowers the calling thread alone: on Linux both take a thread's id.
void lowerThisThreadsPriority()
{
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    ::setpriority(PRIO_PROCESS, thread, preparationNiceness);
    ::syscall(SYS_ioprio_set, ioprioWhoProcess, thread, lowestBestEffortIo);
}

}  // namespace

class PrepareWorker : public BackgroundWork, private compression::GzipObserver {
public:
    PrepareWorker(std::string dumpPath, std::string cacheFolderName)
        : places{std::move(dumpPath), std::move(cacheFolderName)}
    {
    }

    void run() override
    {
        lowerThisThreadsPriority();
        result = compression::compressDump(places, compression::GzipLimits(), *this);
    }
    // Only once the thread has been joined.
    const compression::PreparedDump& prepared() const { return result; }

private:
    void compressed(std::uint64_t read, std::uint64_t total) override { setProgress(read, total); }
    bool cancelRequested() override { return BackgroundWork::cancelRequested(); }

    const compression::CopyPlaces places;
    compression::PreparedDump result;  // written by the thread before its end
};

PrepareTask::PrepareTask(std::string dumpPath, std::string cacheFolderName)
    : BackgroundTask(std::make_unique<PrepareWorker>(std::move(dumpPath), std::move(cacheFolderName)))
{
}

const compression::PreparedDump& PrepareTask::prepared() const
{
    return worker().prepared();
}

void PrepareTask::emitEnded()
{
    emit ended();
}

PrepareWorker& PrepareTask::worker() const
{
    return static_cast<PrepareWorker&>(work());
}

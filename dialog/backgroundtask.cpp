#include "dialog/backgroundtask.h"

#include <QSocketNotifier>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

WakeUpSignal::WakeUpSignal() : fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void WakeUpSignal::raise()
{
    const std::uint64_t one = 1;
    // Only a full counter refuses, and then the watcher is woken already.
    if (fd.valid())
        while (::write(fd.get(), &one, sizeof one) < 0 && errno == EINTR) {
        }
}

void WakeUpSignal::clear()
{
    std::uint64_t count = 0;
    if (fd.valid())
        while (::read(fd.get(), &count, sizeof count) < 0 && errno == EINTR) {
        }
}

BackgroundTask::BackgroundTask(std::unique_ptr<BackgroundWork> work) : running(std::move(work))
{
    if (wakeUp.descriptor() >= 0) {
        wakeUpWatch = std::make_unique<QSocketNotifier>(wakeUp.descriptor(), QSocketNotifier::Read);
        connect(wakeUpWatch.get(), &QSocketNotifier::activated, this, &BackgroundTask::workEnded);
    }
    progressTimer.setInterval(progressInterval);
    connect(&progressTimer, &QTimer::timeout, this, &BackgroundTask::showProgress);
}

BackgroundTask::~BackgroundTask()
{
    running->cancel();
    if (thread.joinable())
        thread.join();
}

void BackgroundTask::start()
{
    thread = std::thread([this] {
        running->run();
        wakeUp.raise();
        workDone.store(true, std::memory_order_release);
    });
    progressTimer.start();
}

void BackgroundTask::cancel()
{
    running->cancel();
}

void BackgroundTask::showProgress()
{
    const std::uint64_t total = running->progressTotal();
    const std::uint64_t done = running->progressDone();
    // Each tenth of a percent once: the bar shows no finer steps.
    const int permille = total == 0 ? -1 : int(done * 1000 / total);
    if (permille >= 0 && permille != reportedPermille) {
        reportedPermille = permille;
        emit progressed(done, total);
    }
    // Had the system no wake-up to give, this look finds the end too.
    if (workDone.load(std::memory_order_acquire))
        workEnded();
}

void BackgroundTask::workEnded()
{
    if (endSeen)
        return;
    wakeUp.clear();
    if (wakeUpWatch)
        wakeUpWatch->setEnabled(false);
    progressTimer.stop();
    thread.join();  // only the thread's last steps remain
    endSeen = true;
    emitEnded();
}

#include "dialog/uploadtask.h"

#include "transport/transferobserver.h"

#include <QSocketNotifier>

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <utility>

// Runs the exchange on the upload thread, which touches no Qt object. Everything it
// shares with other threads goes through atomics and the thread's join: Qt's own
// cross-thread hand-over is invisible to the thread sanitizer, and a progress value
// needs no event per change anyway.
class UploadWorker : private transport::TransferObserver {
public:
    explicit UploadWorker(transport::UploadRequest request);

    // On the upload thread, once: the exchange, then `ended`, then isDone() turns true.
    void run(const std::function<void()>& ended);
    void cancel() { cancelFlag.store(true, std::memory_order_relaxed); }

    std::uint64_t bytesSent() const { return sent.load(std::memory_order_relaxed); }
    std::uint64_t bytesTotal() const { return total.load(std::memory_order_relaxed); }
    bool isDone() const { return done.load(std::memory_order_acquire); }
    // Only once isDone() has been seen true.
    const UploadOutcome& outcome() const { return result; }

private:
    void bodyProgress(std::uint64_t sentNow, std::uint64_t totalNow) override;
    bool cancelRequested() override;

    const transport::UploadRequest request;
    std::atomic<bool> cancelFlag{false};
    std::atomic<std::uint64_t> sent{0};
    std::atomic<std::uint64_t> total{0};
    std::atomic<bool> done{false};
    UploadOutcome result;  // written by the upload thread before `done`
};

namespace {

// The one call into the transport. A new sender per upload reads the checkpoint file
// afresh; it writes it on the upload thread, and only one upload runs at a time.
UploadOutcome sendReport(const transport::UploadRequest& request, transport::TransferObserver& observer)
{
    transport::ReportSender sender(u"checkpoint");
    transport::UploadResult sent = sender.send(request, &observer);
    UploadOutcome outcome;
    outcome.result = sent.result;
    outcome.reply = std::move(sent.reply);
    outcome.failure = std::move(sent.failure);
    return outcome;
}

}  // namespace

UploadWorker::UploadWorker(transport::UploadRequest request) : request(std::move(request)) {}

void UploadWorker::run(const std::function<void()>& ended)
{
    result = sendReport(request, *this);
    ended();
    done.store(true, std::memory_order_release);
}

void UploadWorker::bodyProgress(std::uint64_t sentNow, std::uint64_t totalNow)
{
    total.store(totalNow, std::memory_order_relaxed);
    sent.store(sentNow, std::memory_order_relaxed);
}

bool UploadWorker::cancelRequested()
{
    return cancelFlag.load(std::memory_order_relaxed);
}

WakeUpSignal::WakeUpSignal() : fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WakeUpSignal::~WakeUpSignal()
{
    if (fd >= 0)
        ::close(fd);
}

void WakeUpSignal::raise()
{
    const std::uint64_t one = 1;
    // Only a full counter refuses, and then the watcher is woken already.
    if (fd >= 0)
        while (::write(fd, &one, sizeof one) < 0 && errno == EINTR) {
        }
}

void WakeUpSignal::clear()
{
    std::uint64_t count = 0;
    if (fd >= 0)
        while (::read(fd, &count, sizeof count) < 0 && errno == EINTR) {
        }
}

UploadTask::UploadTask(transport::UploadRequest request) : worker(std::make_unique<UploadWorker>(std::move(request)))
{
    if (wakeUp.descriptor() >= 0) {
        wakeUpWatch = std::make_unique<QSocketNotifier>(wakeUp.descriptor(), QSocketNotifier::Read);
        connect(wakeUpWatch.get(), &QSocketNotifier::activated, this, &UploadTask::finish);
    }
    progressTimer.setInterval(progressInterval);
    connect(&progressTimer, &QTimer::timeout, this, &UploadTask::showProgress);
}

UploadTask::~UploadTask()
{
    worker->cancel();
    if (thread.joinable())
        thread.join();
}

void UploadTask::start()
{
    thread = std::thread([this] { worker->run([this] { wakeUp.raise(); }); });
    progressTimer.start();
}

void UploadTask::cancel()
{
    worker->cancel();
}

void UploadTask::showProgress()
{
    const std::uint64_t total = worker->bytesTotal();
    const std::uint64_t sent = worker->bytesSent();
    // Each tenth of a percent once: the bar shows no finer steps.
    const int permille = total == 0 ? -1 : int(sent * 1000 / total);
    if (permille >= 0 && permille != reportedPermille) {
        reportedPermille = permille;
        emit bodyProgressed(sent, total);
    }
    // Had the system no wake-up to give, this look finds the end too.
    if (worker->isDone())
        finish();
}

void UploadTask::finish()
{
    if (ended)
        return;
    wakeUp.clear();
    if (wakeUpWatch)
        wakeUpWatch->setEnabled(false);
    progressTimer.stop();
    thread.join();  // only the thread's last steps remain
    ended = true;
    emit finished(worker->outcome());
}

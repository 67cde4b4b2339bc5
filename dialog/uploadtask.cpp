#include "dialog/uploadtask.h"

#include <QThread>

#include <utility>

namespace {

// The one call into the transport. A new sender per upload reads the checkpoint file
// afresh; it writes it on the upload thread, and only one upload runs at a time.
UploadOutcome sendReport(const UploadRequest& request, TransferObserver& observer)
{
    UploadOutcome outcome;
    ReportSender sender(u"checkpoint");
    sender.setTrustedAuthorities(request.trustedAuthorities);
    outcome.result =
        sender.send(request.url, request.fields, request.dumpFilePath, outcome.reply, &observer, &outcome.failure);
    return outcome;
}

}  // namespace

UploadWorker::UploadWorker(UploadRequest request) : request(std::move(request)) {}

void UploadWorker::run(const std::function<void()>& ended)
{
    result = sendReport(request, *this);
    // The wake-up goes out before `done`: whatever Qt allocates for it then comes
    // before `done` in the thread sanitizer's eyes too, and the GUI thread reads
    // `done` before Qt frees it.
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

UploadTask::UploadTask(UploadRequest request)
    : worker(std::make_unique<UploadWorker>(std::move(request))),
      thread(QThread::create([this] {
          worker->run([this] { QMetaObject::invokeMethod(this, &UploadTask::finish, Qt::QueuedConnection); });
      }))
{
    progressTimer.setInterval(progressInterval);
    connect(&progressTimer, &QTimer::timeout, this, &UploadTask::showProgress);
}

UploadTask::~UploadTask()
{
    worker->cancel();
    join();
}

void UploadTask::start()
{
    thread->start();
    progressTimer.start();
}

void UploadTask::cancel()
{
    worker->cancel();
}

void UploadTask::join()
{
    thread->wait();
    // Qt's wait is invisible to the thread sanitizer; reading `done` is what shows it
    // that the thread's writes came first.
    worker->isDone();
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
}

void UploadTask::finish()
{
    progressTimer.stop();
    join();  // only the thread's last steps remain
    ended = true;
    emit finished(worker->outcome());
}

#include "dialog/uploadtask.h"

#include <QThread>

#include <utility>

UploadWorker::UploadWorker(transport::UploadRequest request) : request(std::move(request)) {}

void UploadWorker::run()
{
    // A new sender per upload reads the checkpoint file afresh; it writes it here, on
    // this thread, and only one upload runs at a time.
    transport::ReportSender sender(u"checkpoint");
    transport::UploadResult sent = sender.send(request, this);
    result.result = sent.result;
    result.reply = std::move(sent.reply);
    result.failure = std::move(sent.failure);
    result.cancelled = result.failure.cause == transport::TransferFailure::Cause::Cancelled;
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

UploadTask::UploadTask(transport::UploadRequest request, QObject* parent)
    : QObject(parent),
      worker(new UploadWorker(std::move(request))),
      thread(QThread::create([w = worker] { w->run(); }))
{
    pollTimer.setInterval(pollInterval);
    connect(&pollTimer, &QTimer::timeout, this, &UploadTask::poll);
}

UploadTask::~UploadTask()
{
    worker->cancel();
    if (!thread->isRunning() || thread->wait(unsigned(cancelWait.count()))) {
        delete thread;
        delete worker;
        return;
    }
    // The transport broke its promise to end a cancelled exchange quickly. Rather than
    // hang the window, let the thread run on, reporting to nobody: the worker goes
    // when the thread ends, the thread object is left to process exit.
    connect(thread, &QThread::finished, [w = worker] { delete w; });
}

void UploadTask::start()
{
    thread->start();
    pollTimer.start();
}

void UploadTask::cancel()
{
    worker->cancel();
}

void UploadTask::poll()
{
    const std::uint64_t total = worker->bytesTotal();
    const std::uint64_t sent = worker->bytesSent();
    // Each tenth of a percent once: the bar shows no finer steps.
    const int permille = total == 0 ? -1 : int(sent * 1000 / total);
    if (permille >= 0 && permille != reportedPermille) {
        reportedPermille = permille;
        emit bodyProgressed(sent, total);
    }
    if (!worker->isDone())
        return;
    pollTimer.stop();
    thread->wait();  // only the thread's last steps remain
    emit finished(worker->outcome());
}

#include "dialog/uploadtask.h"

#include <QThread>

#include <utility>

UploadWorker::UploadWorker(UploadRequest request) : request(std::move(request)) {}

void UploadWorker::run()
{
    // A new sender per upload reads the checkpoint file afresh; it writes it here, on
    // this thread, and only one upload runs at a time.
    ReportSender sender(u"checkpoint");
    sender.setTrustedAuthorities(request.trustedAuthorities);
    UploadOutcome outcome;
    outcome.result =
        sender.send(request.url, request.fields, request.dumpFilePath, outcome.reply, this, &outcome.failure);
    outcome.cancelled = outcome.result != SendResult::Succeeded
                        && (outcome.failure.cause == TransferFailure::Cause::Cancelled
                            || cancelFlag.load(std::memory_order_relaxed));
    emit finished(outcome);
}

void UploadWorker::bodyProgress(std::uint64_t sent, std::uint64_t total)
{
    // The transport calls this far more often than anyone can see; pass on each
    // tenth of a percent once, so the GUI thread's queue stays short.
    const int permille = total == 0 ? 1000 : int(sent * 1000 / total);
    if (permille == lastPermille)
        return;
    lastPermille = permille;
    emit bodyProgressed(sent, total);
}

bool UploadWorker::cancelRequested()
{
    return cancelFlag.load(std::memory_order_relaxed);
}

UploadTask::UploadTask(UploadRequest request, QObject* parent)
    : QObject(parent), thread(new QThread), worker(new UploadWorker(std::move(request)))
{
    qRegisterMetaType<UploadOutcome>();
    worker->moveToThread(thread);
    connect(thread, &QThread::started, worker, &UploadWorker::run);
    // The thread's own loop ends as soon as the exchange has.
    connect(worker, &UploadWorker::finished, thread, &QThread::quit, Qt::DirectConnection);
    // Queued: both land on the GUI thread, and are dropped with this object.
    connect(worker, &UploadWorker::bodyProgressed, this, &UploadTask::bodyProgressed);
    connect(worker, &UploadWorker::finished, this, &UploadTask::workerFinished);
}

UploadTask::~UploadTask()
{
    worker->cancel();
    if (thread->wait(unsigned(cancelWait.count()))) {
        delete worker;
        delete thread;
        return;
    }
    // The transport broke its promise to end a cancelled exchange quickly. Rather than
    // hang the window, let the thread run on, reporting to nobody: the worker goes
    // when the thread ends, the thread object is left to process exit.
    disconnect(worker, nullptr, this, nullptr);
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
}

void UploadTask::start()
{
    thread->start();
}

void UploadTask::cancel()
{
    worker->cancel();
}

void UploadTask::workerFinished(const UploadOutcome& outcome)
{
    thread->wait();  // only the thread's last steps remain
    emit finished(outcome);
}

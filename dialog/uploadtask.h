#pragma once

#include "transport/reportsender.h"
#include "transport/transferfailure.h"
#include "transport/transferobserver.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

class QThread;

// How one upload ended.
struct UploadOutcome {
    transport::SendResult result = transport::SendResult::Failed;
    std::u16string reply;    // the server's text when the result is Succeeded
    transport::TransferFailure failure; // why it failed, as far as the transport knows
    bool cancelled = false;  // ended by cancel(); never set on a success
};

// Runs the exchange on the upload thread. Everything it shares with other threads
// goes through atomics: Qt's own cross-thread hand-over is invisible to the thread
// sanitizer, and a progress value needs no event per change anyway.
class UploadWorker : private transport::TransferObserver {
public:
    explicit UploadWorker(transport::UploadRequest request);

    void run();  // on the upload thread, once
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

// One upload on a thread of its own. Lives on the GUI thread and reports there, from a
// timer that looks at the worker; when destroyed before the end it cancels the exchange
// and waits for the thread.
class UploadTask : public QObject {
    Q_OBJECT

public:
    // Longest wait for the thread once the exchange has been cancelled; the transport
    // ends a cancelled exchange within 100 ms.
    static constexpr std::chrono::milliseconds cancelWait{1000};
    // How often the GUI thread looks at the worker: often enough for a smooth bar
    // and a prompt end, rare enough to cost nothing.
    static constexpr std::chrono::milliseconds pollInterval{40};

    explicit UploadTask(transport::UploadRequest request, QObject* parent = nullptr);
    ~UploadTask() override;
    UploadTask(const UploadTask&) = delete;
    UploadTask& operator=(const UploadTask&) = delete;

    void start();
    void cancel();

signals:
    void bodyProgressed(quint64 sent, quint64 total);
    void finished(const UploadOutcome& outcome);

private:
    void poll();

    UploadWorker* worker;
    QThread* thread;
    QTimer pollTimer;
    int reportedPermille = -1;
};

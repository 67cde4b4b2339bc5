#pragma once

#include "transport/reportsender.h"
#include "transport/transferfailure.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

class QSocketNotifier;
class UploadWorker;

// How one upload ended, as the transport tells it.
struct UploadOutcome {
    transport::SendResult result = transport::SendResult::Failed;
    std::u16string reply;    // the server's text when the result is Succeeded
    transport::TransferFailure failure; // why it failed, as far as the transport knows

    // Ended by cancel(): the transport's word is the only one, so a success that
    // beat the cancel stays a success.
    bool cancelled() const { return failure.cause == transport::TransferFailure::Cause::Cancelled; }
};

// A wake-up that any thread can give and the GUI thread's event loop watches: an
// eventfd, whose write and read the thread sanitizer sees, unlike Qt's event queue.
class WakeUpSignal {
public:
    WakeUpSignal();
    ~WakeUpSignal();
    WakeUpSignal(const WakeUpSignal&) = delete;
    WakeUpSignal& operator=(const WakeUpSignal&) = delete;

    int descriptor() const { return fd; }  // -1 when the system gave none
    void raise();
    void clear();

private:
    int fd;
};

// One upload on a thread of its own, with one owner on the GUI thread. The outcome
// reaches the GUI thread as soon as the exchange ends, through a wake-up from the
// upload thread; the progress, from a timer that looks at the worker. Destroying the
// task cancels the exchange and waits for the thread, however long it takes to stop,
// so that no thread outlives its owner.
class UploadTask : public QObject {
    Q_OBJECT

public:
    explicit UploadTask(transport::UploadRequest request);
    ~UploadTask() override;
    UploadTask(const UploadTask&) = delete;
    UploadTask& operator=(const UploadTask&) = delete;

    void start();
    void cancel();
    // True from the moment finished() is emitted.
    bool hasEnded() const { return ended; }

signals:
    void bodyProgressed(quint64 sent, quint64 total);
    // The outcome belongs to the task and lives as long as it does.
    void finished(const UploadOutcome& outcome);

private:
    // Often enough for a smooth bar, rare enough to cost nothing.
    static constexpr std::chrono::milliseconds progressInterval{40};

    void showProgress();
    void finish();

    std::unique_ptr<UploadWorker> worker;
    WakeUpSignal wakeUp;
    std::unique_ptr<QSocketNotifier> wakeUpWatch;
    std::thread thread;
    QTimer progressTimer;
    int reportedPermille = -1;
    bool ended = false;
};

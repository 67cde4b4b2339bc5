#pragma once

#include "transport/formfields.h"
#include "transport/reportsender.h"
#include "transport/transferfailure.h"
#include "transport/transferobserver.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <string>

class QThread;

// What one upload sends.
struct UploadRequest {
    std::u16string url;
    std::u16string trustedAuthorities;  // PEM bundle; empty: the system's
    FormFields fields;
    std::u16string dumpFilePath;
};

// How one upload ended.
struct UploadOutcome {
    SendResult result = SendResult::Failed;
    std::u16string reply;    // the server's text when the result is Succeeded
    TransferFailure failure; // why it failed, as far as the transport knows
    bool cancelled = false;  // ended by cancel(); never set on a success
};
Q_DECLARE_METATYPE(UploadOutcome)

// Runs the exchange on the upload thread. It talks to the GUI thread only
// through its signals, which arrive there queued; cancel() may come from any thread.
class UploadWorker : public QObject, private TransferObserver {
    Q_OBJECT

public:
    explicit UploadWorker(UploadRequest request);

    void run();
    void cancel() { cancelFlag.store(true, std::memory_order_relaxed); }

signals:
    void bodyProgressed(quint64 sent, quint64 total);
    void finished(const UploadOutcome& outcome);

private:
    void bodyProgress(std::uint64_t sent, std::uint64_t total) override;
    bool cancelRequested() override;

    const UploadRequest request;
    std::atomic<bool> cancelFlag{false};
    int lastPermille = -1;  // upload thread only
};

// One upload on a thread of its own. Lives on the GUI thread and reports there; when
// destroyed before the end it cancels the exchange and waits for the thread.
class UploadTask : public QObject {
    Q_OBJECT

public:
    // Longest wait for the thread once the exchange has been cancelled; the transport
    // ends a cancelled exchange within 100 ms.
    static constexpr std::chrono::milliseconds cancelWait{1000};

    explicit UploadTask(UploadRequest request, QObject* parent = nullptr);
    ~UploadTask() override;
    UploadTask(const UploadTask&) = delete;
    UploadTask& operator=(const UploadTask&) = delete;

    void start();
    void cancel();

signals:
    void bodyProgressed(quint64 sent, quint64 total);
    void finished(const UploadOutcome& outcome);

private:
    void workerFinished(const UploadOutcome& outcome);

    QThread* thread;
    UploadWorker* worker;
};

#pragma once

#include "files/regularfile.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

class QSocketNotifier;

// A wake-up that any thread can give and the GUI thread's event loop watches: an
// eventfd, whose write and read the thread sanitizer sees, unlike Qt's event queue.
class WakeUpSignal {
public:
    WakeUpSignal();

    int descriptor() const { return fd.get(); }  // -1 when the system gave none
    void raise();
    void clear();

private:
    files::Descriptor fd;
};

// Work for a thread of its own, which touches no Qt object. Everything it shares with
// the GUI thread goes through these atomics and the thread's join: Qt's own
// cross-thread hand-over is invisible to the thread sanitizer, and a progress value
// needs no event per change anyway.
class BackgroundWork {
public:
    virtual ~BackgroundWork() = default;

    // On the work's thread, once. Its result is read only after the thread's join.
    virtual void run() = 0;

    void cancel() { cancelFlag.store(true, std::memory_order_relaxed); }
    std::uint64_t progressDone() const { return done.load(std::memory_order_relaxed); }
    std::uint64_t progressTotal() const { return total.load(std::memory_order_relaxed); }

protected:
    bool cancelRequested() const { return cancelFlag.load(std::memory_order_relaxed); }
    void setProgress(std::uint64_t doneNow, std::uint64_t totalNow)
    {
        total.store(totalNow, std::memory_order_relaxed);
        done.store(doneNow, std::memory_order_relaxed);
    }

private:
    std::atomic<bool> cancelFlag{false};
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
};

// One piece of work on a std::thread, with one owner on the GUI thread. The end
// reaches the GUI thread as soon as the work is over, through a wake-up from its
// thread; the progress, from a timer that looks at the work. Destroying the task
// cancels the work and waits for the thread, however long it takes to stop, so that no
// thread outlives its owner.
class BackgroundTask : public QObject {
    Q_OBJECT

public:
    ~BackgroundTask() override;
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    void start();
    void cancel();
    // True from the moment the kind's ended() signal is emitted.
    bool hasEnded() const { return endSeen; }

signals:
    void progressed(quint64 done, quint64 total);

protected:
    explicit BackgroundTask(std::unique_ptr<BackgroundWork> work);
    BackgroundWork& work() const { return *running; }
    // The thread is joined and the work's result may be read: each kind emits its
    // ended() signal with it.
    virtual void emitEnded() = 0;

private:
    // Often enough for a smooth bar, rare enough to cost nothing.
    static constexpr std::chrono::milliseconds progressInterval{40};

    void showProgress();
    void workEnded();

    std::unique_ptr<BackgroundWork> running;
    std::atomic<bool> workDone{false};
    WakeUpSignal wakeUp;
    std::unique_ptr<QSocketNotifier> wakeUpWatch;
    std::thread thread;
    QTimer progressTimer;
    int reportedPermille = -1;
    bool endSeen = false;
};

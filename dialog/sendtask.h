#pragma once

#include "dialog/backgroundtask.h"
#include "transport/reportsender.h"
#include "transport/transferfailure.h"

#include <string>

class SendWorker;

// How one upload ended, as the transport tells it.
struct UploadOutcome {
    transport::SendResult result = transport::SendResult::Failed;
    std::u16string reply;    // the server's text when the result is Succeeded
    transport::TransferFailure failure; // why it failed, as far as the transport knows
    transport::Recording recording = transport::Recording::NotWritten;  // of the day's count, when Succeeded

    // Ended by cancel(): the transport's word is the only one, so a success that
    // beat the cancel stays a success.
    bool cancelled() const { return failure.cause == transport::TransferFailure::Cause::Cancelled; }
};

// One upload on a thread of its own; progressed() counts the body's bytes.
class SendTask : public BackgroundTask {
    Q_OBJECT

public:
    // The day's count of uploads, in the working folder, where every run finds it.
    static constexpr char checkpointPath[] = "checkpoint";

    explicit SendTask(transport::UploadRequest request);

signals:
    // The outcome belongs to the task and lives as long as it does.
    void ended(const UploadOutcome& outcome);

private:
    void emitEnded() override;
    SendWorker& worker() const;
};

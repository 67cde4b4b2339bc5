#pragma once

#include "dialog/backgroundtask.h"
#include "transport/uploadexchange.h"

class SendWorker;

// One upload on a thread of its own; progressed() counts the body's bytes.
class SendTask : public BackgroundTask {
    Q_OBJECT

public:
    // The day's count of uploads, in the working folder, where every run finds it.
    static constexpr char checkpointPath[] = "checkpoint";

    explicit SendTask(transport::UploadRequest request);

signals:
    // The result belongs to the task and lives as long as it does.
    void ended(const transport::UploadResult& result);

private:
    void emitEnded() override;
    SendWorker& worker() const;
};

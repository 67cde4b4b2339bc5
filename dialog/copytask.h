#pragma once

#include "dialog/backgroundtask.h"

#include <string>

class CopyWorker;

// How one copy ended.
struct CopyOutcome {
    enum class Result { Copied, Cancelled, Failed };
    Result result = Result::Failed;
    int error = 0;  // the system's errno of a failure, 0 when the copy came out short
};

// Copies a file whole or not at all, on a thread of its own: the bytes go to a
// temporary file beside the target, which takes the target's name only once every byte
// is there. A cancel, a failure or the task's destruction removes it. progressed()
// counts the bytes copied.
class CopyTask : public BackgroundTask {
    Q_OBJECT

public:
    // Both paths are the file system's own bytes.
    CopyTask(std::string sourcePath, std::string targetPath);

signals:
    void ended(const CopyOutcome& outcome);

private:
    void emitEnded() override;
    CopyWorker& worker() const;
};

#pragma once

#include "compression/compressdump.h"
#include "dialog/backgroundtask.h"

#include <string>

class PrepareWorker;

// The dump's gzip copy, made on a thread of its own at low priority while the user
// reads and types; progressed() counts the dump's bytes read. The copy lives as long
// as the task: it is removed when the task goes.
class PrepareTask : public BackgroundTask {
    Q_OBJECT

public:
    // `cacheFolderName`: the private folder under the user's cache folder that takes the
    // copy when the dump's own folder does not.
    PrepareTask(std::string dumpPath, std::string cacheFolderName);

    // Once ended() has been emitted.
    const compression::PreparedDump& prepared() const;

signals:
    void ended();

private:
    void emitEnded() override;
    PrepareWorker& worker() const;
};

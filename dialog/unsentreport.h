#pragma once

#include "transport/uploadexchange.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>
#include <optional>
#include <string>

// A report the user asked to send, followed through its attempts, and kept for a later
// send when the dialog goes while the last attempt failed for a reason that may pass.
class UnsentReport {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;  // UTF-8, in the order sent

    // Reports are kept in `pendingFolder` (the file system's bytes); empty: never.
    explicit UnsentReport(std::string pendingFolder) : folder(std::move(pendingFolder)) {}

    bool keepingOn() const { return !folder.empty(); }
    QString folderShown() const { return QString::fromUtf8(folder.c_str()); }

    // An attempt with these fields (UTF-8) is on its way.
    void attemptStarted(Fields fields) { sending = std::move(fields); }
    // Its end; a cancelled attempt changes nothing.
    void attemptEnded(const transport::UploadResult& result);

    // Closing now would keep the report: the last attempt failed for a reason that may pass.
    bool wouldKeep() const;

    enum class Kept { No, Yes, Failed };
    // Moves the dump into the folder when wouldKeep(); Failed leaves it where it was.
    Kept keep(const std::string& dumpPath);

private:
    std::string folder;
    Fields sending;
    Fields lastFields;
    std::optional<transport::UploadResult> last;
    std::int64_t firstFailureTime = 0;
    std::string firstFailureCause;
    std::int32_t failedAttempts = 0;
};

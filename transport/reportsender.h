#pragma once

#include "transport/formfields.h"
#include "transport/transferfailure.h"

#include <cstdint>
#include <cstdio>
#include <string>

class TransferObserver;

enum class SendResult { Failed = 0, Rejected = 1, Succeeded = 2, Throttled = 3 };

// Date (yyyymmdd as a number, -1 for none) of the last successful send and the
// number of successful sends on that UTC day.
struct CheckpointState {
    std::int32_t lastSendDate = -1;
    std::int32_t sendsToday = 0;
};

// Sends one crash report and keeps the daily count in the checkpoint file,
// which is read once at construction and rewritten after each success.
class ReportSender {
public:
    // An empty path means that no file is read or written.
    explicit ReportSender(const std::u16string& checkpointPath);

    // `reply` receives the server's text on success and is untouched otherwise.
    // The observer, when given, sees the upload's progress and may cancel it;
    // a cancelled send is Failed and records nothing. `failure`, when given,
    // tells why a send was Failed or Rejected (Cause::None otherwise).
    SendResult send(const std::u16string& url, const FormFields& fields, const std::u16string& dumpFilePath,
                    std::u16string& reply, TransferObserver* observer = nullptr,
                    TransferFailure* failure = nullptr);

    // A PEM bundle of the authorities trusted for https, in place of the system's;
    // empty (the default) means the system's.
    void setTrustedAuthorities(const std::u16string& pemFile) { trustedAuthorities = pemFile; }

    // Most successful sends per UTC day; -1 (the default) means no limit.
    void setDailyLimit(std::int32_t limit) { dailyLimit = limit; }

    CheckpointState checkpoint() const { return {lastSendDate, sendsToday}; }

private:
    void loadCheckpoint(std::FILE* file);
    void recordSuccess(std::int32_t date);

    std::u16string checkpointPath;
    std::u16string trustedAuthorities;
    std::int32_t dailyLimit = -1;
    std::int32_t lastSendDate = -1;
    std::int32_t sendsToday = 0;
};

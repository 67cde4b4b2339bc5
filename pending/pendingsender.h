#pragma once

#include "pending/pendingstore.h"

#include <cstddef>
#include <cstdio>
#include <string>

namespace pending {

// Where kept reports go, as the dialog sends: the same address, authorities and
// checkpoint file.
struct SendSettings {
    std::string url;
    std::string trustedAuthorities;  // empty: the system's
    std::string checkpointPath = "checkpoint";
};

struct SendRun {
    std::size_t sent = 0;
    std::size_t refused = 0;
    std::size_t kept = 0;
    std::size_t left = 0;  // entries still in the folder when the run ended
};

// Sends the kept reports oldest first, one line on the log for each: an entry goes
// after the server's 2xx or a refusal for good; the first failure that may pass
// counts an attempt and ends the run, as the rest would fail the same way.
SendRun sendPending(PendingStore& store, const SendSettings& settings, std::FILE* log);

} // namespace pending

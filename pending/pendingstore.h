#pragma once

#include "pending/pendingfolder.h"
#include "pending/pendingreport.h"
#include "files/regularfile.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pending {

// How much the folder holds at most; past a bound the oldest entries go first.
struct Bounds {
    static constexpr std::size_t maxReports = 10;
    static constexpr std::int64_t maxAgeSeconds = 30 * 24 * 60 * 60;
    static constexpr std::uint64_t maxBytes = std::uint64_t(1) << 30;
    static constexpr std::int32_t maxAttempts = 10;
};

// The points between the steps of keeping and sending, where the tests stop a program
// to show that each leaves a whole state behind. Only the tests' build of this library
// (CRASHREPORTER_PENDING_STEP_HOOK) has a hook; in the product a step is nothing.
enum class Step {
    KeepFolderMade,      // a temporary entry's folder exists, not yet locked
    KeepStarted,         // a temporary entry exists, empty
    KeepReportWritten,   // it holds the report's fields
    KeepDumpPlaced,      // and the dump; the original is gone when it was renamed
    KeepNamed,           // the entry has its final name
    KeepOriginalRemoved, // a copied dump's original is gone
    SendClaimed,         // an entry is claimed, nothing sent yet
    SendAnswered,        // the server has answered, the entry is untouched
    RemoveStarted,       // an entry has been taken out of the listing, its files remain
    AttemptRecorded,     // a failed attempt is counted in the entry
};
#ifdef CRASHREPORTER_PENDING_STEP_HOOK
using StepHook = std::function<void(Step)>;
#endif

class PendingStore;

// One entry, claimed by an exclusive flock on its folder: the claim ends with this
// object or with the process, so a dead sender's entry is the next sender's.
class Claim {
public:
    const std::string& name() const { return entryName; }
    const PendingReport& report() const { return kept; }
    // The kept dump, to be read and sent.
    const std::string& dumpPath() const { return dump; }

    // Counts a failed attempt, whole or not at all.
    bool recordFailure(std::int64_t when, const std::string& cause);
    // Takes the entry out of the listing at once, then removes its files.
    bool remove();

private:
    friend class PendingStore;
    Claim(const PendingStore& store, std::string name, files::Descriptor entry, PendingReport report);

    const PendingStore* store;
    std::string entryName;
    files::Descriptor entry;
    PendingReport kept;
    std::string dump;
};

// The kept reports in one folder. Every operation first finishes or removes what a
// crash left, removes damaged entries (one line each on the log) and applies the
// bounds.
class PendingStore {
public:
    // The log takes one line per entry removed by the store itself.
    PendingStore(PendingFolder folder, std::FILE* log);
#ifdef CRASHREPORTER_PENDING_STEP_HOOK
    PendingStore(PendingFolder folder, std::FILE* log, StepHook hook);
#endif

    // Moves the dump into a new entry with the report: renamed on one file system,
    // else copied and flushed before the original goes. False, with the dump where it
    // was and no entry left behind, when that cannot be done.
    bool keep(const std::string& dumpPath, const PendingReport& report, std::int64_t now);

    // Finishes or removes leftovers, removes damaged entries, applies the bounds.
    void tidy(std::int64_t now);

    // The entries' names, oldest first.
    std::vector<std::string> entries() const;

    // Nothing when the entry is claimed by another program, gone, or damaged (then it
    // is removed, with its line on the log).
    std::optional<Claim> claim(const std::string& name);

    // Removes every entry not claimed by another program; returns how many.
    std::size_t discardAll();

    const PendingFolder& folder() const { return place; }

    // Tells the tests' hook that a step is done.
#ifdef CRASHREPORTER_PENDING_STEP_HOOK
    void step(Step reached) const
    {
        if (hook)
            hook(reached);
    }
#else
    void step(Step) const {}
#endif

private:
    friend class Claim;
    void say(const std::string& name, const std::string& what) const;
    // Removes an entry's files and its folder; the name is a leftover's or a removed one's.
    bool removeEntryFolder(const std::string& name) const;
    int makeLockedEntry(const PendingReport& report, std::int64_t now, std::string& name);
    // The caller holds the entry's claim until this returns.
    bool removeEntry(const std::string& name) const;
    void finishLeftover(const std::string& name);
    void clearLeftovers();

    PendingFolder place;
    std::FILE* log;
#ifdef CRASHREPORTER_PENDING_STEP_HOOK
    StepHook hook;
#endif
};

} // namespace pending

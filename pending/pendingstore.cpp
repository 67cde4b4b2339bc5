/*
 * Keeps reports as folders, each holding a fields file and a dump, and shares them between
 * processes by locks and renames. keep builds an entry under a temporary name and renames it when
 * whole; claim locks an entry and hands it to the caller; removal renames first and deletes
 * afterwards. After a crash the prefix of the name tells clearLeftovers, run by tidy, what was
 * under way. The lock on a folder tells a live program's entry from an abandoned one, so contents
 * are inspected only under it.
 */
#include "pending/pendingstore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cinttypes>
#include <random>

namespace pending {

namespace {

using files::Descriptor;

// An entry is "r<seconds kept, 12 digits>-<8 hex digits>", so that names sort oldest
// first; it is made as ".new-<name>" and removed as ".gone-<name>".
constexpr char newPrefix[] = ".new-";
constexpr char gonePrefix[] = ".gone-";
constexpr char reportName[] = "report";
constexpr char dumpName[] = "dump";
// 16 MiB; readSmall compares the file's size with it before allocating.
constexpr std::size_t maxReportSize = 16 << 20;

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The time in an entry's name, or nothing when the name is not an entry's.
std::optional<std::int64_t> keptTimeOf(const std::string& name)
{
    // 22 is the r, 12 digits, the dash at index 13 and 8 hex digits from index 14.
    if (name.size() != 22 || name[0] != 'r' || name[13] != '-')
        return std::nullopt;
    std::int64_t seconds = 0;
    for (std::size_t i = 1; i < 13; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return std::nullopt;
        seconds = seconds * 10 + (name[i] - '0');
    }
    for (std::size_t i = 14; i < 22; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])))
            return std::nullopt;
    return seconds;
}

std::string newEntryName(std::int64_t now)
{
    std::random_device random;
    char name[32];
    // A negative time counts as 0 and the remainder has at most 12 digits, so the name has the
    // width keptTimeOf demands: 1700000000 gives "r001700000000-" and 8 hex digits.
    std::snprintf(name, sizeof name, "r%012" PRId64 "-%08x", std::max<std::int64_t>(0, now) % 1000000000000,
                  unsigned(random()));
    return name;
}

std::vector<std::string> namesIn(int folder)
{
    std::vector<std::string> names;
    // Opening the folder anew gives the listing its own read position, and closedir then closes
    // this descriptor, not the caller's.
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return names;
    DIR* directory = ::fdopendir(listing);
    if (!directory) {
        ::close(listing);
        return names;
    }
    while (const dirent* item = ::readdir(directory)) {
        const std::string name = item->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(directory);
    std::sort(names.begin(), names.end());
    return names;
}

int openFolderAt(int parent, const std::string& name)
{
    // A link or a plain file fails here with ELOOP or ENOTDIR; tidy, claim and discardAll look for
    // these in errno before they unlink the name.
    return ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool lockNow(int fd)
{
    // The lock belongs to the open folder, not to the process: a second open of the same entry is
    // refused even within one program. LOCK_NB turns a taken lock into false instead of a wait.
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    // write may take fewer bytes than offered, so the loop goes on with the rest.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// `name` in `folder` replaced by a whole new file of `bytes`, flushed, 0600.
bool replaceWhole(int folder, const std::string& name, const std::string& bytes)
{
    const std::string part = name + ".part";
    Descriptor file(::openat(folder, part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    // The bytes are flushed before the rename gives them the final name, so a crash in between
    // leaves the old file untouched. A ".part" left behind by it is truncated by the next write.
    const bool written = file.valid() && writeAll(file.get(), bytes.data(), bytes.size()) && ::fsync(file.get()) == 0
                         && file.close() && ::renameat(folder, part.c_str(), folder, name.c_str()) == 0;
    if (!written) {
        ::unlinkat(folder, part.c_str(), 0);
        return false;
    }
    return ::fsync(folder) == 0;
}

// Copies the open file into a new `name` in `folder`, flushed; nothing left on failure.
bool copyWhole(int source, int folder, const std::string& name)
{
    const std::string part = name + ".part";
    Descriptor target(::openat(folder, part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    bool copied = target.valid();
    std::vector<char> buffer(1 << 20);
    while (copied) {
        const ssize_t got = ::read(source, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // 0 is the end of the source; a negative result is a read error and fails the copy.
            copied = got == 0;
            break;
        }
        copied = writeAll(target.get(), buffer.data(), static_cast<std::size_t>(got));
    }
    // The folder itself is not flushed here: keep does that before the entry gets its final name.
    copied = copied && ::fsync(target.get()) == 0 && target.close()
             && ::renameat(folder, part.c_str(), folder, name.c_str()) == 0;
    if (!copied)
        ::unlinkat(folder, part.c_str(), 0);
    return copied;
}

std::optional<std::string> readSmall(int folder, const char* name)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO, which the S_ISREG check then turns down.
    const Descriptor file(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!file.valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)
        || static_cast<std::uint64_t>(status.st_size) > maxReportSize)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(file.get(), &bytes[done], bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        // The file ended before the size fstat gave, so it was cut meanwhile and counts as
        // unreadable.
        if (got <= 0)
            return std::nullopt;
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

// What an entry's folder holds, read under its claim.
struct Inspection {
    DecodedReport::Outcome outcome = DecodedReport::Outcome::Damaged;
    PendingReport report;
    std::uint64_t size = 0;
    std::string damage;  // why it is damaged
};

// The fields are judged first, the dump only once they were read. Report and size are filled in
// for the Read outcome alone; OtherFormat comes back without a damage text, and tidy and claim
// leave such an entry in place.
Inspection inspect(int entry)
{
    Inspection found;
    const std::optional<std::string> bytes = readSmall(entry, reportName);
    if (!bytes) {
        found.damage = "its fields are missing or unreadable";
        return found;
    }
    DecodedReport decoded = decodeReport(*bytes);
    found.outcome = decoded.outcome;
    if (decoded.outcome == DecodedReport::Outcome::Damaged)
        found.damage = "its fields are unreadable";
    if (decoded.outcome != DecodedReport::Outcome::Read)
        return found;
    struct stat dump {};
    if (::fstatat(entry, dumpName, &dump, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(dump.st_mode)) {
        found.outcome = DecodedReport::Outcome::Damaged;
        found.damage = "its dump is missing or not a regular file";
        return found;
    }
    found.report = std::move(decoded.report);
    found.size = static_cast<std::uint64_t>(dump.st_size) + bytes->size();
    return found;
}

} // namespace

// The dump path is built from the member entryName, because the parameter has been moved from by
// then; that relies on entryName being declared before dump. The claim points to the store, which
// must outlive it.
Claim::Claim(const PendingStore& store, std::string name, Descriptor entry, PendingReport report)
    : store(&store),
      entryName(std::move(name)),
      entry(std::move(entry)),
      kept(std::move(report)),
      dump(store.folder().path() + "/" + entryName + "/" + dumpName)
{
}

bool Claim::recordFailure(std::int64_t when, const std::string& cause)
{
    // The attempt is counted in a copy, so kept stays as it was when the write fails.
    PendingReport counted = kept;
    ++counted.attempts;
    counted.lastFailureTime = when;
    counted.lastFailureCause = cause;
    if (!replaceWhole(entry.get(), reportName, encodeReport(counted)))
        return false;
    kept = std::move(counted);
    store->step(Step::AttemptRecorded);
    return true;
}

// The entry's descriptor stays open meanwhile, so the lock is held until the files are deleted.
bool Claim::remove()
{
    return store->removeEntry(entryName);
}

PendingStore::PendingStore(PendingFolder folder, std::FILE* log) : place(std::move(folder)), log(log) {}

#ifdef CRASHREPORTER_PENDING_STEP_HOOK
PendingStore::PendingStore(PendingFolder folder, std::FILE* log, StepHook hook)
    : place(std::move(folder)), log(log), hook(std::move(hook))
{
}
#endif

void PendingStore::say(const std::string& name, const std::string& what) const
{
    if (!log)
        return;
    std::fprintf(log, "pending report %s: %s\n", name.c_str(), what.c_str());
    std::fflush(log);
}

// A new temporary entry, locked and holding the report's fields; its final name goes to
// `name`. Another process tidying the folder may take a new entry for a crash's leftover
// in the moment between its making and its lock, and remove it: then a fresh name is tried.
int PendingStore::makeLockedEntry(const PendingReport& report, std::int64_t now, std::string& name)
{
    const int folder = place.descriptor();
    // A lost race shows as a folder that cannot be opened, a refused lock or a failed write into a
    // removed folder; each leads to a fresh name. A failing mkdirat ends the attempts at once.
    for (int attempt = 0; attempt < 3; ++attempt) {
        name = newEntryName(now);
        const std::string temporary = newPrefix + name;
        if (::mkdirat(folder, temporary.c_str(), 0700) != 0)
            return -1;
        step(Step::KeepFolderMade);
        Descriptor entry(openFolderAt(folder, temporary));
        if (entry.valid() && lockNow(entry.get())) {
            step(Step::KeepStarted);
            if (replaceWhole(entry.get(), reportName, encodeReport(report)))
                return entry.release();
        }
        removeEntryFolder(temporary);
    }
    return -1;
}

bool PendingStore::keep(const std::string& dumpPath, const PendingReport& report, std::int64_t now)
{
    const int folder = place.descriptor();
    const Descriptor source(::open(dumpPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!source.valid() || ::fstat(source.get(), &status) != 0 || !S_ISREG(status.st_mode)
        || static_cast<std::uint64_t>(status.st_size) > Bounds::maxBytes)
        return false;

    std::string name;
    // The fields are written before the dump arrives, so a crash after the dump's move leaves a
    // leftover that finishLeftover can complete. The other way round it would count as damaged and
    // be deleted with the only dump. The returned descriptor carries the lock and is owned here
    // from now on.
    Descriptor entry(makeLockedEntry(report, now, name));
    if (!entry.valid())
        return false;
    const std::string temporary = newPrefix + name;
    step(Step::KeepReportWritten);

    // A rename cannot cross file systems: it then fails with EXDEV, the one error that leads to a
    // copy. The source was opened beforehand, so the copy reads the very file that was checked.
    bool renamed = ::renameat(AT_FDCWD, dumpPath.c_str(), entry.get(), dumpName) == 0;
    if (renamed) {
        // It keeps the modes it was written with.
        const Descriptor moved(::openat(entry.get(), dumpName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        // The dump has to go back before the cleanup, since removeEntryFolder deletes whatever
        // files the folder holds.
        if (!moved.valid() || ::fchmod(moved.get(), 0600) != 0) {
            ::renameat(entry.get(), dumpName, AT_FDCWD, dumpPath.c_str());
            removeEntryFolder(temporary);
            return false;
        }
    } else if (errno != EXDEV || !copyWhole(source.get(), entry.get(), dumpName)) {
        removeEntryFolder(temporary);
        return false;
    }
    step(Step::KeepDumpPlaced);

    // Flushing the entry's folder first makes its file names durable before the final name makes
    // it visible to senders. If either step fails, a renamed dump is put back; a copied one still
    // has its original.
    if (::fsync(entry.get()) != 0 || ::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
        if (renamed)
            ::renameat(entry.get(), dumpName, AT_FDCWD, dumpPath.c_str());
        removeEntryFolder(temporary);
        return false;
    }
    ::fsync(folder);
    step(Step::KeepNamed);
    // The original of a copy goes only after the entry has its final name, so a crash before this
    // point cannot lose the dump.
    if (!renamed) {
        ::unlink(dumpPath.c_str());
        step(Step::KeepOriginalRemoved);
    }
    // tidy opens the folder again, and while this descriptor held the lock it would be refused and
    // skip the entry.
    entry.close();  // the bounds count the new entry too
    tidy(now);
    return true;
}

void PendingStore::finishLeftover(const std::string& name)
{
    const int folder = place.descriptor();
    const Descriptor entry(openFolderAt(folder, name));
    // Without AT_REMOVEDIR this deletes a link or a file, but fails on a real folder that could
    // not be opened, which then stays.
    if (!entry.valid()) {
        ::unlinkat(folder, name.c_str(), 0);
        return;
    }
    if (!lockNow(entry.get()))
        return;  // still being made
    // sizeof counts the closing zero, so 5 characters are cut: ".new-r0017..." becomes "r0017...".
    const std::string finalName = name.substr(sizeof newPrefix - 1);
    // The leftover is completed only if it has a valid name, readable fields and a dump; the
    // rename then does what keep had no time for.
    if (keptTimeOf(finalName) && inspect(entry.get()).outcome == DecodedReport::Outcome::Read
        && ::renameat(folder, name.c_str(), folder, finalName.c_str()) == 0) {
        ::fsync(folder);
        return;
    }
    removeEntryFolder(name);
}

// Goes one level deep: what cannot be unlinked as a file is tried as an empty folder. A subfolder
// with contents survives, so removing the entry's folder fails too and the result is false.
bool PendingStore::removeEntryFolder(const std::string& name) const
{
    const int folder = place.descriptor();
    const Descriptor entry(openFolderAt(folder, name));
    if (entry.valid())
        for (const std::string& file : namesIn(entry.get()))
            if (::unlinkat(entry.get(), file.c_str(), 0) != 0)
                ::unlinkat(entry.get(), file.c_str(), AT_REMOVEDIR);
    const bool removed = ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0;
    ::fsync(folder);
    return removed;
}

// False can also mean that the entry left the listing but some files remain; they stay under the
// ".gone-" name for a later clearLeftovers.
bool PendingStore::removeEntry(const std::string& name) const
{
    const int folder = place.descriptor();
    const std::string gone = gonePrefix + name;
    // One rename takes it out of every listing; a crash after it leaves a leftover.
    if (::renameat(folder, name.c_str(), folder, gone.c_str()) != 0)
        return false;
    ::fsync(folder);
    step(Step::RemoveStarted);
    return removeEntryFolder(gone);
}

// What a crash left: a new entry finished or removed, a removal carried on.
void PendingStore::clearLeftovers()
{
    const int folder = place.descriptor();
    for (const std::string& name : namesIn(folder)) {
        if (startsWith(name, newPrefix)) {
            finishLeftover(name);
        } else if (startsWith(name, gonePrefix)) {
            // A refused lock means that another program is still at work on this removal, so it is
            // left alone.
            const Descriptor entry(openFolderAt(folder, name));
            if (!entry.valid())
                ::unlinkat(folder, name.c_str(), 0);
            else if (lockNow(entry.get()))
                removeEntryFolder(name);
        }
    }
}

void PendingStore::tidy(std::int64_t now)
{
    const int folder = place.descriptor();
    struct Live {
        std::string name;
        std::int64_t keptAt;
        std::uint64_t size;
        std::int32_t attempts;
        Descriptor claim;
    };
    // Each element holds its entry's lock until tidy returns, so no sender can claim an entry
    // while the bounds are applied. Entries claimed elsewhere or in another format are not in the
    // list and count towards no bound.
    std::vector<Live> live;
    clearLeftovers();
    for (const std::string& name : entries()) {
        Descriptor entry(openFolderAt(folder, name));
        if (!entry.valid()) {
            // Only a link or a non-folder is unlinked; an entry that vanished since the listing
            // gives another error and is passed over.
            if ((errno == ELOOP || errno == ENOTDIR) && ::unlinkat(folder, name.c_str(), 0) == 0)
                say(name, "removed: a link or not a folder");
            continue;
        }
        if (!lockNow(entry.get()))
            continue;  // claimed by a sender
        const Inspection found = inspect(entry.get());
        if (found.outcome == DecodedReport::Outcome::OtherFormat)
            continue;  // another version's to handle
        if (found.outcome == DecodedReport::Outcome::Damaged) {
            if (removeEntry(name))
                say(name, "removed: damaged, " + found.damage);
            continue;
        }
        // entries() lets through only names that keptTimeOf accepts, so the dereference always has
        // a value.
        live.push_back({name, *keptTimeOf(name), found.size, found.report.attempts, std::move(entry)});
    }

    std::uint64_t total = 0;
    for (const Live& entry : live)
        total += entry.size;
    std::size_t count = live.size();
    // Count and total shrink with each removal, so it stops as soon as the bounds are met. With 12
    // young, small, little-tried entries, the first goes at 12, the second at 11, and at 10 the
    // rest stay. Sizes of 500, 400 and 300 MiB make 1200, over the 1024 allowed; without the
    // oldest, 700 remain.
    for (Live& entry : live) {  // oldest first
        std::string why;
        if (now - entry.keptAt > Bounds::maxAgeSeconds)
            why = "older than 30 days";
        else if (entry.attempts >= Bounds::maxAttempts)
            why = "tried " + std::to_string(entry.attempts) + " times";
        else if (count > Bounds::maxReports)
            why = "more than " + std::to_string(Bounds::maxReports) + " kept reports";
        else if (total > Bounds::maxBytes)
            why = "kept reports larger than 1 GiB in all";
        // An entry that could not be removed stays in count and total, so the next one is measured
        // against the same figures.
        if (why.empty() || !removeEntry(entry.name))
            continue;
        say(entry.name, "removed: " + why);
        --count;
        total -= entry.size;
    }
}

// Takes no locks, so the list may name entries that others have claimed or remove before they are
// opened. The filter keeps the sorted order, which is by age because the times have a fixed width.
std::vector<std::string> PendingStore::entries() const
{
    std::vector<std::string> names = namesIn(place.descriptor());
    names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& name) { return !keptTimeOf(name); }),
                names.end());
    return names;
}

std::optional<Claim> PendingStore::claim(const std::string& name)
{
    const int folder = place.descriptor();
    Descriptor entry(openFolderAt(folder, name));
    if (!entry.valid()) {
        if ((errno == ELOOP || errno == ENOTDIR) && ::unlinkat(folder, name.c_str(), 0) == 0)
            say(name, "removed: a link or not a folder");
        return std::nullopt;
    }
    struct stat opened {}, named {};
    // Another program may remove the entry between the open and the lock, and the lock then
    // succeeds on a folder no longer listed. Comparing inode and device shows whether the name
    // still leads to the locked folder.
    if (!lockNow(entry.get()) || ::fstat(entry.get(), &opened) != 0
        || ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || opened.st_ino != named.st_ino
        || opened.st_dev != named.st_dev)
        return std::nullopt;  // another's, or removed since it was listed
    Inspection found = inspect(entry.get());
    if (found.outcome == DecodedReport::Outcome::OtherFormat)
        return std::nullopt;
    if (found.outcome == DecodedReport::Outcome::Damaged) {
        if (removeEntry(name))
            say(name, "removed: damaged, " + found.damage);
        return std::nullopt;
    }
    // The lock moves into the claim with the descriptor; on the earlier returns it ends with the
    // local one.
    return Claim(*this, name, std::move(entry), std::move(found.report));
}

std::size_t PendingStore::discardAll()
{
    const int folder = place.descriptor();
    std::size_t removed = 0;
    for (const std::string& name : namesIn(folder)) {
        // Leftovers are cleared as well, but only names of finished entries add to the result.
        const bool entry = keptTimeOf(name).has_value();
        if (!entry && !startsWith(name, newPrefix) && !startsWith(name, gonePrefix))
            continue;
        const Descriptor opened(openFolderAt(folder, name));
        if (!opened.valid()) {
            // The unlink stands before entry in the condition, so a link with a leftover's name is
            // deleted too, though it adds 0.
            removed += (errno == ELOOP || errno == ENOTDIR) && ::unlinkat(folder, name.c_str(), 0) == 0 && entry;
            continue;
        }
        if (!lockNow(opened.get()))
            continue;
        if (entry)
            removed += removeEntry(name);
        else
            removeEntryFolder(name);
    }
    return removed;
}

} // namespace pending

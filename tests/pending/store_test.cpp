/*
 * Checks the store on a real folder: how keep() takes in a dump, how claim() hands an entry to one
 * holder, and how tidy() clears damaged, spent or unfinished entries. A typical test keeps a dump,
 * breaks or interrupts something, opens or tidies the store again, and compares the full directory
 * listing with entries(), which must agree. Where the way a dump is moved matters, the test runs
 * once for the same file system and once for another. Time is passed in as a number, so age and
 * order do not depend on the clock.
 */
#include "pending/pendingstore.h"
#include "pending_test_util.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>

#include <csignal>
#include <functional>

using pendingtest::exists;
using pendingtest::modeOf;
using pendingtest::readFile;
using pendingtest::writeFile;
using pending::Step;

namespace {

// Handed to keep() and tidy() in place of the clock, so entries age when a test adds to it and not
// otherwise.
constexpr std::int64_t now = 1766300000;

// A folder for dumps on another file system than the temporary folder, when there is one.
std::optional<std::string> otherFileSystem()
{
    // Compares device numbers: a file cannot be renamed from one device to another, so keep() has
    // to copy there. A failed stat or an equal device gives nothing.
    const testsupport::TempDir probe;
    struct stat tmp {}, shm {};
    if (::stat(probe.path().c_str(), &tmp) != 0 || ::stat("/dev/shm", &shm) != 0 || tmp.st_dev == shm.st_dev)
        return std::nullopt;
    return std::string("/dev/shm");
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        names.push_back(item.path().filename().string());
    // Directory iteration has no set order; sorting makes the list comparable with entries().
    std::sort(names.begin(), names.end());
    return names;
}

std::string dumpBytes(std::size_t size = 300000)
{
    std::string bytes(size, '\0');
    // The bytes vary with their position, so a cut or zero-filled copy differs: byte 1 is 7919 >>
    // 3 = 989, stored as 0xDD, and byte 2 is 1979, stored as 0xBB.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7919) >> 3);
    return bytes;
}

struct Placement {
    const char* name;
    bool otherFileSystem;
};
const Placement placements[] = {{"same file system", false}, {"another file system", true}};

// A dump folder for a row, or nothing (the row skips, saying why).
std::optional<std::unique_ptr<testsupport::TempDir>> dumpFolderFor(const Placement& placement)
{
    // The outer optional says whether the row can run and the pointer owns the folder; callers
    // leave the row out on an empty result.
    if (!placement.otherFileSystem)
        return std::make_unique<testsupport::TempDir>();
    const std::optional<std::string> other = otherFileSystem();
    if (!other) {
        std::printf("skipped \"%s\": /dev/shm is on the temporary folder's file system\n", placement.name);
        return std::nullopt;
    }
    return std::make_unique<testsupport::TempDir>(*other);
}

} // namespace

TEST(PendingStore, KeepMovesTheDumpIntoAnOwnerOnlyEntry)
{
    for (const Placement& placement : placements) {
        const auto dumps = dumpFolderFor(placement);
        if (!dumps)
            continue;
        testsupport::TempDir dir;
        const std::string dump = (*dumps)->file("a1b2.dmp");
        // Group and others may read the original, so the 0600 found later is set by keep() and not
        // carried over.
        writeFile(dump, dumpBytes(), 0644);
        // Taken before keep(), since the name is gone afterwards; the inode number then tells a
        // rename from a copy.
        struct stat original {};
        ::stat(dump.c_str(), &original);

        pending::PendingStore store = pendingtest::openStore(pendingtest::folderIn(dir));
        ASSERT_TRUE(store.keep(dump, pendingtest::sampleReport(dump), now)) << placement.name;
        EXPECT_FALSE(exists(dump)) << placement.name;
        const std::vector<std::string> entries = store.entries();
        ASSERT_EQ(entries.size(), 1u) << placement.name;
        EXPECT_EQ(namesIn(store.folder().path()), entries) << "no leftover beside it";
        const std::string entry = store.folder().path() + "/" + entries[0];
        EXPECT_EQ(modeOf(entry), 0700u) << placement.name;
        EXPECT_EQ(modeOf(entry + "/dump"), 0600u) << placement.name;
        EXPECT_EQ(modeOf(entry + "/report"), 0600u) << placement.name;
        EXPECT_EQ(readFile(entry + "/dump"), dumpBytes()) << placement.name;
        struct stat kept {};
        ::stat((entry + "/dump").c_str(), &kept);
        EXPECT_EQ(kept.st_ino == original.st_ino, !placement.otherFileSystem) << placement.name << ": renamed, never copied";

        std::optional<pending::Claim> claim = store.claim(entries[0]);
        ASSERT_TRUE(claim);
        EXPECT_EQ(claim->report().fields, pendingtest::sampleReport().fields);
        EXPECT_EQ(claim->report().filename, dump);
        EXPECT_EQ(claim->dumpPath(), entry + "/dump");
    }
}

TEST(PendingStore, KeepsOnlyARegularFile)
{
    testsupport::TempDir dir;
    writeFile(dir.file("target.dmp"), "secret");
    ::symlink(dir.file("target.dmp").c_str(), dir.file("link.dmp").c_str());
    ::mkfifo(dir.file("fifo.dmp").c_str(), 0600);
    pending::PendingStore store = pendingtest::openStore(pendingtest::folderIn(dir));
    // A link, a pipe and a missing name all have to fail without leaving an entry behind; a plain
    // blocking open of the pipe would wait for a writer and hang the test.
    for (const char* name : {"link.dmp", "fifo.dmp", "missing.dmp"}) {
        EXPECT_FALSE(store.keep(dir.file(name), pendingtest::sampleReport(), now)) << name;
        EXPECT_TRUE(namesIn(store.folder().path()).empty()) << name;
    }
    EXPECT_EQ(readFile(dir.file("target.dmp")), "secret");
}

// A full disk (here: a file-size limit) leaves the dump where it was and no entry.
TEST(PendingStore, FullDiskKeepsNothing)
{
    // With a limit of 0 the rename row fails at the report, since a rename writes no file data.
    // With 100000 the report fits, but the copy of the 300000-byte dump stops a third of the way.
    const struct {
        Placement placement;
        rlim_t limit;  // bytes the child may write to one file
    } rows[] = {{{"report cannot be written", false}, 0}, {{"dump cannot be copied", true}, 100000}};
    for (const auto& row : rows) {
        const auto dumps = dumpFolderFor(row.placement);
        if (!dumps)
            continue;
        testsupport::TempDir dir;
        const std::string dump = (*dumps)->file("full.dmp");
        writeFile(dump, dumpBytes());
        const std::string location = pendingtest::folderIn(dir);
        pendingtest::openStore(location);

        // A lowered hard limit cannot be raised again without privilege, so it is set in a child.
        const pid_t child = ::fork();
        if (child == 0) {
            // Ignored so that a write past the limit returns an error keep() can handle; by
            // default the signal ends the process.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{row.limit, row.limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            pending::PendingStore store = pendingtest::openStore(location);
            ::_exit(store.keep(dump, pendingtest::sampleReport(dump), now) ? 1 : 0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << row.placement.name << ": keep said it kept";
        EXPECT_TRUE(namesIn(location).empty()) << row.placement.name;
        EXPECT_EQ(readFile(dump), dumpBytes()) << row.placement.name;
    }
}

// Killed after any step, the report is in the dump folder or a whole entry (a copy
// may be both for a moment), and the next look at the folder leaves nothing else.
TEST(PendingStore, KilledWhileKeepingLeavesAWholeState)
{
    for (const Placement& placement : placements) {
        for (Step step : {Step::KeepFolderMade, Step::KeepStarted, Step::KeepReportWritten, Step::KeepDumpPlaced, Step::KeepNamed,
                          Step::KeepOriginalRemoved}) {
            if (step == Step::KeepOriginalRemoved && !placement.otherFileSystem)
                continue;  // a renamed dump has no original to remove
            // Leaving the step loop when there is no folder prints the skip message once, not for
            // each step.
            const auto dumps = dumpFolderFor(placement);
            if (!dumps)
                break;
            testsupport::TempDir dir;
            const std::string dump = (*dumps)->file("k.dmp");
            writeFile(dump, dumpBytes());
            const std::string location = pendingtest::folderIn(dir);
            pendingtest::openStore(location);
            const std::string row = std::string(placement.name) + ", step " + std::to_string(int(step));

            ASSERT_TRUE(pendingtest::killedAt(step, [&](pending::StepHook hook) {
                pending::PendingStore store = pendingtest::openStore(location, nullptr, hook);
                store.keep(dump, pendingtest::sampleReport(dump), now);
            })) << row;

            pending::PendingStore store = pendingtest::openStore(location);
            store.tidy(now);
            const std::vector<std::string> entries = store.entries();
            EXPECT_EQ(namesIn(location), entries) << row << ": a leftover remains";
            EXPECT_LE(entries.size(), 1u) << row;
            // No entry means the dump must still be in its own place, byte for byte; one entry
            // means its dump must be complete and the entry claimable.
            if (entries.empty()) {
                EXPECT_EQ(readFile(dump), dumpBytes()) << row << ": neither kept nor in place";
            } else {
                EXPECT_EQ(readFile(location + "/" + entries[0] + "/dump"), dumpBytes()) << row;
                EXPECT_TRUE(store.claim(entries[0])) << row;
            }
            // After a rename the entry holds the sole copy of the dump, so clearing it would lose
            // the report. The comparison counts on Step listing its values in the order keep()
            // reaches them.
            if (step >= Step::KeepDumpPlaced && !placement.otherFileSystem) {
                EXPECT_EQ(entries.size(), 1u) << row << ": a moved dump is finished, not thrown away";
            }
        }
    }
}

// A sender tidying the folder may take a keeper's new entry for a crash's leftover in the
// moment before the keeper locks it; the keeper then makes another, and the report is kept.
TEST(PendingStore, AnEntryTidiedAwayBeforeItsLockIsMadeAgain)
{
    testsupport::TempDir dir;
    testsupport::TempDir dumps;
    const std::string dump = dumps.file("t.dmp");
    writeFile(dump, dumpBytes());
    const std::string location = pendingtest::folderIn(dir);
    pendingtest::openStore(location);
    int tidied = 0;
    // Runs in the gap between making the entry folder and locking it. The first call tidies the
    // folder away through a second store, which has no hook and so does not come back here; the
    // retry makes the second call, which does nothing but count, hence the 2 below.
    pending::PendingStore store = pendingtest::openStore(location, nullptr, [&](Step step) {
        if (step == Step::KeepFolderMade && tidied++ == 0)
            pendingtest::openStore(location).tidy(now);
    });

    ASSERT_TRUE(store.keep(dump, pendingtest::sampleReport(dump), now));
    EXPECT_EQ(tidied, 2) << "the first entry was not tidied away, so the retry was not shown";
    const std::vector<std::string> entries = store.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(namesIn(location), entries);
    EXPECT_EQ(readFile(location + "/" + entries[0] + "/dump"), dumpBytes());
}

TEST(PendingStore, DamagedEntriesAreRemovedWithOneLine)
{
    // Each row spoils one entry, given by its path. The rows that put a link there point it at
    // something outside the store, so a removal that followed the link would be noticed.
    const struct {
        const char* name;
        std::function<void(const std::string& entry, const testsupport::TempDir&)> damage;
    } rows[] = {
        {"fields missing", [](const std::string& entry, auto&) { ::unlink((entry + "/report").c_str()); }},
        {"fields unreadable", [](const std::string& entry, auto&) { writeFile(entry + "/report", "garbage\n"); }},
        {"dump missing", [](const std::string& entry, auto&) { ::unlink((entry + "/dump").c_str()); }},
        {"dump a link",
         [](const std::string& entry, const testsupport::TempDir& dir) {
             ::unlink((entry + "/dump").c_str());
             ::symlink(dir.file("outside").c_str(), (entry + "/dump").c_str());
         }},
        {"dump a folder",
         [](const std::string& entry, auto&) {
             ::unlink((entry + "/dump").c_str());
             ::mkdir((entry + "/dump").c_str(), 0700);
         }},
        {"entry a link to a folder",
         [](const std::string& entry, const testsupport::TempDir& dir) {
             std::filesystem::remove_all(entry);
             ::mkdir(dir.file("outside-folder").c_str(), 0700);
             writeFile(dir.file("outside-folder/dump"), "not ours");
             ::symlink(dir.file("outside-folder").c_str(), entry.c_str());
         }},
        {"entry a file", [](const std::string& entry, auto&) {
             std::filesystem::remove_all(entry);
             writeFile(entry, "x");
         }},
    };
    for (const auto& row : rows) {
        testsupport::TempDir dir;
        writeFile(dir.file("outside"), "not ours");
        writeFile(dir.file("d.dmp"), dumpBytes(1000));
        pendingtest::Log log;
        pending::PendingStore store = pendingtest::openStore(pendingtest::folderIn(dir), log.get());
        ASSERT_TRUE(store.keep(dir.file("d.dmp"), pendingtest::sampleReport(), now));
        const std::string name = store.entries().at(0);
        row.damage(store.folder().path() + "/" + name, dir);

        // claim() and tidy() both come upon the damage, yet the log must hold one line for the
        // pair, and that line has to name the entry.
        EXPECT_FALSE(store.claim(name)) << row.name;
        store.tidy(now);
        EXPECT_TRUE(namesIn(store.folder().path()).empty()) << row.name;
        EXPECT_EQ(log.lines(), 1) << row.name << ": " << log.text();
        EXPECT_NE(log.text().find(name), std::string::npos) << row.name;
        EXPECT_EQ(readFile(dir.file("outside")), "not ours") << row.name;
        if (exists(dir.file("outside-folder"))) {
            EXPECT_EQ(readFile(dir.file("outside-folder/dump")), "not ours") << row.name;
        }
    }
}

TEST(PendingStore, AnEntryOfAnotherFormatIsLeftAlone)
{
    testsupport::TempDir dir;
    writeFile(dir.file("d.dmp"), "dump");
    pendingtest::Log log;
    pending::PendingStore store = pendingtest::openStore(pendingtest::folderIn(dir), log.get());
    ASSERT_TRUE(store.keep(dir.file("d.dmp"), pendingtest::sampleReport(), now));
    const std::string entry = store.folder().path() + "/" + store.entries().at(0);
    // A well-formed format record with the value 2, followed by an unknown record. Unlike damage,
    // it must cost neither the entry nor a log line.
    writeFile(entry + "/report", "format 1\n2\nwhatever 0\n\n", 0600);
    store.tidy(now);
    EXPECT_FALSE(store.claim(store.entries().at(0)));
    EXPECT_EQ(readFile(entry + "/report"), "format 1\n2\nwhatever 0\n\n");
    EXPECT_EQ(log.lines(), 0);
}

// Past each bound the oldest entries go, each with its line.
TEST(PendingStore, BoundsRemoveTheOldestFirst)
{
    const std::int64_t day = 24 * 60 * 60;
    // Each row goes past one bound. Twelve small reports lose two; the second of two comes 2592001
    // seconds after the first, one more than 30 days; three dumps of 419430400 bytes make 1200
    // MiB, of which 800 MiB may stay.
    const struct {
        const char* name;
        int reports;
        std::int64_t spacing;     // seconds between their keeping
        std::uint64_t dumpSize;   // sparse
        std::size_t expectedLeft;
    } rows[] = {
        {"twelve reports", 12, 60, 10, 10},
        {"one older than 30 days", 2, 30 * day + 1, 10, 1},
        {"three of 400 MiB", 3, 60, 400u << 20, 2},
    };
    for (const auto& row : rows) {
        testsupport::TempDir dir;
        pendingtest::Log log;
        pending::PendingStore store = pendingtest::openStore(pendingtest::folderIn(dir), log.get());
        std::vector<std::string> kept;
        std::int64_t when = now;
        for (int i = 0; i < row.reports; ++i, when += row.spacing) {
            const std::string dump = dir.file("d" + std::to_string(i) + ".dmp");
            writeFile(dump, "");
            // Stretches the empty file without writing data, so 400 MiB takes next to no space
            // where sparse files are supported.
            ASSERT_EQ(::truncate(dump.c_str(), static_cast<off_t>(row.dumpSize)), 0);
            ASSERT_TRUE(store.keep(dump, pendingtest::sampleReport(dump), when)) << row.name;
            const std::vector<std::string> entries = store.entries();
            // entries() lists the oldest first, so the last name is the report just kept. The list
            // here also holds names removed since.
            kept.push_back(entries.back());
        }
        // tidy() is not called in this test: keep() itself has to hold the bounds.
        const std::vector<std::string> entries = store.entries();
        // The last names in order of keeping: for twelve reports positions 2 to 11, with two log
        // lines for positions 0 and 1.
        const std::vector<std::string> newest(kept.end() - static_cast<long>(row.expectedLeft), kept.end());
        EXPECT_EQ(entries, newest) << row.name;
        EXPECT_EQ(static_cast<std::size_t>(log.lines()), kept.size() - row.expectedLeft) << row.name << log.text();
    }
}

TEST(PendingStore, TheTenthFailedAttemptRemovesTheEntry)
{
    testsupport::TempDir dir;
    writeFile(dir.file("d.dmp"), "dump");
    pendingtest::Log log;
    pending::PendingStore store = pendingtest::openStore(pendingtest::folderIn(dir), log.get());
    pending::PendingReport report = pendingtest::sampleReport();
    // One failure short of the bound, so the single recordFailure below reaches it.
    report.attempts = pending::Bounds::maxAttempts - 1;
    ASSERT_TRUE(store.keep(dir.file("d.dmp"), report, now));
    {
        std::optional<pending::Claim> claim = store.claim(store.entries().at(0));
        ASSERT_TRUE(claim);
        ASSERT_TRUE(claim->recordFailure(now + 5, "status 503"));
        EXPECT_EQ(claim->report().attempts, pending::Bounds::maxAttempts);
        // The entry has reached its limit, but the claim still holds it, so tidy() passes it by;
        // the claim ends with the braces and the next tidy() removes the entry.
        store.tidy(now + 5);
        EXPECT_EQ(store.entries().size(), 1u) << "a claimed entry is never removed under its sender";
    }
    store.tidy(now + 5);
    EXPECT_TRUE(store.entries().empty());
    EXPECT_NE(log.text().find("tried 10 times"), std::string::npos) << log.text();
}

TEST(PendingStore, AClaimIsExclusiveAndEndsWithItsHolder)
{
    testsupport::TempDir dir;
    writeFile(dir.file("d.dmp"), "dump");
    const std::string location = pendingtest::folderIn(dir);
    pending::PendingStore store = pendingtest::openStore(location);
    ASSERT_TRUE(store.keep(dir.file("d.dmp"), pendingtest::sampleReport(), now));
    const std::string name = store.entries().at(0);
    // A second store in the same process, so the lock has to tell two openings of the folder apart
    // and not merely two processes.
    pending::PendingStore other = pendingtest::openStore(location);
    {
        std::optional<pending::Claim> held = store.claim(name);
        ASSERT_TRUE(held);
        EXPECT_FALSE(other.claim(name));
        EXPECT_EQ(other.discardAll(), 0u);
    }
    ASSERT_TRUE(pendingtest::killedAt(Step::SendClaimed, [&](pending::StepHook hook) {
        pending::PendingStore dying = pendingtest::openStore(location, nullptr, hook);
        std::optional<pending::Claim> claim = dying.claim(name);
        // The claim is still alive when the hook kills the process, so no destructor gives it
        // back.
        dying.step(Step::SendClaimed);
    }));
    // The claim made here ends with the statement, which leaves the entry free for discardAll()
    // below.
    EXPECT_TRUE(other.claim(name)) << "a dead holder's claim is gone with it";
    EXPECT_EQ(other.discardAll(), 1u);
    EXPECT_TRUE(namesIn(location).empty());
}

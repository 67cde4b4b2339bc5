// The dump's gzip copy against real files: what zlib reads back, when it gives up,
// the copy's name, modes and lock, where it goes when the dump's folder is read-only,
// and what a later run removes.

#include "compression/compressdump.h"

#include "http_test_temp_dir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace compression;
using Outcome = GzipResult::Outcome;
using Step = GzipResult::Step;

// The stream is a temporary, so it is flushed and closed when the statement ends, and a caller can
// read the file straight after the call. An existing file is truncated. makeReadOnly() also writes
// its /proc entries through here, each short enough to go out in one write.
void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Text like a dump's maps table and stack: about a fifth of its size in gzip.
std::string compressibleBytes(std::size_t size)
{
    std::string bytes;
    // The fixed seed makes two calls with the same size give the same bytes. The read-only folder
    // test relies on that: it builds the expected text again instead of keeping it.
    std::mt19937_64 random(7);
    // The longest line is 84 characters (two 16-digit numbers, the fixed text, a two-digit number
    // and the newline), so 96 leaves room for the terminator.
    char line[96];
    while (bytes.size() < size) {
        std::snprintf(line, sizeof line, "%016llx-%016llx r-xp /usr/lib/x86_64-linux-gnu/libQt5Core.so.5 %u\n",
                      (unsigned long long)(random() & 0xffffff000ULL), (unsigned long long)(random() & 0xfff000ULL),
                      unsigned(random() % 64));
        bytes += line;
    }
    // The loop stops after a whole line and so usually overshoots. Cutting back gives exactly the
    // size asked for, which the tests compare with the byte counts reported.
    bytes.resize(size);
    return bytes;
}

std::string randomBytes(std::size_t size)
{
    // One draw per byte, of which the low eight bits are kept. Deflate finds nothing to save in
    // such bytes.
    std::mt19937_64 random(11);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = char(random());
    return bytes;
}

// Hex digits of random numbers: gzip makes them a little over half their size.
std::string halfCompressibleBytes(std::size_t size)
{
    std::mt19937_64 random(13);
    std::string bytes;
    // Each character carries four random bits in eight, so no coding gets far below half: 4 MiB of
    // these digits still needs about 2 MiB in gzip.
    while (bytes.size() < size)
        bytes += "0123456789abcdef"[random() % 16];
    return bytes;
}

// Gives the unpacked bytes, or a text in brackets when the file cannot be opened or decoded. The
// tests' data starts with a hex digit, so neither text can pass for it.
std::string gunzip(const std::string& path)
{
    gzFile file = ::gzopen(path.c_str(), "rb");
    std::string bytes;
    if (!file)
        return "(no gzip file)";
    char chunk[65536];
    int got = 0;
    while ((got = ::gzread(file, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, std::size_t(got));
    // gzread() gives 0 at the end of the data and a negative number on an error, so the value that
    // ended the loop tells the two apart. A result that is merely short is left to the caller's
    // comparison.
    const bool whole = got == 0;
    ::gzclose(file);
    return whole ? bytes : "(broken gzip stream)";
}

// Goes by name alone and does not follow links, so a symbolic link with a copy's name counts too.
// The order of a directory listing is not defined; the callers look only at the number of names.
std::vector<std::string> copiesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (isCopyName(entry.path().filename().string()))
            names.push_back(entry.path().filename().string());
    return names;
}

class Observer : public GzipObserver {
public:
    // A negative number means that cancelling is never requested.
    explicit Observer(int cancelAfterLooks = -1) : cancelAfter(cancelAfterLooks) {}

    void compressed(std::uint64_t read, std::uint64_t total) override
    {
        lastRead = read;
        lastTotal = total;
    }
    // With cancelAfter 3 the first three looks answer false and the fourth true; with 0 the first
    // look already cancels.
    bool cancelRequested() override { return cancelAfter >= 0 && looks++ >= cancelAfter; }

    std::uint64_t lastRead = 0;
    std::uint64_t lastTotal = 0;

private:
    int cancelAfter;
    int looks = 0;
};

// Runs `body` in a child process and gives its exit code: for what must not touch the
// test process (a file size limit, a mount namespace).
int inChild(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    // _exit() skips the exit handlers and stream buffers copied from the test process. Objects
    // local to `body` are destroyed before it, since body() has returned by then.
    if (child == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal gives 128 plus its number, 139 for SIGSEGV (11), which is clear
    // of the codes that the bodies return themselves.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A skip inside the child would not reach the parent's test result, so the child returns this code
// and the parent skips. It must stay apart from the failure codes in the bodies.
constexpr int skipCode = 77;

TEST(CompressedCopy, CompressibleDumpsDecompressToTheirBytesFromAnOwnerOnlyHiddenCopyBesideThem)
{
    // One piece, and several past the probe.
    for (const std::size_t size : {std::size_t(2000), std::size_t(5u << 20) + 17}) {
        SCOPED_TRACE(size);
        testsupport::TempDir folder;
        const std::string dump = folder.file("a1b2.dmp");
        const std::string bytes = compressibleBytes(size);
        writeFile(dump, bytes);
        Observer observer;
        {
            // The inner block bounds the life of `prepared`, which owns the copy. The check after
            // the block depends on the copy going away with it.
            const PreparedDump prepared = compressDump({dump, "crashreporter-test"}, GzipLimits(), observer);
            ASSERT_EQ(prepared.result.outcome, Outcome::Compressed);
            ASSERT_TRUE(prepared.copy);
            EXPECT_EQ(prepared.folder, folder.path());
            EXPECT_EQ(std::filesystem::path(prepared.copy->path()).parent_path(), folder.path());
            EXPECT_EQ(copiesIn(folder.path()).size(), 1u);
            struct stat status {};
            // lstat() does not follow links, so a link in the copy's place would fail the regular
            // file check below.
            ASSERT_EQ(::lstat(prepared.copy->path().c_str(), &status), 0);
            EXPECT_TRUE(S_ISREG(status.st_mode));
            EXPECT_EQ(status.st_mode & 07777, 0600u);
            EXPECT_EQ(std::uint64_t(status.st_size), prepared.result.compressedBytes);
            EXPECT_LT(prepared.result.compressedBytes, size / 2);
            EXPECT_EQ(prepared.result.dumpBytes, size);
            EXPECT_EQ(observer.lastRead, size);
            EXPECT_EQ(observer.lastTotal, size);
            // Compared outside the macro, so that a mismatch does not print megabytes of text.
            EXPECT_TRUE(gunzip(prepared.copy->path()) == bytes);
        }
        EXPECT_TRUE(copiesIn(folder.path()).empty()) << "the copy outlived its owner";
    }
}

TEST(CompressedCopy, WhatWouldNotShrinkIsLeftAsItIs)
{
    struct Row {
        const char* what;
        std::string bytes;
        bool stopsEarly;
    };
    const Row rows[] = {
        {"empty", std::string(), false},
        {"random, shorter than the probe", randomBytes(64u << 10), false},
        {"random, past the probe", randomBytes(12u << 20), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testsupport::TempDir folder;
        writeFile(folder.file("x.dmp"), row.bytes);
        Observer observer;
        const PreparedDump prepared = compressDump({folder.file("x.dmp"), "crashreporter-test"}, GzipLimits(), observer);
        EXPECT_EQ(prepared.result.outcome, Outcome::NotWorthIt);
        EXPECT_FALSE(prepared.copy);
        EXPECT_TRUE(copiesIn(folder.path()).empty());
        if (row.stopsEarly) {
            // For the 12 MiB row, dumpBytes shows how far reading got: at most 1 MiB past the
            // probe, not to the end of the file.
            EXPECT_LE(prepared.result.dumpBytes, GzipLimits().probeSize + (1u << 20));
        }
    }
}

TEST(CompressedCopy, StopsWhenTheFileSystemIsNearlyFullOrCancelled)
{
    struct Row {
        const char* what;
        std::uint64_t reserve;
        int cancelAfterLooks;
        Outcome outcome;
    };
    // A reserve of 2^62 bytes is more than any disk has free, so the first row does not depend on
    // the machine. The cancelled rows reserve nothing, which keeps a full disk from ending them
    // first.
    const Row rows[] = {
        {"more reserve than the disk has", std::uint64_t(1) << 62, -1, Outcome::DiskNearlyFull},
        {"cancelled before the first piece", 0, 0, Outcome::Cancelled},
        {"cancelled after a few pieces", 0, 3, Outcome::Cancelled},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testsupport::TempDir folder;
        writeFile(folder.file("x.dmp"), compressibleBytes(8u << 20));
        GzipLimits limits;
        limits.freeSpaceReserve = row.reserve;
        Observer observer(row.cancelAfterLooks);
        const PreparedDump prepared = compressDump({folder.file("x.dmp"), "crashreporter-test"}, limits, observer);
        EXPECT_EQ(prepared.result.outcome, row.outcome);
        // Half of the 8 MiB dump: a run that noticed the stop only at the end would exceed it.
        EXPECT_LE(prepared.result.dumpBytes, std::uint64_t(4u << 20)) << "it went on";
        EXPECT_FALSE(prepared.copy);
        EXPECT_TRUE(copiesIn(folder.path()).empty());
    }
}

TEST(CompressedCopy, AFullFileSystemOrAnUnreadableDumpFailsAndLeavesNothing)
{
    testsupport::TempDir folder;
    writeFile(folder.file("big.dmp"), halfCompressibleBytes(4u << 20));
    // The write past the limit fails with EFBIG, as one past a full disk with ENOSPC.
    const int code = inChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // 256 KiB for both the soft and the hard limit. The dump is written before the fork, so
        // only the child's copy meets it, and about 2 MiB of gzip is sure to. With SIGXFSZ
        // ignored, the write returns an error instead of killing the child.
        const rlimit limit{256u << 10, 256u << 10};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 10;
        Observer observer;
        const PreparedDump prepared = compressDump({folder.file("big.dmp"), "crashreporter-test"}, GzipLimits(), observer);
        if (prepared.result.outcome != Outcome::Failed || prepared.result.step != Step::WriteCopy)
            return 11;
        if (prepared.result.error != EFBIG)
            return 12;
        return prepared.copy || !copiesIn(folder.path()).empty() ? 13 : 0;
    });
    EXPECT_EQ(code, 0);

    std::filesystem::create_directory(folder.file("folder.dmp"));
    // Nobody writes to this FIFO, so a plain blocking open for reading would wait for ever instead
    // of failing.
    ASSERT_EQ(::mkfifo(folder.file("fifo.dmp").c_str(), 0600), 0);
    for (const char* dump : {"missing.dmp", "folder.dmp", "fifo.dmp"}) {
        SCOPED_TRACE(dump);
        Observer observer;
        const PreparedDump prepared = compressDump({folder.file(dump), "crashreporter-test"}, GzipLimits(), observer);
        EXPECT_EQ(prepared.result.outcome, Outcome::Failed);
        EXPECT_EQ(prepared.result.step, Step::ReadDump);
        EXPECT_NE(prepared.result.error, 0);
        EXPECT_TRUE(copiesIn(folder.path()).empty());
    }
}

// In a mount namespace of its own, with the dump's folder bound read-only onto itself.
bool makeReadOnly(const std::string& folder)
{
    if (::geteuid() != 0) {
        // Both ids are read before unshare(): in the new user namespace they have no mapping yet
        // and would read as the overflow id.
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        // Without privileges the kernel accepts a gid_map only after setgroups has been denied, so
        // this comes first. The maps then give the one id its own number, as in "1000 1000 1", and
        // file ownership looks the same inside.
        writeFile("/proc/self/setgroups", "deny");
        writeFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1");
        writeFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    // The order matters. Private propagation first keeps the mounts below out of the parent
    // namespace; the bind makes the folder a mount of its own; and only a remount can make that
    // bind read-only, as the flag is ignored when binding. Unlike mode bits, a read-only mount
    // stops root too.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
           && ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0
           && ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

TEST(CompressedCopy, AReadOnlyDumpFolderSendsTheCopyToAPrivateCacheFolder)
{
    struct Row {
        const char* what;
        mode_t existingMode;  // 0: the folder is not there yet
        bool compressed;
    };
    const Row rows[] = {
        {"made 0700 when missing", 0, true},
        {"kept when it is 0700 already", 0700, true},
        {"refused when others may enter", 0755, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testsupport::TempDir dumps;
        testsupport::TempDir cache;
        writeFile(dumps.file("x.dmp"), compressibleBytes(100000));
        const std::string privateFolder = cache.file("crashreporter-test");
        if (row.existingMode) {
            // create_directory() applies the umask, so the exact mode is set by chmod()
            // afterwards.
            std::filesystem::create_directory(privateFolder);
            ::chmod(privateFolder.c_str(), row.existingMode);
        }
        // The mounts and the changed environment variable end with the child; the parent sees only
        // its exit code and what is left in the cache folder.
        const int code = inChild([&] {
            if (!makeReadOnly(dumps.path()))
                return skipCode;
            ::setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
            Observer observer;
            const PreparedDump prepared = compressDump({dumps.file("x.dmp"), "crashreporter-test"}, GzipLimits(), observer);
            if (!row.compressed)
                return prepared.result.outcome == Outcome::Failed && prepared.result.step == Step::MakeCopy ? 0 : 20;
            if (prepared.result.outcome != Outcome::Compressed || prepared.folder != privateFolder)
                return 21;
            struct stat status {};
            if (::lstat(privateFolder.c_str(), &status) != 0 || (status.st_mode & 07777) != 0700)
                return 22;
            return copiesIn(privateFolder).size() == 1 && gunzip(prepared.copy->path()) == compressibleBytes(100000)
                       ? 0
                       : 23;
        });
        if (code == skipCode)
            GTEST_SKIP() << "no mount namespace to make a folder read-only in";
        EXPECT_EQ(code, 0);
        if (std::filesystem::exists(privateFolder)) {
            EXPECT_TRUE(copiesIn(privateFolder).empty()) << "the copy outlived its owner";
        }
    }
}

TEST(CompressedCopy, ALaterRunRemovesOnlyTheUnlockedCopiesOfACrashedOne)
{
    testsupport::TempDir folder;
    writeFile(folder.file("x.dmp"), compressibleBytes(100000));
    const std::string crashed = folder.file(".crashreporter-00000000000000aa.gz.part");
    writeFile(crashed, "left by a run that crashed");
    // The middle part is not hexadecimal, unlike in the names beside it, so it must survive
    // although its start and end match.
    const std::string notOurs = folder.file(".crashreporter-notours.gz.part");
    writeFile(notOurs, "not a name the tool gives");
    writeFile(folder.file("target"), "a link's target");
    const std::string link = folder.file(".crashreporter-00000000000000bb.gz.part");
    ASSERT_EQ(::symlink(folder.file("target").c_str(), link.c_str()), 0);

    // Another dialog in the same folder, in a process of its own, holds its copy.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t other = ::fork();
    if (other == 0) {
        // `held` stays alive while the child waits for the release byte. _exit() then ends the
        // process without running its destructor.
        std::optional<CompressedCopy> held = CompressedCopy::create(folder.path());
        const char made = held ? 'y' : 'n';
        (void)!::write(ready[1], &made, 1);
        char go = 0;
        (void)!::read(release[0], &go, 1);
        ::_exit(held && ::access(held->path().c_str(), F_OK) == 0 ? 0 : 1);
    }
    char made = 0;
    // Blocks until the child has reported, so its copy exists before the cleanup under test
    // starts.
    ASSERT_EQ(::read(ready[0], &made, 1), 1);
    ASSERT_EQ(made, 'y');
    // And one of this process.
    std::optional<CompressedCopy> mine = CompressedCopy::create(folder.path());
    ASSERT_TRUE(mine);

    Observer observer;
    const PreparedDump prepared = compressDump({folder.file("x.dmp"), "crashreporter-test"}, GzipLimits(), observer);
    ASSERT_EQ(prepared.result.outcome, Outcome::Compressed);
    EXPECT_FALSE(std::filesystem::exists(crashed));
    EXPECT_TRUE(std::filesystem::exists(notOurs));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::exists(folder.file("target")));
    EXPECT_TRUE(std::filesystem::exists(mine->path()));
    // The crashed run's copy is gone, and the "notours" file does not count as a copy's name, so
    // four remain of the names in the folder.
    EXPECT_EQ(copiesIn(folder.path()).size(), 4u) << "the other run's, mine, the new one and the link";

    (void)!::write(release[1], "x", 1);
    int status = 0;
    ::waitpid(other, &status, 0);
    // The child looks for its file only after the release byte, which is sent once the cleanup has
    // run, so exit code 0 means that the file outlasted it.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other run's copy was removed under it";
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        ::close(fd);
}

}  // namespace

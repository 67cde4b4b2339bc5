// The checkpoint file on its own: what is read from it, what a success writes, and
// the lock beside it, held by other processes.

#include "transport/checkpoint.h"

#include "http_child_process.h"
#include "http_test_temp_dir.h"
#include "transport_test_util.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace transport;

constexpr std::int32_t today = 20261221;

std::string checkpointText(std::int32_t date, std::int32_t count)
{
    return "GBP1\n" + std::to_string(date) + "\n" + std::to_string(count) + "\n";
}

// Names in the directory other than the checkpoint, its lock (left in place on
// purpose) and the victim of the link cases: a leftover temporary file would show here.
std::vector<std::string> strayFiles(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name != "checkpoint" && name != "checkpoint.lock" && name != "victim")
            names.push_back(name);
    }
    return names;
}

// Another process holding the lock file through a read-only descriptor until it is
// stopped, by its pid, when this goes out of scope.
class LockHolder {
public:
    explicit LockHolder(const std::string& lockPath)
        : process({"python3", LOCK_HOLDER_SCRIPT, lockPath, "60"}, true),
          held(process.readLine(std::chrono::seconds(10)) == std::optional<std::string>("locked"))
    {
    }
    bool holding() const { return held; }

private:
    testsupport::ChildProcess process;
    bool held;
};

class CheckpointTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::string path = dir.file("checkpoint");
};

TEST_F(CheckpointTest, ReadsWhatTheFileHolds)
{
    struct Case {
        const char* name;
        std::string contents;
        std::int32_t date;
        std::int32_t count;
    };
    const std::string valid = "GBP1\n20240101\n5\n";
    const Case cases[] = {
        {"empty file", "", -1, 0},
        {"valid", valid, 20240101, 5},
        {"valid, padded with blanks to the largest size read", valid + std::string(CheckpointFile::maxSize - valid.size(), ' '),
         20240101, 5},
        {"signature without line end", "GBP1", -1, 0},
        {"other signature", "GBP2\n20240101\n5\n", -1, 0},
        {"CR LF line end", "GBP1\r\n20240101\n5\n", -1, 0},
        {"trailing blank in signature", "GBP1 \n20240101\n5\n", -1, 0},
        {"a zero byte in the signature", std::string("GB\0P1\n20240101\n5\n", 17), -1, 0},
        {"first line over 127 characters", "GBP1" + std::string(200, 'x') + "\n20240101\n5\n", -1, 0},
        {"no numbers", "GBP1\n", -1, 0},
        {"date without count", "GBP1\n20240101\n", 20240101, 0},
        {"both on one line, rest ignored", "GBP1\n  20240101 7 trailing words\n", 20240101, 7},
        {"empty lines and a sign", "GBP1\n\n\n20240101\n\n+3", 20240101, 3},
        {"negative numbers", "GBP1\n-5\n-7\n", -5, -7},
        {"unreadable date", "GBP1\nabc\n5\n", -1, 0},
        {"unreadable count", "GBP1\n20240101\nx\n", 20240101, 0},
        {"date outside 32 bits", "GBP1\n99999999999\n5\n", -1, 0},
        {"count outside 32 bits", "GBP1\n20240101\n-99999999999\n", 20240101, 0},
    };
    const CheckpointFile file(path);
    for (const Case& c : cases) {
        testutil::writeFile(path, c.contents);
        const std::optional<CheckpointState> state = file.read();
        ASSERT_TRUE(state) << c.name;
        EXPECT_EQ(state->lastSendDate, c.date) << c.name;
        EXPECT_EQ(state->sendsToday, c.count) << c.name;
    }
    std::filesystem::remove(path);
    EXPECT_FALSE(file.read());
    EXPECT_FALSE(CheckpointFile("").read());
}

// A large file is not read at all, so it cannot hold up an upload: it counts as an
// unreadable one, and the next success replaces it with a fresh count.
TEST_F(CheckpointTest, AFileLargerThanTheBoundIsNotRead)
{
    const std::string valid = checkpointText(today, 5);
    const std::uint64_t sizes[] = {CheckpointFile::maxSize + 1, std::uint64_t(2) << 30};
    for (const std::uint64_t size : sizes) {
        SCOPED_TRACE(size);
        testutil::writeFile(path, valid);
        // Sparse: a 2 GiB file of holes costs no disk.
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
        const CheckpointFile file(path);
        EXPECT_FALSE(file.read());
        const RecordedSuccess recorded = file.recordSuccess(today, {});
        EXPECT_EQ(recorded.recording, Recording::Written);
        EXPECT_EQ(recorded.sum.sendsToday, 1);
        EXPECT_EQ(testutil::readFile(path), checkpointText(today, 1));
    }
}

TEST_F(CheckpointTest, EachSuccessCountsIntoWhatTheFileHoldsNow)
{
    struct Case {
        const char* name;
        std::optional<std::string> before;  // none: no file
        CheckpointState known;              // what the caller read earlier
        std::int32_t count;                 // today's, after the success
    };
    const Case cases[] = {
        {"no file", std::nullopt, {}, 1},
        {"today's count", checkpointText(today, 1), {today, 1}, 2},
        {"an earlier day's count starts again", checkpointText(20000101, 5), {20000101, 5}, 1},
        {"a wrong first line starts again", std::string("GBP1"), {}, 1},
        // Another program counted since the caller read the file.
        {"the file's count over a stale one", checkpointText(today, 6), {today, 2}, 7},
        {"no file: the count known", std::nullopt, {today, 3}, 4},
        {"the largest count stays", checkpointText(today, 2147483647), {}, 2147483647},
    };
    const CheckpointFile file(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path);
        if (c.before)
            testutil::writeFile(path, *c.before);
        const RecordedSuccess recorded = file.recordSuccess(today, c.known);
        EXPECT_EQ(recorded.recording, Recording::Written);
        EXPECT_EQ(recorded.sum.lastSendDate, today);
        EXPECT_EQ(recorded.sum.sendsToday, c.count);
        EXPECT_EQ(testutil::readFile(path), checkpointText(today, c.count));
    }
}

TEST_F(CheckpointTest, WithoutAWritableFileTheSumIsStillGiven)
{
    for (const std::string& unwritable : {std::string(), dir.file("no-such-dir/checkpoint")}) {
        SCOPED_TRACE(unwritable);
        const RecordedSuccess recorded = CheckpointFile(unwritable).recordSuccess(today, {today, 1});
        EXPECT_EQ(recorded.recording, Recording::NotWritten);
        EXPECT_EQ(recorded.sum.lastSendDate, today);
        EXPECT_EQ(recorded.sum.sendsToday, 2);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("no-such-dir")));
}

TEST_F(CheckpointTest, TheFileIsReplacedNotWrittenThrough)
{
    const std::string victim = dir.file("victim");
    const std::string expected = checkpointText(today, 1);
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"no file", [] {}},
        {"a link to another file", [&] { ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0); }},
        {"a dangling link", [&] { ASSERT_EQ(::symlink(dir.file("nowhere").c_str(), path.c_str()), 0); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a read-only file", [&] {
             testutil::writeFile(path, checkpointText(20000101, 9));
             ASSERT_EQ(::chmod(path.c_str(), 0400), 0);
         }},
    };
    const CheckpointFile file(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path);
        testutil::writeFile(victim, "not a checkpoint");
        c.prepare();
        EXPECT_EQ(file.recordSuccess(today, {}).recording, Recording::Written);
        struct stat status {};
        EXPECT_EQ(::lstat(path.c_str(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_EQ(status.st_mode & 07777, 0644u);
        EXPECT_EQ(testutil::readFile(path), expected);
        EXPECT_EQ(testutil::readFile(victim), "not a checkpoint");
        EXPECT_EQ(strayFiles(dir.path()), std::vector<std::string>{});
    }

    // A directory of that name is neither written into nor replaced.
    std::filesystem::remove(path);
    ASSERT_TRUE(std::filesystem::create_directory(path));
    const RecordedSuccess recorded = file.recordSuccess(today, {});
    EXPECT_EQ(recorded.recording, Recording::NotWritten);
    EXPECT_EQ(recorded.sum.sendsToday, 1);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_TRUE(std::filesystem::is_empty(path));
    EXPECT_EQ(strayFiles(dir.path()), std::vector<std::string>{});
}

TEST_F(CheckpointTest, AWriteThatFailsLeavesTheOldFile)
{
    const std::string before = checkpointText(today, 4);
    testutil::writeFile(path, before);

    // A file size limit makes the write stop after a few bytes, as a full disk
    // would (and works for root, whom permissions do not stop).
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    tiny.rlim_cur = 6;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const RecordedSuccess recorded = CheckpointFile(path).recordSuccess(today, {});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(recorded.recording, Recording::NotWritten);
    EXPECT_EQ(recorded.sum.sendsToday, 5);
    EXPECT_EQ(testutil::readFile(path), before);
    EXPECT_EQ(strayFiles(dir.path()), std::vector<std::string>{});
}

// A link put where the lock belongs creates nothing where it points.
TEST_F(CheckpointTest, TheLockFileIsNotOpenedThroughALink)
{
    const std::string elsewhere = dir.file("elsewhere");
    ASSERT_EQ(::symlink(elsewhere.c_str(), (path + ".lock").c_str()), 0);
    EXPECT_EQ(CheckpointFile(path).recordSuccess(today, {}).recording, Recording::Written);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(elsewhere)));
    EXPECT_EQ(testutil::readFile(path), checkpointText(today, 1));
}

TEST_F(CheckpointTest, ACheckpointThatIsNotARegularFileIsNotWaitedFor)
{
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    auto read = std::async(std::launch::async, [&] { return CheckpointFile(path).read(); });
    const bool finished = read.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!finished) {
        // Release the blocked reader so that the test can end.
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    EXPECT_TRUE(finished);
    EXPECT_FALSE(read.get());
}

// Programs that read the file at their start and finish on the same day: each success
// counts, as each counts into the file as it is under the lock, and none waits so long
// for the others that it gives up.
TEST_F(CheckpointTest, SuccessesFromSixProcessesAtOnceAllCount)
{
    constexpr int processes = 6;
    constexpr int successesEach = 20;
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const CheckpointFile file(path);
            bool allWritten = true;
            for (int k = 0; k < successesEach; ++k) {
                const CheckpointState atStart = file.read().value_or(CheckpointState{});
                allWritten = file.recordSuccess(today, atStart).recording == Recording::Written && allWritten;
            }
            ::_exit(allWritten ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = -1;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(testutil::readFile(path), checkpointText(today, processes * successesEach));
    EXPECT_EQ(strayFiles(dir.path()), std::vector<std::string>{});
}

// Whoever can open the lock file can hold it for good: the wait for it ends, by itself
// or when the caller says so, and the file is then left as it is.
TEST_F(CheckpointTest, ALockHeldElsewhereIsWaitedForOnlyAWhile)
{
    const std::string before = checkpointText(today, 4);
    testutil::writeFile(path, before);
    const CheckpointFile file(path);
    std::optional<LockHolder> holder(std::in_place, path + ".lock");
    ASSERT_TRUE(holder->holding());

    int asked = 0;
    const RecordedSuccess cancelled = file.recordSuccess(today, {today, 4}, [&] { return ++asked == 3; });
    EXPECT_EQ(cancelled.recording, Recording::WaitCancelled);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(cancelled.sum.sendsToday, 5);

    const RecordedSuccess timedOut = file.recordSuccess(today, {today, 4}, [] { return false; });
    EXPECT_EQ(timedOut.recording, Recording::LockBusy);
    EXPECT_EQ(timedOut.sum.sendsToday, 5);
    EXPECT_EQ(testutil::readFile(path), before);

    holder.reset();
    EXPECT_EQ(file.recordSuccess(today, {today, 4}).recording, Recording::Written);
    EXPECT_EQ(testutil::readFile(path), checkpointText(today, 5));
}

} // namespace

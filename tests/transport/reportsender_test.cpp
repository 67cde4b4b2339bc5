#include "transport/checkpoint.h"
#include "transport/reportsender.h"

#include "http_test_server_process.h"
#include "http_test_temp_dir.h"
#include "transport_test_util.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>

namespace {

using namespace transport;

using testutil::wide;

std::int32_t utcToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    return ((utc.tm_year + 1900) * 100 + utc.tm_mon + 1) * 100 + utc.tm_mday;
}

std::string checkpointText(std::int32_t date, std::int32_t count)
{
    return "GBP1\n" + std::to_string(date) + "\n" + std::to_string(count) + "\n";
}

const FormFields fields{{u"prod", u"Zeph"}, {u"ver", u"1"}, {u"os", u"Linux"}, {u"comments_", u"x\ny"}};

class SenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        checkpoint = dir.file("checkpoint");
        dump = dir.file("crash.dmp");
        testutil::writeFile(dump, "MDMP");
    }

    SendResult sendWith(ReportSender& sender, const std::string& url, std::u16string& reply)
    {
        return sender.send(wide(url), fields, wide(dump), reply);
    }

    testsupport::TempDir dir;
    std::string checkpoint;
    std::string dump;
};

TEST_F(SenderTest, LoadsTheCheckpointFileAsWritten)
{
    struct Case {
        const char* name;
        std::string contents;
        std::int32_t date;
        std::int32_t count;
    };
    const Case cases[] = {
        {"empty file", "", -1, 0},
        {"valid", "GBP1\n20240101\n5\n", 20240101, 5},
        {"signature without line end", "GBP1", -1, 0},
        {"other signature", "GBP2\n20240101\n5\n", -1, 0},
        {"CR LF line end", "GBP1\r\n20240101\n5\n", -1, 0},
        {"trailing blank in signature", "GBP1 \n20240101\n5\n", -1, 0},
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
    for (const Case& c : cases) {
        testutil::writeFile(checkpoint, c.contents);
        const ReportSender sender(wide(checkpoint));
        EXPECT_EQ(sender.checkpoint().lastSendDate, c.date) << c.name;
        EXPECT_EQ(sender.checkpoint().sendsToday, c.count) << c.name;
    }
    std::remove(checkpoint.c_str());
    const ReportSender absent(wide(checkpoint));
    EXPECT_EQ(absent.checkpoint().lastSendDate, -1);
    EXPECT_EQ(absent.checkpoint().sendsToday, 0);
}

TEST_F(SenderTest, SuccessesCountThroughTheUtcDay)
{
    testsupport::HttpTestServerProcess server({"--body", "Thanks"});
    ASSERT_TRUE(server.started());
    const std::int32_t today = utcToday();

    std::u16string reply;
    ReportSender first(wide(checkpoint));
    EXPECT_EQ(sendWith(first, server.url(), reply), SendResult::Succeeded);
    EXPECT_EQ(reply, u"Thanks");
    EXPECT_EQ(testutil::readFile(checkpoint), checkpointText(today, 1));

    ReportSender second(wide(checkpoint));
    EXPECT_EQ(sendWith(second, server.url(), reply), SendResult::Succeeded);
    EXPECT_EQ(testutil::readFile(checkpoint), checkpointText(today, 2));

    // An earlier day's count, or a file with a wrong first line, starts again at 1.
    for (const std::string& old : {checkpointText(20000101, 5), std::string("GBP1")}) {
        testutil::writeFile(checkpoint, old);
        ReportSender sender(wide(checkpoint));
        EXPECT_EQ(sendWith(sender, server.url(), reply), SendResult::Succeeded);
        EXPECT_EQ(testutil::readFile(checkpoint), checkpointText(today, 1));
    }
}

TEST_F(SenderTest, TheDateIsUtcWhateverTheLocalZone)
{
    testsupport::HttpTestServerProcess server({});
    ASSERT_TRUE(server.started());
    const char* saved = std::getenv("TZ");
    const std::string previous = saved ? saved : "";
    // UTC+14 and UTC-12: at any moment at least one of them is on another date than UTC.
    for (const char* zone : {"XXX-14", "YYY+12"}) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        std::remove(checkpoint.c_str());
        ReportSender sender(wide(checkpoint));
        std::u16string reply;
        EXPECT_EQ(sendWith(sender, server.url(), reply), SendResult::Succeeded) << zone;
        EXPECT_EQ(sender.checkpoint().lastSendDate, utcToday()) << zone;
    }
    if (saved)
        ::setenv("TZ", previous.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST_F(SenderTest, MapsFailuresAndRecordsNothing)
{
    struct Case {
        const char* name;
        std::vector<std::string> serverArgs; // empty: no server at all
        SendResult result;
    };
    const Case cases[] = {
        {"no server", {}, SendResult::Failed},
        {"400", {"--status", "400"}, SendResult::Rejected},
        {"404", {"--status", "404"}, SendResult::Rejected},
        {"499", {"--status", "499"}, SendResult::Rejected},
        {"200 with an incomplete reply", {"--length", "50"}, SendResult::Failed},
        {"201", {"--status", "201"}, SendResult::Failed},
        {"302", {"--status", "302"}, SendResult::Failed},
        {"399", {"--status", "399"}, SendResult::Failed},
        {"500", {"--status", "500"}, SendResult::Failed},
    };
    const std::string before = checkpointText(utcToday(), 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::writeFile(checkpoint, before);
        std::optional<testsupport::HttpTestServerProcess> server;
        std::string url = "http://127.0.0.1:" + std::to_string(testsupport::findFreePort()) + "/upload.php";
        if (!c.serverArgs.empty()) {
            server.emplace(c.serverArgs);
            EXPECT_TRUE(server->started());
            if (!server->started())
                continue;
            url = server->url();
        }
        ReportSender sender(wide(checkpoint));
        std::u16string reply = u"untouched";
        EXPECT_EQ(sendWith(sender, url, reply), c.result) << c.name;
        EXPECT_EQ(reply, u"untouched") << c.name;
        EXPECT_EQ(sender.checkpoint().sendsToday, 4) << c.name;
        EXPECT_EQ(testutil::readFile(checkpoint), before) << c.name;
    }
}

TEST_F(SenderTest, DailyLimitThrottlesOnlyOnTheStoredDay)
{
    testsupport::HttpTestServerProcess server({"--record-dir", dir.path()});
    ASSERT_TRUE(server.started());
    std::u16string reply = u"untouched";

    testutil::writeFile(checkpoint, checkpointText(utcToday(), 3));
    ReportSender limited(wide(checkpoint));
    limited.setDailyLimit(3);
    EXPECT_EQ(sendWith(limited, server.url(), reply), SendResult::Throttled);
    EXPECT_FALSE(testsupport::recordedRequest(dir.path(), 1));
    EXPECT_EQ(testutil::readFile(checkpoint), checkpointText(utcToday(), 3));
    EXPECT_EQ(reply, u"untouched");

    testutil::writeFile(checkpoint, checkpointText(20000101, 3));
    ReportSender nextDay(wide(checkpoint));
    nextDay.setDailyLimit(3);
    EXPECT_EQ(sendWith(nextDay, server.url(), reply), SendResult::Succeeded);
    EXPECT_TRUE(testsupport::recordedRequest(dir.path(), 1));
    EXPECT_EQ(testutil::readFile(checkpoint), checkpointText(utcToday(), 1));
}

TEST_F(SenderTest, WithoutAWritableFileTheCountStillChangesInMemory)
{
    testsupport::HttpTestServerProcess server({});
    ASSERT_TRUE(server.started());
    for (const std::string& path : {std::string(), dir.file("no-such-dir/checkpoint")}) {
        ReportSender sender(wide(path));
        std::u16string reply;
        EXPECT_EQ(sendWith(sender, server.url(), reply), SendResult::Succeeded);
        EXPECT_EQ(sendWith(sender, server.url(), reply), SendResult::Succeeded);
        EXPECT_EQ(sender.checkpoint().lastSendDate, utcToday());
        EXPECT_EQ(sender.checkpoint().sendsToday, 2);
    }
    EXPECT_FALSE(std::ifstream(dir.file("no-such-dir/checkpoint")));
}

// Names in the directory other than the dump, the checkpoint and its lock (left in
// place on purpose): a leftover temporary file would show here.
std::vector<std::string> strayFiles(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name != "checkpoint" && name != "checkpoint.lock" && name != "crash.dmp" && name != "victim")
            names.push_back(name);
    }
    return names;
}

TEST_F(SenderTest, TheCheckpointIsReplacedNotWrittenThrough)
{
    testsupport::HttpTestServerProcess server({});
    ASSERT_TRUE(server.started());
    const std::string victim = dir.file("victim");
    const std::string expected = checkpointText(utcToday(), 1);
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"no file", [] {}},
        {"a link to another file", [&] { ASSERT_EQ(::symlink(victim.c_str(), checkpoint.c_str()), 0); }},
        {"a dangling link", [&] { ASSERT_EQ(::symlink(dir.file("nowhere").c_str(), checkpoint.c_str()), 0); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(checkpoint.c_str(), 0600), 0); }},
        {"a read-only file", [&] {
             testutil::writeFile(checkpoint, checkpointText(20000101, 9));
             ASSERT_EQ(::chmod(checkpoint.c_str(), 0400), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(checkpoint);
        testutil::writeFile(victim, "not a checkpoint");
        c.prepare();
        ReportSender sender(wide(checkpoint));
        std::u16string reply;
        EXPECT_EQ(sendWith(sender, server.url(), reply), SendResult::Succeeded) << c.name;
        struct stat status {};
        EXPECT_EQ(::lstat(checkpoint.c_str(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode)) << c.name;
        EXPECT_EQ(status.st_mode & 07777, 0644u) << c.name;
        EXPECT_EQ(testutil::readFile(checkpoint), expected) << c.name;
        EXPECT_EQ(testutil::readFile(victim), "not a checkpoint") << c.name;
        EXPECT_EQ(strayFiles(dir.path()), std::vector<std::string>{}) << c.name;
    }

    // A directory of that name is neither written into nor replaced.
    std::filesystem::remove(checkpoint);
    ASSERT_TRUE(std::filesystem::create_directory(checkpoint));
    ReportSender sender(wide(checkpoint));
    std::u16string reply;
    EXPECT_EQ(sendWith(sender, server.url(), reply), SendResult::Succeeded);
    EXPECT_TRUE(std::filesystem::is_directory(checkpoint));
    EXPECT_TRUE(std::filesystem::is_empty(checkpoint));
    EXPECT_EQ(sender.checkpoint().sendsToday, 1);
    EXPECT_EQ(strayFiles(dir.path()), std::vector<std::string>{});
}

TEST_F(SenderTest, AWriteThatFailsLeavesTheOldCheckpoint)
{
    testsupport::HttpTestServerProcess server({});
    ASSERT_TRUE(server.started());
    const std::string before = checkpointText(utcToday(), 4);
    testutil::writeFile(checkpoint, before);
    ReportSender sender(wide(checkpoint));

    // A file size limit makes the write stop after a few bytes, as a full disk
    // would (and works for root, whom permissions do not stop).
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    tiny.rlim_cur = 6;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    std::u16string reply;
    const SendResult result = sendWith(sender, server.url(), reply);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(result, SendResult::Succeeded);
    EXPECT_EQ(sender.checkpoint().sendsToday, 5);
    EXPECT_EQ(testutil::readFile(checkpoint), before);
    EXPECT_EQ(strayFiles(dir.path()), std::vector<std::string>{});
}

// Two programs that read the file at their start and finish on the same day: each
// success counts, as each counts into the file as it is under the lock.
TEST_F(SenderTest, ConcurrentSuccessesFromTwoProcessesAllCount)
{
    constexpr int processes = 2;
    constexpr int successesEach = 40;
    const std::int32_t today = utcToday();
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const CheckpointFile file(checkpoint);
            for (int k = 0; k < successesEach; ++k) {
                const CheckpointState atStart = file.read().value_or(CheckpointState{});
                file.recordSuccess(today, atStart);
            }
            ::_exit(0);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = -1;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(testutil::readFile(checkpoint), checkpointText(today, processes * successesEach));
    EXPECT_EQ(strayFiles(dir.path()), std::vector<std::string>{});
}

// Two senders made before either finished, as two dialogs open at once.
TEST_F(SenderTest, TwoSendersOpenAtOnceBothCount)
{
    testsupport::HttpTestServerProcess server({});
    ASSERT_TRUE(server.started());
    ReportSender first(wide(checkpoint));
    ReportSender second(wide(checkpoint));
    std::u16string reply;
    EXPECT_EQ(sendWith(first, server.url(), reply), SendResult::Succeeded);
    EXPECT_EQ(sendWith(second, server.url(), reply), SendResult::Succeeded);
    EXPECT_EQ(testutil::readFile(checkpoint), checkpointText(utcToday(), 2));
    EXPECT_EQ(second.checkpoint().sendsToday, 2);
}

// A link put where the lock belongs creates nothing where it points.
TEST_F(SenderTest, TheLockFileIsNotOpenedThroughALink)
{
    testsupport::HttpTestServerProcess server({});
    ASSERT_TRUE(server.started());
    const std::string elsewhere = dir.file("elsewhere");
    ASSERT_EQ(::symlink(elsewhere.c_str(), (checkpoint + ".lock").c_str()), 0);
    ReportSender sender(wide(checkpoint));
    std::u16string reply;
    EXPECT_EQ(sendWith(sender, server.url(), reply), SendResult::Succeeded);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(elsewhere)));
    EXPECT_EQ(testutil::readFile(checkpoint), checkpointText(utcToday(), 1));
}

TEST_F(SenderTest, ACheckpointThatIsNotARegularFileIsNotWaitedFor)
{
    ASSERT_EQ(::mkfifo(checkpoint.c_str(), 0600), 0);
    auto constructed = std::async(std::launch::async, [&] {
        const ReportSender sender(wide(checkpoint));
        return sender.checkpoint().lastSendDate;
    });
    const bool finished = constructed.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!finished) {
        // Release the blocked reader so that the test can end.
        const int writer = ::open(checkpoint.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    EXPECT_TRUE(finished);
    EXPECT_EQ(constructed.get(), -1);
}

} // namespace

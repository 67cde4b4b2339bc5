/*
 * Checks how ReportSender ties an upload to its checkpoint, the small file that holds the day of
 * the last send and the number of sends on that day. The fixture gives each test a new folder with
 * a dump and a checkpoint path; the test starts a server process, sends through one or more
 * senders and then compares the file's text with the sender's state in memory. A test that needs
 * an earlier history writes the checkpoint file before it constructs the sender.
 */
#include "transport/checkpoint.h"
#include "transport/reportsender.h"

#include "http_child_process.h"
#include "http_test_server_process.h"
#include "http_test_temp_dir.h"
#include "transport_test_util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>

namespace {

using namespace transport;

using testutil::wide;

// Packs the UTC date into one decimal number, year first. tm_year counts from 1900 and tm_mon from
// 0, so 5 March 2024 gives (124 + 1900) * 100 + 2 + 1 = 202403, then 202403 * 100 + 5 = 20240305.
std::int32_t utcToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    return ((utc.tm_year + 1900) * 100 + utc.tm_mon + 1) * 100 + utc.tm_mday;
}

// The whole text of a checkpoint file, line ends included, so a comparison with it also fails on
// an extra or missing byte.
std::string checkpointText(std::int32_t date, std::int32_t count)
{
    return "GBP1\n" + std::to_string(date) + "\n" + std::to_string(count) + "\n";
}

const FormFields fields{{u"prod", u"Zeph"}, {u"ver", u"1"}, {u"os", u"Linux"}, {u"comments_", u"x\ny"}};

class SenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the path is set here; no file exists until a send or the test itself writes one.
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

    // A second sender on the same path: its count of 2 can only come from what the first one left
    // in the file.
    ReportSender second(wide(checkpoint));
    EXPECT_EQ(sendWith(second, server.url(), reply), SendResult::Succeeded);
    EXPECT_EQ(testutil::readFile(checkpoint), checkpointText(today, 2));
    EXPECT_EQ(second.checkpoint().sendsToday, 2);
}

TEST_F(SenderTest, TheDateIsUtcWhateverTheLocalZone)
{
    testsupport::HttpTestServerProcess server({});
    ASSERT_TRUE(server.started());
    const char* saved = std::getenv("TZ");
    // Copied because setenv may invalidate the text getenv returned. After the loop, saved only
    // tells whether the variable was set at all.
    const std::string previous = saved ? saved : "";
    // UTC+14 and UTC-12: at any moment at least one of them is on another date than UTC.
    for (const char* zone : {"XXX-14", "YYY+12"}) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        // Each zone starts without a stored date, so the date checked below must come from this
        // send.
        std::remove(checkpoint.c_str());
        ReportSender sender(wide(checkpoint));
        std::u16string reply;
        EXPECT_EQ(sendWith(sender, server.url(), reply), SendResult::Succeeded) << zone;
        EXPECT_EQ(sender.checkpoint().lastSendDate, utcToday()) << zone;
    }
    // An unset TZ must be unset again and not left as an empty string, since the two select
    // different zones for whatever runs later in this process.
    if (saved)
        ::setenv("TZ", previous.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST_F(SenderTest, DailyLimitThrottlesOnlyOnTheStoredDay)
{
    testsupport::HttpTestServerProcess server({"--record-dir", dir.path()});
    ASSERT_TRUE(server.started());
    std::u16string reply = u"untouched";

    // The stored count already equals the limit, 3 of 3 for today, so the next send has to be held
    // back.
    testutil::writeFile(checkpoint, checkpointText(utcToday(), 3));
    ReportSender limited(wide(checkpoint));
    limited.setDailyLimit(3);
    EXPECT_EQ(sendWith(limited, server.url(), reply), SendResult::Throttled);
    // No first request was recorded: throttling is decided before anything goes to the server.
    EXPECT_FALSE(testsupport::recordedRequest(dir.path(), 1));
    EXPECT_EQ(testutil::readFile(checkpoint), checkpointText(utcToday(), 3));
    EXPECT_EQ(reply, u"untouched");

    // The same count of 3, but stored for 1 January 2000. It does not weigh on today, and the
    // count restarts at 1 instead of going on to 4.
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
    // Two ways to have no usable file: no path at all, and a path in a folder that does not exist.
    for (const std::string& path : {std::string(), dir.file("no-such-dir/checkpoint")}) {
        ReportSender sender(wide(path));
        std::u16string reply;
        EXPECT_EQ(sendWith(sender, server.url(), reply), SendResult::Succeeded);
        // Sent twice with the same sender, as its memory is the only place where the first count
        // can survive.
        EXPECT_EQ(sendWith(sender, server.url(), reply), SendResult::Succeeded);
        EXPECT_EQ(sender.checkpoint().lastSendDate, utcToday());
        EXPECT_EQ(sender.checkpoint().sendsToday, 2);
    }
    EXPECT_FALSE(std::ifstream(dir.file("no-such-dir/checkpoint")));
}

// The report is on the server: a count that cannot be kept in the file changes that
// in nothing, and the sender says why the file was left alone.
TEST_F(SenderTest, ALockHeldElsewhereLeavesTheFileAndTheSuccess)
{
    testsupport::HttpTestServerProcess server({"--body", "Thanks"});
    ASSERT_TRUE(server.started());
    const std::string before = checkpointText(utcToday(), 4);
    testutil::writeFile(checkpoint, before);
    testsupport::ChildProcess holder({"python3", LOCK_HOLDER_SCRIPT, checkpoint + ".lock", "60"}, true);
    // Sending must wait until the child reports that it holds the lock, or the sender might still
    // find it free.
    ASSERT_EQ(holder.readLine(std::chrono::seconds(10)), std::optional<std::string>("locked"));

    ReportSender sender(wide(checkpoint));
    const UploadResult sent = sender.send(testutil::uploadRequest(server.url(), fields, dump));
    EXPECT_EQ(sent.result, SendResult::Succeeded);
    EXPECT_EQ(sent.reply, "Thanks");
    EXPECT_EQ(sent.recording, Recording::LockBusy);
    // The 4 read from the file plus this send; only the writing back is given up when the lock is
    // busy.
    EXPECT_EQ(sender.checkpoint().sendsToday, 5);
    EXPECT_EQ(testutil::readFile(checkpoint), before);
}

} // namespace

// What a send comes to when the server answers with a status other than 200, or
// the network or the server misbehaves, one row per status or fault: the result,
// the cause, the status, the longest the send may take, that nothing is recorded,
// and that memory stays bounded.

#include "transport/reportsender.h"

#include "http_test_server_process.h"
#include "http_test_temp_dir.h"
#include "transport_test_util.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <iterator>

namespace {

using namespace transport;

using testutil::wide;

// The process's peak resident memory so far, in KiB.
long peakKib()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

using Cause = transport::TransferFailure::Cause;

// What every row sends: a 200 kB dump, the four fields, and a checkpoint that
// already counts three sends today, so that a send that counted shows.
struct Sending {
    testsupport::TempDir dir;
    const std::string checkpoint = dir.file("checkpoint");
    const std::string dump = dir.file("crash.dmp");
    const std::string before = "GBP1\n20240101\n3\n";
    const FormFields fields{{u"prod", u"Zeph"}, {u"ver", u"1"}, {u"os", u"Linux"}, {u"comments_", u"x"}};

    Sending() { testutil::writeFile(dump, "MDMP" + std::string(200000, 'd')); }
};

struct Fault {
    const char* name;
    std::vector<std::string> serverArgs; // empty: nothing listens on the port
    std::optional<std::int32_t> timeoutMs;
    SendResult result;
    Cause cause;
    std::int32_t status; // the status a failure names (HttpStatus only)
    std::chrono::seconds longest;
};

TEST(FaultMatrix, EveryFaultEndsAsAFailureInBoundedTimeAndMemory)
{
    using std::chrono::seconds;
    const Fault faults[] = {
        {"connection refused", {}, std::nullopt, SendResult::Failed, Cause::CouldNotConnect, 0, seconds(10)},
        {"closes before the status line", {"--fault", "close-before-status"}, std::nullopt, SendResult::Failed,
         Cause::SendFailed, 0, seconds(10)},
        {"closes in the middle of the body", {"--fault", "close-mid-body"}, std::nullopt, SendResult::Failed,
         Cause::ReplyIncomplete, 0, seconds(10)},
        {"resets in the middle of the body", {"--fault", "reset-mid-body"}, std::nullopt, SendResult::Failed,
         Cause::ReplyIncomplete, 0, seconds(10)},
        {"a status line that is not HTTP", {"--fault", "not-http"}, std::nullopt, SendResult::Failed,
         Cause::SendFailed, 0, seconds(10)},
        // libcurl gives up at 300 KiB of headers.
        {"headers that never end", {"--fault", "endless-headers"}, std::nullopt, SendResult::Failed,
         Cause::ReplyIncomplete, 0, seconds(20)},
        // The entity one byte every half second: never idle for the 2 s bound,
        // and still the reply must not take for ever.
        {"a reply one byte at a time", {"--fault", "trickle"}, 2000, SendResult::Failed, Cause::NoAnswer, 0,
         seconds(10)},
        {"a length that promises more", {"--length", "100", "--body", "short"}, std::nullopt, SendResult::Failed,
         Cause::ReplyIncomplete, 0, seconds(10)},
        {"an absurd length", {"--length", "99999999999999999999", "--body", "short"}, std::nullopt,
         SendResult::Failed, Cause::ReplyIncomplete, 0, seconds(10)},
        {"a negative length", {"--length", "-5", "--body", "short"}, std::nullopt, SendResult::Failed,
         Cause::ReplyIncomplete, 0, seconds(10)},
    };
    const Sending sending;
    const long baseline = peakKib();

    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        std::optional<testsupport::HttpTestServerProcess> server;
        std::string url = "http://127.0.0.1:" + std::to_string(testsupport::findFreePort()) + "/upload.php";
        if (!f.serverArgs.empty()) {
            server.emplace(f.serverArgs);
            EXPECT_TRUE(server->started());
            if (!server->started())
                continue;
            url = server->url();
        }
        testutil::writeFile(sending.checkpoint, sending.before);
        ReportSender sender(wide(sending.checkpoint));
        const auto start = std::chrono::steady_clock::now();
        const UploadResult sent = sender.send(testutil::uploadRequest(url, sending.fields, sending.dump, f.timeoutMs));
        const auto took = std::chrono::steady_clock::now() - start;
        const TransferFailure& failure = sent.failure;
        const std::string& reply = sent.reply;

        EXPECT_EQ(sent.result, f.result) << f.name;
        EXPECT_EQ(failure.cause, f.cause) << f.name << ": " << failure.errorText;
        EXPECT_EQ(failure.status, f.status) << f.name;
        EXPECT_LT(took, f.longest) << f.name;
        EXPECT_EQ(reply, "") << f.name;
        EXPECT_EQ(sender.checkpoint().sendsToday, 3) << f.name;
        EXPECT_EQ(testutil::readFile(sending.checkpoint), sending.before) << f.name;
        // Generous: the reply is capped at 1 MiB and the body is streamed.
        EXPECT_LT(peakKib() - baseline, 48 * 1024) << f.name;
    }
}

// Every status through one server: 400 to 499 is a rejection, anything else but
// 200 a failure, and neither reads the server's text nor counts.
TEST(StatusTable, EachStatusEndsAsItsResultAndCause)
{
    struct Row {
        std::int32_t status;
        SendResult result;
        Cause cause;
    };
    const Row rows[] = {
        {200, SendResult::Succeeded, Cause::None},
        {201, SendResult::Failed, Cause::HttpStatus},
        {204, SendResult::Failed, Cause::HttpStatus},
        {302, SendResult::Failed, Cause::HttpStatus},
        {399, SendResult::Failed, Cause::HttpStatus},
        {400, SendResult::Rejected, Cause::HttpStatus},
        {404, SendResult::Rejected, Cause::HttpStatus},
        {413, SendResult::Rejected, Cause::HttpStatus},
        {429, SendResult::Rejected, Cause::HttpStatus},
        {499, SendResult::Rejected, Cause::HttpStatus},
        {500, SendResult::Failed, Cause::HttpStatus},
        {503, SendResult::Failed, Cause::HttpStatus},
    };
    testsupport::HttpTestServerProcess server({"--status-from-path", "--body", "Thanks"});
    ASSERT_TRUE(server.started());
    const Sending sending;
    const long baseline = peakKib();

    for (const Row& row : rows) {
        SCOPED_TRACE(row.status);
        const bool succeeds = row.result == SendResult::Succeeded;
        const std::string url = server.url("/status/" + std::to_string(row.status));
        testutil::writeFile(sending.checkpoint, sending.before);
        ReportSender sender(wide(sending.checkpoint));
        const auto start = std::chrono::steady_clock::now();
        const UploadResult sent = sender.send(testutil::uploadRequest(url, sending.fields, sending.dump));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

        EXPECT_EQ(sent.result, row.result);
        EXPECT_EQ(sent.status, row.status);
        EXPECT_EQ(sent.failure.cause, row.cause);
        EXPECT_EQ(sent.failure.status, succeeds ? 0 : row.status);
        EXPECT_EQ(sent.failure.host, "127.0.0.1");
        EXPECT_EQ(sent.failure.errorText, "");
        EXPECT_EQ(sent.reply, succeeds ? "Thanks" : "");
        EXPECT_EQ(sender.checkpoint().sendsToday, succeeds ? 1 : 3);
        if (!succeeds) {
            EXPECT_EQ(testutil::readFile(sending.checkpoint), sending.before);
        }
        EXPECT_LT(peakKib() - baseline, 48 * 1024);

        // The wide adapter comes to the same, and writes the reply only on success.
        testutil::writeFile(sending.checkpoint, sending.before);
        ReportSender adapted(wide(sending.checkpoint));
        std::u16string reply = u"untouched";
        EXPECT_EQ(adapted.send(wide(url), sending.fields, wide(sending.dump), reply), row.result);
        EXPECT_EQ(reply, succeeds ? u"Thanks" : u"untouched");
    }
}

} // namespace

/*
 * Runs sendPending against a real HTTP server on the loopback address and checks what is sent,
 * what is logged and what stays in the folder. Kept fills a temporary store with reports; its
 * send() opens a new store on the same folder, as a new run of the tool would. The server runs as
 * another process and leaves the requests it got in a record directory, which requestsIn reads
 * back. Received reports are also counted in a checkpoint file in the same temporary directory.
 * Steps reported through a StepHook let a test pause or kill a sender at a known point.
 */
#include "http_test_server_process.h"
#include "loopback_listener.h"
#include "pending/pendingsender.h"
#include "pending_test_util.h"
#include "transport/checkpoint.h"
#include "transport/httpclient.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

using pendingtest::readFile;
using pendingtest::writeFile;
using pending::Step;

namespace {

// libcurl's global state, before any test starts a thread.
const transport::HttpClientLibrary httpClientLibrary;

// Reports kept the way the dialog keeps them, each with a dump of its own bytes.
struct Kept {
    // Declared first because location is built from it, and destroyed last, after the members that
    // name paths in it.
    testsupport::TempDir dir;
    std::string location = pendingtest::folderIn(dir);
    std::vector<std::string> dumps;  // their original paths, oldest first

    // Report i is kept as of 100 - i seconds ago, so with three reports the times are 100, 99 and
    // 98 seconds back and report 0 is the oldest. A dump is listed when its keep succeeded, so a
    // test can compare dumps.size() with count.
    explicit Kept(int count)
    {
        pending::PendingStore store = pendingtest::openStore(location);
        for (int i = 0; i < count; ++i) {
            const std::string dump = dir.file("report-" + std::to_string(i) + ".dmp");
            writeFile(dump, bytesOf(i));
            if (store.keep(dump, pendingtest::sampleReport(dump), std::time(nullptr) - 100 + i))
                dumps.push_back(dump);
        }
    }
    // The space after the number keeps report 1 from being found inside report 10, which matters
    // to the searches through recorded requests.
    static std::string bytesOf(int i) { return "MDMP dump number " + std::to_string(i) + " \x01\x02"; }
    std::size_t left() { return pendingtest::openStore(location).entries().size(); }
    // Counts what the checkpoint recorded as sent today; when no state can be read from it, the
    // count is 0.
    std::int32_t received()
    {
        const std::optional<transport::CheckpointState> state = transport::CheckpointFile(dir.file("checkpoint")).read();
        return state ? state->sendsToday : 0;
    }
    pending::SendSettings to(int port)
    {
        pending::SendSettings settings;
        settings.url = "http://127.0.0.1:" + std::to_string(port) + "/upload.php";
        settings.checkpointPath = dir.file("checkpoint");
        return settings;
    }
    pending::SendRun send(int port, std::FILE* log, pending::StepHook hook = {})
    {
        pending::PendingStore store = pendingtest::openStore(location, log, std::move(hook));
        return pending::sendPending(store, to(port), log);
    }
};

// A port where nothing listens, for a server started on it later.
int closedPort()
{
    // The port number is taken while the probe holds it, and the probe ends with the function, so
    // a server can bind the same number later.
    const testsupport::LoopbackListener probe;
    return probe.port();
}

std::vector<std::string> requestsIn(const std::string& folder)
{
    std::vector<std::string> requests;
    // Requests are numbered from 1, and the first missing number ends the list.
    for (int k = 1;; ++k) {
        std::optional<std::string> request = testsupport::recordedRequest(folder, k);
        if (!request)
            return requests;
        requests.push_back(std::move(*request));
    }
}

std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

testsupport::HttpTestServerProcess serverOn(int port, const char* status, const std::string& recordDir)
{
    return testsupport::HttpTestServerProcess({"--status", status, "--port", std::to_string(port), "--record-dir",
                                               recordDir});
}

} // namespace

TEST(SendPending, DownThenUpSendsOldestFirst)
{
    Kept kept(2);
    ASSERT_EQ(kept.dumps.size(), 2u);
    const int port = closedPort();
    pendingtest::Log log;
    // sampleReport starts with one attempt, so this failure is logged as attempt 2. The run stops
    // there, without a line for the second report.
    const pending::SendRun down = kept.send(port, log.get());
    EXPECT_EQ(down.kept, 1u) << "the first failure ends the run";
    EXPECT_EQ(down.left, 2u);
    EXPECT_EQ(log.lines(), 1) << log.text();
    EXPECT_NE(log.text().find("kept (could not connect), attempt 2 of 10"), std::string::npos) << log.text();

    testsupport::TempDir records;
    const testsupport::HttpTestServerProcess server = serverOn(port, "200", records.path());
    ASSERT_TRUE(server.started());
    pendingtest::Log upLog;
    const pending::SendRun up = kept.send(port, upLog.get());
    EXPECT_EQ(up.sent, 2u);
    EXPECT_EQ(up.left, 0u);
    EXPECT_EQ(upLog.lines(), 2) << upLog.text();
    const std::vector<std::string> requests = requestsIn(records.path());
    ASSERT_EQ(requests.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(requests[i].find(Kept::bytesOf(i)), std::string::npos) << "oldest first, the kept bytes";
        EXPECT_NE(requests[i].find("; filename=\"" + kept.dumps[i] + "\"\r\n"), std::string::npos)
            << "under the dump's original path";
        // In the multipart body a blank line parts a field's header from its value, so this match
        // ties the value to its own name, newlines and UTF-8 included.
        for (const auto& [key, value] : pendingtest::sampleReport().fields)
            EXPECT_NE(requests[i].find("name=\"" + key + "\"\r\n\r\n" + value + "\r\n"), std::string::npos) << key;
    }
    EXPECT_EQ(kept.received(), 2) << "the checkpoint counts each received report once";
}

TEST(SendPending, FailureThatMayPassKeepsRefusalRemoves)
{
    // A failure that may pass ends the run after one request with both reports left; a refusal
    // removes the report and goes on to the next, which makes two requests and leaves none.
    const struct {
        const char* status;
        std::size_t left;
        const char* line;
    } rows[] = {
        {"503", 2, "kept (status 503), attempt 2 of 10"},
        {"429", 2, "kept (status 429), attempt 2 of 10"},
        {"400", 0, "refused by the server (status 400), removed"},
        {"302", 0, "refused by the server (status 302), removed"},
    };
    for (const auto& row : rows) {
        Kept kept(2);
        testsupport::TempDir records;
        const int port = closedPort();
        {
            // The enclosing braces end this server before the next one is started on the same
            // port.
            const testsupport::HttpTestServerProcess server = serverOn(port, row.status, records.path());
            ASSERT_TRUE(server.started());
            pendingtest::Log log;
            const pending::SendRun run = kept.send(port, log.get());
            EXPECT_EQ(run.left, row.left) << row.status;
            EXPECT_NE(log.text().find(row.line), std::string::npos) << row.status << ": " << log.text();
            EXPECT_EQ(requestsIn(records.path()).size(), row.left ? 1u : 2u) << row.status;
        }
        if (row.left == 0)
            continue;
        // Then the server is back.
        const testsupport::HttpTestServerProcess server = serverOn(port, "200", records.path());
        ASSERT_TRUE(server.started());
        pendingtest::Log log;
        EXPECT_EQ(kept.send(port, log.get()).left, 0u) << row.status;
        // Both reports count once, so the earlier 503 or 429 added nothing.
        EXPECT_EQ(kept.received(), 2) << row.status;
    }
}

// One sender holds the first report while another runs: each report is sent once.
TEST(SendPending, TwoSendersAtOnceSendEachReportOnce)
{
    Kept kept(3);
    testsupport::TempDir records;
    const int port = closedPort();
    const testsupport::HttpTestServerProcess server = serverOn(port, "200", records.path());
    ASSERT_TRUE(server.started());

    // claimed tells the parent that the child holds a report; released lets the child go on.
    int claimed[2], released[2];
    ASSERT_EQ(::pipe(claimed), 0);
    ASSERT_EQ(::pipe(released), 0);
    const pid_t first = ::fork();
    if (first == 0) {
        bool waited = false;
        kept.send(port, nullptr, [&](Step step) {
            // Waits at the first claim alone: exchange returns false once, and later claims pass
            // straight through.
            if (step != Step::SendClaimed || std::exchange(waited, true))
                return;
            char byte = 0;
            if (::write(claimed[1], &byte, 1) != 1 || ::read(released[0], &byte, 1) != 1)
                ::_exit(3);
        });
        ::_exit(0);
    }
    char byte = 0;
    // Blocks until the child holds its claim, so the second run surely overlaps it.
    ASSERT_EQ(::read(claimed[0], &byte, 1), 1);
    pendingtest::Log log;
    const pending::SendRun second = kept.send(port, log.get());
    EXPECT_EQ(second.sent, 2u) << "the claimed one is left to its sender";
    ASSERT_EQ(::write(released[1], &byte, 1), 1);
    int status = 0;
    ::waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    for (int fd : {claimed[0], claimed[1], released[0], released[1]})
        ::close(fd);

    const std::vector<std::string> requests = requestsIn(records.path());
    EXPECT_EQ(requests.size(), 3u);
    // Which sender sent which report does not matter here, so the search goes over all the
    // requests joined together.
    std::string all;
    for (const std::string& request : requests)
        all += request;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(countOf(all, Kept::bytesOf(i)), 1u) << "report " << i;
    EXPECT_EQ(kept.left(), 0u);
    EXPECT_EQ(kept.received(), 3);
}

// Killed at any step of a send, the entry is whole or gone, and the next run ends the job.
TEST(SendPending, KilledWhileSendingLeavesAWholeState)
{
    // requestsByTheDeadOne is what reached the server before the kill. A report starts at attempt
    // 1, so a kill after a 503 but before the count is written leaves 1, and a kill after it
    // leaves 2.
    const struct {
        const char* status;
        Step step;
        std::size_t requestsByTheDeadOne;
        std::int32_t attemptsAfter;  // of the entry the next run finds; 0 when it finds none
    } rows[] = {
        {"200", Step::SendClaimed, 0, 1},
        {"200", Step::SendAnswered, 1, 1},  // received but not removed: sent again
        {"200", Step::RemoveStarted, 1, 0},
        {"503", Step::SendAnswered, 1, 1},
        {"503", Step::AttemptRecorded, 1, 2},
    };
    for (const auto& row : rows) {
        const std::string name = std::string(row.status) + ", step " + std::to_string(int(row.step));
        Kept kept(1);
        testsupport::TempDir records;
        const int port = closedPort();
        const testsupport::HttpTestServerProcess server = serverOn(port, row.status, records.path());
        ASSERT_TRUE(server.started());
        ASSERT_TRUE(pendingtest::killedAt(row.step, [&](pending::StepHook hook) { kept.send(port, nullptr, hook); }))
            << name;
        EXPECT_EQ(requestsIn(records.path()).size(), row.requestsByTheDeadOne) << name;

        pending::PendingStore store = pendingtest::openStore(kept.location);
        // Finishes a removal the dead sender began, as in the RemoveStarted row, where nothing may
        // remain.
        store.tidy(std::time(nullptr));
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(kept.location))
            names.push_back(item.path().filename().string());
        EXPECT_EQ(names, store.entries()) << name << ": a leftover remains";
        if (row.attemptsAfter == 0) {
            EXPECT_TRUE(names.empty()) << name;
            continue;
        }
        ASSERT_EQ(names.size(), 1u) << name;
        // This works because the killed sender's hold on the entry ended with its process.
        std::optional<pending::Claim> claim = store.claim(names[0]);
        ASSERT_TRUE(claim) << name;
        EXPECT_EQ(claim->report().attempts, row.attemptsAfter) << name;
        EXPECT_EQ(readFile(claim->dumpPath()), Kept::bytesOf(0)) << name;
    }
}

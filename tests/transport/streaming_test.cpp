/*
 * Uploads dumps to a server process that records, counts, answers early or stays silent, and
 * checks how the body is streamed: its progress, a file that changes size on the way, lengths past
 * 32 bits, early or oversized answers, and cancelling. Most tests go through the fixture's post(),
 * which uses an UploadExchange and no checkpoint; ReportSender comes in where the outcome or the
 * count of sends matters. RecordingObserver logs the calls made during a transfer and passes them
 * to hooks, through which a test changes the file or cancels. The server's view comes back through
 * files in its record folder.
 */
#include "transport/httpformupload.h"
#include "transport/reportsender.h"
#include "transport/transferobserver.h"

#include "http_test_server_process.h"
#include "http_test_temp_dir.h"
#include "transport_test_util.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace {

using namespace transport;

using Clock = std::chrono::steady_clock;
using testutil::wide;

const FormFields reportFields{{u"prod", u"Zeph"}, {u"ver", u"1.2.3"}, {u"os", u"Debian 12"}, {u"comments_", u"me"}};

// Records every call and lets a test act on progress or answer the cancel question.
class RecordingObserver : public TransferObserver {
public:
    // The entry is added before the hook runs, so a hook can recognise the first call by
    // progress.size() being 1.
    void bodyProgress(std::uint64_t sent, std::uint64_t total) override
    {
        progress.emplace_back(sent, total);
        calls.push_back(Clock::now());
        if (onProgress)
            onProgress(sent, total);
    }
    // Without a cancel hook the answer is no. The time of the question is logged like that of a
    // progress call.
    bool cancelRequested() override
    {
        calls.push_back(Clock::now());
        return cancel && cancel();
    }

    std::function<void(std::uint64_t, std::uint64_t)> onProgress;
    std::function<bool()> cancel;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    // Times of both kinds of call in one sequence, from which the longest pause between any two
    // can be measured.
    std::vector<Clock::time_point> calls;
};

// Test data in which neighbouring blocks differ. The low byte of i * 131 repeats every 256 bytes,
// but i >> 13 changes every 8192: byte 0 is 0, while byte 8192 is 0 ^ 1 = 1. A block of that size
// sent twice, left out or swapped with the next one therefore changes the body.
std::string patternBytes(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131) ^ (i >> 13));
    return bytes;
}

// Tries to open the file every 20 ms and returns its content at the first success, or nothing once
// the limit has passed. It is needed because the server writes its files in its own time, possibly
// after the client has returned.
std::optional<std::string> waitForFile(const std::string& path, std::chrono::seconds limit = std::chrono::seconds(10))
{
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        std::ifstream file(path, std::ios::binary);
        if (file)
            return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

// The body the dump as it is now must give, with the recorded request's boundary.
std::string bodyFor(const testutil::RawRequest& request, const std::string& dump)
{
    return testutil::expectedBodyOf(request, reportFields, dump);
}

class StreamingTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }

    // Runs one exchange without a checkpoint and tells whether it succeeded. The status is handed
    // out on failure too, the reply only on success; status, observer and reply may each be null.
    bool post(const std::string& url, const std::string& dump, std::int32_t* status, TransferObserver* observer,
              std::u16string* reply = nullptr)
    {
        const UploadResult result = UploadExchange().send(testutil::uploadRequest(url, reportFields, dump), observer);
        if (status)
            *status = result.status;
        const bool succeeded = result.result == SendResult::Succeeded;
        if (succeeded && reply)
            *reply = testutil::wide(result.reply);
        return succeeded;
    }

    testsupport::TempDir dir;
};

TEST_F(StreamingTest, ProgressRisesToTheTotalOfTheBodyOnTheWire)
{
    const std::string dump = dir.file("crash.dmp");
    // Seven bytes over 6 MiB, so the file does not end on a round block size and its last piece is
    // a short one.
    testutil::writeFile(dump, patternBytes(6 * 1024 * 1024 + 7));
    testsupport::HttpTestServerProcess server({"--record-dir", dir.path()});
    ASSERT_TRUE(server.started());

    RecordingObserver observer;
    std::int32_t status = -1;
    ASSERT_TRUE(post(server.url(), dump, &status, &observer));
    EXPECT_EQ(status, 200);

    const auto raw = testsupport::recordedRequest(dir.path(), 1);
    ASSERT_TRUE(raw);
    const testutil::RawRequest request(*raw);
    const std::string expected = bodyFor(request, dump);
    // Compared inside EXPECT_TRUE, so that a mismatch does not print two bodies of several
    // megabytes.
    EXPECT_TRUE(request.body == expected);
    EXPECT_EQ(request.header("Content-Length"), std::to_string(expected.size()));

    ASSERT_FALSE(observer.progress.empty());
    for (std::size_t i = 0; i < observer.progress.size(); ++i) {
        // The total is the length of the whole multipart body, fields and boundaries included, and
        // stays the same from the first call to the last.
        EXPECT_EQ(observer.progress[i].second, expected.size());
        if (i > 0) {
            // Equal neighbours are allowed: a call may come without new bytes having gone out
            // since the one before.
            EXPECT_GE(observer.progress[i].first, observer.progress[i - 1].first);
        }
    }
    EXPECT_EQ(observer.progress.back().first, expected.size());
}

TEST_F(StreamingTest, AFileThatShrinksWhileSentFailsAndOneThatGrowsSendsItsFirstLength)
{
    const std::string dump = dir.file("crash.dmp");
    const std::string original = patternBytes(16 * 1024 * 1024);

    // Shrinks to half once the upload is under way.
    {
        testutil::writeFile(dump, original);
        // Each half has its own record folder, as each server process numbers its requests from 1.
        const std::string recordDir = dir.file("shrink");
        ::mkdir(recordDir.c_str(), 0700);
        testsupport::HttpTestServerProcess server({"--record-dir", recordDir});
        ASSERT_TRUE(server.started());
        RecordingObserver observer;
        observer.onProgress = [&](std::uint64_t, std::uint64_t) {
            // True in the first call only, so the file is cut once, from 16 MiB to 8 MiB, after
            // its length was promised to the server.
            if (observer.progress.size() == 1) {
                ASSERT_EQ(::truncate(dump.c_str(), original.size() / 2), 0);
            }
        };
        std::int32_t status = -1;
        std::u16string reply = u"untouched";
        EXPECT_FALSE(post(server.url(), dump, &status, &observer, &reply));
        // 0 means that no HTTP status arrived; the exchange broke off before an answer.
        EXPECT_EQ(status, 0);
        EXPECT_EQ(reply, u"untouched");
        // The server sees the connection end before the promised length.
        const auto raw = waitForFile(recordDir + "/request-1.bin");
        ASSERT_TRUE(raw);
        const testutil::RawRequest request(*raw);
        EXPECT_LT(request.body.size(), std::stoull(request.header("Content-Length")));
    }

    // Grows by 1 MiB once the upload is under way: the measured length goes out.
    {
        testutil::writeFile(dump, original);
        const std::string recordDir = dir.file("grow");
        ::mkdir(recordDir.c_str(), 0700);
        testsupport::HttpTestServerProcess server({"--record-dir", recordDir});
        ASSERT_TRUE(server.started());
        RecordingObserver observer;
        observer.onProgress = [&](std::uint64_t, std::uint64_t) {
            // The temporary stream is closed at the end of this statement, so the extra 1 MiB is
            // in the file before the upload goes on.
            if (observer.progress.size() == 1)
                std::ofstream(dump, std::ios::binary | std::ios::app) << std::string(1024 * 1024, 'G');
        };
        std::int32_t status = -1;
        EXPECT_TRUE(post(server.url(), dump, &status, &observer));
        const auto raw = testsupport::recordedRequest(recordDir, 1);
        ASSERT_TRUE(raw);
        const testutil::RawRequest request(*raw);
        // The expected body is built from the file as it is now. Without going back to the first
        // 16 MiB it would hold the appended bytes too and not match what was sent.
        testutil::writeFile(dump, original);
        EXPECT_TRUE(request.body == bodyFor(request, dump));
    }
}

TEST_F(StreamingTest, ASparseDumpOver4GiBArrivesWhole)
{
    // Holes of a file in memory read many times faster than those on a disk.
    const testsupport::TempDir memoryDir(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "");
    ASSERT_FALSE(memoryDir.path().empty());
    const std::string dump = memoryDir.file("huge.dmp");
    testutil::writeFile(dump, "");
    // The frame alone, from the same path: the body is that plus the file.
    const std::string frame = testsupport::expectedMultipartBody(std::string(43, '-'), testutil::utf8Fields(reportFields),
                                                                 "upload_file_minidump", dump, "");

    // 4,294,967,296 + 4099 = 4,294,971,395 bytes. A length kept in 32 bits anywhere on the way
    // would wrap to 4099.
    const std::uint64_t length = (std::uint64_t(1) << 32) + 4099;
    const std::string tailMark = "end of the dump";
    {
        const int fd = ::open(dump.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        // Extends the file without writing to it. The hole reads as zeros and takes hardly any
        // space; only the first 4 and the last 15 bytes are written.
        ASSERT_EQ(::ftruncate(fd, off_t(length)), 0);
        ASSERT_EQ(::pwrite(fd, "MDMP", 4, 0), 4);
        ASSERT_EQ(::pwrite(fd, tailMark.data(), tailMark.size(), off_t(length - tailMark.size())),
                  ssize_t(tailMark.size()));
        ::close(fd);
    }

    testsupport::HttpTestServerProcess server({"--count-body", "--record-dir", dir.path(), "--max-seconds", "120"});
    ASSERT_TRUE(server.started());
    std::int32_t status = -1;
    ASSERT_TRUE(post(server.url(), dump, &status, nullptr));
    EXPECT_EQ(status, 200);

    const auto count = waitForFile(dir.file("request-1.count"));
    const auto head = waitForFile(dir.file("request-1.head.bin"));
    const auto tail = waitForFile(dir.file("request-1.tail.bin"));
    ASSERT_TRUE(count && head && tail);
    // The frame was built with 43 dashes in place of the boundary. Only its length is used, so the
    // sum holds as long as the real boundary has 43 characters as well.
    const std::uint64_t expectedSize = frame.size() + length;
    EXPECT_EQ(std::stoull(*count), expectedSize);
    const testutil::RawRequest request(*head);
    EXPECT_EQ(request.header("Content-Length"), std::to_string(expectedSize));
    // 30 is the length of "multipart/form-data; boundary=", so what remains is the boundary alone.
    const std::string boundary = request.header("Content-Type").substr(30);
    EXPECT_NE(request.body.find("filename=\"" + dump + "\"\r\nContent-Type: application/octet-stream\r\n\r\nMDMP"),
              std::string::npos);
    // The dump's last bytes must stand directly before the closing boundary, which shows that the
    // file was sent to its very end.
    const std::string expectedTail = tailMark + "\r\n--" + boundary + "--\r\n";
    // Guards the subtraction below, which would wrap around for a tail shorter than expected.
    ASSERT_GE(tail->size(), expectedTail.size());
    EXPECT_EQ(tail->substr(tail->size() - expectedTail.size()), expectedTail);
}

TEST_F(StreamingTest, AHugeEntityIsNotReadWhateverTheStatus)
{
    const std::string dump = dir.file("crash.dmp");
    testutil::writeFile(dump, "MDMP");
    const std::string entitySize = std::to_string(512 * 1024 * 1024);
    // Even a 200 counts as a failure when its entity is too large to take, though the status
    // itself is still reported.
    for (const char* code : {"404", "200"}) {
        const std::string recordDir = dir.file(code);
        ::mkdir(recordDir.c_str(), 0700);
        testsupport::HttpTestServerProcess server(
            {"--status", code, "--entity-size", entitySize, "--record-dir", recordDir});
        ASSERT_TRUE(server.started());
        std::int32_t status = -1;
        std::u16string reply = u"untouched";
        const auto start = Clock::now();
        EXPECT_FALSE(post(server.url(), dump, &status, nullptr, &reply)) << code;
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(10)) << code;
        EXPECT_EQ(status, std::stoi(code));
        EXPECT_EQ(reply, u"untouched") << code;
        // The client went away long before the entity's end.
        const auto answer = waitForFile(recordDir + "/answer-1.txt");
        ASSERT_TRUE(answer) << code;
        // rfind with position 0 can match only at the start, so this asks whether the server's
        // note begins with "closed ".
        EXPECT_EQ(answer->rfind("closed ", 0), 0u) << code << ": " << *answer;
    }
}

TEST_F(StreamingTest, ACollectorThatRejectsEarlyAndClosesGivesItsStatus)
{
    const std::string dump = dir.file("crash.dmp");
    // The server answers after 64 KiB, a 1024th of this file, so the 413 is sent while nearly all
    // of the body is still to come.
    testutil::writeFile(dump, patternBytes(64 * 1024 * 1024));
    const std::string checkpoint = dir.file("checkpoint");
    testsupport::HttpTestServerProcess server({"--status", "413", "--answer-after", "65536"});
    ASSERT_TRUE(server.started());

    // The answer and the connection's reset race with our sending: a few tries.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::int32_t status = -1;
        EXPECT_FALSE(post(server.url(), dump, &status, nullptr));
        EXPECT_EQ(status, 413) << "attempt " << attempt;
    }

    ReportSender sender(wide(checkpoint));
    std::u16string reply = u"untouched";
    // The server's own refusal is Rejected, unlike the Failed of an exchange that broke off, even
    // though here the body was never sent whole.
    EXPECT_EQ(sender.send(wide(server.url()), reportFields, wide(dump), reply), SendResult::Rejected);
    EXPECT_EQ(reply, u"untouched");
}

TEST_F(StreamingTest, CancelEndsTheExchangeWhileTheServerIsSilent)
{
    const std::string dump = dir.file("crash.dmp");
    testutil::writeFile(dump, patternBytes(1024 * 1024));
    const std::string checkpoint = dir.file("checkpoint");
    testsupport::HttpTestServerProcess server({"--never-answer", "--max-seconds", "30"});
    ASSERT_TRUE(server.started());

    // Cancels once the body is out and the server has said nothing for 400 ms.
    RecordingObserver observer;
    // Set once, at the first progress call that reports the whole body as sent; the 400 ms of
    // silence are counted from it.
    std::optional<Clock::time_point> bodyOut;
    std::optional<Clock::time_point> cancelledAt;
    observer.onProgress = [&](std::uint64_t sent, std::uint64_t total) {
        if (sent == total && !bodyOut)
            bodyOut = Clock::now();
    };
    observer.cancel = [&] {
        // Notes the time of the first yes only. From then on every further question is answered
        // yes as well.
        if (bodyOut && Clock::now() - *bodyOut > std::chrono::milliseconds(400) && !cancelledAt)
            cancelledAt = Clock::now();
        return cancelledAt.has_value();
    };
    ReportSender sender(wide(checkpoint));
    const UploadResult result = sender.send(testutil::uploadRequest(server.url(), reportFields, dump), &observer);
    const auto returned = Clock::now();
    EXPECT_EQ(result.result, SendResult::Failed);
    EXPECT_EQ(result.failure.cause, TransferFailure::Cause::Cancelled);
    // Also guards what follows: cancelledAt is set only after bodyOut, so past this line both can
    // be dereferenced.
    ASSERT_TRUE(cancelledAt);
    EXPECT_LT(returned - *cancelledAt, std::chrono::milliseconds(500));
    EXPECT_EQ(result.reply, "");
    // A cancelled send is not counted, neither in memory nor in the file, which is not even
    // created.
    EXPECT_EQ(sender.checkpoint().sendsToday, 0);
    EXPECT_FALSE(std::ifstream(checkpoint));

    // While the server was silent the observer was still asked, often.
    std::chrono::steady_clock::duration longestGap{};
    // Only gaps that end after the body was out are taken, which leaves the waiting phase. The
    // call that set bodyOut logged its own time just before, so it is not among them.
    for (std::size_t i = 1; i < observer.calls.size(); ++i)
        if (observer.calls[i] > *bodyOut)
            longestGap = std::max(longestGap, observer.calls[i] - observer.calls[i - 1]);
    EXPECT_LT(longestGap, std::chrono::milliseconds(300));
    EXPECT_EQ(observer.progress.back().first, observer.progress.back().second);
}

} // namespace

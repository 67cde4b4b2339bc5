// The boundary: drawn from the system's random source, and never one whose text
// occurs in what the body carries.

#include "transport/boundaryscan.h"
#include "transport/httpclient.h"
#include "transport/httpformupload.h"
#include "transport/uploadexchange.h"

#include "http_php_server_process.h"
#include "http_test_server_process.h"
#include "http_test_temp_dir.h"
#include "transport_test_util.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <set>
#include <vector>

namespace {

using namespace transport;

using testutil::narrow;
using testutil::wide;

// Same length and shape but different digits, so neither text occurs in the other: a body that
// holds the first one still leaves the second free to use.
const std::u16string first = u"---------------------------6B8B4567327B23C6";
const std::u16string second = u"---------------------------0123456789ABCDEF";

// Hands out the given boundaries in turn, then the last one again.
class ListedBoundaries : public BoundarySource {
public:
    explicit ListedBoundaries(std::vector<std::u16string> list) : list(std::move(list)) {}
    // The count keeps growing while the index stops at the last entry: {first, second} gives
    // first, second, second, and {first} gives first on every draw. The list must not be empty, as
    // size() - 1 would then wrap around to a huge index.
    std::string next() override { return narrow(list[std::min(drawn++, list.size() - 1)]); }

private:
    std::vector<std::u16string> list;
    std::size_t drawn = 0;
};

TEST(Boundary, DiffersBetweenProcessesThatShareAStart)
{
    // Two children forked from one state: a generator that is not drawn from
    // the system's random source gives both the same boundary.
    std::set<std::string> seen;
    for (int child = 0; child < 2; ++child) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child leaves through _exit, so it neither goes on with the tests nor flushes output
        // buffers copied from the parent.
        if (pid == 0) {
            const std::string boundary = narrow(HttpFormUpload::makeBoundary());
            const bool written = ::write(fds[1], boundary.data(), boundary.size()) == ssize_t(boundary.size());
            ::_exit(written ? 0 : 1);
        }
        ::close(fds[1]);
        // The buffer is larger than the 43 characters expected, so a longer boundary shows up in
        // the count. One read is enough, because so short a write enters the pipe in one go. The
        // parent has already closed its own write end: if the child dies without writing, the read
        // returns 0 instead of waiting for ever.
        char text[64] = {};
        const ssize_t count = ::read(fds[0], text, sizeof text);
        ::close(fds[0]);
        int status = -1;
        ::waitpid(pid, &status, 0);
        ASSERT_EQ(count, 43);
        seen.insert(std::string(text, 43));
    }
    EXPECT_EQ(seen.size(), 2u);
}

class BoundaryClashTest : public ::testing::Test {
protected:
    // Posts the fixture's dump with the listed draws. The status is stored after a failure too,
    // but the reply only after a success, so a caller can tell from its own earlier text that no
    // reply was handed over.
    bool postTo(const std::string& url, const FormFields& fields, std::vector<std::u16string> draws,
                std::u16string* reply, std::int32_t* status)
    {
        ListedBoundaries boundaries(std::move(draws));
        const UploadResult result =
            UploadExchange(boundaries, ExchangeBounds{}).send(testutil::uploadRequest(url, fields, dump, 10000));
        if (status)
            *status = result.status;
        const bool succeeded = result.result == SendResult::Succeeded;
        if (succeeded && reply)
            *reply = wide(result.reply);
        return succeeded;
    }

    // Must stay declared before dump, whose initializer asks it for a path.
    testsupport::TempDir dir;
    std::string dump = dir.file("crash.dmp");
};

// PHP's parser must get the whole file and every field when the file or a value
// holds the first boundary drawn. (The echo, in hex, must stay within the 1 MiB
// a reply may have.)
TEST_F(BoundaryClashTest, AClashingBoundaryIsNeverSent)
{
    testsupport::PhpServerProcess php(PHP_EXECUTABLE, PHP_FORM_ECHO_SCRIPT);
    ASSERT_TRUE(php.started());
    const std::string boundaryLine = "\r\n--" + narrow(first) + "\r\n";
    std::string noise;
    // 131 is odd, so the low byte runs through all 256 values in every 256 steps (17, 148, 23,
    // ...): the file holds NUL, CR, LF and dashes as well. In hex its 300000 bytes become 600000
    // characters.
    for (int i = 0; i < 300000; ++i)
        noise.push_back(static_cast<char>(i * 131 + 17));
    struct Case {
        const char* name;
        std::string file;
        std::u16string value;
    };
    const Case cases[] = {
        // The review's dump: 1066 bytes holding the boundary line, once cut to 15.
        {"in a small dump", std::string(15, 'M') + boundaryLine + std::string(1066 - 15 - boundaryLine.size(), 'x'), u"v"},
        {"at the start of the dump", narrow(first) + noise, u"v"},
        {"at the end of the dump", noise + boundaryLine, u"v"},
        {"in a value", "MDMP", u"before\r\n--" + first + u"\r\nafter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::writeFile(dump, c.file);
        const FormFields fields{{u"comments_", c.value}};
        std::u16string reply;
        std::int32_t status = 0;
        EXPECT_TRUE(postTo(php.url(), fields, {first, second}, &reply, &status)) << status;
        EXPECT_EQ(status, 200) << c.name;
        // Names and contents are compared in hex, so that line breaks and spaces inside them
        // cannot be taken for the separators of the echo.
        const std::string expected = "field " + testutil::hex("comments_") + " " + testutil::hex(narrow(c.value)) + "\nfile "
            + testutil::hex("upload_file_minidump") + " " + testutil::hex("crash.dmp") + " application/octet-stream 0 " + testutil::hex(c.file)
            + "\n";
        // Compared inside EXPECT_TRUE, so that a mismatch does not print both long hex texts.
        EXPECT_TRUE(narrow(reply) == expected) << c.name;
    }
}

TEST_F(BoundaryClashTest, TheRequestThatGoesOutNamesTheBoundaryThatWasKept)
{
    // The "end" right after the boundary marks this occurrence as file content; a header or a
    // delimiter line with the same boundary would not have it.
    testutil::writeFile(dump, "MDMP" + narrow(first) + "end");
    testsupport::HttpTestServerProcess server({"--record-dir", dir.path()});
    ASSERT_TRUE(server.started());
    std::int32_t status = 0;
    ASSERT_TRUE(postTo(server.url(), {{u"ver", u"1"}}, {first, second}, nullptr, &status));
    // The first request was given up before the file's first piece went out.
    std::optional<std::string> kept;
    // The abandoned request may or may not have been recorded, so the kept one can be number 1 or
    // 2 and is recognised by the second boundary in its Content-Type.
    for (int k = 1; k <= 2; ++k) {
        const auto raw = testsupport::recordedRequest(dir.path(), k);
        if (!raw)
            continue;
        if (testutil::RawRequest(*raw).header("Content-Type").find(narrow(second)) != std::string::npos)
            kept = raw;
        else
            EXPECT_EQ(raw->find(narrow(first) + "end"), std::string::npos) << k;
    }
    ASSERT_TRUE(kept);
    EXPECT_NE(testutil::RawRequest(*kept).body.find("MDMP" + narrow(first) + "end"), std::string::npos);
}

TEST_F(BoundaryClashTest, GivesUpWhenEveryBoundaryClashes)
{
    testutil::writeFile(dump, narrow(first));
    testsupport::HttpTestServerProcess server({});
    ASSERT_TRUE(server.started());
    std::int32_t status = -1;
    std::u16string reply = u"untouched";
    EXPECT_FALSE(postTo(server.url(), {{u"ver", u"1"}}, {first}, &reply, &status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(reply, u"untouched");
    EXPECT_FALSE(postTo(server.url(), {{u"ver", first}}, {first}, &reply, &status));
    EXPECT_EQ(status, 0);
}

TEST(BoundaryScan, FindsTheBoundaryWhereverThePiecesAreCut)
{
    const std::string boundary = narrow(first);
    const std::string text = "MDMP\r\n--" + boundary + "\r\ntail";
    const std::size_t end = text.find(boundary) + boundary.size();
    // Every way to cut the text in two or three pieces: the scan answers true
    // exactly for the piece in which the boundary ends.
    for (std::size_t cut1 = 0; cut1 <= text.size(); ++cut1) {
        // Starting at cut1 also gives an empty middle piece; steps of 7 keep the number of
        // combinations down. Each pair of cuts needs a new scan, since a scan remembers a partial
        // match from one piece to the next.
        for (std::size_t cut2 = cut1; cut2 <= text.size(); cut2 += 7) {
            transport::BoundaryScan scan(boundary);
            const std::size_t cuts[] = {0, cut1, cut2, text.size()};
            for (int k = 0; k < 3; ++k) {
                const bool found = scan.occursIn(text.data() + cuts[k], cuts[k + 1] - cuts[k]);
                // With cut1 = end - 1 and cut2 = end + 6, piece 0 lacks the last character and
                // answers false, and piece 1 completes the boundary and answers true. An empty
                // piece can never meet the condition.
                EXPECT_EQ(found, cuts[k] < end && end <= cuts[k + 1]) << cut1 << " " << cut2 << " " << k;
                if (found)
                    break;
            }
        }
    }
    transport::BoundaryScan scan(boundary);
    EXPECT_FALSE(scan.occursIn(boundary.data(), boundary.size() - 1));
    // All but the last character has matched by now; a wrong one must not complete it.
    EXPECT_FALSE(scan.occursIn("x", 1));
    EXPECT_FALSE(transport::BoundaryScan("").occursIn("abc", 3));
}

TEST(UploadFile, AnythingButARegularFileIsRefusedAtOnce)
{
    testsupport::TempDir dir;
    const std::string fifo = dir.file("crash.dmp");
    // Opening a FIFO to read normally blocks until somebody opens it to write, and nobody does
    // here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    testsupport::HttpTestServerProcess server({"--record-dir", dir.path()});
    ASSERT_TRUE(server.started());
    for (const std::string& path : {fifo, dir.path(), std::string("/dev/null")}) {
        // Run on a thread of its own so that the wait can be limited. The future from std::async
        // waits for its task when destroyed, so a post that stayed blocked would hang the test
        // even after the failure was noted.
        auto posted = std::async(std::launch::async, [&] {
            // Starts at -1, so the lambda returns false only if the post failed and also set the
            // status to 0.
            std::int32_t status = -1;
            const bool ok = HttpFormUpload::post(wide(server.url()), {}, wide(path), u"f", std::nullopt, nullptr,
                                                 &status);
            return ok || status != 0;
        });
        const bool finished = posted.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        if (!finished) {
            // Release the blocked open so that the test can end.
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            // A non-blocking open for writing fails when no reader has the FIFO open, hence the
            // check.
            if (writer >= 0)
                ::close(writer);
        }
        EXPECT_TRUE(finished) << path;
        EXPECT_FALSE(posted.get()) << path;
    }
    EXPECT_FALSE(testsupport::recordedRequest(dir.path(), 1));
}

} // namespace

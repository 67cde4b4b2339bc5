/*
 * Drives an upload over real sockets against a test server process and checks both ends: the
 * request as the server recorded it, and the result, status and reply text that the caller gets.
 * The fixture gives each test its own directory with a dump in it, and its post helper converts
 * the arguments for HttpFormUpload::post. Outputs are filled with marker values first, so that
 * written and untouched outputs can be told apart. The two tests at the end need no server and
 * check the rules for reply lengths and for splitting a URL.
 */
#include "transport/httpclient.h"
#include "transport/uploadurl.h"
#include "transport/httpformupload.h"
#include "transport/uploadexchange.h"

#include "http_test_server_process.h"
#include "http_test_temp_dir.h"
#include "transport_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

using namespace transport;

using testutil::narrow;
using testutil::wide;

// The comment value has a line end and a non-ASCII letter, so the exact body comparison covers
// both. It is also the default form of the fixture's post helper.
const FormFields reportFields{
    {u"prod", u"Zeph"}, {u"ver", u"1.2.3"}, {u"os", u"Debian 12"}, {u"comments_", u"me@example.com\nIt crashed \u00e9"}};

// Owns the temporary directory and the dump for one test. GoogleTest builds a new fixture object
// for each test, so recorded requests are numbered from 1 in a directory that no other test
// shares.
class PostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty path means there is no directory to work in. A fatal failure in SetUp keeps the
        // test body from running.
        ASSERT_FALSE(dir.path().empty());
        dumpPath = dir.file("crash.dmp");
        // 9 bytes with a zero and a line end among them, then 3000 letters: a file of 3009 bytes.
        testutil::writeFile(dumpPath, std::string("MDMP\0\x01\x02\r\n", 9) + std::string(3000, 'z'));
    }

    // Always sends the fixture's dump; a test that needs another file calls HttpFormUpload::post
    // itself. Without a time-out argument the transport's defaults apply.
    bool post(const std::string& url, std::u16string* reply, std::int32_t* status,
              std::optional<std::int32_t> timeoutMs = std::nullopt, const FormFields& fields = reportFields)
    {
        return HttpFormUpload::post(wide(url), fields, wide(dumpPath), u"upload_file_minidump", timeoutMs, reply,
                                    status);
    }

    std::string recordDir() const { return dir.path(); }

    testsupport::TempDir dir;
    std::string dumpPath;
};

TEST_F(PostTest, SendsExactlyTheRequestLineFourHeadersAndTheBody)
{
    testsupport::HttpTestServerProcess server({"--body", "Thank you", "--record-dir", recordDir()});
    ASSERT_TRUE(server.started());

    // The old text shows that the reply is replaced, not appended to, and -1 is a status no server
    // sends.
    std::u16string reply = u"old";
    std::int32_t status = -1;
    ASSERT_TRUE(post(server.url(), &reply, &status));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(reply, u"Thank you");

    const auto raw = testsupport::recordedRequest(recordDir(), 1);
    ASSERT_TRUE(raw);
    const testutil::RawRequest request(*raw);
    EXPECT_EQ(request.requestLine, "POST /upload.php HTTP/1.1");

    std::vector<std::string> names;
    // Keeps just the names in front of the colon. Comparing the full sorted list also catches
    // headers that libcurl adds by itself, such as Accept or Expect; sorting keeps the test
    // independent of their order.
    for (const std::string& line : request.headers)
        names.push_back(line.substr(0, line.find(':')));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Content-Length", "Content-Type", "Host", "User-Agent"}));
    EXPECT_EQ(request.header("Host"), "127.0.0.1:" + std::to_string(server.port()));
    EXPECT_EQ(request.header("User-Agent"), "CrashReporter/1.0 (Linux)");

    const std::string contentType = request.header("Content-Type");
    const std::string prefix = "multipart/form-data; boundary=";
    ASSERT_EQ(contentType.substr(0, prefix.size()), prefix);
    // The boundary is the rest of the header value: 27 hyphens and 16 hex digits.
    EXPECT_EQ(contentType.size() - prefix.size(), 43u);

    // The boundary changes from send to send, so the expected body has to be built from the
    // request that arrived.
    const std::string expectedBody = testutil::expectedBodyOf(request, reportFields, dumpPath);
    EXPECT_EQ(request.body, expectedBody);
    EXPECT_EQ(request.header("Content-Length"), std::to_string(expectedBody.size()));
}

// Deployers may key their collector by a query; it goes out as written.
TEST_F(PostTest, TheQueryOfTheAddressTravelsInTheRequestLine)
{
    testsupport::HttpTestServerProcess server({"--record-dir", recordDir()});
    ASSERT_TRUE(server.started());
    // The escaped space must arrive as %20, neither decoded nor escaped a second time to %2520.
    ASSERT_TRUE(post(server.url("/crash/upload.php?key=a%20b&product=lumvik"), nullptr, nullptr));
    const auto raw = testsupport::recordedRequest(recordDir(), 1);
    ASSERT_TRUE(raw);
    EXPECT_EQ(testutil::RawRequest(*raw).requestLine, "POST /crash/upload.php?key=a%20b&product=lumvik HTTP/1.1");
}

// One reply of the server and what the caller must see of it. The status is filled in even where
// the result is false, because a refused reply still had a status line.
struct ReplyCase {
    const char* name;
    std::vector<std::string> serverArgs;
    bool result;
    std::int32_t status;
    std::u16string reply; // what the reply holds afterwards; "untouched" when false
};

TEST_F(PostTest, MapsTheReplyToResultStatusAndText)
{
    const std::u16string untouched = u"untouched";
    // Success needs status 200, a complete entity and at most 1 MiB: 1048576 bytes pass, one more
    // fails. The text ends at the first zero byte, and an invalid UTF-8 byte becomes U+FFFD
    // instead of failing the send. Status 201 and 204 count as failures here although HTTP calls
    // them successful.
    const ReplyCase cases[] = {
        {"200 with length", {"--body", "Report 42 stored"}, true, 200, u"Report 42 stored"},
        {"200 empty", {"--body", ""}, true, 200, u""},
        {"200 chunked", {"--body", "read in many chunks", "--length", "chunked"}, true, 200, u"read in many chunks"},
        {"200 close-delimited", {"--body", "until close", "--length", "absent"}, true, 200, u"until close"},
        {"200 non-ASCII", {"--body", "Merci \u00e9\u20ac"}, true, 200, u"Merci \u00e9\u20ac"},
        {"200 cut at zero byte", {"--body-hex", "6f6b00726573742e"}, true, 200, u"ok"},
        {"200 invalid UTF-8", {"--body-hex", "61ff62"}, true, 200, u"a\uFFFDb"},
        {"200 length of 32 characters counts as absent",
         {"--body", "hello", "--length", "00000000000000000000000000000005"}, true, 200, u"hello"},
        {"200 promises more than arrives", {"--body", "short", "--length", "100"}, false, 200, untouched},
        {"200 absurd length", {"--body", "short", "--length", "99999999999999999999"}, false, 200, untouched},
        {"200 of exactly 1 MiB", {"--entity-size", "1048576"}, true, 200, std::u16string(1048576, u'x')},
        {"200 over 1 MiB", {"--entity-size", "1048577"}, false, 200, untouched},
        {"201", {"--status", "201"}, false, 201, untouched},
        {"204", {"--status", "204", "--body", ""}, false, 204, untouched},
        {"302", {"--status", "302"}, false, 302, untouched},
        {"404", {"--status", "404", "--body", "Not here"}, false, 404, untouched},
        {"500", {"--status", "500"}, false, 500, untouched},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The arguments fix what a server process answers, so each row starts its own.
        testsupport::HttpTestServerProcess server(c.serverArgs);
        EXPECT_TRUE(server.started());
        // A server that did not start fails its row, and the loop goes on with the remaining ones.
        if (!server.started())
            continue;
        std::u16string reply = untouched;
        std::int32_t status = -1;
        EXPECT_EQ(post(server.url(), &reply, &status), c.result);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(reply, c.reply);
    }
}

TEST_F(PostTest, AbsentOutputsAreAllowed)
{
    testsupport::HttpTestServerProcess server({});
    ASSERT_TRUE(server.started());
    EXPECT_TRUE(post(server.url(), nullptr, nullptr));
}

TEST_F(PostTest, FailsBeforeSendingAnythingOnBadInput)
{
    testsupport::HttpTestServerProcess server({"--record-dir", recordDir()});
    ASSERT_TRUE(server.started());
    // Address without a scheme, so that a row can put a scheme or user information in front of it.
    // Many of the bad addresses thus point at a live, recording server that would notice a
    // request.
    const std::string base = "127.0.0.1:" + std::to_string(server.port());
    struct Case {
        const char* name;
        std::string url;
        FormFields fields;
        bool missingFile;
    };
    // The length limits count the leading slash: "/" plus 255 letters is a path of 256 characters,
    // one too many.
    const Case cases[] = {
        {"ftp scheme", "ftp://" + base + "/upload.php", reportFields, false},
        {"no scheme", base + "/upload.php", reportFields, false},
        {"upper-case scheme is not http", "HTTPX://" + base + "/upload.php", reportFields, false},
        {"path of 256 characters", "http://" + base + "/" + std::string(255, 'p'), reportFields, false},
        {"host of 256 characters", "http://" + std::string(256, 'h') + "/upload.php", reportFields, false},
        {"bad field name", "http://" + base + "/upload.php", FormFields{{u"a\"b", u"x"}}, false},
        // What configure refuses in an address, the upload refuses too.
        {"user information", "http://ana:secret@" + base + "/upload.php", reportFields, false},
        {"a fragment", "http://" + base + "/upload.php#top", reportFields, false},
        {"an empty fragment", "http://" + base + "/upload.php#", reportFields, false},
        {"port 0", "http://127.0.0.1:0/upload.php", reportFields, false},
        {"no host, three slashes", "http:///upload.php", reportFields, false},
        {"no host, one slash", "http:/upload.php", reportFields, false},
        {"missing upload file", "http://" + base + "/upload.php", reportFields, true},
    };
    for (const Case& c : cases) {
        std::u16string reply = u"untouched";
        std::int32_t status = -1;
        const std::u16string path = c.missingFile ? wide(dir.file("missing.dmp")) : wide(dumpPath);
        // Called directly because the fixture's helper cannot send another file than its own dump.
        EXPECT_FALSE(HttpFormUpload::post(wide(c.url), c.fields, path, u"upload_file_minidump", std::nullopt, &reply,
                                          &status))
            << c.name;
        // The status goes from -1 to 0 even when nothing was sent, whereas the reply is left
        // alone.
        EXPECT_EQ(status, 0) << c.name;
        EXPECT_EQ(reply, u"untouched") << c.name;
    }
    // The longest path that fits does go out.
    std::int32_t status = -1;
    // "/" plus 254 letters is a path of 255 characters, the longest accepted.
    EXPECT_TRUE(post("http://" + base + "/" + std::string(254, 'p'), nullptr, &status));
    // This send is recorded as the first request and there is no second, so none of the rows above
    // reached the server.
    EXPECT_TRUE(testsupport::recordedRequest(recordDir(), 1));
    EXPECT_FALSE(testsupport::recordedRequest(recordDir(), 2));
}

TEST_F(PostTest, NoServerOrNoTlsGivesFalseWithStatusZero)
{
    std::int32_t status = -1;
    // Nothing is expected to listen on a port just found free, so the connection is refused.
    // Status 0 tells this from an answer that was refused.
    EXPECT_FALSE(post("http://127.0.0.1:" + std::to_string(testsupport::findFreePort()) + "/upload.php", nullptr,
                      &status));
    EXPECT_EQ(status, 0);

    // https speaks TLS; a plain HTTP server cannot complete the handshake.
    testsupport::HttpTestServerProcess server({});
    ASSERT_TRUE(server.started());
    status = -1;
    // The server waits for a request that never comes, hence the bound.
    EXPECT_FALSE(post("https://127.0.0.1:" + std::to_string(server.port()) + "/upload.php", nullptr, &status, 1000));
    EXPECT_EQ(status, 0);
}

TEST_F(PostTest, TimeoutBoundsAServerThatNeverAnswers)
{
    testsupport::HttpTestServerProcess server({"--never-answer", "--record-dir", recordDir()});
    ASSERT_TRUE(server.started());
    std::int32_t status = -1;
    const auto start = std::chrono::steady_clock::now();
    ::testing::internal::CaptureStderr();
    // The server takes the request and stays silent, so nothing but the 500 ms bound can end the
    // wait.
    EXPECT_FALSE(post(server.url(), nullptr, &status, 500));
    // A time-out that can be set prints nothing; the messages are for refused ones.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(status, 0);
    // The lower bound shows that the time-out ended the send and not some earlier failure. The
    // upper one leaves room for a slow machine.
    EXPECT_GE(elapsed, std::chrono::milliseconds(500));
    EXPECT_LT(elapsed, std::chrono::seconds(5));
    // The whole request had arrived; only the answer was missing.
    EXPECT_TRUE(testsupport::recordedRequest(recordDir(), 1));
}

TEST_F(PostTest, TimeoutThatCannotBeSetIsReportedAndTheDefaultsApply)
{
    testsupport::HttpTestServerProcess server({});
    ASSERT_TRUE(server.started());
    ::testing::internal::CaptureStderr();
    // A time-out of 0 cannot be set. The send goes on all the same and succeeds, with one line on
    // stderr for each direction.
    EXPECT_TRUE(post(server.url(), nullptr, nullptr, 0));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Could not unset send timeout, continuing...\nCould not unset receive timeout, continuing...\n");

    ::testing::internal::CaptureStderr();
    // With no time-out given there is nothing to set, so nothing is refused and nothing printed.
    EXPECT_TRUE(post(server.url(), nullptr, nullptr));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    // Below the adapter a refused time-out is part of the result; nothing is printed.
    ::testing::internal::CaptureStderr();
    // The same 0 one layer down: both refusals come back as flags beside a successful result, and
    // printing is left to the adapter.
    const UploadResult refused = UploadExchange().send(testutil::uploadRequest(server.url(), reportFields, dumpPath, 0));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(refused.result, SendResult::Succeeded);
    EXPECT_TRUE(refused.sendTimeoutRefused);
    EXPECT_TRUE(refused.receiveTimeoutRefused);
    // A usable value leaves both flags unset, so they do reflect the value given.
    const UploadResult set = UploadExchange().send(testutil::uploadRequest(server.url(), reportFields, dumpPath, 5000));
    EXPECT_FALSE(set.sendTimeoutRefused || set.receiveTimeoutRefused);
}

// replyComplete compares the Content-Length text with the number of bytes received, so the rows
// can cover sizes that no test could transfer.
TEST(ReplyFraming, TheLengthMustNameTheBytesThatArrived)
{
    struct Case {
        const char* name;
        std::optional<std::string> length;
        // When the transfer itself was cut short the reply is incomplete, even without a length to
        // compare.
        bool transferComplete;
        std::uint64_t size;
        bool complete;
    };
    // Leading blanks and zeros are skipped, so " \t007" is 7. The text of 31 zeros and an 8 would
    // mean 8 and not fit the 7 bytes, yet the reply is complete, as a length of 32 characters is
    // ignored. The last two rows belong together: a number past 64 bits must not match the largest
    // size, while that size written out must.
    const Case cases[] = {
        {"no length", std::nullopt, true, 7, true},
        {"transfer cut short", std::nullopt, false, 7, false},
        {"equal", "7", true, 7, true},
        {"blanks and zeros before", " \t007", true, 7, true},
        {"more than arrived", "8", true, 7, false},
        {"32 characters count as absent", std::string(31, '0') + "8", true, 7, true},
        {"no digits is 0", "x", true, 0, true},
        // Found by fuzzing: a length past 64 bits once saturated to the largest size.
        {"past 64 bits", "26183746864710816890", true, UINT64_MAX, false},
        {"largest 64-bit number", "18446744073709551615", true, UINT64_MAX, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replyComplete(c.length, c.transferComplete, c.size), c.complete) << c.name;
}

// Splitting checks form and lengths, not whether the scheme can be used: ftp splits here, though
// the upload refuses it before sending.
TEST(SplitUrl, SplitsWithinTheComponentLimits)
{
    struct Case {
        const char* name;
        std::string url;
        bool ok;
        std::string scheme, host;
        std::uint16_t port;
        std::string path;
    };
    // The longest parts that fit are 15 characters for the scheme and 255 each for host and path,
    // with rows on both sides of each limit. Without a written port the scheme decides: 80, 443 or
    // 21, and 0 for an unknown one. A missing path becomes "/", and a query stays part of the
    // path.
    const Case cases[] = {
        {"http default port", "http://reports.example.com/upload.php", true, "http", "reports.example.com", 80,
         "/upload.php"},
        {"https default port", "https://reports.example.com/upload.php", true, "https", "reports.example.com", 443,
         "/upload.php"},
        {"written port", "http://reports.example.com:8080/upload.php", true, "http", "reports.example.com", 8080,
         "/upload.php"},
        {"no path", "https://example.com:8443", true, "https", "example.com", 8443, "/"},
        {"query kept with the path", "http://h/upload.php?a=1", true, "http", "h", 80, "/upload.php?a=1"},
        {"ftp splits", "ftp://h/x", true, "ftp", "h", 21, "/x"},
        {"scheme of 15", "abcdefghijklmno://h/", true, "abcdefghijklmno", "h", 0, "/"},
        {"scheme of 16", "abcdefghijklmnop://h/", false, "", "", 0, ""},
        {"host of 255", "http://" + std::string(255, 'h') + "/", true, "http", std::string(255, 'h'), 80, "/"},
        {"host of 256", "http://" + std::string(256, 'h') + "/", false, "", "", 0, ""},
        {"path of 255", "http://h/" + std::string(254, 'p'), true, "http", "h", 80, "/" + std::string(254, 'p')},
        {"path of 256", "http://h/" + std::string(255, 'p'), false, "", "", 0, ""},
        {"no scheme", "reports.example.com/upload.php", false, "", "", 0, ""},
        {"port out of range", "http://h:70000/", false, "", "", 0, ""},
        {"empty", "", false, "", "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transport::UrlComponents parts;
        const bool split = transport::splitUrl(c.url, parts);
        EXPECT_EQ(split, c.ok);
        // The components are compared only when the split succeeded and was meant to; a mismatch
        // has already been reported by the check above.
        if (!split || !c.ok)
            continue;
        EXPECT_EQ(parts.scheme, c.scheme);
        EXPECT_EQ(parts.host, c.host);
        EXPECT_EQ(parts.port, c.port);
        EXPECT_EQ(parts.path, c.path);
    }
}

} // namespace

/*
 * Runs one upload through a real tinyproxy to a recording HTTP server and checks both ends: the
 * status and reply the client got back, and the raw request as the server received it from the
 * proxy.
 */
#include "transport/httpformupload.h"

#include "http_test_server_process.h"
#include "http_test_temp_dir.h"
#include "proxy_tinyproxy_process.h"
#include "transport_test_util.h"

#include <gtest/gtest.h>

namespace {

using namespace transport;

TEST(Proxy, RequestReachesTheServerThroughTheConfiguredProxy)
{
    testsupport::TempDir dir;
    testsupport::HttpTestServerProcess server({"--body", "via proxy", "--record-dir", dir.path()});
    ASSERT_TRUE(server.started());
    testsupport::TinyproxyProcess proxy(TINYPROXY_EXECUTABLE, dir.path());
    ASSERT_TRUE(proxy.started());

    const std::string dumpPath = dir.file("crash.dmp");
    // The explicit length of 10 keeps the NUL byte and the five letters after it; taken as a plain
    // C string the dump would end after MDMP.
    testutil::writeFile(dumpPath, std::string("MDMP\0proxy", 10));
    const FormFields fields{{u"prod", u"Zeph"}, {u"ver", u"1"}};

    std::u16string reply;
    std::int32_t status = 0;
    {
        const testutil::ScopedEnvironment proxyVariable("http_proxy", proxy.url());
        // Set as well, so that an exclusion list inherited from the caller's environment cannot
        // send the request straight to the server.
        const testutil::ScopedEnvironment noBypass("no_proxy", "");
        ASSERT_TRUE(HttpFormUpload::post(testutil::wide(server.url()), fields, testutil::wide(dumpPath),
                                         u"upload_file_minidump", std::nullopt, &reply, &status));
    }
    EXPECT_EQ(status, 200);
    EXPECT_EQ(reply, u"via proxy");

    const auto raw = testsupport::recordedRequest(dir.path(), 1);
    ASSERT_TRUE(raw);
    const testutil::RawRequest request(*raw);
    // A client gives a proxy the absolute URL; the bare path here is the form in which the proxy
    // passes the request on.
    EXPECT_EQ(request.requestLine, "POST /upload.php HTTP/1.1");
    // tinyproxy marks what it forwards.
    EXPECT_NE(request.header("Via").find("tinyproxy"), std::string::npos) << *raw;
    EXPECT_EQ(request.header("User-Agent"), "CrashReporter/1.0 (Linux)");

    const std::string contentType = request.header("Content-Type");
    const std::string prefix = "multipart/form-data; boundary=";
    ASSERT_EQ(contentType.compare(0, prefix.size(), prefix), 0);
    EXPECT_EQ(request.body, testutil::expectedBodyOf(request, fields, dumpPath));
}

} // namespace

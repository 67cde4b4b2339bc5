// https against the example report server behind nginx and php-fpm, with an
// authority and certificates made by openssl for the tests.

#include "transport/httpformupload.h"
#include "transport/reportsender.h"

#include "http_test_server_process.h"
#include "http_test_temp_dir.h"
#include "loopback_listener.h"
#include "proxy_tinyproxy_process.h"
#include "tls_report_server_process.h"
#include "transport_test_util.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

namespace {

using namespace transport;


const FormFields reportFields{
    {u"prod", u"Zeph"}, {u"ver", u"1.2.3"}, {u"os", u"Debian 12"}, {u"comments_", u"me@example.com\nIt crashed \u00e9"}};

// The report folders the example server wrote.
std::vector<std::string> storedReports(const std::string& store)
{
    std::vector<std::string> folders;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(store, error))
        folders.push_back(entry.path().string());
    return folders;
}

class TlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        certificates = new testsupport::TempDir;
        certificatesMade = testsupport::makeTestCertificates(MAKE_TEST_CERTIFICATES, certificates->path());
        std::ofstream(certificates->file("empty.pem")).flush();
        // The tests' authority with one character of its base64 spoilt, and cut short.
        const std::string authority = testutil::readFile(certificates->file("ca.pem"));
        std::string damaged = authority;
        damaged[damaged.find('\n') + 10] = '#';
        testutil::writeFile(certificates->file("damaged.pem"), damaged);
        testutil::writeFile(certificates->file("cut.pem"), authority.substr(0, authority.size() / 2));
    }
    static void TearDownTestSuite()
    {
        delete certificates;
        certificates = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(certificatesMade);
        dumpPath = work.file("crash.dmp");
        dump = std::string("MDMP\0\r\n--\r\n", 11);
        for (int i = 0; i < 70000; ++i)
            dump.push_back(static_cast<char>(i * 7919 % 256));
        testutil::writeFile(dumpPath, dump);
    }

    static std::string certificate(const std::string& name) { return certificates->file(name); }

    // The server presents <name>.pem; the client trusts `bundle` (empty: the system's).
    std::unique_ptr<testsupport::TlsReportServerProcess> startServer(const std::string& name)
    {
        auto server = std::make_unique<testsupport::TlsReportServerProcess>(work.path(), certificate(name + ".pem"),
                                                                            certificate(name + ".key"));
        return server->started() ? std::move(server) : nullptr;
    }

    bool post(const std::string& url, const std::string& bundle, std::u16string* reply, std::int32_t* status,
              TransferFailure* failure = nullptr)
    {
        UploadResult result = UploadExchange().send(testutil::uploadRequest(url, reportFields, dumpPath, 20000, bundle));
        if (status)
            *status = result.status;
        if (failure)
            *failure = result.failure;
        const bool succeeded = result.result == SendResult::Succeeded;
        if (succeeded && reply)
            *reply = testutil::wide(result.reply);
        return succeeded;
    }

    void expectStoredByteForByte(const std::string& store)
    {
        const auto reports = storedReports(store);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(testutil::readFile(reports[0] + "/upload_file_minidump.dmp"), dump);
        EXPECT_EQ(testutil::readFile(reports[0] + "/comments_.txt"), "me@example.com\nIt crashed \xc3\xa9");
        EXPECT_EQ(testutil::readFile(reports[0] + "/prod.txt"), "Zeph");
    }

    static testsupport::TempDir* certificates;
    static bool certificatesMade;
    testsupport::TempDir work;
    std::string dumpPath;
    std::string dump;
};

testsupport::TempDir* TlsTest::certificates = nullptr;
bool TlsTest::certificatesMade = false;

TEST_F(TlsTest, TrustedAuthorityUploadsAndTheServerStoresTheDumpByteForByte)
{
    const auto server = startServer("server");
    ASSERT_TRUE(server);
    for (const std::string host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        std::u16string reply;
        std::int32_t status = 0;
        const bool sent = post(server->url(host), certificate("ca.pem"), &reply, &status);
        EXPECT_TRUE(sent);
        EXPECT_EQ(status, 200);
        EXPECT_EQ(testutil::narrow(reply).rfind("Thank you. Your report was received as ", 0), 0u)
            << testutil::narrow(reply);
        expectStoredByteForByte(server->store());
        std::filesystem::remove_all(server->store());
    }
}

struct RefusedCase {
    const char* name;
    const char* serverCertificate;
    const char* trustedBundle;  // empty: the system's authorities
    TransferFailure::Cause cause = TransferFailure::Cause::TlsRefused;
};

void PrintTo(const RefusedCase& refused, std::ostream* out) { *out << refused.name; }

class TlsRefusedTest : public TlsTest, public ::testing::WithParamInterface<RefusedCase> {};

// No reply, no status, nothing reaches the report server, and the cause is told.
TEST_P(TlsRefusedTest, FailsWithStatusZeroAndNothingArrives)
{
    const RefusedCase& refused = GetParam();
    const auto server = startServer(refused.serverCertificate);
    ASSERT_TRUE(server);
    const std::string bundle = *refused.trustedBundle ? certificate(refused.trustedBundle) : std::string();

    std::u16string reply = u"untouched";
    std::int32_t status = -1;
    TransferFailure failure;
    EXPECT_FALSE(post(server->url(), bundle, &reply, &status, &failure));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(reply, u"untouched");
    EXPECT_TRUE(storedReports(server->store()).empty());
    EXPECT_EQ(failure.cause, refused.cause);
    EXPECT_FALSE(failure.errorText.empty());
}

INSTANTIATE_TEST_SUITE_P(Certificates, TlsRefusedTest,
    ::testing::Values(RefusedCase{"UnknownAuthority", "unknown", "ca.pem"},
                      RefusedCase{"WrongHostName", "wrong-host", "ca.pem"},
                      RefusedCase{"Expired", "expired", "ca.pem"},
                      // The system's authorities do not know the tests' one.
                      RefusedCase{"SystemStoreDoesNotKnowTheAuthority", "server", ""},
                      // A bundle the TLS library cannot take is the fault, not the server's
                      // certificate, and never falls back to the system's.
                      RefusedCase{"BundleHoldsNoCertificate", "server", "server.key",
                                  TransferFailure::Cause::AuthoritiesWithoutCertificate},
                      RefusedCase{"BundleIsEmpty", "server", "empty.pem",
                                  TransferFailure::Cause::AuthoritiesWithoutCertificate},
                      RefusedCase{"BundleCertificateDamaged", "server", "damaged.pem",
                                  TransferFailure::Cause::AuthoritiesUnusable},
                      RefusedCase{"BundleCutShort", "server", "cut.pem", TransferFailure::Cause::AuthoritiesUnusable}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// A bundle that is not a regular file, or is too large, is refused before anything
// is sent, also a FIFO that nobody writes to, which the TLS library would wait for in
// open(). Should the exchange still run after 5 s, a writer comes, so that the fault
// fails the test rather than hang it.
TEST_F(TlsTest, ABundleThatIsNotARegularFileIsRefusedAtOnce)
{
    const std::string fifo = work.file("authorities.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = work.file("authorities.d");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    // Past the 8,000,000 bytes libcurl takes from memory.
    const std::string huge = work.file("huge.pem");
    testutil::writeFile(huge, "");
    std::filesystem::resize_file(huge, 8000001);
    using Cause = TransferFailure::Cause;
    const std::pair<std::string, Cause> bundles[] = {{fifo, Cause::AuthoritiesUnavailable},
                                                     {folder, Cause::AuthoritiesUnavailable},
                                                     {work.file("no-such-bundle.pem"), Cause::AuthoritiesUnavailable},
                                                     {huge, Cause::AuthoritiesTooLarge}};
    for (const auto& [bundle, cause] : bundles) {
        SCOPED_TRACE(bundle);
        testsupport::LoopbackListener listener;
        ASSERT_TRUE(listener.listening());
        const auto start = std::chrono::steady_clock::now();
        auto exchange = std::async(std::launch::async, [&] {
            return UploadExchange().send(
                testutil::uploadRequest(listener.url("https"), reportFields, dumpPath, 20000, bundle));
        });
        if (exchange.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "the exchange waits in opening the bundle";
            std::ofstream writer(fifo);
        }
        const UploadResult result = exchange.get();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_EQ(result.result, SendResult::Failed);
        EXPECT_EQ(result.failure.cause, cause);
        EXPECT_EQ(result.status, 0);
        EXPECT_FALSE(listener.connectionArrived()) << "the bundle is read before connecting";
    }
}

// A collector that refuses early (413) after reading only the head and 64 KiB of a
// 64 MiB body. Over TLS the status can only be read through the TLS session, which
// the collector's reset ends while the body still goes out: what arrived but was not
// yet decrypted is lost with it. Closing at once then most often gives a broken
// exchange, never a made-up status; reading the rest of the body before closing
// (lingering) keeps the status, and the report counts as rejected.
TEST_F(TlsTest, AnEarly413IsKeptWhenTheCollectorReadsTheBodyBeforeClosing)
{
    testutil::writeFile(dumpPath, std::string(64 * 1024 * 1024, 'x'));
    const auto collector = [](const std::vector<std::string>& more) {
        std::vector<std::string> options{"--status", "413", "--answer-after", "65536",
                                         "--tls-certificate", certificate("server.pem"),
                                         "--tls-key", certificate("server.key")};
        options.insert(options.end(), more.begin(), more.end());
        return std::make_unique<testsupport::HttpTestServerProcess>(options);
    };
    const auto urlOf = [](const testsupport::HttpTestServerProcess& server) {
        return "https://127.0.0.1:" + std::to_string(server.port()) + "/upload.php";
    };

    const auto closesAtOnce = collector({});
    ASSERT_TRUE(closesAtOnce->started());
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        const UploadResult result = UploadExchange().send(
            testutil::uploadRequest(urlOf(*closesAtOnce), reportFields, dumpPath, 20000, certificate("ca.pem")));
        EXPECT_EQ(result.result, SendResult::Failed);
        if (result.status == 0) {
            EXPECT_EQ(result.failure.cause, TransferFailure::Cause::SendFailed);
            EXPECT_FALSE(result.failure.errorText.empty());
        } else {
            // The answer can still win the race now and then; it is then the real one.
            EXPECT_EQ(result.status, 413);
            EXPECT_EQ(result.failure.cause, TransferFailure::Cause::HttpStatus);
        }
    }

    const auto lingers = collector({"--linger", "20"});
    ASSERT_TRUE(lingers->started());
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        ReportSender sender(testutil::wide(work.file("checkpoint")));
        const UploadResult result =
            sender.send(testutil::uploadRequest(urlOf(*lingers), reportFields, dumpPath, 20000, certificate("ca.pem")));
        EXPECT_EQ(result.result, SendResult::Rejected);
        EXPECT_EQ(result.status, 413);
        EXPECT_EQ(result.failure.cause, TransferFailure::Cause::HttpStatus);
    }
}

TEST_F(TlsTest, HttpsGoesThroughTheProxyWithConnectAndNoProxyBypassesIt)
{
    const auto server = startServer("server");
    ASSERT_TRUE(server);
    testsupport::TempDir proxyDir;
    testsupport::TinyproxyProcess proxy(TINYPROXY_EXECUTABLE, proxyDir.path());
    ASSERT_TRUE(proxy.started());
    std::u16string reply;
    std::int32_t status = 0;
    {
        const testutil::ScopedEnvironment proxyVariable("https_proxy", proxy.url());
        const testutil::ScopedEnvironment noBypass("no_proxy", "");
        ASSERT_TRUE(post(server->url(), certificate("ca.pem"), &reply, &status));
    }
    EXPECT_EQ(status, 200);
    expectStoredByteForByte(server->store());
    // The proxy only relayed the encrypted stream it was asked to tunnel.
    const std::string log = testutil::readFile(proxy.logPath());
    EXPECT_NE(log.find("CONNECT 127.0.0.1:" + std::to_string(server->port())), std::string::npos) << log;
    std::filesystem::remove_all(server->store());

    // A proxy that is not there is not asked when no_proxy names the host.
    const int deadPort = testsupport::findFreePort();
    const testutil::ScopedEnvironment deadProxy("https_proxy", "http://127.0.0.1:" + std::to_string(deadPort));
    {
        const testutil::ScopedEnvironment bypass("no_proxy", "127.0.0.1");
        ASSERT_TRUE(post(server->url(), certificate("ca.pem"), &reply, &status));
        expectStoredByteForByte(server->store());
    }
    EXPECT_FALSE(post(server->url(), certificate("ca.pem"), &reply, &status));
    EXPECT_EQ(status, 0);
}

} // namespace

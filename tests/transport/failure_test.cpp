/*
 * Uploads a dump file to local test servers and checks the cause, status and other details that
 * the result carries. The first test drives UploadExchange through a table of failures with a new
 * server for each row that needs one. The others check that ReportSender passes the same details
 * on, and that an exchange's own bounds apply to a request that sets no timeout.
 */
#include "transport/httpformupload.h"
#include "transport/reportsender.h"
#include "transport/transferobserver.h"

#include "http_test_server_process.h"
#include "http_test_temp_dir.h"
#include "transport_test_util.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using namespace transport;

using Cause = transport::TransferFailure::Cause;
using testutil::wide;

const FormFields reportFields{{u"prod", u"Zeph"}, {u"ver", u"1"}, {u"os", u"Linux"}, {u"comments_", u"x"}};

enum class Action { None, CancelAtOnce, ShrinkFile };

// Cancels when asked, or truncates the dump once the upload is under way.
class ActingObserver : public TransferObserver {
public:
    ActingObserver(Action action, std::string dump) : action(action), dump(std::move(dump)) {}
    // The flag is set only when truncate succeeds, so a failed attempt is repeated at the next
    // progress call and a successful one is not.
    void bodyProgress(std::uint64_t, std::uint64_t) override
    {
        if (action == Action::ShrinkFile && !shrunk)
            shrunk = ::truncate(dump.c_str(), 1024) == 0;
    }
    bool cancelRequested() override { return action == Action::CancelAtOnce; }

private:
    Action action;
    std::string dump;
    bool shrunk = false;
};

// Each row combines server behaviour, URL, file and observer action to bring about one cause. The
// checks after the send are the same for every row.
TEST(TransferFailure, NamesTheCauseOfEachFailure)
{
    enum class Target { Server, NoServer, TlsToPlainServer, FtpScheme };
    enum class File { Dump, Missing, Directory };
    struct Case {
        const char* name;
        std::vector<std::string> serverArgs;
        Target target;
        File file;
        Action action;
        // Idle bound handed to the request; empty in the rows that don't depend on one.
        std::optional<std::int32_t> timeoutMs;
        Cause cause;
        std::int32_t status; // the failure's status, and the one post reports
        // Whole seconds, rounded up: the silent server row sets 300 ms and expects 1. It is 0 for
        // causes other than NoAnswer.
        std::int32_t idleLimitSeconds;
        bool errorText;      // libcurl gave a text
    };
    // In the TLS row the server does answer 400, but in plain HTTP where the client expects a TLS
    // handshake, so the expected status stays 0.
    const Case cases[] = {
        {"success", {}, Target::Server, File::Dump, Action::None, {}, Cause::None, 0, 0, false},
        {"ftp scheme", {}, Target::FtpScheme, File::Dump, Action::None, {}, Cause::InvalidRequest, 0, 0, false},
        {"missing dump", {}, Target::Server, File::Missing, Action::None, {}, Cause::FileUnavailable, 0, 0, false},
        {"directory as dump", {}, Target::Server, File::Directory, Action::None, {}, Cause::FileUnavailable, 0, 0,
         false},
        {"dump shrinks while sent", {}, Target::Server, File::Dump, Action::ShrinkFile, {}, Cause::FileChanged, 0, 0,
         false},
        {"refused connection", {}, Target::NoServer, File::Dump, Action::None, {}, Cause::CouldNotConnect, 0, 0, true},
        {"TLS to a plain HTTP server", {"--answer-at-once", "--status", "400"}, Target::TlsToPlainServer, File::Dump,
         Action::None, 5000, Cause::TlsRefused, 0, 0, true},
        {"silent server", {"--never-answer"}, Target::Server, File::Dump, Action::None, 300, Cause::NoAnswer, 0, 1,
         false},
        {"reply incomplete", {"--length", "100"}, Target::Server, File::Dump, Action::None, {}, Cause::ReplyIncomplete,
         0, 0, true},
        {"reply too large", {"--entity-size", "2000000"}, Target::Server, File::Dump, Action::None, {},
         Cause::ReplyTooLarge, 0, 0, false},
        {"cancelled", {"--never-answer"}, Target::Server, File::Dump, Action::CancelAtOnce, {}, Cause::Cancelled, 0,
         0, false},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dump = dir.file("crash.dmp");
        // Written anew for each row, because the shrinking row leaves only 1024 bytes behind. The
        // 8 MiB size gives the observer time to truncate the file while part of it is still
        // unsent.
        testutil::writeFile(dump, std::string(8 * 1024 * 1024, 'd'));
        std::optional<testsupport::HttpTestServerProcess> server;
        // Without a server this port has no listener of ours, which is what gets the connection
        // refused. Otherwise the server's own port replaces it.
        int port = testsupport::findFreePort();
        if (c.target != Target::NoServer) {
            server.emplace(c.serverArgs);
            // Not an ASSERT, which would end the whole test: a server that fails to start costs
            // only its own row.
            EXPECT_TRUE(server->started());
            if (!server->started())
                continue;
            port = server->port();
        }
        const char* scheme = c.target == Target::TlsToPlainServer ? "https" : c.target == Target::FtpScheme ? "ftp"
                                                                                                           : "http";
        const std::string url = std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + "/upload.php";
        // The directory row uses the temporary directory itself, a path that exists but is no
        // regular file.
        const std::string path = c.file == File::Dump ? dump : c.file == File::Missing ? dir.file("none.dmp")
                                                                                        : dir.path();
        ActingObserver observer(c.action, dump);

        const UploadResult result =
            UploadExchange().send(testutil::uploadRequest(url, reportFields, path, c.timeoutMs), &observer);
        const TransferFailure& failure = result.failure;
        const std::int32_t status = result.status;
        const bool sent = result.result == SendResult::Succeeded;
        EXPECT_EQ(sent, c.cause == Cause::None) << c.name;
        EXPECT_EQ(failure.cause, c.cause) << c.name;
        EXPECT_EQ(failure.status, c.status) << c.name;
        EXPECT_EQ(failure.idleLimitSeconds, c.idleLimitSeconds) << c.name;
        EXPECT_EQ(!failure.errorText.empty(), c.errorText) << c.name << ": " << failure.errorText;
        // The host is expected on success too, and in rows that fail over the scheme or the file.
        EXPECT_EQ(failure.host, "127.0.0.1") << c.name;
        if (c.cause == Cause::HttpStatus) {
            EXPECT_EQ(status, c.status) << c.name;
        }
    }
}

// One sender makes both uploads, the rejected one first, so a cause or status kept from the 413
// would show up in the second result.
TEST(TransferFailure, TheSenderHandsTheCauseOnAndClearsItOnSuccess)
{
    testsupport::TempDir dir;
    const std::string dump = dir.file("crash.dmp");
    testutil::writeFile(dump, "MDMP");
    testsupport::HttpTestServerProcess rejecting({"--status", "413"});
    ASSERT_TRUE(rejecting.started());
    ReportSender sender(u"");
    const UploadResult rejected = sender.send(testutil::uploadRequest(rejecting.url(), reportFields, dump));
    EXPECT_EQ(rejected.result, SendResult::Rejected);
    EXPECT_EQ(rejected.status, 413);
    EXPECT_EQ(rejected.failure.cause, Cause::HttpStatus);
    EXPECT_EQ(rejected.failure.status, 413);

    testsupport::HttpTestServerProcess accepting({"--body", "Thanks"});
    ASSERT_TRUE(accepting.started());
    const UploadResult accepted = sender.send(testutil::uploadRequest(accepting.url(), reportFields, dump));
    EXPECT_EQ(accepted.result, SendResult::Succeeded);
    EXPECT_EQ(accepted.status, 200);
    EXPECT_EQ(accepted.reply, "Thanks");
    EXPECT_EQ(accepted.failure.cause, Cause::None);
    // The failure's status is 0 after a success even though the result's own status is 200.
    EXPECT_EQ(accepted.failure.status, 0);
}

// The bounds that hold when a request sets none: the idle bound and the reply cap.
TEST(TransferFailure, TheExchangeBoundsHoldWhereTheRequestSetsNone)
{
    testsupport::TempDir dir;
    const std::string dump = dir.file("crash.dmp");
    testutil::writeFile(dump, "MDMP");
    ExchangeBounds bounds;
    // Shorter than a second on purpose: the limit is reported in whole seconds, and 300 ms has to
    // come out as 1, not 0.
    bounds.idleTimeout = std::chrono::milliseconds(300);
    bounds.maxReplySize = 16;
    RandomBoundaries boundaries;
    const UploadExchange exchange(boundaries, bounds);

    testsupport::HttpTestServerProcess silent({"--never-answer"});
    ASSERT_TRUE(silent.started());
    const auto start = std::chrono::steady_clock::now();
    const UploadResult unanswered = exchange.send(testutil::uploadRequest(silent.url(), reportFields, dump));
    // Five seconds leaves ample room for a slow machine while still proving that the 300 ms bound
    // ended the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(unanswered.failure.cause, Cause::NoAnswer);
    EXPECT_EQ(unanswered.failure.idleLimitSeconds, 1);

    // The two bodies sit on either side of the cap: 16 bytes equal maxReplySize and are accepted,
    // 17 exceed it by one and are refused.
    const std::pair<const char*, Cause> replies[] = {{"sixteen bytes ok", Cause::None},
                                                     {"seventeen bytes!!", Cause::ReplyTooLarge}};
    for (const auto& [body, cause] : replies) {
        SCOPED_TRACE(body);
        testsupport::HttpTestServerProcess server({"--body", body});
        EXPECT_TRUE(server.started());
        const UploadResult result = exchange.send(testutil::uploadRequest(server.url(), reportFields, dump));
        EXPECT_EQ(result.failure.cause, cause);
    }
}

} // namespace

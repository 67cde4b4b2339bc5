// The example report server (examples/report-server/upload.php) under PHP's own
// server: a report is answered 200 only when it was stored whole.

#include "transport/httpformupload.h"

#include "http_php_server_process.h"
#include "http_test_temp_dir.h"
#include "transport_test_util.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using namespace transport;

using testutil::narrow;
using testutil::wide;

const FormFields fields{{u"prod", u"Zeph"}, {u"ver", u"1"}, {u"os", u"Linux"}, {u"comments_", u"x"}};

// The error code makes a folder that cannot be opened give an empty list instead of an exception,
// so a store that was never created counts as one with nothing in it.
std::vector<std::string> entries(const std::string& dir)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
        names.push_back(entry.path().filename().string());
    return names;
}

struct Answer {
    bool ok = false;
    std::int32_t status = 0;
    std::string text;
};

// Posts the dump with the form and gathers return value, HTTP status and reply text in one Answer.
// A status the call does not fill in stays 0.
Answer upload(const testsupport::PhpServerProcess& php, const std::string& dump, const FormFields& form = fields)
{
    Answer answer;
    std::u16string reply;
    answer.ok = HttpFormUpload::post(wide(php.url()), form, wide(dump), u"upload_file_minidump", 10000, &reply,
                                     &answer.status);
    answer.text = narrow(reply);
    return answer;
}

class ReportServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dump = dir.file("crash.dmp");
        testutil::writeFile(dump, std::string(100, 'd'));
        ASSERT_TRUE(std::filesystem::create_directory(dir.file("tmp")));
    }

    testsupport::TempDir dir;
    std::string dump;
};

TEST_F(ReportServerTest, AWriteThatFailsIsAnswered500AndNothingIsLeft)
{
    const std::string store = dir.file("reports");
    // Set before the server starts, because a process gets its environment when it is launched.
    const testutil::ScopedEnvironment storeVariable("REPORT_STORE", store);
    const testutil::ScopedEnvironment temporary("TMPDIR", dir.file("tmp"));
    // The server inherits a file size limit, as if the disk filled up: the dump
    // (100 bytes) fits, the long comments do not.
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error the script can answer, and an ignored signal stays ignored in a
    // program started from here.
    const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. With the hard limit unchanged, the saved value can be put
    // back without privileges.
    rlimit limited = saved;
    limited.rlim_cur = 2000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    testsupport::PhpServerProcess php(PHP_EXECUTABLE, REPORT_UPLOAD_SCRIPT);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previousHandler);
    // Checked only after the limit and the handler are restored, so that a failed start does not
    // leave the test process with either of them changed.
    ASSERT_TRUE(php.started());

    FormFields longComments = fields;
    // 5000 ASCII characters are 5000 bytes in UTF-8, well past the limit of 2000.
    longComments[u"comments_"] = std::u16string(5000, u'c');
    const Answer failed = upload(php, dump, longComments);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.status, 500);
    // The dump fits the limit, yet it must not stay behind without the rest of its report.
    EXPECT_EQ(entries(store), std::vector<std::string>{});

    // The same server, still limited, takes a report whose files are all small: the limit applies
    // to each file, not to their sum.
    const Answer stored = upload(php, dump);
    EXPECT_TRUE(stored.ok) << stored.text;
    EXPECT_EQ(entries(store).size(), 1u);
}

TEST_F(ReportServerTest, TheDefaultStoreIsAPrivateFolderOfItsOwn)
{
    const testutil::ScopedEnvironment storeVariable("REPORT_STORE", std::nullopt);
    const testutil::ScopedEnvironment temporary("TMPDIR", dir.file("tmp"));
    testsupport::PhpServerProcess php(PHP_EXECUTABLE, REPORT_UPLOAD_SCRIPT);
    ASSERT_TRUE(php.started());
    // With no store configured, the folder is expected under TMPDIR, with the effective user id in
    // its name.
    const std::string store = dir.file("tmp/crashreporter-reports-" + std::to_string(::geteuid()));

    const Answer created = upload(php, dump);
    EXPECT_TRUE(created.ok) << created.text;
    struct stat status {};
    // lstat does not follow links, so a link to a folder would not pass as a folder here.
    ASSERT_EQ(::lstat(store.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits; the
    // mode must be exactly 0700.
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    EXPECT_EQ(entries(store).size(), 1u);

    // Made first by somebody else, or open to others: refused, nothing stored.
    struct Case {
        const char* name;
        // Turns the new private folder at the store's path into the state that must be refused.
        std::function<void()> prepare;
    };
    const std::string elsewhere = dir.file("elsewhere");
    ASSERT_TRUE(std::filesystem::create_directory(elsewhere));
    // The link's target is itself private, so that in the link case the link is the only ground
    // for refusal.
    ASSERT_EQ(::chmod(elsewhere.c_str(), 0700), 0);
    std::vector<Case> cases = {
        {"open to others", [&] { ASSERT_EQ(::chmod(store.c_str(), 0777), 0); }},
        {"a link to another folder", [&] {
             std::filesystem::remove_all(store);
             ASSERT_EQ(::symlink(elsewhere.c_str(), store.c_str()), 0);
         }},
        {"a plain file", [&] {
             std::filesystem::remove_all(store);
             testutil::writeFile(store, "");
         }},
    };
    // Giving a folder to another user takes root's rights, so this case is added only when the
    // tests run as root.
    if (::geteuid() == 0)
        cases.push_back({"owned by another user", [&] {
                             std::filesystem::remove_all(store);
                             ASSERT_EQ(::mkdir(store.c_str(), 0700), 0);
                             ASSERT_EQ(::chown(store.c_str(), 65534, 65534), 0);
                         }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty private folder. remove_all deletes a link itself and not
        // what it points to, so elsewhere survives the link case.
        std::filesystem::remove_all(store);
        EXPECT_EQ(::mkdir(store.c_str(), 0700), 0);
        c.prepare();
        const Answer refused = upload(php, dump);
        EXPECT_FALSE(refused.ok) << c.name;
        EXPECT_EQ(refused.status, 500) << c.name;
        EXPECT_EQ(entries(elsewhere), std::vector<std::string>{}) << c.name;
        // symlink_status looks at the path itself. After the link and plain file cases there is no
        // folder here to list; a write through the link would show in elsewhere above.
        if (std::filesystem::is_directory(std::filesystem::symlink_status(store))) {
            EXPECT_EQ(entries(store), std::vector<std::string>{}) << c.name;
        }
    }
}

} // namespace

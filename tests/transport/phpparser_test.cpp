/*
 * Sends reports to a real PHP server whose script echoes what PHP's form parser made of them, and
 * compares that echo with what was sent. Names, values and file contents are compared in hex, so
 * that zero bytes and line ends cannot blur the comparison. The first two tests go through the
 * HttpFormUpload adapter with UTF-16 text; the last uses UploadExchange directly, where the file
 * part can be described apart from the file read.
 */
#include "transport/httpformupload.h"
#include "transport/uploadexchange.h"

#include "http_php_server_process.h"
#include "http_test_temp_dir.h"
#include "transport_test_util.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace transport;

// PHP's own multipart parser must get back every field and the file exactly.
TEST(PhpParser, ReceivesEveryFieldAndTheFileExactly)
{
    testsupport::TempDir dir;
    testsupport::PhpServerProcess php(PHP_EXECUTABLE, PHP_FORM_ECHO_SCRIPT);
    ASSERT_TRUE(php.started());

    // Begins with zero bytes and a line of two hyphens, which resembles a delimiter without being
    // one; the 12 counts the zeros in. The loop then adds 100000 bytes that run through all 256
    // values, as 31 is odd.
    std::string dump("MDMP\0\0\r\n--\r\n", 12);
    for (int i = 0; i < 100000; ++i)
        dump.push_back(static_cast<char>(i * 31 + 7));
    const std::string dumpPath = dir.file("crash 2024.dmp");
    testutil::writeFile(dumpPath, dump);

    const FormFields fields{
        {u"prod", u"Zeph Studio"},
        {u"ver", u"4.0.1"},
        {u"os", u""},
        {u"comments_", u"user@example.com\nIt \"froze\" when saving\r\nd\u00e9j\u00e0 vu \u20ac"},
    };
    std::u16string reply;
    std::int32_t status = 0;
    ASSERT_TRUE(HttpFormUpload::post(testutil::wide(php.url()), fields, testutil::wide(dumpPath),
                                     u"upload_file_minidump", std::nullopt, &reply, &status));
    EXPECT_EQ(status, 200);

    std::string expected;
    // Walking the map gives the key order in which the body lists the fields, so the lines come in
    // the order of the reply.
    for (const auto& field : fields)
        expected += "field " + testutil::hex(testutil::narrow(field.first)) + " " + testutil::hex(testutil::narrow(field.second)) + "\n";
    // PHP keeps only the last path component of a filename.
    expected += "file " + testutil::hex("upload_file_minidump") + " " + testutil::hex("crash 2024.dmp") + " application/octet-stream 0 "
        + testutil::hex(dump) + "\n";
    EXPECT_EQ(testutil::narrow(reply), expected);
}

// A quote in the directory name once made the file part a part named "prod...".
TEST(PhpParser, AQuoteInThePathStaysInTheFileName)
{
    testsupport::TempDir dir;
    testsupport::PhpServerProcess php(PHP_EXECUTABLE, PHP_FORM_ECHO_SCRIPT);
    ASSERT_TRUE(php.started());
    // Written raw, this directory would end the filename parameter early and add a second name
    // parameter to the file part.
    const std::string folder = dir.file("x\"; name=\"prod");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    testutil::writeFile(folder + "/crash.dmp", "MDMP");

    std::u16string reply;
    ASSERT_TRUE(HttpFormUpload::post(testutil::wide(php.url()), FormFields{{u"ver", u"1"}},
                                     testutil::wide(folder + "/crash.dmp"), u"upload_file_minidump", std::nullopt,
                                     &reply, nullptr));
    // The whole reply is compared, so an additional field or a renamed file part would show. The
    // directory is gone because PHP keeps just the last path component.
    EXPECT_EQ(testutil::narrow(reply), "field " + testutil::hex("ver") + " " + testutil::hex("1") + "\nfile " + testutil::hex("upload_file_minidump")
                                           + " " + testutil::hex("crash.dmp") + " application/octet-stream 0 " + testutil::hex("MDMP") + "\n");
}

// A report kept elsewhere, or sent in another form, names its file and type itself:
// what the parser sees is the part's filename and content type, with the bytes of
// the file read.
TEST(PhpParser, TheFilePartSaysWhatTheRequestSetsAndSendsTheFileRead)
{
    testsupport::TempDir dir;
    testsupport::PhpServerProcess php(PHP_EXECUTABLE, PHP_FORM_ECHO_SCRIPT);
    ASSERT_TRUE(php.started());
    // The name on disk differs from the name reported below, so the echo shows which of the two
    // was sent.
    const std::string kept = dir.file("pending-0001");
    testutil::writeFile(kept, std::string("\x1f\x8b\0packed", 9));

    UploadRequest request;
    request.url = php.url();
    request.fields = reportFields({"Zeph", "4.0.1", "Linux", "me@example.com\nboom"});
    request.file.path = kept;
    // This path need not exist: the bytes come from file.path, and this text goes into the header
    // alone.
    request.file.fileName = "/home/ana/dumps/8c1e-42.dmp.gz";
    request.file.contentType = "application/gzip";
    const UploadResult result = UploadExchange().send(request);
    ASSERT_EQ(result.result, SendResult::Succeeded) << int(result.failure.cause);

    // Builds one line of the echo for a field. The reply is a plain std::string at this level, so
    // it needs no conversion.
    const auto field = [](const std::string& name, const std::string& value) {
        return "field " + testutil::hex(name) + " " + testutil::hex(value) + "\n";
    };
    // The fields come back in key order, not in the order given to reportFields. The part name was
    // not set above, so upload_file_minidump is the default of the request's file part.
    EXPECT_EQ(result.reply, field("comments_", "me@example.com\nboom") + field("os", "Linux") + field("prod", "Zeph")
                                + field("ver", "4.0.1") + "file " + testutil::hex("upload_file_minidump") + " "
                                + testutil::hex("8c1e-42.dmp.gz") + " application/gzip 0 "
                                + testutil::hex(std::string("\x1f\x8b\0packed", 9)) + "\n");
}

} // namespace

/*
 * Pins the bytes of a multipart/form-data upload body without a network: which field names pass,
 * what a boundary looks like, how the fields and the file part are laid out, and how names are
 * escaped. The body tests write a small file into a temporary directory, hand its path to the
 * transport code and compare the result with text built around one fixed boundary. The failure
 * tests for bodies and file reads fill the output beforehand, which shows that a failed call
 * leaves it untouched.
 */
#include "transport/httpformupload.h"
#include "transport/multipartbody.h"
#include "transport/utfconversion.h"

#include "http_test_temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace transport;

// Has the shape that makeBoundary gives, 27 hyphens and 16 upper-case hex digits, but stays
// constant so that the expected bodies can be spelled out.
const std::u16string boundary = u"---------------------------0000002A1234ABCD";

// The stream is a temporary, so it is flushed and closed when the statement ends and the code
// under test can read the file at once.
void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Copies one byte into one UTF-16 unit, which is right for ASCII alone. Paths that may hold other
// characters go through utf8ToUtf16 instead, because the two UTF-8 bytes of an e acute would
// become two wrong units here.
std::u16string wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// The accepted range runs from the space to 0x7F without the double quote. The rows sit on both
// edges: 0x1F and 0x80 fail, 0x20 and 0x7F pass.
TEST(FieldNames, AcceptOnlyNonEmptyAsciiWithoutQuote)
{
    struct Case {
        const char* name;
        std::u16string key;
        bool valid;
    };
    const Case cases[] = {
        {"plain", u"comments_", true},
        {"single space", u" ", true},
        {"contains 0x7F", u"a\u007Fb", true},
        {"empty", u"", false},
        {"tab", u"a\tb", false},
        {"double quote", u"a\"b", false},
        {"0x80", u"a\u0080", false},
        {"e acute", u"caf\u00e9", false},
        {"below space", std::u16string{u'a', char16_t(0x1F)}, false},
    };
    for (const Case& c : cases) {
        // The tested key sits beside a valid one, so a single bad name must refuse the whole set.
        // The value holds quotes, a non-ASCII letter and a line end to show that values are not
        // judged.
        const FormFields fields{{u"ok", u"value"}, {c.key, u"\"any value\" \u00e9\r\n"}};
        EXPECT_EQ(HttpFormUpload::fieldNamesValid(fields), c.valid) << c.name;
    }
    // A form without fields is valid, since a body may consist of the file part alone.
    EXPECT_TRUE(HttpFormUpload::fieldNamesValid(FormFields{}));
}

TEST(Boundary, HasPrefixAndSixteenUpperHexDigitsAndChanges)
{
    const std::u16string first = HttpFormUpload::makeBoundary();
    const std::u16string second = HttpFormUpload::makeBoundary();
    for (const std::u16string& b : {first, second}) {
        // 27 hyphens plus 16 hex digits make 43 units.
        EXPECT_EQ(b.size(), 43u);
        EXPECT_EQ(b.substr(0, 27), std::u16string(27, u'-'));
        for (char16_t unit : b.substr(27))
            EXPECT_TRUE((unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'F')) << char(unit);
    }
    EXPECT_NE(first, second);

    const std::u16string header = HttpFormUpload::makeContentTypeHeader(first);
    // The text before the boundary has 44 characters, and 44 + 43 = 87. The header carries no line
    // end of its own.
    EXPECT_EQ(header.size(), 87u);
    EXPECT_EQ(header, u"Content-Type: multipart/form-data; boundary=" + first);
}

TEST(Body, LaysOutFieldsInKeyOrderThenTheFile)
{
    testsupport::TempDir dir;
    const std::string dumpPath = dir.file("r\u00e9port.dmp");
    // The length is given because the zero byte would otherwise end the text: 4 letters, the zero,
    // CR, LF, 0xFF and "end" make 11. The literal is split after \xFF because the "e" would be
    // read as one more hex digit of the escape.
    const std::string dump("MDMP\0\r\n\xFF" "end", 11);
    writeFile(dumpPath, dump);

    // Inserted out of order; values carry quotes, a line end, non-ASCII text,
    // and one is empty.
    FormFields fields;
    fields[u"ver"] = u"1.2";
    fields[u"prod"] = u"Zeph";
    fields[u"os"] = u"";
    // Line ends and quotes in a value go out as they are, a lone LF included; just the e acute
    // changes, into its two UTF-8 bytes.
    fields[u"comments_"] = u"me@example.com\nIt said \"boom\"\r\ncaf\u00e9";

    std::string body;
    ASSERT_TRUE(HttpFormUpload::buildBody(fields, HttpFormUpload::utf8ToUtf16(dumpPath),
                                          u"upload_file_minidump", boundary, body));

    // A delimiter line is the boundary with two more hyphens in front, hence 29 here against 27 in
    // the constant.
    const std::string d = "-----------------------------0000002A1234ABCD";
    // A part is its delimiter line, its headers, a blank line, the content and a CRLF. The empty
    // "os" still gets its blank line and closing CRLF, and the last delimiter ends in two further
    // hyphens.
    const std::string expected = d + "\r\n"
        "Content-Disposition: form-data; name=\"comments_\"\r\n\r\n"
        "me@example.com\nIt said \"boom\"\r\ncaf\xC3\xA9\r\n"
        + d + "\r\n"
        "Content-Disposition: form-data; name=\"os\"\r\n\r\n"
        "\r\n"
        + d + "\r\n"
        "Content-Disposition: form-data; name=\"prod\"\r\n\r\n"
        "Zeph\r\n"
        + d + "\r\n"
        "Content-Disposition: form-data; name=\"ver\"\r\n\r\n"
        "1.2\r\n"
        + d + "\r\n"
        "Content-Disposition: form-data; name=\"upload_file_minidump\"; filename=\"" + dumpPath + "\"\r\n"
        "Content-Type: application/octet-stream\r\n"
        "\r\n"
        + dump + "\r\n"
        + d + "--\r\n";
    EXPECT_EQ(body, expected);
}

TEST(Body, WithoutFieldsAndWithAnEmptyFileHasOnlyTheFilePart)
{
    testsupport::TempDir dir;
    writeFile(dir.file("empty.dmp"), "");
    std::string body;
    // A relative path goes out as the relative text.
    const std::string relative = std::filesystem::relative(dir.file("empty.dmp")).string();
    ASSERT_TRUE(HttpFormUpload::buildBody(FormFields{}, wide(relative), u"f", boundary, body));
    const std::string d = "-----------------------------0000002A1234ABCD";
    // Three line ends follow the content type: one ends that header, one is the blank line, and
    // one closes the content of zero bytes.
    EXPECT_EQ(body, d + "\r\nContent-Disposition: form-data; name=\"f\"; filename=\"" + relative + "\"\r\n"
                  "Content-Type: application/octet-stream\r\n\r\n\r\n" + d + "--\r\n");
}

TEST(Body, QuotesAndLineEndsInTheNamesArePercentEncoded)
{
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        std::string directory; // below the temporary one; the file in it is crash.dmp
        std::u16string partName;
        // The "@" marks where the temporary directory's path goes, which is known only at run
        // time.
        std::string disposition;
    };
    // A quote becomes %22, CR %0D and LF %0A. A percent sign is not escaped itself, so the
    // encoding cannot be reversed without doubt: a literal %22 in a name would look the same as a
    // quote.
    const Case cases[] = {
        {"a quote that would start a parameter", "x\"; name=\"prod", u"f",
         "name=\"f\"; filename=\"@/x%22; name=%22prod/crash.dmp\""},
        {"line ends that would start a header", "a\r\nContent-Type: text\nb", u"f",
         "name=\"f\"; filename=\"@/a%0D%0AContent-Type: text%0Ab/crash.dmp\""},
        {"other bytes stay, a percent sign too", "100% caf\xC3\xA9 'x' \\ ;", u"f",
         "name=\"f\"; filename=\"@/100% caf\xC3\xA9 'x' \\ ;/crash.dmp\""},
        {"the part name too", "d", u"up\"lo\nad", "name=\"up%22lo%0Aad\"; filename=\"@/d/crash.dmp\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir.file(c.directory);
        // The odd directory must really exist, because buildBody reads the file through the same
        // path that it writes into the header.
        EXPECT_TRUE(std::filesystem::create_directory(folder));
        writeFile(folder + "/crash.dmp", "MDMP");
        std::string body;
        EXPECT_TRUE(HttpFormUpload::buildBody(FormFields{}, HttpFormUpload::utf8ToUtf16(folder + "/crash.dmp"),
                                              c.partName, boundary, body));
        std::string expected = c.disposition;
        expected.replace(expected.find('@'), 1, dir.path());
        const std::string line = "Content-Disposition: form-data; " + expected + "\r\n";
        // The search text starts at a line end and runs through the content type line, so a
        // disposition that was broken in two or followed by an additional header would not match.
        EXPECT_NE(body.find("\r\n" + line + "Content-Type: application/octet-stream\r\n"), std::string::npos)
            << c.name << "\n" << body;
    }
}

TEST(Body, FailsAndLeavesTheOutputWhenTheFileCannotBeRead)
{
    testsupport::TempDir dir;
    writeFile(dir.file("ok.dmp"), "x");
    struct Case {
        const char* name;
        std::string path;
        std::u16string partName;
    };
    // The last row names a readable file, so the empty part name alone must cause the failure.
    const Case cases[] = {
        {"missing file", dir.file("missing.dmp"), u"f"},
        {"directory", dir.path(), u"f"},
        {"empty path", "", u"f"},
        {"empty part name", dir.file("ok.dmp"), u""},
    };
    for (const Case& c : cases) {
        std::string body = "previous";
        // The form has a valid field, so a body that was filled part by part before the file was
        // checked would show up as text after "previous".
        EXPECT_FALSE(HttpFormUpload::buildBody(FormFields{{u"a", u"b"}}, wide(c.path), c.partName, boundary, body))
            << c.name;
        EXPECT_EQ(body, "previous") << c.name;
    }
}

// The part's header is made of what the request names: a line end in the content type
// would add a header line of its own.
TEST(Body, IsNotFramedForAPartItCannotName)
{
    testsupport::TempDir dir;
    writeFile(dir.file("ok.dmp"), "x");
    // Takes the part by value, so setting the path does not touch the caller's copy. A file that
    // fails to open also gives false, which is why a case that must succeed comes first.
    const auto framed = [&](FilePart part) {
        part.path = dir.file("ok.dmp");
        std::optional<UploadFile> file = UploadFile::open(part.path);
        return file && MultipartBody::frame({{"a", "b"}}, part, toUtf8(boundary), std::move(*file),
                                            MultipartBody::Clash::Ignore);
    };
    FilePart part;
    part.fileName = "crash.dmp";
    EXPECT_TRUE(framed(part));
    // An empty type, a type that brings a whole header line, and a type with just a trailing LF
    // are all refused.
    for (const char* type : {"", "application/gzip\r\nX-Injected: 1", "text/plain\n"}) {
        part.contentType = type;
        EXPECT_FALSE(framed(part)) << type;
    }
    // With a valid type restored, the empty file name is the one reason left to refuse.
    part.contentType = "application/gzip";
    part.fileName.clear();
    EXPECT_FALSE(framed(part));
}

TEST(ReadFile, FailsWhenTheReadDeliversLessThanTheLength)
{
    // sysfs reports 4096 bytes for every attribute and delivers a few.
    const char* path = "/sys/devices/system/cpu/online";
    struct stat status {};
    // The case needs a file whose reported size is larger than what a read delivers; where this
    // attribute is absent or reports another size there is nothing to test.
    if (::stat(path, &status) != 0 || status.st_size != 4096)
        GTEST_SKIP() << "no sysfs attribute to read";
    std::string contents = "kept";
    EXPECT_FALSE(HttpFormUpload::readFile(wide(path), contents));
    EXPECT_EQ(contents, "kept");
}

TEST(ReadFile, AppendsBinaryBytesUnchanged)
{
    testsupport::TempDir dir;
    // 70000 bytes is more than 64 KiB, and since 7 is odd, i * 7 runs through all 256 byte values,
    // zero bytes and line ends among them.
    std::string bytes(70000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    writeFile(dir.file("bin"), bytes);
    std::string contents = "head";
    ASSERT_TRUE(HttpFormUpload::readFile(wide(dir.file("bin")), contents));
    // The bytes are added after what the string already held; it is not cleared first.
    EXPECT_EQ(contents, "head" + bytes);
}

} // namespace

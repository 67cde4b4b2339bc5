// Body building, read back by a multipart parser written here from RFC 2046 and
// RFC 7578 (not the transport's code): the field names are checked first, and
// whenever nothing the body carries holds the boundary, every field and the file
// arrive unchanged and in key order.

#include "fuzz_support.h"

#include "transport/httpformupload.h"
#include "transport/utfconversion.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <optional>
#include <vector>

namespace {

// Builds a multipart body from fuzzed fields and one in-memory file, splits it again and compares
// each part with what went in. The entry point draws the boundary, the fields, the part name and
// the file contents from the input in that order, and the resulting body goes to parseMultipart.
// That cuts it at the boundary and has parseHeaders fill a Part, one takeParameter call per
// parameter. Refused field names end a run early, and so does a boundary inside the data, because
// such a body can't be split back reliably.
struct Part {
    std::string name;
    // Empty when the header has no filename parameter, which is how a plain field is told from a
    // file sent under an empty name.
    std::optional<std::string> filename;
    std::string contentType;
    std::string content;
};

// One parameter of a Content-Disposition value: ; key="value" (no escapes in
// the quoted text, as form-data sends it).
bool takeParameter(const std::string& line, std::size_t& pos, std::string& key, std::string& value)
{
    // The caller keeps pos inside the line, as compare throws when it starts past the end. After a
    // false return pos may already have moved, so parsing can't resume.
    if (line.compare(pos, 2, "; ") != 0)
        return false;
    pos += 2;
    const std::size_t equals = line.find("=\"", pos);
    if (equals == std::string::npos)
        return false;
    key = line.substr(pos, equals - pos);
    // For ; name="a" from pos 0, equals is 6, the key is the 4 characters from 2, close is 9, the
    // value is the 1 character at 8, and pos ends at 10.
    const std::size_t close = line.find('"', equals + 2);
    if (close == std::string::npos)
        return false;
    value = line.substr(equals + 2, close - equals - 2);
    pos = close + 1;
    return true;
}

bool parseHeaders(const std::string& head, Part& part)
{
    std::size_t start = 0;
    bool disposition = false;
    while (start <= head.size()) {
        // The last line has no line end, so npos is cut down to the head's size; start then
        // becomes size + 2 and ends the loop.
        const std::size_t end = std::min(head.find("\r\n", start), head.size());
        const std::string line = head.substr(start, end - start);
        start = end + 2;
        const std::string dispositionPrefix = "Content-Disposition: form-data";
        const std::string typePrefix = "Content-Type: ";
        if (line.compare(0, dispositionPrefix.size(), dispositionPrefix) == 0) {
            if (disposition)
                return false;
            disposition = true;
            std::size_t pos = dispositionPrefix.size();
            std::string key, value;
            while (pos < line.size()) {
                if (!takeParameter(line, pos, key, value))
                    return false;
                if (key == "name")
                    part.name = value;
                else if (key == "filename")
                    part.filename = value;
                else
                    return false;
            }
        } else if (line.compare(0, typePrefix.size(), typePrefix) == 0) {
            part.contentType = line.substr(typePrefix.size());
        } else {
            // An unknown header or an empty line fails the whole part, so an unexpected addition
            // to the body shows up as a failed check.
            return false;
        }
    }
    return disposition;
}

std::optional<std::vector<Part>> parseMultipart(const std::string& body, const std::string& boundary)
{
    const std::string dashBoundary = "--" + boundary;
    // The line break before a boundary belongs to the delimiter, not to the content. The first
    // boundary has none before it and is matched separately.
    const std::string boundaryLine = "\r\n" + dashBoundary;
    if (body.compare(0, dashBoundary.size(), dashBoundary) != 0)
        return std::nullopt;
    std::size_t pos = dashBoundary.size();
    std::vector<Part> parts;
    for (;;) {
        // Closing dashes count only if one line end follows and the body stops there.
        if (body.compare(pos, 2, "--") == 0)
            return body.compare(pos + 2, std::string::npos, "\r\n") == 0 ? std::optional(parts) : std::nullopt;
        if (body.compare(pos, 2, "\r\n") != 0)
            return std::nullopt;
        pos += 2;
        const std::size_t next = body.find(boundaryLine, pos);
        if (next == std::string::npos)
            return std::nullopt;
        const std::string whole = body.substr(pos, next - pos);
        // The first blank line ends the headers; later ones stay in the content.
        const std::size_t headEnd = whole.find("\r\n\r\n");
        if (headEnd == std::string::npos)
            return std::nullopt;
        Part part;
        if (!parseHeaders(whole.substr(0, headEnd), part))
            return std::nullopt;
        part.content = whole.substr(headEnd + 4);
        parts.push_back(std::move(part));
        pos = next + boundaryLine.size();
    }
}

// Undoes the three escapes of names and file names.
std::string unescaped(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Near the end substr returns fewer than three characters, which match no code and are
        // copied as they are.
        const std::string code = text.substr(i, 3);
        if (code == "%22" || code == "%0D" || code == "%0A") {
            out.push_back(code == "%22" ? '"' : code == "%0D" ? '\r' : '\n');
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// A name that already holds such a code would be changed by unescaped, so it can't be compared
// that way.
bool holdsPercentCode(const std::string& text)
{
    return text.find("%22") != std::string::npos || text.find("%0D") != std::string::npos
        || text.find("%0A") != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Shared by all runs in the process; write truncates it first, so no earlier contents remain.
    static fuzzsupport::MemoryFile file;
    FuzzedDataProvider input(data, size);

    std::string boundaryText = "---------------------------";
    const std::uint64_t bits = input.ConsumeIntegral<std::uint64_t>();
    // Sixteen hex digits, highest four bits first: 0x1F gives fourteen zeros, then 1F.
    for (int shift = 60; shift >= 0; shift -= 4)
        boundaryText.push_back("0123456789ABCDEF"[(bits >> shift) & 15]);
    const std::u16string boundary = transport::fromUtf8(boundaryText);

    transport::FormFields fields;
    const int count = input.ConsumeIntegralInRange(0, 5);
    for (int i = 0; i < count; ++i) {
        const std::u16string key = transport::fromUtf8(input.ConsumeRandomLengthString(16));
        // A repeated key overwrites its earlier value, so fields can hold fewer entries than
        // count.
        fields[key] = transport::fromUtf8(input.ConsumeRandomLengthString(256));
    }
    const std::u16string partName = transport::fromUtf8(input.ConsumeRandomLengthString(32));
    const std::string contents = input.ConsumeRemainingBytesAsString();

    if (!transport::HttpFormUpload::fieldNamesValid(fields))
        return 0;
    for (const auto& field : fields) {
        for (const char16_t unit : field.first)
            FUZZ_CHECK(unit >= 0x20 && unit <= 0x7F && unit != u'"');
    }
    if (!file.write(contents))
        return 0;
    const std::u16string path = transport::fromUtf8(file.path());

    std::string body;
    if (!transport::HttpFormUpload::buildBody(fields, path, partName, boundary, body)) {
        // The only accepted reason for a failed build is an empty part name.
        FUZZ_CHECK(transport::toUtf8(partName).empty());
        return 0;
    }

    const std::string partNameText = transport::toUtf8(partName);
    bool clash = contents.find(boundaryText) != std::string::npos
        || partNameText.find(boundaryText) != std::string::npos;
    for (const auto& field : fields)
        clash = clash || transport::toUtf8(field.first).find(boundaryText) != std::string::npos
            || transport::toUtf8(field.second).find(boundaryText) != std::string::npos;
    if (clash)
        return 0;

    const std::optional<std::vector<Part>> parts = parseMultipart(body, boundaryText);
    FUZZ_CHECK(parts);
    FUZZ_CHECK(parts->size() == fields.size() + 1);
    std::size_t i = 0;
    for (const auto& field : fields) {
        const Part& part = (*parts)[i++];
        // Compared with the converted text, not the raw fuzz bytes, which may not be valid UTF-8.
        FUZZ_CHECK(part.name == transport::toUtf8(field.first));
        FUZZ_CHECK(!part.filename);
        FUZZ_CHECK(part.content == transport::toUtf8(field.second));
    }
    const Part& filePart = parts->back();
    if (!holdsPercentCode(partNameText))
        FUZZ_CHECK(unescaped(filePart.name) == partNameText);
    FUZZ_CHECK(filePart.filename && *filePart.filename == file.path());
    FUZZ_CHECK(filePart.contentType == "application/octet-stream");
    FUZZ_CHECK(filePart.content == contents);
    return 0;
}

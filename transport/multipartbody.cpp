// The multipart/form-data body: field names checked, the boundary drawn, every
// part framed once, and the file streamed behind the framing.

#include "transport/multipartbody.h"

#include "files/regularfile.h"

#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace transport {

namespace {

constexpr char boundaryPrefix[] = "---------------------------";
constexpr char contentTypePrefix[] = "Content-Type: multipart/form-data; boundary=";

// 64 bits from the system's random source, so that no two runs share a boundary.
std::uint64_t randomBits()
{
    std::uint64_t bits = 0;
    for (;;) {
        // An interrupted call is tried again, while a short count or another error leaves the loop
        // for the fallback below.
        const ssize_t count = ::getrandom(&bits, sizeof bits, 0);
        if (count == ssize_t(sizeof bits))
            return bits;
        if (count < 0 && errno == EINTR)
            continue;
        break;
    }
    std::random_device device;
    // Two 32-bit draws fill the upper and lower halves.
    return (std::uint64_t(device()) << 32) ^ device();
}

// A quote, CR or LF would end a name or filename value early and let the rest of
// it pass for parameters or headers of its own; browsers percent-encode just these.
std::string headerParameterValue(const std::string& value)
{
    std::string escaped;
    // Enough when nothing is escaped; each escape adds two bytes, so a"b of 3 bytes becomes a%22b
    // of 5.
    escaped.reserve(value.size());
    for (const char c : value) {
        if (c == '"')
            escaped.append("%22");
        else if (c == '\r')
            escaped.append("%0D");
        else if (c == '\n')
            escaped.append("%0A");
        else
            escaped.push_back(c);
    }
    return escaped;
}

// The value goes out unescaped, so a boundary inside it has to be ruled out beforehand with
// boundaryInTexts(). The final line end lets the next part's delimiter start on a line of its own.
std::string fieldPart(const std::string& boundary, const std::string& name, const std::string& value)
{
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + headerParameterValue(name) + "\"\r\n\r\n"
        + value + "\r\n";
}

// The file part's header lines, up to the empty line before the file's bytes.
std::string filePartHead(const std::string& boundary, const FilePart& part)
{
    // Unlike the two names, the content type is written as it is; frame() refuses one with a line
    // end before this runs.
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + headerParameterValue(part.name)
        + "\"; filename=\"" + headerParameterValue(part.fileName) + "\"\r\nContent-Type: " + part.contentType
        + "\r\n\r\n";
}

// One rule for UTF-16 units and UTF-8 bytes alike: a valid name is ASCII, so it
// is the same name in both.
bool fieldNameUnit(unsigned unit) { return unit >= 0x20 && unit <= 0x7F && unit != '"'; }
// Byte 0xC3 becomes 195 whether char is signed or not, and fieldNameUnit() refuses it as above
// 0x7F.
unsigned unitValue(char unit) { return static_cast<unsigned char>(unit); }
unsigned unitValue(char16_t unit) { return unit; }

template <typename Fields>
bool namesValid(const Fields& fields)
{
    for (const auto& field : fields) {
        if (field.first.empty())
            return false;
        for (const auto unit : field.first) {
            if (!fieldNameUnit(unitValue(unit)))
                return false;
        }
    }
    return true;
}

// Starts with a line end because the file's bytes, unlike a field's value, are not followed by
// one.
std::string closingBoundary(const std::string& boundary) { return "\r\n--" + boundary + "--\r\n"; }

// Needs `offset` within `piece`, or the subtraction would wrap. With 100 bytes, offset 90 and
// capacity 64 it delivers 10; at offset 100 it delivers 0 and still returns true, which is how the
// body's end shows.
bool copyFrom(const std::string& piece, std::size_t& offset, char* buffer, std::size_t capacity,
              std::size_t& delivered)
{
    delivered = std::min(capacity, piece.size() - offset);
    std::memcpy(buffer, piece.data() + offset, delivered);
    offset += delivered;
    return true;
}

} // namespace

Utf8FormFields reportFields(const ReportValues& values)
{
    return {{commentsFieldName, values.comments},
            {osFieldName, values.os},
            {productFieldName, values.product},
            {versionFieldName, values.version}};
}

bool fieldNamesValid(const Utf8FormFields& fields) { return namesValid(fields); }

bool fieldNamesValid(const FormFields& fields) { return namesValid(fields); }

std::string makeBoundary()
{
    // 27 hyphens, 16 digits and the terminating zero make 44. The zero padding in the format keeps
    // the length at 43 even for small numbers.
    char text[44];
    std::snprintf(text, sizeof text, "%s%016llX", boundaryPrefix, static_cast<unsigned long long>(randomBits()));
    return std::string(text, 43);
}

std::string makeContentTypeHeader(const std::string& boundary) { return contentTypePrefix + boundary; }

// The file's content is not searched here; MultipartBody scans it as it is read. The path is left
// out because it is not part of the body.
bool boundaryInTexts(const std::string& boundary, const Utf8FormFields& fields, const FilePart& file)
{
    const auto holds = [&](const std::string& text) { return text.find(boundary) != std::string::npos; };
    if (holds(file.name) || holds(file.fileName) || holds(file.contentType))
        return true;
    for (const auto& field : fields) {
        if (holds(field.first) || holds(field.second))
            return true;
    }
    return false;
}

std::optional<UploadFile> UploadFile::open(const std::string& path)
{
    std::optional<files::RegularFile> file = files::RegularFile::open(path);
    if (!file)
        return std::nullopt;
    return UploadFile(std::move(*file));
}

bool UploadFile::read(char* buffer, std::size_t capacity, std::size_t& delivered)
{
    delivered = 0;
    const std::uint64_t left = file.size() - consumed;
    // The minimum is taken in 64 bits before narrowing, so a large remainder is not cut. Bytes
    // added to the file after opening stay outside `left` and are not read.
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(capacity, left));
    while (wanted > 0) {
        const ssize_t count = ::read(file.descriptor(), buffer, wanted);
        if (count < 0 && errno == EINTR)
            continue;
        // Zero here means the file ended before its measured length, since `wanted` is above zero.
        if (count <= 0)
            return false;
        delivered = static_cast<std::size_t>(count);
        consumed += delivered;
        break;
    }
    return true;
}

bool UploadFile::appendTo(std::string& buffer)
{
    const std::size_t start = buffer.size();
    const std::uint64_t left = file.size() - consumed;
    if (left > buffer.max_size() - start)
        return false;
    // Sized first and then filled in place. The space after `filled` equals the file's unread
    // bytes throughout, so each read() has room and either advances or fails, and the loop ends.
    buffer.resize(start + static_cast<std::size_t>(left));
    std::size_t filled = start;
    std::size_t delivered = 0;
    while (!finished()) {
        // A file that shrank or a failed read must not go out padded with zeros.
        if (!read(&buffer[filled], buffer.size() - filled, delivered)) {
            // Only the buffer is restored; `consumed` keeps its advance, so a second attempt needs
            // a newly opened file.
            buffer.resize(start);
            return false;
        }
        filled += delivered;
    }
    return true;
}

std::optional<MultipartBody> MultipartBody::frame(const Utf8FormFields& fields, const FilePart& part,
                                                  const std::string& boundary, UploadFile file, Clash clash)
{
    // Checks only what would break the framing itself. Field names and a boundary inside the texts
    // are for the caller to check first, with fieldNamesValid() and boundaryInTexts().
    if (boundary.empty() || part.fileName.empty() || part.name.empty() || part.contentType.empty()
        || part.contentType.find_first_of("\r\n") != std::string::npos)
        return std::nullopt;
    std::string head;
    for (const auto& field : fields)
        head += fieldPart(boundary, field.first, field.second);
    head += filePartHead(boundary, part);
    return MultipartBody(std::move(head), closingBoundary(boundary), std::move(file), boundary, clash);
}

MultipartBody::MultipartBody(std::string head, std::string tail, UploadFile file, const std::string& boundary,
                             Clash policy)
    : head(std::move(head)), tail(std::move(tail)), file(std::move(file)), scan(boundary), policy(policy)
{
}

// The whole length, however much was read already; the file's share was fixed at opening, so the
// value does not change during a send.
std::uint64_t MultipartBody::size() const { return head.size() + file.length() + tail.size(); }

// Each call serves one section only, so a piece may be shorter than `capacity` with more to
// follow. Given a capacity above zero, the end is true with `delivered` 0. An empty file counts as
// finished at once, and the tail follows the head directly.
bool MultipartBody::read(char* buffer, std::size_t capacity, std::size_t& delivered)
{
    delivered = 0;
    if (headSent < head.size())
        return copyFrom(head, headSent, buffer, capacity, delivered);
    if (!file.finished()) {
        if (!file.read(buffer, capacity, delivered))
            return false;
        // The piece is already in `buffer` when it is scanned, so false is what keeps it from
        // being sent. A failed read returns false too; boundaryInFile() tells the two apart.
        clash = policy == Clash::StopTheBody && scan.occursIn(buffer, delivered);
        return !clash;
    }
    return copyFrom(tail, tailSent, buffer, capacity, delivered);
}

bool MultipartBody::appendTo(std::string& body)
{
    const std::size_t start = body.size();
    // Reserved to the final size, so the file is copied into the body once.
    if (size() < body.max_size() - start)
        body.reserve(start + static_cast<std::size_t>(size()));
    // Starts at `headSent`, so bytes already taken through read() are not repeated.
    body.append(head, headSent, std::string::npos);
    headSent = head.size();
    const std::size_t fileStart = body.size();
    if (!file.appendTo(body)) {
        body.resize(start);
        return false;
    }
    // Scans from `fileStart` because the head contains the boundary by design and would clash
    // every time.
    clash = policy == Clash::StopTheBody && scan.occursIn(body.data() + fileStart, body.size() - fileStart);
    if (clash) {
        body.resize(start);
        return false;
    }
    body.append(tail, tailSent, std::string::npos);
    tailSent = tail.size();
    return true;
}

} // namespace transport

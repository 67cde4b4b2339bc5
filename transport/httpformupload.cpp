#include "transport/httpformupload.h"

#include "transport/httpclient.h"
#include "transport/utfconversion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

constexpr char boundaryPrefix[] = "---------------------------";
constexpr char contentTypePrefix[] = "Content-Type: multipart/form-data; boundary=";

class ScopedFileDescriptor {
public:
    explicit ScopedFileDescriptor(int descriptor) : descriptor(descriptor) {}
    ScopedFileDescriptor(ScopedFileDescriptor&& other) noexcept : descriptor(other.descriptor)
    {
        other.descriptor = -1;
    }
    ScopedFileDescriptor(const ScopedFileDescriptor&) = delete;
    ScopedFileDescriptor& operator=(const ScopedFileDescriptor&) = delete;
    ScopedFileDescriptor& operator=(ScopedFileDescriptor&&) = delete;
    ~ScopedFileDescriptor()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    int get() const { return descriptor; }

private:
    int descriptor;
};

// The file to upload, opened once; its length is measured then and is all
// that is ever read of it.
class UploadFile {
public:
    // The one place the upload file is opened. Only a regular file has a
    // length to send; a directory or a pipe has none.
    static std::optional<UploadFile> open(const std::u16string& path)
    {
        const std::string localPath = HttpFormUpload::utf16ToUtf8(path);
        if (localPath.empty())
            return std::nullopt;
        ScopedFileDescriptor file(::open(localPath.c_str(), O_RDONLY | O_CLOEXEC));
        struct stat status {};
        if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
            return std::nullopt;
        return UploadFile(std::move(file), static_cast<std::uint64_t>(status.st_size));
    }

    std::uint64_t length() const { return measured; }

    // Reads the next bytes, at most up to the measured length. False when the
    // file ends early (it shrank) or a read fails.
    bool read(char* buffer, std::size_t capacity, std::size_t& delivered)
    {
        delivered = 0;
        const std::uint64_t left = measured - consumed;
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(capacity, left));
        while (wanted > 0) {
            const ssize_t count = ::read(file.get(), buffer, wanted);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                return false;
            delivered = static_cast<std::size_t>(count);
            consumed += delivered;
            break;
        }
        return true;
    }

    bool finished() const { return consumed == measured; }

private:
    UploadFile(ScopedFileDescriptor file, std::uint64_t length) : file(std::move(file)), measured(length) {}

    ScopedFileDescriptor file;
    std::uint64_t measured;
    std::uint64_t consumed = 0;
};

// Everything of the body around the file's bytes. buildBody and the
// streamed upload both put their bodies together from these two pieces.
struct BodyFrame {
    std::string head;
    std::string tail;
};

std::string fieldPart(const std::string& delimiter, const std::string& name, const std::string& value)
{
    return "--" + delimiter + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}

// The file part's header lines, up to the empty line before the file's bytes.
std::string filePartHead(const std::string& delimiter, const std::string& partName, const std::string& fileName)
{
    return "--" + delimiter + "\r\nContent-Disposition: form-data; name=\"" + partName + "\"; filename=\"" + fileName
        + "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
}

std::string closingDelimiter(const std::string& delimiter) { return "\r\n--" + delimiter + "--\r\n"; }

// False when the boundary, the file path or the part name is empty in UTF-8.
bool frameBody(const FormFields& fields, const std::u16string& filePath, const std::u16string& filePartName,
               const std::u16string& boundary, BodyFrame& frame)
{
    const std::string delimiter = HttpFormUpload::utf16ToUtf8(boundary);
    const std::string fileName = HttpFormUpload::utf16ToUtf8(filePath);
    const std::string partName = HttpFormUpload::utf16ToUtf8(filePartName);
    if (delimiter.empty() || fileName.empty() || partName.empty())
        return false;
    BodyFrame result;
    for (const auto& field : fields)
        result.head += fieldPart(delimiter, HttpFormUpload::utf16ToUtf8(field.first),
                                 HttpFormUpload::utf16ToUtf8(field.second));
    result.head += filePartHead(delimiter, partName, fileName);
    result.tail = closingDelimiter(delimiter);
    frame = std::move(result);
    return true;
}

// The body as the network takes it: the head, the file in the pieces libcurl
// asks for, then the tail. Only the length measured at the start goes out.
class MultipartStream : public transport::BodySource {
public:
    MultipartStream(BodyFrame frame, UploadFile file) : frame(std::move(frame)), file(std::move(file)) {}

    std::uint64_t size() const override { return frame.head.size() + file.length() + frame.tail.size(); }

    bool read(char* buffer, std::size_t capacity, std::size_t& delivered) override
    {
        delivered = 0;
        if (headSent < frame.head.size())
            return copyFrom(frame.head, headSent, buffer, capacity, delivered);
        if (!file.finished())
            return file.read(buffer, capacity, delivered);
        return copyFrom(frame.tail, tailSent, buffer, capacity, delivered);
    }

private:
    static bool copyFrom(const std::string& piece, std::size_t& offset, char* buffer, std::size_t capacity,
                         std::size_t& delivered)
    {
        delivered = std::min(capacity, piece.size() - offset);
        std::memcpy(buffer, piece.data() + offset, delivered);
        offset += delivered;
        return true;
    }

    BodyFrame frame;
    UploadFile file;
    std::size_t headSent = 0;
    std::size_t tailSent = 0;
};

std::u16string asciiToUtf16(const char* text)
{
    std::u16string result;
    for (; *text; ++text)
        result.push_back(static_cast<char16_t>(static_cast<unsigned char>(*text)));
    return result;
}

// Digits only, leading blanks skipped, saturating; text without digits is 0.
std::uint64_t parseDecimal(const std::string& text)
{
    std::string::size_type i = text.find_first_not_of(" \t");
    std::uint64_t value = 0;
    for (; i != std::string::npos && i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        if (value > (UINT64_MAX - digit) / 10)
            return UINT64_MAX;
        value = value * 10 + digit;
    }
    return value;
}

// The cause of a failed exchange, from what the request saw. The caller's own
// wish and the file come first, since either ends the exchange by itself.
void describeFailure(const transport::HttpRequest& request, TransferFailure& failure)
{
    using Cause = TransferFailure::Cause;
    using transport::ExchangeStop;
    const std::int32_t status = request.statusCode();
    switch (request.stopReason()) {
    case ExchangeStop::Cancelled:
        failure.cause = Cause::Cancelled;
        return;
    case ExchangeStop::BodyUnavailable:
        failure.cause = Cause::FileChanged;
        return;
    case ExchangeStop::IdleTimeout:
        failure.cause = Cause::NoAnswer;
        failure.idleLimitSeconds = static_cast<std::int32_t>((request.idleLimitHit().count() + 999) / 1000);
        return;
    case ExchangeStop::ReplyTooLarge:
        failure.cause = Cause::ReplyTooLarge;
        return;
    case ExchangeStop::StatusNotOk:
    case ExchangeStop::None:
        break;
    }
    if (status != 0 && status != 200) {
        failure.cause = Cause::HttpStatus;
        failure.status = status;
        return;
    }
    if (request.transferError() != transport::TransferError::None)
        failure.errorText = HttpFormUpload::utf8ToUtf16(request.errorText());
    if (status == 200) {
        failure.cause = Cause::ReplyIncomplete;
        return;
    }
    switch (request.transferError()) {
    case transport::TransferError::Connect:
        failure.cause = Cause::CouldNotConnect;
        return;
    case transport::TransferError::Tls:
        failure.cause = Cause::TlsRefused;
        return;
    case transport::TransferError::None:
    case transport::TransferError::Other:
        failure.cause = Cause::SendFailed;
        return;
    }
}

} // namespace

const char* HttpFormUpload::userAgent()
{
#if defined(__linux__)
    return "CrashReporter/1.0 (Linux)";
#elif defined(_WIN32)
    return "CrashReporter/1.0 (Windows)";
#elif defined(__APPLE__)
    return "CrashReporter/1.0 (macOS)";
#else
    return "CrashReporter/1.0 (Unix)";
#endif
}

bool HttpFormUpload::fieldNamesValid(const FormFields& fields)
{
    for (const auto& field : fields) {
        if (field.first.empty())
            return false;
        for (const char16_t unit : field.first) {
            if (unit < 0x20 || unit == u'"' || unit > 0x7F)
                return false;
        }
    }
    return true;
}

std::u16string HttpFormUpload::makeBoundary()
{
    const unsigned first = static_cast<unsigned>(std::rand());
    const unsigned second = static_cast<unsigned>(std::rand());
    char text[44];
    std::snprintf(text, sizeof text, "%s%08X%08X", boundaryPrefix, first, second);
    text[43] = '\0';
    return asciiToUtf16(text);
}

std::u16string HttpFormUpload::makeContentTypeHeader(const std::u16string& boundary)
{
    return asciiToUtf16(contentTypePrefix) + boundary;
}

namespace {

// Appends the rest of the file; `buffer` is as it was when false.
bool appendFile(UploadFile& file, std::string& buffer)
{
    const std::size_t start = buffer.size();
    if (file.length() > buffer.max_size() - start)
        return false;
    buffer.resize(start + static_cast<std::size_t>(file.length()));
    std::size_t filled = start;
    std::size_t delivered = 0;
    while (!file.finished()) {
        // A file that shrank or a failed read must not go out padded with zeros.
        if (!file.read(&buffer[filled], buffer.size() - filled, delivered)) {
            buffer.resize(start);
            return false;
        }
        filled += delivered;
    }
    return true;
}

} // namespace

bool HttpFormUpload::readFile(const std::u16string& path, std::string& buffer)
{
    std::optional<UploadFile> file = UploadFile::open(path);
    return file && appendFile(*file, buffer);
}

bool HttpFormUpload::buildBody(const FormFields& fields, const std::u16string& filePath,
                               const std::u16string& filePartName, const std::u16string& boundary,
                               std::string& body)
{
    BodyFrame frame;
    if (!frameBody(fields, filePath, filePartName, boundary, frame))
        return false;
    std::optional<UploadFile> file = UploadFile::open(filePath);
    if (!file)
        return false;
    // Reserved to the final size, so the dump is copied into the body once.
    std::string assembled;
    if (file->length() < assembled.max_size() - frame.head.size() - frame.tail.size())
        assembled.reserve(frame.head.size() + static_cast<std::size_t>(file->length()) + frame.tail.size());
    assembled += frame.head;
    if (!appendFile(*file, assembled))
        return false;
    assembled += frame.tail;
    body = std::move(assembled);
    return true;
}

std::string HttpFormUpload::utf16ToUtf8(const std::u16string& text) { return transport::toUtf8(text); }

std::u16string HttpFormUpload::utf8ToUtf16(const std::string& bytes) { return transport::fromUtf8(bytes); }

bool HttpFormUpload::post(const std::u16string& url, const FormFields& fields, const std::u16string& filePath,
                          const std::u16string& filePartName, std::optional<std::int32_t> timeoutMs,
                          std::u16string* reply, std::int32_t* statusCode, TransferObserver* observer,
                          TransferFailure* failure, const std::u16string& trustedAuthorities)
{
    using Cause = TransferFailure::Cause;
    if (statusCode)
        *statusCode = 0;
    if (failure)
        *failure = TransferFailure();
    const auto fail = [failure](Cause cause) {
        if (failure)
            failure->cause = cause;
        return false;
    };
    if (!fieldNamesValid(fields))
        return fail(Cause::InvalidRequest);

    transport::UrlComponents target;
    if (!transport::splitUrl(url, target))
        return fail(Cause::InvalidRequest);
    if (failure)
        failure->host = target.host;
    bool secure = false;
    if (target.scheme == u"https")
        secure = true;
    else if (target.scheme != u"http")
        return fail(Cause::InvalidRequest);

    transport::HttpRequest request(userAgent(), target, secure);
    if (!request.isOpen())
        return fail(Cause::SendFailed);
    if (!trustedAuthorities.empty() && !request.trustOnly(utf16ToUtf8(trustedAuthorities)))
        return fail(Cause::TlsRefused);

    const std::u16string boundary = makeBoundary();
    request.addHeader(utf16ToUtf8(makeContentTypeHeader(boundary)));

    // The file is opened, and its length fixed, before anything is sent.
    BodyFrame frame;
    if (!frameBody(fields, filePath, filePartName, boundary, frame))
        return fail(utf16ToUtf8(filePath).empty() ? Cause::FileUnavailable : Cause::InvalidRequest);
    std::optional<UploadFile> file = UploadFile::open(filePath);
    if (!file)
        return fail(Cause::FileUnavailable);
    MultipartStream body(std::move(frame), std::move(*file));

    if (timeoutMs) {
        const std::chrono::milliseconds limit(*timeoutMs);
        if (!request.setSendTimeout(limit))
            std::fputs("Could not unset send timeout, continuing...\n", stderr);
        if (!request.setReceiveTimeout(limit))
            std::fputs("Could not unset receive timeout, continuing...\n", stderr);
    }

    const bool answered = request.send(body, observer);
    const std::int32_t status = request.statusCode();
    if (answered && statusCode)
        *statusCode = status;
    if (answered && status == 200 && readReply(request, reply))
        return true;
    if (failure)
        describeFailure(request, *failure);
    return false;
}

bool HttpFormUpload::readReply(const transport::HttpRequest& request, std::u16string* reply)
{
    // A Content-Length of 32 characters or more counts as absent.
    const std::optional<std::string> lengthText = request.replyHeader("Content-Length");
    const bool lengthPresent = lengthText && lengthText->size() < 32;
    if (!request.entityComplete())
        return false;
    if (lengthPresent && parseDecimal(*lengthText) != request.entity().size())
        return false;
    if (reply)
        *reply = utf8ToUtf16(request.entity());
    return true;
}

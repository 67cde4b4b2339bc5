#include "transport/httpformupload.h"

#include "transport/httpclient.h"
#include "transport/utfconversion.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr char boundaryPrefix[] = "---------------------------";
constexpr char contentTypePrefix[] = "Content-Type: multipart/form-data; boundary=";

class ScopedFileDescriptor {
public:
    explicit ScopedFileDescriptor(int descriptor) : descriptor(descriptor) {}
    ScopedFileDescriptor(const ScopedFileDescriptor&) = delete;
    ScopedFileDescriptor& operator=(const ScopedFileDescriptor&) = delete;
    ~ScopedFileDescriptor()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    int get() const { return descriptor; }

private:
    int descriptor;
};

// Dumps run to hundreds of MiB; faulting their memory in 2 MiB pages rather
// than 4 KiB ones takes a good part of the time of reading them.
void adviseLargeBuffer(char* data, std::size_t size)
{
#ifdef MADV_HUGEPAGE
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + size) / page * page;
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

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

bool HttpFormUpload::readFile(const std::u16string& path, std::string& buffer)
{
    const std::string localPath = utf16ToUtf8(path);
    if (localPath.empty())
        return false;
    const ScopedFileDescriptor file(::open(localPath.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    // Only a regular file has a length to read; a directory or a pipe has none.
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;

    const std::size_t start = buffer.size();
    const std::size_t length = static_cast<std::size_t>(status.st_size);
    buffer.reserve(start + length);
    adviseLargeBuffer(&buffer[0] + start, buffer.capacity() - start);
    buffer.resize(start + length);
    std::size_t filled = 0;
    while (filled < length) {
        const ssize_t count = ::read(file.get(), &buffer[start + filled], length - filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        filled += static_cast<std::size_t>(count);
    }
    // A file that shrank or a failed read must not go out padded with zeros.
    if (filled != length) {
        buffer.resize(start);
        return false;
    }
    return true;
}

bool HttpFormUpload::buildBody(const FormFields& fields, const std::u16string& filePath,
                               const std::u16string& filePartName, const std::u16string& boundary,
                               std::string& body)
{
    const std::string delimiter = utf16ToUtf8(boundary);
    const std::string fileName = utf16ToUtf8(filePath);
    const std::string partName = utf16ToUtf8(filePartName);
    if (delimiter.empty() || fileName.empty() || partName.empty())
        return false;

    std::string assembled;
    for (const auto& field : fields) {
        assembled.append("--").append(delimiter).append("\r\n");
        assembled.append("Content-Disposition: form-data; name=\"").append(utf16ToUtf8(field.first));
        assembled.append("\"\r\n\r\n").append(utf16ToUtf8(field.second)).append("\r\n");
    }
    assembled.append("--").append(delimiter).append("\r\n");
    assembled.append("Content-Disposition: form-data; name=\"").append(partName);
    assembled.append("\"; filename=\"").append(fileName).append("\"\r\n");
    assembled.append("Content-Type: application/octet-stream\r\n");
    assembled.append("\r\n");

    // The file is read straight into the body, which is reserved to its final
    // size: a separate file buffer, or growing the body by doubling, would
    // each cost another copy of the whole dump.
    const std::string closing = "\r\n--" + delimiter + "--\r\n";
    struct stat status {};
    if (::stat(fileName.c_str(), &status) == 0 && S_ISREG(status.st_mode))
        assembled.reserve(assembled.size() + static_cast<std::size_t>(status.st_size) + closing.size());
    if (!readFile(filePath, assembled))
        return false;
    assembled.append(closing);
    body = std::move(assembled);
    return true;
}

std::string HttpFormUpload::utf16ToUtf8(const std::u16string& text) { return transport::toUtf8(text); }

std::u16string HttpFormUpload::utf8ToUtf16(const std::string& bytes) { return transport::fromUtf8(bytes); }

bool HttpFormUpload::post(const std::u16string& url, const FormFields& fields, const std::u16string& filePath,
                          const std::u16string& filePartName, std::optional<std::int32_t> timeoutMs,
                          std::u16string* reply, std::int32_t* statusCode,
                          const std::u16string& trustedAuthorities)
{
    if (statusCode)
        *statusCode = 0;
    if (!fieldNamesValid(fields))
        return false;

    transport::UrlComponents target;
    if (!transport::splitUrl(url, target))
        return false;
    bool secure = false;
    if (target.scheme == u"https")
        secure = true;
    else if (target.scheme != u"http")
        return false;

    transport::HttpRequest request(userAgent(), target, secure);
    if (!request.isOpen())
        return false;
    if (!trustedAuthorities.empty() && !request.trustOnly(utf16ToUtf8(trustedAuthorities)))
        return false;

    const std::u16string boundary = makeBoundary();
    request.addHeader(utf16ToUtf8(makeContentTypeHeader(boundary)));

    std::string body;
    if (!buildBody(fields, filePath, filePartName, boundary, body))
        return false;

    if (timeoutMs) {
        const std::chrono::milliseconds limit(*timeoutMs);
        if (!request.setSendTimeout(limit))
            std::fputs("Could not unset send timeout, continuing...\n", stderr);
        if (!request.setReceiveTimeout(limit))
            std::fputs("Could not unset receive timeout, continuing...\n", stderr);
    }

    if (!request.send(body))
        return false;
    const std::int32_t status = request.statusCode();
    if (statusCode)
        *statusCode = status;
    if (status != 200)
        return false;
    return readReply(request, reply);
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

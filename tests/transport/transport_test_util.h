#pragma once

#include "transport/httpformupload.h"
#include "transport/uploadexchange.h"

#include "multipart_oracle.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace testutil {

inline void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::string& path) { return testsupport::readWholeFile(path); }

// Bytes as lower-case hex, the way tests/transport/form_echo.php prints them.
inline std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

inline std::u16string wide(const std::string& utf8) { return transport::HttpFormUpload::utf8ToUtf16(utf8); }
inline std::string narrow(const std::u16string& text) { return transport::HttpFormUpload::utf16ToUtf8(text); }

// Sets an environment variable for one scope; the transport reads none itself,
// libcurl does.
class ScopedEnvironment {
public:
    // An absent value unsets the variable for the scope.
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name(name)
    {
        const char* old = std::getenv(name);
        if (old)
            previous = old;
        hadValue = old != nullptr;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (hadValue)
            ::setenv(name, previous.c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    const char* name;
    std::string previous;
    bool hadValue = false;
};

// A recorded request split into its request line, header lines and body.
struct RawRequest {
    std::string requestLine;
    std::vector<std::string> headers;
    std::string body;

    explicit RawRequest(const std::string& raw)
    {
        const std::size_t headEnd = raw.find("\r\n\r\n");
        const std::string head = raw.substr(0, headEnd);
        body = headEnd == std::string::npos ? std::string() : raw.substr(headEnd + 4);
        std::size_t start = 0;
        while (start <= head.size()) {
            const std::size_t end = std::min(head.find("\r\n", start), head.size());
            const std::string line = head.substr(start, end - start);
            if (requestLine.empty())
                requestLine = line;
            else
                headers.push_back(line);
            start = end + 2;
        }
    }

    std::string header(const std::string& name) const
    {
        for (const std::string& line : headers)
            if (line.size() > name.size() && line.compare(0, name.size() + 1, name + ":") == 0)
                return line.substr(line.find_first_not_of(' ', name.size() + 1));
        return {};
    }
};

inline std::map<std::string, std::string> utf8Fields(const transport::FormFields& fields)
{
    std::map<std::string, std::string> converted;
    for (const auto& [name, value] : fields)
        converted[narrow(name)] = narrow(value);
    return converted;
}

// An upload of `dump`, sent under its own path, to `url` with the report's file part name.
inline transport::UploadRequest uploadRequest(const std::string& url, const transport::FormFields& fields,
                                              const std::string& dump,
                                              std::optional<std::int32_t> timeoutMs = std::nullopt,
                                              const std::string& trustedAuthorities = {})
{
    transport::UploadRequest request;
    request.url = url;
    for (const auto& field : utf8Fields(fields))
        request.fields.push_back(field);
    request.file.path = dump;
    request.file.fileName = dump;
    request.timeoutMs = timeoutMs;
    request.trustedAuthorities = trustedAuthorities;
    return request;
}

// The body a recorded request must carry: the oracle's, with the boundary its
// Content-Type names and the dump as it is now on disk.
inline std::string expectedBodyOf(const RawRequest& request, const transport::FormFields& fields,
                                  const std::string& dump, const std::string& partName = "upload_file_minidump")
{
    const std::string contentType = request.header("Content-Type");
    return testsupport::expectedMultipartBody(contentType.substr(contentType.find('=') + 1), utf8Fields(fields),
                                              partName, dump, testsupport::readWholeFile(dump));
}

} // namespace testutil

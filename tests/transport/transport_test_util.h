#pragma once

#include "transport/httpformupload.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testutil {

inline void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::u16string wide(const std::string& utf8) { return HttpFormUpload::utf8ToUtf16(utf8); }
inline std::string narrow(const std::u16string& text) { return HttpFormUpload::utf16ToUtf8(text); }

// Sets an environment variable for one scope; the transport reads none itself,
// libcurl does.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name(name)
    {
        const char* old = std::getenv(name);
        if (old)
            previous = old;
        hadValue = old != nullptr;
        ::setenv(name, value.c_str(), 1);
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

} // namespace testutil

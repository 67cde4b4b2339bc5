#pragma once

// What a request body must be, written out by hand after RFC 2046 and RFC 7578
// rather than taken from the transport's framing, and the whole-file read the
// tests compare with.

#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace testsupport {

// Every byte of a file; empty when it cannot be read.
inline std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The body for fields whose names and values are UTF-8, in the order of their
// names, then one file part of type application/octet-stream. Names, file names
// and values are taken as they are: a test that needs escaping says so itself.
inline std::string expectedMultipartBody(const std::string& boundary, const std::map<std::string, std::string>& fields,
                                         const std::string& partName, const std::string& fileName,
                                         const std::string& fileBytes)
{
    const std::string CRLF = "\r\n";
    std::string body;
    for (const auto& [name, value] : fields) {
        body += "--" + boundary + CRLF;
        body += "Content-Disposition: form-data; name=\"" + name + "\"" + CRLF;
        body += CRLF;
        body += value + CRLF;
    }
    body += "--" + boundary + CRLF;
    body += "Content-Disposition: form-data; name=\"" + partName + "\"; filename=\"" + fileName + "\"" + CRLF;
    body += "Content-Type: application/octet-stream" + CRLF;
    body += CRLF;
    body += fileBytes + CRLF;
    body += "--" + boundary + "--" + CRLF;
    return body;
}

} // namespace testsupport

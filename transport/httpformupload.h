#pragma once

#include "transport/formfields.h"

#include <cstdint>
#include <optional>
#include <string>

namespace transport {

class HttpRequest;
struct HttpResponse;
struct UploadRequest;

// Posts one set of form fields and one file as a single multipart/form-data
// request. All operations are static; nothing is kept between calls. The
// upload itself is UploadExchange, in UTF-8; these are its operations in
// UTF-16 terms, converted here.
class HttpFormUpload {
public:
    HttpFormUpload() = delete;

    // Every key non-empty, of code units 0x20 to 0x7F other than '"'.
    static bool fieldNamesValid(const FormFields& fields);

    // 27 hyphens and 16 upper-case hex digits from the system's random source.
    static std::u16string makeBoundary();
    static std::u16string makeContentTypeHeader(const std::u16string& boundary);

    // Appends the whole file, byte for byte, to `buffer`. False when it cannot
    // be opened or does not deliver as many bytes as its length; `buffer` is
    // then as it was.
    static bool readFile(const std::u16string& path, std::string& buffer);

    // The request body in memory, as the upload streams it; `body` is left as it
    // was when false.
    static bool buildBody(const FormFields& fields, const std::u16string& filePath,
                          const std::u16string& filePartName, const std::u16string& boundary, std::string& body);

    // Cut at the first zero; U+FFFD for malformed input; empty on failure.
    static std::string utf16ToUtf8(const std::u16string& text);
    static std::u16string utf8ToUtf16(const std::string& bytes);

    // True only when the request went out, the status was 200 and the whole
    // reply was read. A null output is absent; `statusCode` is 0 until a
    // status arrived, `reply` is written only on true. With `timeoutMs`
    // absent the client's bounded defaults apply.
    static bool post(const std::u16string& url, const FormFields& fields, const std::u16string& filePath,
                     const std::u16string& filePartName, std::optional<std::int32_t> timeoutMs,
                     std::u16string* reply, std::int32_t* statusCode);

    // Reads the entity of a request whose status was 200; `reply`, when given,
    // is written only on true.
    static bool readReply(const HttpRequest& request, const HttpResponse& response, std::u16string* reply);
};

// The UTF-8 request for these operations' arguments: the file is read from
// `filePath` and sent under that name with the report's content type. Nothing
// when a field name is not valid: converted, it could pass for a valid one.
std::optional<UploadRequest> uploadRequestOf(const std::u16string& url, const FormFields& fields,
                                             const std::u16string& filePath, const std::u16string& filePartName,
                                             std::optional<std::int32_t> timeoutMs);

} // namespace transport

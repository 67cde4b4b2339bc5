/*
 * Wraps the UTF-8 upload code in an interface of UTF-16 strings: arguments are converted on the
 * way in, replies and generated text on the way out. A post turns its arguments into one
 * UploadRequest, hands it to UploadExchange and maps the result onto the caller's out-parameters.
 * Building a body takes a separate path, which opens the file and frames it in memory without
 * sending anything. No state is kept between calls.
 */
#include "transport/httpformupload.h"

#include "transport/httpclient.h"
#include "transport/multipartbody.h"
#include "transport/uploadexchange.h"
#include "transport/utfconversion.h"

#include <cstdio>

namespace transport {

namespace {

// The vector keeps the map's UTF-16 order, which sorting the converted names could change: U+1F600
// starts with unit D83D and so precedes U+FF5E, yet its UTF-8 starts with F0, after EF.
Utf8FormFields utf8Fields(const FormFields& fields)
{
    Utf8FormFields converted;
    for (const auto& [name, value] : fields)
        converted.emplace_back(toUtf8(name), toUtf8(value));
    return converted;
}

FilePart filePartOf(const std::u16string& filePath, const std::u16string& filePartName)
{
    FilePart part;
    part.path = toUtf8(filePath);
    // The part announces the path just as the caller gave it, directories included.
    part.fileName = part.path;
    part.name = toUtf8(filePartName);
    return part;
}

} // namespace

// Only invalid field names give nullopt; URL, path and timeout pass through unchecked here.
std::optional<UploadRequest> uploadRequestOf(const std::u16string& url, const FormFields& fields,
                                             const std::u16string& filePath, const std::u16string& filePartName,
                                             std::optional<std::int32_t> timeoutMs)
{
    // "a\0b" is no valid name, but its UTF-8, cut at the zero, is.
    if (!transport::fieldNamesValid(fields))
        return std::nullopt;
    UploadRequest request;
    request.url = toUtf8(url);
    request.fields = utf8Fields(fields);
    request.file = filePartOf(filePath, filePartName);
    request.timeoutMs = timeoutMs;
    return request;
}

bool HttpFormUpload::fieldNamesValid(const FormFields& fields) { return transport::fieldNamesValid(fields); }

std::u16string HttpFormUpload::makeBoundary() { return fromUtf8(transport::makeBoundary()); }

std::u16string HttpFormUpload::makeContentTypeHeader(const std::u16string& boundary)
{
    return fromUtf8(transport::makeContentTypeHeader(toUtf8(boundary)));
}

bool HttpFormUpload::readFile(const std::u16string& path, std::string& buffer)
{
    std::optional<UploadFile> file = UploadFile::open(toUtf8(path));
    return file && file->appendTo(buffer);
}

bool HttpFormUpload::buildBody(const FormFields& fields, const std::u16string& filePath,
                               const std::u16string& filePartName, const std::u16string& boundary,
                               std::string& body)
{
    const FilePart part = filePartOf(filePath, filePartName);
    std::optional<UploadFile> file = UploadFile::open(part.path);
    if (!file)
        return false;
    // The boundary comes from the caller, so a clash is ignored here. The open file moves into the
    // framed body, which reads it in appendTo.
    std::optional<MultipartBody> framed = MultipartBody::frame(utf8Fields(fields), part, toUtf8(boundary),
                                                               std::move(*file), MultipartBody::Clash::Ignore);
    // Assembled apart, so that a failure midway leaves the caller's body as it was.
    std::string assembled;
    if (!framed || !framed->appendTo(assembled))
        return false;
    body = std::move(assembled);
    return true;
}

std::string HttpFormUpload::utf16ToUtf8(const std::u16string& text) { return toUtf8(text); }

std::u16string HttpFormUpload::utf8ToUtf16(const std::string& bytes) { return fromUtf8(bytes); }

bool HttpFormUpload::post(const std::u16string& url, const FormFields& fields, const std::u16string& filePath,
                          const std::u16string& filePartName, std::optional<std::int32_t> timeoutMs,
                          std::u16string* reply, std::int32_t* statusCode)
{
    // Zeroed first, so a request refused before sending reports 0, not a stale value.
    if (statusCode)
        *statusCode = 0;
    const std::optional<UploadRequest> request = uploadRequestOf(url, fields, filePath, filePartName, timeoutMs);
    if (!request)
        return false;
    const UploadResult result = UploadExchange().send(*request);
    // The exchange is already over here; a refused time-out is only reported and does not change
    // the outcome.
    if (result.sendTimeoutRefused)
        std::fputs("Could not unset send timeout, continuing...\n", stderr);
    if (result.receiveTimeoutRefused)
        std::fputs("Could not unset receive timeout, continuing...\n", stderr);
    // Set on failure too, whereas the reply is written only on success.
    if (statusCode)
        *statusCode = result.status;
    const bool succeeded = result.result == SendResult::Succeeded;
    if (succeeded && reply)
        *reply = fromUtf8(result.reply);
    return succeeded;
}

// A null reply still gets the full check; on false, *reply is unchanged.
bool HttpFormUpload::readReply(const HttpRequest& request, const HttpResponse& response, std::u16string* reply)
{
    std::string text;
    if (!transport::readReply(request, response, &text))
        return false;
    if (reply)
        *reply = fromUtf8(text);
    return true;
}

} // namespace transport

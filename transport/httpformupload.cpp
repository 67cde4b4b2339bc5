#include "transport/httpformupload.h"

#include "transport/httpclient.h"
#include "transport/multipartbody.h"
#include "transport/uploadexchange.h"
#include "transport/utfconversion.h"

#include <cstdio>

namespace transport {

bool HttpFormUpload::fieldNamesValid(const FormFields& fields) { return transport::fieldNamesValid(fields); }

std::u16string HttpFormUpload::makeBoundary() { return transport::makeBoundary(); }

std::u16string HttpFormUpload::makeContentTypeHeader(const std::u16string& boundary)
{
    return transport::makeContentTypeHeader(boundary);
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
    const std::string fileName = toUtf8(filePath);
    std::optional<UploadFile> file = UploadFile::open(fileName);
    if (!file)
        return false;
    std::optional<MultipartBody> framed = MultipartBody::frame(fields, fileName, filePartName, boundary,
                                                               std::move(*file), MultipartBody::Clash::Ignore);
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
    UploadRequest request;
    request.url = url;
    request.fields = fields;
    request.dumpPath = toUtf8(filePath);
    request.filePartName = filePartName;
    request.timeoutMs = timeoutMs;
    UploadResult result = UploadExchange().send(request);
    if (result.sendTimeoutRefused)
        std::fputs("Could not unset send timeout, continuing...\n", stderr);
    if (result.receiveTimeoutRefused)
        std::fputs("Could not unset receive timeout, continuing...\n", stderr);
    if (statusCode)
        *statusCode = result.status;
    const bool succeeded = result.result == SendResult::Succeeded;
    if (succeeded && reply)
        *reply = std::move(result.reply);
    return succeeded;
}

bool HttpFormUpload::readReply(const HttpRequest& request, const HttpResponse& response, std::u16string* reply)
{
    return transport::readReply(request, response, reply);
}

} // namespace transport

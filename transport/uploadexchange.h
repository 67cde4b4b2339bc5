#pragma once

#include "transport/checkpoint.h"
#include "transport/formfields.h"
#include "transport/httpclient.h"
#include "transport/multipartbody.h"
#include "transport/transferfailure.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// One report upload as values: a request goes in, a result comes out. Texts are
// UTF-8 and paths the file system's own bytes.

namespace transport {

class TransferObserver;

enum class SendResult { Failed = 0, Rejected = 1, Succeeded = 2, Throttled = 3 };

// The longest bundle of trusted authorities libcurl takes from memory (its
// CURL_MAX_INPUT_LENGTH); the system's own holds some 200 KB.
constexpr std::size_t maxTrustedAuthoritiesSize = 8000000;

// What one upload sends, and where.
struct UploadRequest {
    std::string url;                 // scheme, host, optional port, path (and query)
    std::string trustedAuthorities;  // the path of a PEM bundle trusted for https in place of the system's;
                                     // empty: the system's
    Utf8FormFields fields;           // sent in this order
    FilePart file;                   // the file part, after the fields
    // The send bound (connecting and sending) and the receive bound; absent, the
    // client's bounded defaults apply. A value that cannot be set leaves the
    // defaults, and the result says so.
    std::optional<std::int32_t> timeoutMs;
};

// How one upload ended. The exchange gives Succeeded or Failed; the report sender
// adds Rejected and Throttled.
struct UploadResult {
    SendResult result = SendResult::Failed;
    std::int32_t status = 0;   // the server's status, 0 until one arrived
    std::string reply;         // the server's text when Succeeded, as it came
    TransferFailure failure;   // why it failed; Cause::Cancelled when the observer asked for it
    // When Succeeded through the report sender: what became of the day's count.
    Recording recording = Recording::NotWritten;
    // The request's time-outs that could not be set, so that the defaults held.
    bool sendTimeoutRefused = false;
    bool receiveTimeoutRefused = false;

    // Ended because the observer asked: the transport's word is the only one, so a
    // success that beat the cancel stays a success.
    bool cancelled() const { return failure.cause == TransferFailure::Cause::Cancelled; }
};

// Where the boundaries of an upload come from.
class BoundarySource {
public:
    virtual ~BoundarySource() = default;
    virtual std::string next() = 0;
};

// The boundary source of every upload the program makes: makeBoundary.
class RandomBoundaries : public BoundarySource {
public:
    std::string next() override;
};

// The exchange of one upload: checks the request, opens the file (its length
// fixed before anything is sent), streams the body and reads a 200 reply of at
// most the bounds' reply size. A boundary that occurs in a field, the file part's
// header or the file is never used: the next one is drawn, at most
// maxBoundaryDraws in all.
class UploadExchange {
public:
    static constexpr int maxBoundaryDraws = 8;

    // Random boundaries and the default bounds.
    UploadExchange();
    UploadExchange(BoundarySource& boundaries, const ExchangeBounds& bounds);
    UploadExchange(const UploadExchange&) = delete;
    UploadExchange& operator=(const UploadExchange&) = delete;

    // The observer, when given, sees the body go out and may cancel; a failed
    // upload that the observer asked to stop ends as Cancelled.
    UploadResult send(const UploadRequest& request, TransferObserver* observer = nullptr) const;

private:
    RandomBoundaries randomBoundaries;
    BoundarySource& boundaries;
    ExchangeBounds bounds;
};

// Reads the entity of a request whose status was 200: true when it arrived
// whole (see replyComplete); `reply`, when given, is written only then.
bool readReply(const HttpRequest& request, const HttpResponse& response, std::string* reply);

// The reply of a request whose status was 200, when it arrived whole: the
// transfer ended as the reply framed it and, when a Content-Length of fewer than
// 32 characters came with it, the entity has exactly that many bytes.
bool replyComplete(const std::optional<std::string>& contentLength, bool transferComplete,
                   std::uint64_t entitySize);

} // namespace transport

#pragma once

#include <cstdint>
#include <string>

namespace transport {

// Why an upload failed, as far as the transport knows it; nothing is guessed.
// The exchange fills it; the caller words it.
struct TransferFailure {
    enum class Cause {
        None,            // no failure: the upload succeeded, or was not tried (throttled)
        InvalidRequest,  // a bad field name, a URL that does not split, a scheme other than http(s)
        FileUnavailable, // the report file is missing, not a regular file, or cannot be opened
        FileChanged,     // the report file delivered less than its length while it was sent
        CouldNotConnect, // host name not resolved, connection refused or not made in time
        AuthoritiesUnavailable, // the bundle of trusted authorities is missing, not a regular file or unreadable
        AuthoritiesTooLarge,    // the bundle is larger than maxTrustedAuthoritiesSize
        AuthoritiesWithoutCertificate, // the TLS library refused the bundle, which holds no PEM certificate
        AuthoritiesUnusable,    // the TLS library refused the bundle, a PEM certificate in it damaged or cut
        TlsRefused,      // the TLS handshake failed or the server's certificate was not accepted
        NoAnswer,        // nothing moved for longer than the idle bound, or the reply took longer (idleLimitSeconds)
        SendFailed,      // the exchange broke off for another reason
        HttpStatus,      // the server answered with a status other than 200 (status)
        ReplyIncomplete, // a 200 whose reply ended before its end
        ReplyTooLarge,   // a 200 whose reply is longer than the 1 MiB read
        Cancelled,       // the observer asked for it
    };

    Cause cause = Cause::None;
    std::int32_t status = 0;           // for HttpStatus
    std::int32_t idleLimitSeconds = 0; // for NoAnswer, rounded up
    std::string host;                  // the URL's host (UTF-8), once the URL was split
    std::string errorText;             // libcurl's error text, where it gave one
};

} // namespace transport

#pragma once

#include "transport/uploadexchange.h"

#include <string>

namespace pending {

// What the end of one send means for a report the user asked to send.
enum class SendVerdict {
    Received,     // a 2xx, even one whose reply was cut or too long: the server has it
    Refused,      // a 3xx or a 4xx other than 408 and 429: sending it again changes nothing
    MayPass,      // the network, the server's load or a captive portal: worth another try
    NotSent,      // cancelled, throttled, or a fault on this side (address, bundle, file)
};

SendVerdict verdictOf(const transport::UploadResult& result);

// A short English cause for the entry and the sender's lines, e.g. "status 503".
std::string causeOf(const transport::UploadResult& result);

} // namespace pending

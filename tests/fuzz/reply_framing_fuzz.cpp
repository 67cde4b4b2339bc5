// The framing rule for a 200 reply, against the decimal text of the entity's
// length compared as text: a Content-Length of fewer than 32 characters must
// name exactly the bytes that arrived (leading blanks and zeros aside).

#include "fuzz_support.h"

#include "transport/uploadexchange.h"

#include <cstring>

namespace {

// The digits after leading blanks, without leading zeros ("0" for none).
std::string digitsOf(const std::string& text)
{
    std::size_t i = text.find_first_not_of(" \t");
    std::string digits;
    for (; i != std::string::npos && i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        digits.push_back(text[i]);
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 9)
        return 0;
    std::uint64_t entitySize = 0;
    std::memcpy(&entitySize, data, sizeof entitySize);
    const bool transferComplete = data[8] & 1;
    const bool lengthGiven = data[8] & 2;
    // Small sizes matter most: let the fuzzer reach them often.
    if (data[8] & 4)
        entitySize %= 100000;
    const std::string text(reinterpret_cast<const char*>(data + 9), size - 9);
    const std::optional<std::string> contentLength = lengthGiven ? std::optional<std::string>(text) : std::nullopt;

    const bool complete = transport::replyComplete(contentLength, transferComplete, entitySize);
    const bool counts = lengthGiven && text.size() < 32;
    const bool expected = transferComplete && (!counts || digitsOf(text) == std::to_string(entitySize));
    FUZZ_CHECK(complete == expected);
    return 0;
}

#include "transport/delimiterscan.h"

#include <algorithm>
#include <cstring>

namespace transport {

namespace {

bool contains(const char* data, std::size_t size, const std::string& needle)
{
    return ::memmem(data, size, needle.data(), needle.size()) != nullptr;
}

} // namespace

DelimiterScan::DelimiterScan(std::string boundary) : boundary(std::move(boundary)) {}

bool DelimiterScan::occursIn(const char* data, std::size_t size)
{
    if (boundary.empty() || size == 0)
        return false;
    const std::size_t overlap = boundary.size() - 1;
    // An occurrence across the seam begins in the kept end of the last piece
    // and ends in the first bytes of this one.
    if (!carry.empty()) {
        std::string seam = carry;
        seam.append(data, std::min(size, overlap));
        if (contains(seam.data(), seam.size(), boundary))
            return true;
    }
    if (contains(data, size, boundary))
        return true;
    if (size >= overlap) {
        carry.assign(data + size - overlap, overlap);
    } else {
        carry.append(data, size);
        if (carry.size() > overlap)
            carry.erase(0, carry.size() - overlap);
    }
    return false;
}

} // namespace transport

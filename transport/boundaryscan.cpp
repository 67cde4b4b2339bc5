#include "transport/boundaryscan.h"

#include <algorithm>
#include <cstring>

namespace transport {

namespace {

// A boundary begins with a run of one character (27 hyphens), and only where
// such a run ends can an occurrence end its run: so only every run-th byte is
// looked at, and a match is tried once per run of that character in the data.
// About twice as fast as memmem over random bytes.
bool contains(const char* data, std::size_t size, const std::string& needle)
{
    const std::size_t length = needle.size();
    if (size < length)
        return false;
    const char lead = needle[0];
    std::size_t run = 1;
    while (run < length && needle[run] == lead)
        ++run;
    if (run == length)
        return ::memmem(data, size, needle.data(), length) != nullptr;
    std::size_t p = run - 1;
    while (p < size) {
        if (data[p] != lead) {
            p += run;
            continue;
        }
        // The run of `lead` through p ends at `end`; an occurrence can only
        // start `run` before that.
        std::size_t end = p + 1;
        while (end < size && data[end] == lead)
            ++end;
        if (end >= run) {
            const std::size_t start = end - run;
            if (start + length <= size && std::memcmp(data + start, needle.data(), length) == 0)
                return true;
        }
        p = end + run;
    }
    return false;
}

} // namespace

BoundaryScan::BoundaryScan(std::string boundary) : boundary(std::move(boundary)) {}

bool BoundaryScan::occursIn(const char* data, std::size_t size)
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

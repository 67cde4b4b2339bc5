#pragma once

#include <cstddef>
#include <string>

namespace transport {

// Looks for a boundary in bytes that arrive piece by piece (the file's bytes
// as they go out); the end of each piece is kept so that an occurrence across
// two pieces is seen too. Scanning the pieces the upload reads anyway costs
// far less than reading the whole file once more before sending.
class BoundaryScan {
public:
    explicit BoundaryScan(std::string boundary);

    // True when an occurrence of the boundary ends inside this piece. An empty
    // boundary occurs nowhere.
    bool occursIn(const char* data, std::size_t size);

private:
    std::string boundary;
    std::string carry;
};

} // namespace transport

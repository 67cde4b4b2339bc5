#pragma once

#include <cstddef>
#include <cstdint>

namespace transport {

// Where a request body comes from, piece by piece, as the network takes it.
class BodySource {
public:
    virtual ~BodySource() = default;

    // The exact length of the whole body, fixed before anything is sent.
    virtual std::uint64_t size() const = 0;

    // Copies the next at most `capacity` bytes into `buffer` and sets
    // `delivered`; 0 only once all of size() has been delivered. False when
    // the source cannot deliver what it promised.
    virtual bool read(char* buffer, std::size_t capacity, std::size_t& delivered) = 0;
};

} // namespace transport

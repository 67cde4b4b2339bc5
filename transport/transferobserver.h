#pragma once

#include <cstdint>

namespace transport {

// Watches one upload from the thread that runs it, and may end it early. The
// transport calls both operations from inside the exchange, on that thread, at
// least every 100 ms while the exchange lasts, also while the server says nothing.
class TransferObserver {
public:
    virtual ~TransferObserver() = default;

    // Bytes of the request body handed to the network so far, of `total`.
    // `sent` never falls and reaches `total` once the whole body is out.
    virtual void bodyProgress(std::uint64_t sent, std::uint64_t total) = 0;

    // True ends the exchange within 100 ms; the upload then counts as failed
    // and nothing is recorded. After the server's answer it ends the wait for
    // the checkpoint's lock as soon, and the upload stays a success.
    virtual bool cancelRequested() = 0;
};

} // namespace transport

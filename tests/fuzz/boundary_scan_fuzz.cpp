// The boundary scan over pieces: it answers, piece by piece, exactly what a
// search of the whole text so far answers, wherever the pieces are cut.

#include "fuzz_support.h"

#include "transport/boundaryscan.h"

#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string boundary = input.ConsumeRandomLengthString(48);
    transport::BoundaryScan scan(boundary);
    std::string sofar;
    while (input.remaining_bytes() > 0) {
        const std::string piece = input.ConsumeRandomLengthString(512);
        sofar += piece;
        const bool now = !boundary.empty() && sofar.find(boundary) != std::string::npos;
        const bool found = scan.occursIn(piece.data(), piece.size());
        FUZZ_CHECK(found == now);
        // A clash ends the scan; what comes after is never asked.
        if (found)
            break;
    }
    return 0;
}

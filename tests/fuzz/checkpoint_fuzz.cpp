// The checkpoint reader against a reading of the same rules with the standard
// library's streams: "GBP1" and its line end, then two "%d" numbers, in a file of
// at most the size bound.

#include "fuzz_support.h"

#include "transport/checkpoint.h"

#include <sstream>

namespace {

transport::CheckpointState expectedState(const std::string& text)
{
    transport::CheckpointState state;
    if (text.compare(0, 5, "GBP1\n") != 0)
        return state;
    std::istringstream rest(text.substr(5));
    std::int32_t date = 0;
    if (!(rest >> date))
        return state;
    state.lastSendDate = date;
    std::int32_t count = 0;
    if (rest >> count)
        state.sendsToday = count;
    return state;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzsupport::MemoryFile file;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!file.write(text))
        return 0;
    const transport::CheckpointState read =
        transport::CheckpointFile(file.path()).read().value_or(transport::CheckpointState{});
    // A file past the size bound is not read at all.
    const transport::CheckpointState expected =
        size > transport::CheckpointFile::maxSize ? transport::CheckpointState{} : expectedState(text);
    FUZZ_CHECK(read.lastSendDate == expected.lastSendDate);
    FUZZ_CHECK(read.sendsToday == expected.sendsToday);
    return 0;
}

#pragma once

// What the fuzz targets share: a failed property aborts with its text (libFuzzer
// keeps the input that did it), an in-memory file with a path, and a UTF-8
// check written apart from the converter under test.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(condition)                                                                                      \
    do {                                                                                                           \
        if (!(condition)) {                                                                                        \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);               \
            std::abort();                                                                                          \
        }                                                                                                          \
    } while (0)

namespace fuzzsupport {

// A regular file that lives in memory, opened again by its /proc path.
class MemoryFile {
public:
    MemoryFile() : descriptor(::memfd_create("fuzz", MFD_CLOEXEC)) {}
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    ~MemoryFile()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }

    bool write(const std::string& bytes)
    {
        if (descriptor < 0 || ::ftruncate(descriptor, 0) != 0)
            return false;
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t count = ::pwrite(descriptor, bytes.data() + done, bytes.size() - done, off_t(done));
            if (count <= 0)
                return false;
            done += std::size_t(count);
        }
        return true;
    }

    std::string path() const { return "/proc/self/fd/" + std::to_string(descriptor); }

private:
    int descriptor;
};

// Well-formed UTF-8 after Unicode's table 3-7: no overlong forms, no
// surrogates, nothing above U+10FFFF.
inline bool isValidUtf8(const std::string& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned c = p[i];
        std::size_t length = 0;
        unsigned low = 0x80, high = 0xBF;
        if (c < 0x80)
            length = 1;
        else if (c >= 0xC2 && c <= 0xDF)
            length = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            if (c == 0xF4)
                high = 0x8F;
        } else
            return false;
        if (i + length > n)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned next = p[i + k];
            const unsigned lo = k == 1 ? low : 0x80;
            const unsigned hi = k == 1 ? high : 0xBF;
            if (next < lo || next > hi)
                return false;
        }
        i += length;
    }
    return true;
}

// Well-formed UTF-16: every surrogate in a lead-trail pair.
inline bool isValidUtf16(const std::u16string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            ++i;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

// Bytes taken two at a time as UTF-16 code units (little-endian).
inline std::u16string unitsOf(const std::uint8_t* data, std::size_t size)
{
    std::u16string units;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units.push_back(char16_t(data[i] | (data[i + 1] << 8)));
    return units;
}

} // namespace fuzzsupport

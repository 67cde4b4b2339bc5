#pragma once

#include "files/regularfile.h"

#include <optional>
#include <string>

namespace compression {

// Every compressed copy is named ".crashreporter-<16 hex digits>.gz.part": hidden, and
// known to be ours by a later run that removes what a crashed one left.
inline constexpr char copyNamePrefix[] = ".crashreporter-";
inline constexpr char copyNameSuffix[] = ".gz.part";

// A new, empty file for a compressed copy, readable by its owner alone (it holds the
// same personal data as the dump), locked for as long as this object lives, and
// removed when it goes.
class CompressedCopy {
public:
    // Made in `folder`, never through a link; nothing, with errno set, when the folder
    // takes no new file.
    static std::optional<CompressedCopy> create(const std::string& folder);

    CompressedCopy(CompressedCopy&& other) noexcept;
    CompressedCopy& operator=(CompressedCopy&& other) noexcept;
    ~CompressedCopy();

    const std::string& path() const { return filePath; }
    int descriptor() const { return file.get(); }

private:
    CompressedCopy(std::string path, files::Descriptor file);
    void remove();

    std::string filePath;  // empty once moved from
    files::Descriptor file;  // holds the lock
};

// True for a name that create() gives.
bool isCopyName(const std::string& name);

// Removes from `folder` the copies of this user that no process holds locked: those a
// run left that ended before it could remove them. Returns how many went.
int removeLeftovers(const std::string& folder);

// `name` under $XDG_CACHE_HOME (or ~/.cache when that is unset or not absolute), made
// with mode 0700 when missing. Nothing when it cannot be made, or is a link, or is
// not a folder of this user closed to everyone else: it is then left as it is.
std::optional<std::string> privateCacheFolder(const std::string& name);

} // namespace compression

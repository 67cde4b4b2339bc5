#pragma once

#include "compression/compressedcopy.h"
#include "compression/gzipfile.h"

#include <optional>
#include <string>

namespace compression {

// Where the copy goes: beside the dump, or, when that folder takes no new file, in a
// private folder of this name under the user's cache folder.
struct CopyPlaces {
    std::string dumpPath;         // the file system's own bytes
    std::string cacheFolderName;  // e.g. the package's name
};

// A dump's gzip copy, or why there is none.
struct PreparedDump {
    GzipResult result;  // Failed at MakeCopy: no folder took the copy
    std::string folder;  // where the copy was made, or tried last
    std::optional<CompressedCopy> copy;  // only when result.outcome is Compressed
};

// Removes what crashed runs left in both places, then compresses the dump into a new
// copy there. Every outcome but Compressed leaves no copy behind.
PreparedDump compressDump(const CopyPlaces& places, const GzipLimits& limits, GzipObserver& observer);

} // namespace compression

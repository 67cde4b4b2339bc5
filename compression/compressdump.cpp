/*
 * Tries the dump's own folder first and turns to the private cache folder only when permissions or
 * a read-only mount refuse a new file there, then gzips into the copy it made. The copy stays a
 * local until the result is Compressed, so on any other outcome its destructor deletes the file.
 */
#include "compression/compressdump.h"

#include <cerrno>
#include <utility>

namespace compression {

namespace {

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "/core" gives "/", since cutting at slash 0 would leave an empty string; "/var/core" gives
    // "/var".
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The errors of a folder that is not ours to write in; any other is a fault of the disk.
bool notWritable(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

}  // namespace

PreparedDump compressDump(const CopyPlaces& places, const GzipLimits& limits, GzipObserver& observer)
{
    PreparedDump prepared;
    const std::string dumpFolder = folderOf(places.dumpPath);
    removeLeftovers(dumpFolder);
    prepared.folder = dumpFolder;
    std::optional<CompressedCopy> copy = CompressedCopy::create(dumpFolder);
    // Reads the errno that create() left, so no call may come between them.
    if (!copy && notWritable(errno)) {
        const std::optional<std::string> cache = privateCacheFolder(places.cacheFolderName);
        if (cache) {
            removeLeftovers(*cache);
            prepared.folder = *cache;
            copy = CompressedCopy::create(*cache);
        }
    }
    if (!copy) {
        prepared.result.step = GzipResult::Step::MakeCopy;
        prepared.result.error = errno;
        return prepared;
    }
    prepared.result = gzipFile(places.dumpPath, copy->descriptor(), limits, observer);
    if (prepared.result.outcome == GzipResult::Outcome::Compressed)
        prepared.copy = std::move(copy);
    return prepared;
}

} // namespace compression

/*
 * Fixes the dump's path once, from raw bytes, and unlinks the file at that path.
 */
#include "dialog/dumpfile.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

// The current directory's own bytes; QDir::currentPath() would decode them.
QByteArray currentDirectory()
{
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return QByteArrayLiteral(".");
        // ERANGE: the path did not fit, so 4096 bytes become 8192, and so on.
        buffer.resize(buffer.size() * 2);
    }
    return QByteArray(buffer.data());
}

}  // namespace

// An empty id still gives a path, one ending in "/.dmp"; hasId() tells the cases apart.
DumpFile::DumpFile(const QByteArray& directory, const QByteArray& id)
    : name(id + QByteArrayLiteral(".dmp")),
      filePath((directory.isEmpty() ? currentDirectory() : directory) + '/' + name),
      idGiven(!id.isEmpty())
{
}

bool DumpFile::remove() const
{
    return ::unlink(filePath.constData()) == 0;
}

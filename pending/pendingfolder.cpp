/*
 * Finds, and on request makes, the folder for kept reports, walking down from the state home to
 * the package folder and then to the folder itself. Each of the two lower steps goes through the
 * descriptor of the folder above, so a path swapped meanwhile cannot redirect it. The outcome is
 * an open folder, a note that it is absent, or a problem text.
 */
#include "pending/pendingfolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace pending {

namespace {

// The folder above a path without trailing slashes ("/" above "/a", "." above "a").
std::string parentOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// mkdir -p, each folder made here readable by its owner alone.
bool makeFolders(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode);
    if (errno != ENOENT)
        return false;
    // Recursion climbs to the nearest folder that exists, then makes the missing ones on the way
    // back. "/" and "." are their own parents, which ends the climb.
    const std::string parent = parentOf(path);
    if (parent != path && !makeFolders(parent))
        return false;
    // EEXIST counts as success because another process may have made the folder since the stat()
    // above.
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// Opens `name` below `parent` as one of the tool's own folders, making it when asked.
// Returns -1 with `problem` set, or with `absent` set when it is not there.
int openOwnFolder(int parent, const std::string& name, const std::string& shownPath, bool create,
                  bool& absent, std::string& problem)
{
    // An existing entry is no failure here: the open and the checks below decide whether it is
    // acceptable.
    if (create && ::mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = shownPath + ": cannot be made (" + std::strerror(errno) + ")";
        return -1;
    }
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT && !create) {
            absent = true;
            return -1;
        }
        problem = shownPath + (errno == ELOOP || errno == ENOTDIR ? ": a link or not a folder, refused"
                                                                   : ": cannot be opened (" + std::string(std::strerror(errno)) + ")");
        return -1;
    }
    struct stat status {};
    // Owner and mode are read from the opened descriptor, not from the name. Any group or other
    // bit refuses the folder: 0750 & 077 leaves 050, while 0700 leaves 0.
    if (::fstat(fd, &status) != 0 || status.st_uid != ::geteuid() || (status.st_mode & 077) != 0) {
        ::close(fd);
        problem = shownPath + (status.st_uid != ::geteuid() ? ": belongs to another user, refused"
                                                             : ": open to other users, refused");
        return -1;
    }
    return fd;
}

} // namespace

std::string PendingFolder::defaultLocation(const std::string& packageName)
{
    std::string stateHome;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
        stateHome = state;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        stateHome = std::string(home) + "/.local/state";
    else
        return {};
    return stateHome + "/" + packageName + "/pending";
}

OpenedFolder PendingFolder::open(const std::string& location, bool create)
{
    OpenedFolder opened;
    // A trailing slash would leave baseOf() with an empty name and make parentOf() strip only the
    // slash.
    if (location.empty() || location.back() == '/') {
        opened.problem = location + ": no folder for kept reports";
        return opened;
    }
    // "/home/u/.local/state/pkg/pending" splits into the package path "/home/u/.local/state/pkg"
    // and the state home "/home/u/.local/state".
    const std::string packagePath = parentOf(location);
    const std::string stateHome = parentOf(packagePath);
    if (create && !makeFolders(stateHome)) {
        opened.problem = stateHome + ": cannot be made (" + std::strerror(errno) + ")";
        return opened;
    }
    // The state home is the user's, not the tool's, so it may be a link and its owner and mode are
    // not checked.
    const files::Descriptor home(::open(stateHome.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!home.valid()) {
        if (errno == ENOENT && !create)
            opened.absent = true;
        else
            opened.problem = stateHome + ": cannot be opened (" + std::strerror(errno) + ")";
        return opened;
    }
    const files::Descriptor package(
        openOwnFolder(home.get(), baseOf(packagePath), packagePath, create, opened.absent, opened.problem));
    // openOwnFolder() has already set absent or problem.
    if (!package.valid())
        return opened;
    const int folder = openOwnFolder(package.get(), baseOf(location), location, create, opened.absent, opened.problem);
    if (folder >= 0)
        opened.folder.emplace(PendingFolder(location, folder));
    return opened;
}

} // namespace pending

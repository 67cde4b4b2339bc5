#pragma once

#include "files/regularfile.h"

#include <optional>
#include <string>

namespace pending {

// The folder that holds the kept reports, opened once and then used only through its
// descriptor. The folder and the package folder above it are the tool's own: made
// 0700, and refused (never changed, never followed) when they are a link, belong to
// another user or are open to others.
struct OpenedFolder;

class PendingFolder {
public:
    // $XDG_STATE_HOME/<package>/pending, the state home being ~/.local/state when
    // the variable is unset or not an absolute path; empty without a home.
    static std::string defaultLocation(const std::string& packageName);

    // `location` is <state home>/<package>/pending. Missing folders are made only when
    // `create` is set; a missing state home is then made 0700 as well.
    static OpenedFolder open(const std::string& location, bool create);

    int descriptor() const { return fd.get(); }
    const std::string& path() const { return location; }

private:
    PendingFolder(std::string location, int fd) : location(std::move(location)), fd(fd) {}

    std::string location;
    files::Descriptor fd;
};

struct OpenedFolder {
    std::optional<PendingFolder> folder;
    bool absent = false;  // not there, and not to be made
    std::string problem;  // why it was refused or could not be made
};

} // namespace pending

/*
 * Tells whether a platform plugin would reach its display by trying the connection itself.
 * DisplayCheck::of chooses the check from the plugin's name; the X check hands its open connection
 * back to be held, while the Wayland check only reports whether connecting worked. A
 * default-constructed result means reachable.
 */
#include "app/displaycheck.h"

#include "files/regularfile.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

std::string variable(const char* name)
{
    // An unset variable and an empty one look the same to the checks below.
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The plugin's own call: xcb_connect with the -display value, or DISPLAY when none.
DisplayCheck checkX(const qtoptions::PlatformAttempt& attempt)
{
    const std::string name = attempt.display ? *attempt.display : variable("DISPLAY");
    if (name.empty())
        return {false, "DISPLAY is not set and no -display was given", nullptr};
    // xcb_disconnect frees the connection even when it failed.
    std::shared_ptr<xcb_connection_t> connection(xcb_connect(name.c_str(), nullptr), xcb_disconnect);
    // xcb_connect reports failure through the connection object, not by a null pointer, so the
    // error has to be asked for.
    if (xcb_connection_has_error(connection.get()) != 0)
        return {false, "cannot connect to the X display \"" + name + "\"", nullptr};
    // The shared_ptr<void> made here keeps xcb_disconnect as its deleter, so the last holder
    // closes the connection without knowing its type.
    return {true, std::string(), connection};
}

class Socket {
public:
    Socket() : descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}

    bool connectTo(const std::string& path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Leaves room for the terminating null copied below: with Linux's 108-byte sun_path, 107
        // characters still fit.
        if (!descriptor.valid() || path.size() >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        return ::connect(descriptor.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }

private:
    files::Descriptor descriptor;
};

// libwayland-client's rule: WAYLAND_SOCKET hands over a connected socket; otherwise
// WAYLAND_DISPLAY (default wayland-0), under XDG_RUNTIME_DIR unless it is absolute.
DisplayCheck checkWayland()
{
    // Taken as reachable untested, since the descriptor is meant for Qt's own client.
    if (!variable("WAYLAND_SOCKET").empty())
        return {};
    std::string name = variable("WAYLAND_DISPLAY");
    if (name.empty())
        name = "wayland-0";
    std::string path = name;
    if (name[0] != '/') {
        const std::string runtime = variable("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return {false, "XDG_RUNTIME_DIR is not set, so there is no Wayland display \"" + name + "\"", nullptr};
        path = runtime + "/" + name;
    }
    if (!Socket().connectTo(path))
        return {false, "cannot connect to the Wayland display \"" + path + "\"", nullptr};
    return {};
}

}  // namespace

DisplayCheck DisplayCheck::of(const qtoptions::PlatformAttempt& attempt)
{
    if (attempt.name == "xcb")
        return checkX(attempt);
    // A prefix test, so "wayland-egl" is checked like "wayland".
    if (attempt.name.rfind("wayland", 0) == 0)
        return checkWayland();
    return {};
}

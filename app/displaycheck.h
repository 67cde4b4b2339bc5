#pragma once

// Whether Qt's platform plugin would find its display, asked the way the plugin asks,
// so that the program can say so in a line of its own instead of Qt's abort.

#include "app/qtoptions.h"

#include <memory>
#include <string>

struct DisplayCheck {
    bool reachable = true;
    std::string reason;  // why not, when not: one phrase naming the display
    // The check's own connection, open: an X server left without clients resets, and
    // refuses Qt's connection while it does; holding this one until Qt is connected
    // keeps it from that.
    std::shared_ptr<void> connection;

    // xcb connects to the X server, the Wayland plugins to the compositor's socket.
    // Every other plugin (offscreen, vnc, ...) needs no display and is left to Qt.
    static DisplayCheck of(const qtoptions::PlatformAttempt& attempt);
};

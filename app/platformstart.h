#pragma once

// Qt ends the process with an abort and several lines of its own when no platform plugin
// starts (an unknown name, a plugin that is not installed or finds no device), and some
// start without a screen (linuxfb without a framebuffer) and abort at the first window.
// From before the application object is made until the dialog is shown, this watch
// turns both into the program's own end: one line naming the platform and Qt's reason,
// exit 69, the dump kept. Qt's other messages of that time are held and handed on once
// the start has succeeded.

#include "app/commandline.h"

#include <QString>
#include <QtGlobal>

#include <mutex>
#include <string>
#include <vector>

class PlatformStartWatch {
public:
    explicit PlatformStartWatch(const commandline::Answer& answer);
    ~PlatformStartWatch();

    PlatformStartWatch(const PlatformStartWatch&) = delete;
    PlatformStartWatch& operator=(const PlatformStartWatch&) = delete;

    // Once the application object exists: without a screen no window can be shown.
    void requireScreen();
    // The dialog is up: Qt's own handler takes over again and gets what was held.
    void finish();

private:
    struct HeldMessage {
        QtMsgType type;
        std::string category;
        QString text;
    };

    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);
    [[noreturn]] void giveUp(const std::string& platform, const QString& last);

    const commandline::Answer& answer;
    QtMessageHandler previous = nullptr;
    bool watching = false;
    std::mutex heldLock;  // Qt may log from a plugin's own thread
    std::vector<HeldMessage> held;
};

#include "app/platformstart.h"

#include <QGuiApplication>
#include <QString>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// A message handler is a plain function: it finds the watch through this, set only
// while one watches.
std::atomic<PlatformStartWatch*> activeWatch{nullptr};

// Qt's text on one line: its paragraphs joined, its own line breaks gone.
QString oneLine(const QString& text) { return text.simplified(); }

}  // namespace

PlatformStartWatch::PlatformStartWatch(const commandline::Answer& answer) : answer(answer)
{
    activeWatch.store(this);
    previous = qInstallMessageHandler(handle);
    watching = true;
}

PlatformStartWatch::~PlatformStartWatch() { finish(); }

void PlatformStartWatch::handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    PlatformStartWatch* watch = activeWatch.load();
    if (!watch)
        return;
    if (type == QtFatalMsg) {
        // Once a plugin has started (a fault at the first window), it is the one to name.
        const QString started = QGuiApplication::platformName();
        watch->giveUp(started.isEmpty() ? watch->answer.platforms : started.toStdString(), text);
    }
    const std::lock_guard<std::mutex> lock(watch->heldLock);
    watch->held.push_back({type, context.category ? context.category : "", text});
}

void PlatformStartWatch::giveUp(const std::string& platform, const QString& last)
{
    QString reason;
    {
        const std::lock_guard<std::mutex> lock(heldLock);
        for (const HeldMessage& message : held)
            if (message.type != QtDebugMsg)
                reason += oneLine(message.text) + QStringLiteral("; ");
    }
    reason += oneLine(last);
    const std::string line = answer.noDisplayLine(platform + ": " + reason.toStdString());
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    // At once: Qt is half made, and nothing of it may run again; the dump is left alone.
    std::_Exit(commandline::exitNoDisplay);
}

void PlatformStartWatch::requireScreen()
{
    if (QGuiApplication::screens().isEmpty())
        giveUp(QGuiApplication::platformName().toStdString(), QStringLiteral("the platform has no screen"));
}

void PlatformStartWatch::finish()
{
    if (!watching)
        return;
    watching = false;
    qInstallMessageHandler(previous);
    activeWatch.store(nullptr);
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard<std::mutex> lock(heldLock);
        messages.swap(held);
    }
    for (const HeldMessage& message : messages)
        qt_message_output(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category.c_str()),
                          message.text);
}

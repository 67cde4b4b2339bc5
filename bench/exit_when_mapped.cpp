// Loaded with LD_PRELOAD into a Qt program: ends the process as soon as its first
// window is exposed (mapped and drawable), so the process's wall time from outside
// is exec to mapped. With EXIT_AFTER_MS it stays that long after the window was
// exposed, idle, so its peak memory is the idle one.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

class ExitWhenMapped : public QObject {
protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && !seen) {
            auto* window = qobject_cast<QWindow*>(object);
            if (window && window->isExposed()) {
                seen = true;
                const int after = qEnvironmentVariableIntValue("EXIT_AFTER_MS");
                if (after <= 0)
                    ::_exit(0);
                QTimer::singleShot(after, [] { ::_exit(0); });
            }
        }
        return false;
    }

private:
    bool seen = false;
};

void install()
{
    QCoreApplication::instance()->installEventFilter(new ExitWhenMapped);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)

#pragma once

// A server started by a test on the loopback interface: ready once it has printed the
// given text, bounded in time by its own option, and killed by its own pid at the end.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

class ServerProcess {
public:
    ServerProcess(const QString& program, const QStringList& arguments, const QString& readyText,
                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        QElapsedTimer clock;
        clock.start();
        while (process.state() != QProcess::NotRunning && clock.elapsed() < 10000) {
            process.waitForReadyRead(100);
            output += process.readAll();
            if (output.contains(readyText.toUtf8())) {
                ready = true;
                break;
            }
        }
    }

    // Signals only the pid it started, never a name: TERM first, which a `timeout`
    // wrapper passes on to the server it bounds, then KILL if that was not enough.
    ~ServerProcess()
    {
        process.terminate();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }

    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool isReady() const { return ready; }
    QByteArray log() { return output += process.readAll(); }

private:
    QProcess process;
    QByteArray output;
    bool ready = false;
};

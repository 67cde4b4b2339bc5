// With an X server and a Wayland compositor both there, the program must end up on the
// platform a plain Qt program of the same Qt picks from the same environment, or, where
// that program cannot start, say so with exit 69 and keep the dump. The servers are the
// test's own: Xvfb, and weston with its headless backend.

#include "robot_run.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

void stop(QProcess& server)
{
    server.terminate();  // by its own process id; timeout passes it on
    if (!server.waitForFinished(5000))
        server.kill();
    server.waitForFinished(5000);
}

// The variables that pick a platform, all taken away: each case sets its own.
QProcessEnvironment cleanEnvironment(const QString& runtimeDirectory)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM",
                             "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP"})
        environment.remove(name);
    environment.insert("XDG_RUNTIME_DIR", runtimeDirectory);
    return environment;
}

}  // namespace

class PlatformChoiceProcessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sameChoiceAsQt_data();
    void sameChoiceAsQt();
    void cleanupTestCase();

private:
    QTemporaryDir runtime;  // the compositor's socket goes here, as under a session
    QProcess xServer;
    QProcess compositor;
    QByteArray xDisplay;
};

void PlatformChoiceProcessTest::initTestCase()
{
    if (QStandardPaths::findExecutable("weston").isEmpty() || QStandardPaths::findExecutable("Xvfb").isEmpty())
        QSKIP("needs Xvfb and weston (scripts/install-deps)");
    QVERIFY(QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                      | QFileDevice::ExeOwner));

    // -displayfd: the server picks a free display and names it on standard output.
    xServer.start("timeout", {"300", "Xvfb", "-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0",
                              "1024x768x24"});
    QVERIFY(xServer.waitForStarted(5000));
    QElapsedTimer clock;
    clock.start();
    while (!xServer.canReadLine() && clock.elapsed() < 10000)
        xServer.waitForReadyRead(1000);
    xDisplay = ":" + xServer.readLine().trimmed();
    QVERIFY2(xDisplay.size() > 1, "Xvfb named no display");

    compositor.setProcessEnvironment(cleanEnvironment(runtime.path()));
    compositor.setProcessChannelMode(QProcess::MergedChannels);
    compositor.start("timeout", {"300", "weston", "--backend=headless-backend.so", "--socket=wayland-0",
                                 "--idle-time=0", "--no-config"});
    QVERIFY(compositor.waitForStarted(5000));
    // weston takes the lock file once its socket listens.
    clock.restart();
    while (!QFile::exists(runtime.filePath("wayland-0.lock")) && compositor.state() == QProcess::Running
           && clock.elapsed() < 10000)
        QThread::msleep(50);
    QVERIFY2(QFile::exists(runtime.filePath("wayland-0")), compositor.readAll().constData());
}

void PlatformChoiceProcessTest::sameChoiceAsQt_data()
{
    QTest::addColumn<QStringList>("variables");  // DISPLAY and WAYLAND_DISPLAY name the test's servers
    QTest::addColumn<QString>("platform");       // what Qt picks here; empty: Qt cannot start
    const bool qt6 = QT_VERSION_MAJOR >= 6;
    // Qt 5 follows XDG_SESSION_TYPE only; Qt 6 puts Wayland first whenever WAYLAND_DISPLAY is set.
    QTest::newRow("DISPLAY only") << QStringList{"DISPLAY"} << "xcb";
    QTest::newRow("WAYLAND_DISPLAY only") << QStringList{"WAYLAND_DISPLAY"} << (qt6 ? "wayland" : "");
    QTest::newRow("both") << QStringList{"DISPLAY", "WAYLAND_DISPLAY"} << (qt6 ? "wayland" : "xcb");
    QTest::newRow("XDG_SESSION_TYPE=wayland only") << QStringList{"XDG_SESSION_TYPE=wayland"} << "wayland";
    QTest::newRow("DISPLAY, XDG_SESSION_TYPE=wayland") << QStringList{"DISPLAY", "XDG_SESSION_TYPE=wayland"}
                                                       << "wayland";
    QTest::newRow("both, QT_QPA_PLATFORM=xcb") << QStringList{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=xcb"}
                                               << "xcb";
    QTest::newRow("DISPLAY, QT_QPA_PLATFORM=wayland") << QStringList{"DISPLAY", "QT_QPA_PLATFORM=wayland"}
                                                      << "wayland";
    QTest::newRow("DISPLAY, WAYLAND_DISPLAY with no compositor")
        << QStringList{"DISPLAY", "WAYLAND_DISPLAY=wayland-9"} << "xcb";
}

void PlatformChoiceProcessTest::sameChoiceAsQt()
{
    QFETCH(QStringList, variables);
    QVERIFY2(xServer.state() == QProcess::Running && compositor.state() == QProcess::Running,
             "a server of the test has ended");
    QProcessEnvironment environment = cleanEnvironment(runtime.path());
    for (const QString& variable : variables) {
        const QString name = variable.section('=', 0, 0);
        const QString value = variable.contains('=') ? variable.section('=', 1)
                              : name == "DISPLAY"    ? QString::fromLatin1(xDisplay)
                                                     : QStringLiteral("wayland-0");
        environment.insert(name, value);
    }

    QProcess plain;
    plain.setProcessEnvironment(environment);
    plain.start(PLATFORM_PROBE, QStringList());
    QVERIFY(plain.waitForFinished(30000));
    const bool qtStarts = plain.exitStatus() == QProcess::NormalExit && plain.exitCode() == 0;
    const QString qtChoice = QString::fromLatin1(plain.readAllStandardOutput().trimmed());
    QFETCH(QString, platform);
    // The case shows what it is meant to show (a Wayland plugin missing shows here).
    QCOMPARE(qtStarts ? qtChoice : QString(), platform);

    QTemporaryDir dumps;
    const QString dump = dumps.filePath("abc.dmp");
    QVERIFY(writeSampleDump(dump).size() > 0);
    QTemporaryDir scratch;
    const QString reportPath = scratch.filePath("robot.json");
    environment.insert("LD_PRELOAD", DIALOG_ROBOT_LIBRARY);
    environment.insert("ROBOT_REPORT", reportPath);
    environment.insert("ROBOT_STEPS", "close-button");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(CRASHREPORTER_EXECUTABLE, {"Lumvik", "3.2", "Linux", "en", dumps.path(), "abc"});
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished(5000);
        QFAIL("the program did not end");
    }
    const QByteArray error = program.readAllStandardError();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);

    if (!qtStarts) {
        // Then no display: one line, the dump kept.
        QCOMPARE(program.exitCode(), 69);
        QVERIFY2(error.startsWith("crashreporter: no display (") && error.count('\n') == 1, error.constData());
        QVERIFY(QFile::exists(dump));
        return;
    }
    QVERIFY2(program.exitCode() == 0, error.constData());
    const QJsonObject report = QJsonDocument::fromJson(readFile(reportPath)).object();
    QCOMPARE(report.value("platform").toString(), qtChoice);
    QVERIFY2(!QFile::exists(dump), "the dialog was closed: the dump goes");
}

void PlatformChoiceProcessTest::cleanupTestCase()
{
    if (compositor.state() != QProcess::NotRunning)
        stop(compositor);
    if (xServer.state() != QProcess::NotRunning)
        stop(xServer);
}

QTEST_GUILESS_MAIN(PlatformChoiceProcessTest)
#include "tst_platform_choice_process.moc"

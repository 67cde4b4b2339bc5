#pragma once

// Runs the real crashreporter executable with the dialog robot loaded into it and
// returns how it ended and what the robot saw.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The whole file, or "<missing>".
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes a dump of some 70 KB of every byte value; returns its bytes, empty on failure.
inline QByteArray writeSampleDump(const QString& path)
{
    QByteArray bytes("MDMP");
    for (int i = 0; i < 70000; ++i)
        bytes.append(char(i * 7919 % 256));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? bytes : QByteArray();
}

// Writes a dump of `size` bytes, "MDMP" and then 'x'; false on failure.
inline bool writeFilledDump(const QString& path, int size)
{
    QByteArray bytes(size, 'x');
    bytes.replace(0, 4, "MDMP");
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == size;
}

struct RobotRun {
    bool finished = false;   // false: it had to be killed
    int exitCode = -1;
    QJsonObject report;      // empty when no dialog was ever shown
    QByteArray standardError;
    double endedAt = 0;      // when the wait for its end returned, in seconds since the epoch
};

// Runs `program` with `arguments`, both given as QProcess takes them; the robot's
// library is named in the environment variable `preload`.
inline RobotRun runWithRobot(const QString& program, const QStringList& arguments, const QStringList& steps,
                             const QString& workingDirectory, int timeoutMs,
                             const QString& preload = QStringLiteral("LD_PRELOAD"))
{
    QTemporaryDir scratch;
    const QString reportPath = scratch.filePath(QStringLiteral("robot.json"));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(preload, QStringLiteral(DIALOG_ROBOT_LIBRARY));
    environment.insert(QStringLiteral("ROBOT_REPORT"), reportPath);
    environment.insert(QStringLiteral("ROBOT_STEPS"), steps.join(QLatin1Char('\n')));
    // As a desktop session sets it; without it Qt complains on standard error.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch.path());
    // A sanitized robot is preloaded ahead of the sanitizer runtime; that is fine here.
    QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("verify_asan_link_order=0"));

    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);

    RobotRun run;
    run.finished = process.waitForFinished(timeoutMs);
    run.endedAt = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    if (!run.finished) {
        process.kill();  // by its own pid
        process.waitForFinished(5000);
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.standardError = process.readAllStandardError();

    QFile reportFile(reportPath);
    if (reportFile.open(QIODevice::ReadOnly))
        run.report = QJsonDocument::fromJson(reportFile.readAll()).object();
    return run;
}

// Runs `executable`, one of the program's builds.
inline RobotRun runProgram(const QString& executable, const QStringList& arguments, const QStringList& steps,
                           const QString& workingDirectory = QString(), int timeoutMs = 30000)
{
    return runWithRobot(executable, arguments, steps, workingDirectory, timeoutMs);
}

#ifdef CRASHREPORTER_EXECUTABLE
inline RobotRun runCrashReporter(const QStringList& arguments, const QStringList& steps,
                                 const QString& workingDirectory = QString(), int timeoutMs = 30000)
{
    return runWithRobot(QStringLiteral(CRASHREPORTER_EXECUTABLE), arguments, steps, workingDirectory, timeoutMs);
}

// The same with arguments of any bytes, such as file names that are not UTF-8, which
// QProcess cannot pass: a Python exec hands them over, hex-encoded on its own command
// line, and the program keeps the pid that QProcess watches and stops. The robot is
// preloaded into the program only, not into Python.
inline RobotRun runCrashReporterWithBytes(const QList<QByteArray>& arguments, const QStringList& steps,
                                          const QString& workingDirectory = QString(), int timeoutMs = 30000)
{
    QStringList hex{QStringLiteral("-c"),
                    QStringLiteral("import os, sys\n"
                                   "os.environ['LD_PRELOAD'] = os.environ.pop('ROBOT_PRELOAD')\n"
                                   "argv = [bytes.fromhex(a) for a in sys.argv[1:]]\n"
                                   "os.execv(argv[0], argv)\n"),
                    QString::fromLatin1(QByteArray(CRASHREPORTER_EXECUTABLE).toHex())};
    for (const QByteArray& argument : arguments)
        hex << QString::fromLatin1(argument.toHex());
    return runWithRobot(QStringLiteral("python3"), hex, steps, workingDirectory, timeoutMs,
                        QStringLiteral("ROBOT_PRELOAD"));
}
#endif

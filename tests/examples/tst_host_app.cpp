// The example host crashes for real; the tool it starts must come up with the right
// arguments, outlive it, and upload the dump the host wrote.

#include "server_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <cstring>

#include <sys/prctl.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The host's environment: the reporters below write into WORK, and the host keeps its
// dumps under XDG_CACHE_HOME, both inside the test's scratch folder.
QProcessEnvironment hostEnvironment(const QTemporaryDir& work)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WORK", work.path());
    environment.insert("XDG_CACHE_HOME", work.filePath("cache"));
    return environment;
}

// Starts the host without core files, so the crash it is told to have leaves none behind.
void startHost(QProcess& host, const QStringList& arguments)
{
    host.start("sh", QStringList{"-c", "ulimit -c 0 && exec \"$0\" \"$@\"", HOST_APP_EXECUTABLE} + arguments);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A stand-in for the tool. The host also starts it with --send-pending when it starts;
// that call only notes the folder it ran in, in $WORK/pending-send.
bool writeExecutable(const QString& path, QByteArray text)
{
    const QByteArray shell = "#!/bin/sh\n";
    if (text.startsWith(shell))
        text.insert(shell.size(), "[ \"$1\" = --send-pending ] && { pwd > \"$WORK/pending-send\"; exit 0; }\n");
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size()
           && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool waitForFile(const QString& path, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(path) && clock.elapsed() < timeoutMs)
        QThread::msleep(50);
    return QFile::exists(path);
}

quint64 littleEndian(const QByteArray& bytes, int at, int size)
{
    quint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

QString operatingSystemText()
{
    utsname names{};
    uname(&names);
    return QString("%1 %2 %3").arg(names.sysname, names.release, names.machine);
}

// Checks the dump's documented layout: header, then sections up to the end section,
// which closes the file exactly. Returns an empty text when all is well.
QString checkDumpLayout(const QByteArray& dump, int signalNumber, int signalCode, qint64 pid, QByteArray& maps)
{
    if (dump.size() < 64 || dump.left(8) != QByteArray("LVKDUMP\0", 8))
        return "no LVKDUMP header";
    if (littleEndian(dump, 8, 4) != 1 || littleEndian(dump, 12, 4) != 64)
        return "wrong version or header size";
    if (littleEndian(dump, 16, 4) != quint64(signalNumber))
        return QString("signal %1 in the header").arg(littleEndian(dump, 16, 4));
    if (qint32(littleEndian(dump, 20, 4)) != signalCode)
        return QString("signal code %1 in the header").arg(qint32(littleEndian(dump, 20, 4)));
    if (littleEndian(dump, 48, 4) != quint64(pid))
        return "wrong pid in the header";
    if (signalNumber == SIGSEGV && littleEndian(dump, 24, 8) != 16)
        return "wrong fault address";
    QList<quint64> types;
    for (int at = 64;;) {
        if (at + 16 > dump.size())
            return "a section header runs past the end";
        const quint64 type = littleEndian(dump, at, 4);
        const quint64 length = littleEndian(dump, at + 8, 8);
        types.append(type);
        at += 16;
        if (length > quint64(dump.size() - at))
            return "a section runs past the end";
        if (type == 3)
            maps = dump.mid(at, int(length));
        if (type == 2 && littleEndian(dump, at, 8) != littleEndian(dump, 40, 8))
            return "the stack section does not start at the stack pointer";
        at += int(length);
        if (type == 0)
            return at == dump.size() ? QString() : "bytes after the end section";
    }
}

}  // namespace

class HostAppTest : public QObject {
    Q_OBJECT

private slots:
    void crashStartsToolThatUploadsTheDump_data();
    void crashStartsToolThatUploadsTheDump();
    void setupGivesDescriptionAndConsent();
    void twoThreadsCrashingGiveOneDumpAndOneReporter_data();
    void twoThreadsCrashingGiveOneDumpAndOneReporter();
    void reporterOnlyForAWholeDump_data();
    void reporterOnlyForAWholeDump();
};

void HostAppTest::crashStartsToolThatUploadsTheDump_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("signalCode");  // how the signal came: from the CPU's fault or from raise()
    QTest::addColumn<QString>("description");
#if defined(__x86_64__)
    const int divisionCode = FPE_INTDIV;
#else
    const int divisionCode = SI_TKILL;  // integer division does not trap here; the example raises it
#endif
    QTest::newRow("segv") << "segv" << SIGSEGV << int(SEGV_MAPERR)
                          << "Lumvik Host Example stopped with SIGSEGV (invalid memory access).";
    QTest::newRow("abort") << "abort" << SIGABRT << int(SI_TKILL) << "Lumvik Host Example stopped with SIGABRT (abort).";
    QTest::newRow("fpe") << "fpe" << SIGFPE << divisionCode
                         << "Lumvik Host Example stopped with SIGFPE (arithmetic error).";
    QTest::newRow("bus") << "bus" << SIGBUS << int(BUS_ADRERR) << "Lumvik Host Example stopped with SIGBUS (bus error).";
#if defined(__x86_64__)
    const int illegalCode = ILL_ILLOPN;
#elif defined(__aarch64__)
    const int illegalCode = ILL_ILLOPC;
#else
    const int illegalCode = SI_TKILL;
#endif
    QTest::newRow("ill") << "ill" << SIGILL << illegalCode
                         << "Lumvik Host Example stopped with SIGILL (illegal instruction).";
}

void HostAppTest::crashStartsToolThatUploadsTheDump()
{
    QFETCH(QString, fault);
    QFETCH(int, signalNumber);
    QFETCH(int, signalCode);
    QFETCH(QString, description);

    QTemporaryDir work;
    QProcessEnvironment serverEnvironment = QProcessEnvironment::systemEnvironment();
    serverEnvironment.insert("REPORT_STORE", work.filePath("reports"));
    ServerProcess server("timeout",
                         {"60", "php", "-S", QString("127.0.0.1:%1").arg(TEST_SERVER_PORT), "-t", REPORT_SERVER_ROOT},
                         "started", serverEnvironment);
    QVERIFY2(server.isReady(), server.log().constData());

    // Stands in for the tool: records how the host started it and keeps a copy of the
    // dump, then runs the real one with the robot in it (preloaded into the tool alone:
    // a sanitized robot in `timeout` would report that program's leaks).
    const QString reporter = work.filePath("reporter");
    QVERIFY(writeExecutable(reporter, QString(R"(#!/bin/sh
printf '%s\0' "$@" > "$WORK/arguments"
streams=`readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2`
echo "$streams" > "$WORK/streams"
pwd > "$WORK/directory"
cp "$5/$6.dmp" "$WORK/dump-copy"
timeout 60 env LD_PRELOAD='%1' ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" '%2' "$@"
echo $? > "$WORK/status.part" && mv "$WORK/status.part" "$WORK/status"
)").arg(DIALOG_ROBOT_LIBRARY, CRASHREPORTER_EXECUTABLE).toUtf8()));

    QProcessEnvironment environment = hostEnvironment(work);
    environment.remove("LC_ALL");
    environment.insert("LANG", "C.UTF-8");
    environment.insert("LC_MESSAGES", "de_DE.UTF-8");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("ROBOT_REPORT", work.filePath("robot.json"));
    // The robot goes on only once the host is gone: the tool has to outlive it.
    environment.insert("ROBOT_STEPS", QString("wait-for %1\nemail ana@example.org\nupload\nclose-button")
                                          .arg(work.filePath("host-gone")));

    QProcess host;
    host.setProcessEnvironment(environment);
    // Files, not pipes: the tool inherits them and must not lose them with the host.
    host.setStandardOutputFile(work.filePath("host.out"));
    host.setStandardErrorFile(work.filePath("host.err"));
    startHost(host, {"--reporter", reporter, "--crash", fault});
    QVERIFY(host.waitForStarted(10000));
    const qint64 hostPid = host.processId();
    QVERIFY2(host.waitForFinished(30000), "the host did not end: it must not wait for the tool");
    QCOMPARE(host.exitStatus(), QProcess::CrashExit);
    QCOMPARE(host.exitCode(), signalNumber);
    QVERIFY(QFile(work.filePath("host-gone")).open(QIODevice::WriteOnly));

    QVERIFY2(waitForFile(work.filePath("status"), 90000), readFile(work.filePath("host.err")).constData());
    QCOMPARE(readFile(work.filePath("status")), QByteArray("0\n"));

    const QString folder = work.filePath("cache/lumvik-host-example");
    const QList<QByteArray> arguments = readFile(work.filePath("arguments")).split('\0');
    QCOMPARE(arguments.size(), 9);  // eight and the empty text after the last NUL
    QCOMPARE(arguments[0], QByteArray("Lumvik Host Example"));
    QCOMPARE(arguments[1], QByteArray("1.0.0"));
    QCOMPARE(QString(arguments[2]), operatingSystemText());
    QCOMPARE(arguments[3], QByteArray("de"));
    QCOMPARE(QString(arguments[4]), folder + "/dumps");
    QVERIFY2(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
                 .match(QString(arguments[5]))
                 .hasMatch(),
             arguments[5].constData());
    QCOMPARE(QString(arguments[6]), description);
    QCOMPARE(arguments[7], QByteArray("1"));
    QCOMPARE(QString(readFile(work.filePath("directory"))).trimmed(), folder);
    // The host's streams are files here; a launcher reading them must not wait for the dialog.
    QCOMPARE(readFile(work.filePath("streams")), QByteArray("/dev/null\n/dev/null\n/dev/null\n"));

    const QByteArray dump = readFile(work.filePath("dump-copy"));
    QByteArray maps;
    const QString layout = checkDumpLayout(dump, signalNumber, signalCode, hostPid, maps);
    QVERIFY2(layout.isEmpty(), qPrintable(layout));
    QVERIFY2(maps.contains(HOST_APP_EXECUTABLE), maps.left(200).constData());

    const QStringList stored = QDir(work.filePath("reports")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(stored.size(), 1);
    const QString report = work.filePath("reports/" + stored[0] + "/");
    QCOMPARE(readFile(report + "upload_file_minidump.dmp"), dump);
    QCOMPARE(readFile(report + "prod.txt"), QByteArray("Lumvik Host Example"));
    QCOMPARE(readFile(report + "filename.txt"), arguments[5] + ".dmp");

    QVERIFY2(!QFile::exists(folder + "/dumps/" + arguments[5] + ".dmp"), "the dump must be gone");
    QVERIFY(QFile::exists(folder + "/checkpoint"));
    // At its start the host had the kept reports sent, from the folder the dialog runs in.
    QVERIFY(waitForFile(work.filePath("pending-send"), 10000));
    QCOMPARE(QString(readFile(work.filePath("pending-send"))).trimmed(), folder);
}

// The setup's description and a missing consent reach positions 7 and 8.
void HostAppTest::setupGivesDescriptionAndConsent()
{
    QTemporaryDir work;
    const QString reporter = work.filePath("reporter");
    QVERIFY(writeExecutable(reporter, "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$WORK/arguments.part\"\n"
                                      "mv \"$WORK/arguments.part\" \"$WORK/arguments\"\n"));
    QProcess host;
    host.setProcessEnvironment(hostEnvironment(work));
    host.setStandardErrorFile(QProcess::nullDevice());
    startHost(host, {"--reporter", reporter, "--description", "Export to PDF; then it froze", "--no-consent",
                     "--crash", "abort"});
    QVERIFY(host.waitForFinished(30000));
    QCOMPARE(host.exitCode(), SIGABRT);
    QVERIFY(waitForFile(work.filePath("arguments"), 10000));
    const QList<QByteArray> arguments = readFile(work.filePath("arguments")).split('\0');
    QCOMPARE(arguments.size(), 9);
    QCOMPARE(arguments[6], QByteArray("Export to PDF; then it froze"));
    QCOMPARE(arguments[7], QByteArray("0"));
}

void HostAppTest::twoThreadsCrashingGiveOneDumpAndOneReporter_data()
{
    QTest::addColumn<int>("delayUs");  // from the main thread's crash to the second thread's
    QTest::newRow("together") << 0;
    QTest::newRow("20 us apart") << 20;
    QTest::newRow("200 us apart") << 200;
}

// A second thread that crashes while the first one's handler writes must wait in the
// handler: if it met the default action instead, the process would end before the dump
// is whole or the reporter started.
void HostAppTest::twoThreadsCrashingGiveOneDumpAndOneReporter()
{
    QFETCH(int, delayUs);
    constexpr int runs = 20;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir work;
        const QString reporter = work.filePath("reporter");
        QVERIFY(writeExecutable(reporter, "#!/bin/sh\nprintf 'started\\n' >> \"$WORK/starts\"\n"));
        QProcess host;
        host.setProcessEnvironment(hostEnvironment(work));
        host.setStandardOutputFile(QProcess::nullDevice());
        host.setStandardErrorFile(QProcess::nullDevice());
        startHost(host, {"--reporter", reporter, "--crash", "two-threads", "--delay-us", QString::number(delayUs)});
        QVERIFY(host.waitForStarted(10000));
        const qint64 hostPid = host.processId();
        QVERIFY(host.waitForFinished(30000));
        QCOMPARE(host.exitCode(), SIGSEGV);

        const QString context = QString("run %1 of %2").arg(run + 1).arg(runs);
        QVERIFY2(waitForFile(work.filePath("starts"), 10000), qPrintable(context + ": the reporter never started"));
        QThread::msleep(100);  // time for a second start, were there one
        QCOMPARE(readFile(work.filePath("starts")), QByteArray("started\n"));

        const QDir dumps(work.filePath("cache/lumvik-host-example/dumps"));
        const QStringList files = dumps.entryList(QDir::Files);
        QVERIFY2(files.size() == 1, qPrintable(context + ": " + files.join(", ")));
        QByteArray maps;
        const QString layout = checkDumpLayout(readFile(dumps.filePath(files[0])), SIGSEGV, SEGV_MAPERR, hostPid, maps);
        QVERIFY2(layout.isEmpty(), qPrintable(context + ": " + layout));
    }
}

void HostAppTest::reporterOnlyForAWholeDump_data()
{
    QTest::addColumn<QString>("dumpFolder");  // writable, read-only, or cut: a file size limit stops the dump
    QTest::addColumn<bool>("reporterStarts");
    QTest::newRow("dump written whole") << "writable" << true;
    QTest::newRow("dump folder not writable") << "read-only" << false;
    QTest::newRow("dump cut short by a file size limit") << "cut" << false;
}

// The host must still die by its signal, but start no reporter for a dump it could not
// write whole: the dialog would offer a file that is not there, or not all of it.
void HostAppTest::reporterOnlyForAWholeDump()
{
    QFETCH(QString, dumpFolder);
    QFETCH(bool, reporterStarts);
    QTemporaryDir work;
    const QString dumps = work.filePath("cache/lumvik-host-example/dumps");
    QVERIFY(QDir().mkpath(dumps));
    const QString reporter = work.filePath("reporter");
    QVERIFY(writeExecutable(reporter, "#!/bin/sh\nexit 0\n"));
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                      | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                      | QFileDevice::ExeOther;
    for (const QString& folder : {work.path(), work.filePath("cache"), work.filePath("cache/lumvik-host-example")})
        QVERIFY(QFile::setPermissions(folder, open));
    QVERIFY(QFile::setPermissions(reporter, open));
    QStringList command{"ulimit -c 0"};
    QString runAs;
    if (dumpFolder == "read-only") {
        QVERIFY(QFile::setPermissions(dumps, open & ~QFileDevice::WriteOwner));
        // root writes into any folder: the host then runs as nobody.
        if (geteuid() == 0)
            runAs = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    if (dumpFolder == "cut")
        command << "ulimit -f 1" << "trap '' XFSZ";  // 512 bytes; a write past them fails instead of killing

    // The reporter is the host's grandchild and outlives it: as the subreaper, this test
    // gets it as a child of its own, so whether one was started is known for certain.
    QCOMPARE(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const auto notSubreaper = qScopeGuard([] { prctl(PR_SET_CHILD_SUBREAPER, 0); });
    QProcess host;
    host.setProcessEnvironment(hostEnvironment(work));
    host.setStandardErrorFile(QProcess::nullDevice());
    host.start("sh", {"-c", command.join(" && ") + " && exec " + runAs + "\"$0\" \"$@\"", HOST_APP_EXECUTABLE,
                      "--reporter", reporter, "--crash", "segv"});
    QVERIFY(host.waitForFinished(30000));
    QCOMPARE(host.exitStatus(), QProcess::CrashExit);
    QCOMPARE(host.exitCode(), SIGSEGV);
    // Besides the one for the dump, the host starts the reporter once at its start,
    // with --send-pending.
    int status = 0;
    int reporters = 0;
    while (waitpid(-1, &status, 0) > 0)  // -1 at once when there is no child left
        ++reporters;
    QCOMPARE(reporters, reporterStarts ? 2 : 1);

    const QStringList files = QDir(dumps).entryList(QDir::Files);
    if (dumpFolder == "read-only")
        QCOMPARE(files, QStringList());
    else
        QCOMPARE(files.size(), 1);
    if (dumpFolder == "cut")
        QVERIFY(QFileInfo(QDir(dumps).filePath(files[0])).size() <= 512);
}

QTEST_GUILESS_MAIN(HostAppTest)
#include "tst_host_app.moc"

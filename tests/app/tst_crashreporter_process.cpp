// The real executable, started the way a crashed host starts it.

#include "robot_run.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Starts the program with many command lines and checks its exit code, its output, the window it
// first shows and what becomes of the dump. Two tests go through runCrashReporter and read the
// window's state from the robot's report; the third starts the executable directly, with the
// display settings removed, and reads its output streams. Together they hold one rule: a dump is
// removed once a dialog was shown and closed, and kept when none could be shown. The helper here
// writes the 15-byte dump they use and fails on a short write.
bool writeDump(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("MDMP dump bytes") == 15;
}

}  // namespace

class CrashReporterProcessTest : public QObject {
    Q_OBJECT

private slots:
    void commandLine_data();
    void commandLine();
    void closingEndsWithZeroAndRemovesDump_data();
    void closingEndsWithZeroAndRemovesDump();
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
};

// Fewer than six positional arguments must end with code 1. The last three columns matter only in
// rows with code 0, since the test stops early for the others.
void CrashReporterProcessTest::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("uploadAllowed");

    // Product, version, system, interface language, dump folder and dump id: the required
    // arguments, in order.
    const QStringList six{"Lumvik", "3.2", "Linux 6.1", "en", "/tmp/dumps", "abc"};
    QTest::newRow("no arguments") << QStringList{} << 1 << QString() << QString() << false;
    QTest::newRow("five arguments") << QStringList(six.mid(0, 5)) << 1 << QString() << QString() << false;
    // Seven words on the command line, but Qt takes out its own two, which leaves five: the count
    // is made after that removal.
    QTest::newRow("five and a toolkit option") << (QStringList(six.mid(0, 5)) + QStringList{"-style", "fusion"}) << 1
                                               << QString() << QString() << false;
    QTest::newRow("six: no description, not allowed") << six << 0 << "Lumvik" << "" << false;
    QTest::newRow("seven: description, not allowed") << (six + QStringList{"It froze"}) << 0 << "Lumvik"
                                                     << "It froze" << false;
    // Together with the next loop this fixes how the flag is read: as an integer, where a value
    // other than zero allows the upload. Text that is no number, and the empty string, forbid it.
    for (const char* flag : {"1", "2", "-1"})
        QTest::addRow("flag %s allows", flag) << (six + QStringList{"d", flag}) << 0 << "Lumvik" << "d" << true;
    for (const char* flag : {"0", "yes", ""})
        QTest::addRow("flag '%s' forbids", flag) << (six + QStringList{"d", flag}) << 0 << "Lumvik" << "d"
                                                 << false;
    QTest::newRow("ninth argument ignored") << (six + QStringList{"d", "1", "extra"}) << 0 << "Lumvik" << "d"
                                            << true;
    // The option sits between the second and third arguments. Of the ten words eight remain, and
    // each must land in its usual place.
    QTest::newRow("toolkit option does not shift positions")
        << QStringList{"Lumvik", "3.2", "-style", "fusion", "Linux 6.1", "en", "/tmp/dumps", "abc", "d", "1"} << 0
        << "Lumvik" << "d" << true;
    QTest::newRow("UTF-8 arrives unchanged")
        << QStringList{"Lümvik ✓", "3.2", "Linux", "fr", "/tmp/dumps", "abc", "Plantage à l'ouverture", "1"} << 0
        << "Lümvik ✓" << "Plantage à l'ouverture" << true;
}

void CrashReporterProcessTest::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, program);
    QFETCH(QString, description);
    QFETCH(bool, uploadAllowed);

    // The one step closes the window, without which the program would keep running.
    const RobotRun run = runCrashReporter(arguments, {"close-button"});
    QVERIFY2(run.finished, run.standardError.constData());
    QCOMPARE(run.exitCode, exitCode);
    // A usage error leaves no report to look into, so the checks of the window are skipped.
    if (exitCode != 0) {
        QVERIFY2(run.report.isEmpty(), "no window may be shown");
        return;
    }
    const QJsonObject shown = run.report.value("initial").toObject();
    QVERIFY(shown.value("visible").toBool());
    // The fourth argument picks the translation; English keeps the default title's words.
    QCOMPARE(shown.value("title").toString(),
             QString::fromUtf8(arguments.value(3) == "fr" ? "Signalement de plantage \u2013 Lumvik" : "Lumvik crash reporter"));
    // This field follows the first argument, unlike the title: in the UTF-8 row it reads "Lümvik
    // ✓" while the title still ends in "Lumvik".
    QCOMPARE(shown.value("program").toString(), program);
    // Built as folder, slash, id and ".dmp". It can be fixed here because each row that shows a
    // window passes the same folder and id. The test creates no such file, so the window must open
    // without it.
    QCOMPARE(shown.value("reportFile").toString(), QString("/tmp/dumps/abc.dmp"));
    QCOMPARE(shown.value("description").toString(), description);
    // The upload flag governs both the button and the address field.
    QCOMPARE(shown.value("uploadEnabled").toBool(), uploadAllowed);
    QCOMPARE(shown.value("emailEnabled").toBool(), uploadAllowed);
    QVERIFY(!shown.value("deleteVisible").toBool());
    QVERIFY(!shown.value("iconNull").toBool());
    // Connecting the slots by name finds no button for the report page, and says nothing about it.
    QCOMPARE(run.standardError, QByteArray());
}

// Each row gives the robot a single step, so the dialog is closed with nothing else done to it.
void CrashReporterProcessTest::closingEndsWithZeroAndRemovesDump_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("Close button") << "close-button";
    QTest::newRow("Escape key") << "escape";
    QTest::newRow("window close button") << "close-window";
}

void CrashReporterProcessTest::closingEndsWithZeroAndRemovesDump()
{
    QFETCH(QString, step);
    QTemporaryDir dumps;
    const QString dump = dumps.filePath("5f3c-77a1.dmp");
    QVERIFY(writeDump(dump));

    // Upload is allowed but never pressed, so the removal cannot be the result of a sent report.
    const RobotRun run = runCrashReporter({"Lumvik", "3.2", "Linux", "en", dumps.path(), "5f3c-77a1", "", "1"}, {step});
    QVERIFY2(run.finished, run.standardError.constData());
    QCOMPARE(run.exitCode, 0);
    // Shows that the program was given this very file, so that its absence below means it was
    // removed.
    QCOMPARE(run.report.value("initial").toObject().value("reportFile").toString(), dump);
    QVERIFY2(!QFile::exists(dump), "the dump must be removed when the dialog goes away");
}

// Code 0 stands for an answered question, 1 for wrong usage and 69 for no display. Answers go to
// standard output, complaints to standard error.
void CrashReporterProcessTest::answersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");  // "DUMPS" stands for the dump folder
    QTest::addColumn<QByteArray>("platform");    // QT_QPA_PLATFORM; empty: unset
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("standardOutput");
    QTest::addColumn<QByteArray>("standardErrorStart");

    const QStringList six{"Lumvik", "3.2", "Linux", "en", "DUMPS", "abc"};
    const QByteArray usage = "usage: crashreporter PRODUCT VERSION OS UI-LANGUAGE DUMP-DIRECTORY DUMP-ID";
    // The results must be the same whether xcb is named or the variable is unset.
    for (const QByteArray& platform : {QByteArray(), QByteArray("xcb")}) {
        const char* name = platform.isEmpty() ? "unset" : platform.constData();
        QTest::addRow("none, platform %s: usage", name) << QStringList{} << platform << 1 << QByteArray() << usage;
        QTest::addRow("five and -style fusion, platform %s: usage", name)
            << (six.mid(0, 5) + QStringList{"-style", "fusion"}) << platform << 1 << QByteArray() << usage;
        QTest::addRow("six, platform %s: no display, dump kept", name)
            << six << platform << 69 << QByteArray() << QByteArray("crashreporter: no display (xcb: DISPLAY is not set");
        // Must be answered before a display is looked for. Only the first words of the help text
        // are given here, which the test allows for.
        QTest::addRow("--help, platform %s", name) << QStringList{"--help"} << platform << 0 << usage << QByteArray();
        // Without KEEP_UNSENT_REPORTS there are no kept reports, and no options for them.
        QTest::addRow("--send-pending, platform %s: usage", name)
            << QStringList{"--send-pending"} << platform << 1 << QByteArray() << usage;
    }
    // The message must name the display from the option, as the environment sets none.
    QTest::newRow("-display that is not there") << (six + QStringList{"-display", ":59999"}) << QByteArray() << 69
                                                << QByteArray()
                                                << QByteArray("crashreporter: no display (xcb: cannot connect to the X display \":59999\")");
    // Platforms that Qt itself cannot start: its fatal message, made one line of ours.
    QTest::newRow("QT_QPA_PLATFORM=bogus") << six << QByteArray("bogus") << 69 << QByteArray()
                                           << QByteArray("crashreporter: no display (bogus: Could not find the Qt platform plugin \"bogus\"");
    // The command-line option wins over the environment: the message names bogus, not xcb.
    QTest::newRow("-platform bogus over xcb") << (six + QStringList{"-platform", "bogus"}) << QByteArray("xcb") << 69
                                              << QByteArray()
                                              << QByteArray("crashreporter: no display (bogus: Could not find the Qt platform plugin \"bogus\"");
    QTest::newRow("linuxfb without a framebuffer") << six << QByteArray("linuxfb:fb=/nonexistent") << 69 << QByteArray()
                                                   << QByteArray("crashreporter: no display (linuxfb: Failed to open framebuffer /nonexistent");
    QTest::newRow("wayland without a compositor") << six << QByteArray("wayland") << 69 << QByteArray()
                                                  << QByteArray("crashreporter: no display (wayland: cannot connect to the Wayland display");
    // The expected text takes the Qt version from the headers this test is built with, so the test
    // and the program must be built against the same Qt.
    QTest::newRow("--version") << QStringList{"--version"} << QByteArray() << 0
                               << QByteArray("crashreporter " CRASHREPORTER_VERSION "\nQt: " QT_VERSION_STR
                                             "\nUpload address: http://reports.example.com/upload.php\n"
                                             "CA bundle: system authorities\nWindow title: Lumvik crash reporter\n"
                                             "Support address: support@example.com\n")
                               << QByteArray();
}

void CrashReporterProcessTest::answersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, platform);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, standardOutput);
    QFETCH(QByteArray, standardErrorStart);
    QTemporaryDir dumps;
    QVERIFY(writeDump(dumps.filePath("abc.dmp")));
    // The temporary folder exists only now, so the table holds a placeholder for its path.
    arguments.replaceInStrings("DUMPS", dumps.path());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Cleared so that a desktop session running the test cannot lend the program a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM"})
        environment.remove(name);
    if (!platform.isEmpty())
        environment.insert("QT_QPA_PLATFORM", platform);
    environment.insert("XDG_RUNTIME_DIR", dumps.path());  // no compositor's socket in it
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(CRASHREPORTER_EXECUTABLE, arguments);
    // Also false when the program could not be started at all.
    QVERIFY(process.waitForFinished(30000));
    // The exit code means something only after a normal exit. Qt's own reaction to a missing
    // platform is to abort, which would be reported as a crash here.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    const QByteArray output = process.readAllStandardOutput();
    const QByteArray error = process.readAllStandardError();
    // Help is compared by its beginning; in the other rows the whole output must match, so a
    // failing call must print nothing on standard output.
    if (exitCode == 0 && arguments == QStringList{"--help"})
        QVERIFY2(output.startsWith(standardOutput), output.constData());
    else
        QCOMPARE(output, standardOutput);
    QVERIFY2(error.startsWith(standardErrorStart), error.constData());
    if (exitCode != 0)
        QCOMPARE(error.count('\n'), 1);  // one line
    // The user can still find the report, because the message gives its full path.
    if (exitCode == 69)
        QVERIFY2(error.contains(dumps.filePath("abc.dmp").toUtf8()), "the line names the dump it keeps");
    // Checked in each row, including the ones that only ask for help or the version.
    QVERIFY2(QFile::exists(dumps.filePath("abc.dmp")), "nobody has seen the dialog: the dump stays");
}

QTEST_GUILESS_MAIN(CrashReporterProcessTest)
#include "tst_crashreporter_process.moc"

// The program's --send-pending and --discard-pending, without a display, against
// servers the test starts on the loopback interface; the reports are kept beforehand
// by the pending library, as the dialog keeps them.

#include "pending/pendingfolder.h"
#include "pending/pendingstore.h"
#include "robot_run.h"
#include "server_process.h"

#include <sys/stat.h>

#include <ctime>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What a run of the program left behind. An exit code of -1 stands for a crash as well as for a
// run that was killed because it did not end in time; in the second case the text stays empty too.
struct Run {
    int exitCode = -1;
    QByteArray standardError;
};

// A scratch folder with a state home, the current folder of the runs (the checkpoint
// is written there) and the reports kept in it.
class Scratch {
public:
    // Only a path: nothing here makes the folder, so a test that keeps no report can tell from its
    // absence that the program made nothing.
    QString stateHome() const { return work.filePath("state"); }
    // Has to be the path the program works out by itself from XDG_STATE_HOME, since start() hands
    // over the state home and not this folder. The package name is a string literal, joined with
    // its neighbours at compile time.
    QString pendingFolder() const { return stateHome() + "/" CRASHREPORTER_PACKAGE_NAME "/pending"; }
    QString path(const QString& name) const { return work.filePath(name); }

    // Differs for each i, so a test can tell which dump arrived. The NUL, the 0xff byte and the CR
    // LF would show any handling as text on the way. The length 4 is needed: without it the
    // literal would end at its leading NUL.
    static QByteArray dumpBytes(int i) { return "MDMP kept report " + QByteArray::number(i) + QByteArray("\0\xff\r\n", 4); }

    // Kept as the dialog keeps a report whose upload could not connect.
    bool keep(int count)
    {
        // Failures come back as false, because QVERIFY returns without a value and so cannot stand
        // in a bool method. Callers put the whole call inside QVERIFY.
        pending::OpenedFolder opened = pending::PendingFolder::open(QFile::encodeName(pendingFolder()).toStdString(), true);
        if (!opened.folder)
            return false;
        pending::PendingStore store(std::move(*opened.folder), nullptr);
        for (int i = 0; i < count; ++i) {
            // The dumps start out beside the state home, not in it. Their names, e0c4-0.dmp and so
            // on, are what the report server later stores in filename.txt.
            const QString dump = work.filePath(QString("e0c4-%1.dmp").arg(i));
            QFile file(dump);
            // A short write counts as a failure too, so a full disk cannot leave a cut dump that
            // fails some later comparison instead.
            if (!file.open(QIODevice::WriteOnly) || file.write(dumpBytes(i)) != dumpBytes(i).size())
                return false;
            // The bytes may still sit in QFile's buffer until here, so the file is closed before
            // the store gets its path.
            file.close();
            pending::PendingReport report;
            // The report server stores each field in a file of the same name, prod in prod.txt.
            // The field comments_ holds the address on its first line and the comment after it,
            // the same form the dialog gives it.
            report.fields = {{"prod", "Lumvik Studio"}, {"ver", "3.2.1"}, {"os", "Linux 6.1 x86_64"},
                             {"comments_", "ana@example.org\nIt froze " + std::to_string(i) + "."}};
            report.filename = QFile::encodeName(dump).toStdString();
            // One second apart and in the past: report 0 failed 100 seconds ago, report 3 failed
            // 97 seconds ago. With up to 100 reports none gets a time that is not yet past.
            report.firstFailureTime = report.lastFailureTime = std::time(nullptr) - 100 + i;
            report.firstFailureCause = report.lastFailureCause = "could not connect";
            report.attempts = 1;
            if (!store.keep(report.filename, report, report.firstFailureTime))
                return false;
        }
        return true;
    }

    // Hidden and System add dot files, sockets and broken links, so a leftover of any kind counts.
    // A folder that does not exist gives an empty list as well.
    QStringList kept() const { return QDir(pendingFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System); }

    // Starts the program and returns at once; the caller owns the process. run() waits for it
    // straight away, while the test with two senders starts both before it waits for either.
    QProcess* start(const QStringList& arguments, bool withHome = true) const
    {
        auto* process = new QProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // On a desktop these would let a run that needs a display pass unnoticed. QT_QPA_PLATFORM
        // goes as well, since a value of offscreen would hide the need just the same.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM"})
            environment.remove(name);
        environment.insert("XDG_STATE_HOME", stateHome());
        // Both have to go: without XDG_STATE_HOME the usual place for state is .local/state under
        // HOME, so leaving HOME would still give the program a folder.
        if (!withHome) {
            environment.remove("XDG_STATE_HOME");
            environment.remove("HOME");
        }
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(work.path());
        // A program that cannot be started is not noticed here. The wait in finish() then returns
        // false, and the run counts as one with exit code -1.
        process->start(CRASHREPORTER_EXECUTABLE, arguments);
        return process;
    }

    Run run(const QStringList& arguments, bool withHome = true) const
    {
        std::unique_ptr<QProcess> process(start(arguments, withHome));
        return finish(*process);
    }

    // Waits for the end and reads what was printed. Kept apart from run() so that processes
    // started side by side can be collected one after the other.
    static Run finish(QProcess& process)
    {
        Run run;
        if (!process.waitForFinished(60000)) {
            process.kill();  // by its own pid
            // Without this second wait the QProcess could be destroyed while its child is still
            // there.
            process.waitForFinished(5000);
            return run;
        }
        // After a crash exitCode() means nothing. It becomes -1, which is none of the codes the
        // tests expect (0, 1 and 75).
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.standardError = process.readAllStandardError();
        return run;
    }

    // Gives the third line of the checkpoint, which the tests compare with the number of reports
    // sent. "a\nb\n2\n" splits into four parts and gives "2"; "a\nb" splits into two and gives an
    // empty result, which matches no expected count.
    QByteArray checkpointCount() const
    {
        const QList<QByteArray> lines = readFile(work.filePath("checkpoint")).split('\n');
        return lines.size() > 2 ? lines[2] : QByteArray();
    }

private:
    // Deleted with all it holds when the Scratch goes. Tests declare the Scratch before their
    // servers and processes, so those are destroyed first and do not lose the folder they work in.
    QTemporaryDir work;
};

// The caller owns the server and makes the folder for the records beforehand. Every server here
// takes the same fixed port, so one must be gone before the next starts. Further options, such as
// a slow read rate, go after the fixed ones.
ServerProcess* pythonServer(const QString& status, const QString& records, const QStringList& more = {})
{
    return new ServerProcess("python3",
                             QStringList{HTTP_TEST_SERVER_SCRIPT, "--port", QString::number(TEST_SERVER_PORT),
                                         "--status", status, "--record-dir", records, "--max-seconds", "60"}
                                 + more,
                             "PORT ");
}

// A folder that does not exist counts as no requests, so a wrong path looks the same as a server
// that was never asked.
int requestsIn(const QString& records)
{
    return QDir(records).entryList({"request-*.bin"}).size();
}

}  // namespace

// Each test makes a Scratch of its own, so no report, folder or checkpoint passes from one to the
// next. What they do share is TEST_SERVER_PORT: they cannot run beside another test that listens
// there, and the cases without a server count on nobody answering on it.
class PendingProcessTest : public QObject {
    Q_OBJECT

private slots:
    void answersWithoutAFolder_data();
    void answersWithoutAFolder();
    void refusedFolderIsLeftAsItIs();
    void downThenUpReachesTheReportServer();
    void serverAnswers_data();
    void serverAnswers();
    void twoSendersAtOnceSendEachReportOnce();
    void discardRemovesEveryReport();
    void dialogKeepsAReportThatCouldNotGo();
    void dialogKeepsNothing_data();
    void dialogKeepsNothing();
};

void PendingProcessTest::answersWithoutAFolder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // The start of what must be printed; empty means that nothing at all may be printed.
    QTest::addColumn<QByteArray>("standardError");
    QTest::addColumn<bool>("withHome");
    QTest::newRow("send") << QStringList{"--send-pending"} << 0 << QByteArray() << true;
    QTest::newRow("discard") << QStringList{"--discard-pending"} << 0 << QByteArray() << true;
    // Without a home the dialog keeps nothing, so there is nothing to try again later.
    QTest::newRow("send without a home") << QStringList{"--send-pending"} << 0 << QByteArray() << false;
    QTest::newRow("send with more") << QStringList{"--send-pending", "now"} << 1
                                    << QByteArray("usage: crashreporter") << true;
    // Even an option Qt itself would take is refused here: both options have to stand alone on the
    // command line.
    QTest::newRow("discard with more") << QStringList{"--discard-pending", "-platform", "xcb"} << 1
                                       << QByteArray("usage: crashreporter") << true;
}

void PendingProcessTest::answersWithoutAFolder()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, standardError);
    QFETCH(bool, withHome);
    const Scratch scratch;
    const Run run = scratch.run(arguments, withHome);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.standardError.startsWith(standardError), run.standardError.constData());
    // A usage error is exactly one line. The comparison by prefix above would let more lines
    // through, and with an empty prefix it would let anything through.
    QCOMPARE(run.standardError.count('\n'), standardError.isEmpty() ? 0 : 1);
    QVERIFY2(!QFile::exists(scratch.stateHome()), "nothing is made where nothing was kept");
}

void PendingProcessTest::refusedFolderIsLeftAsItIs()
{
    Scratch scratch;
    QVERIFY(scratch.keep(1));
    const QByteArray folder = QFile::encodeName(scratch.pendingFolder());
    // The mode changes only after keep(), which has to find a folder it accepts. With 0755 the
    // group and others can read and enter, where the folder the dialog makes has 0700.
    QCOMPARE(::chmod(folder.constData(), 0755), 0);
    for (const char* option : {"--send-pending", "--discard-pending"}) {
        const Run run = scratch.run({option});
        QCOMPARE(run.exitCode, 75);
        QVERIFY2(run.standardError.contains("open to other users, refused"), run.standardError.constData());
        QCOMPARE(run.standardError.count('\n'), 1);
        struct stat status {};
        QCOMPARE(::stat(folder.constData(), &status), 0);
        // The mask drops the file type and keeps the permission bits with setuid, setgid and
        // sticky: 040755 becomes 0755. The program must refuse the folder and not tighten its mode
        // by itself.
        QCOMPARE(status.st_mode & 07777, 0755u);
        QCOMPARE(scratch.kept().size(), 1);
    }
}

void PendingProcessTest::downThenUpReachesTheReportServer()
{
    Scratch scratch;
    QVERIFY(scratch.keep(2));
    // No server has been started yet, so the connection is refused.
    const Run down = scratch.run({"--send-pending"});
    QCOMPARE(down.exitCode, 75);
    QCOMPARE(down.standardError.count('\n'), 1);  // the first failure ends the run
    // It is attempt 2 because keep() has already entered one failed attempt in the report.
    QVERIFY2(down.standardError.contains("kept (could not connect), attempt 2 of 10"), down.standardError.constData());

    const QString store = scratch.path("reports");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The report server learns from its environment where to store, which puts its files inside
    // the Scratch.
    environment.insert("REPORT_STORE", store);
    // The PHP server runs until it is stopped; timeout ends it after 60 seconds should the test be
    // gone before that.
    const ServerProcess server(
        "timeout", {"60", "php", "-S", QString("127.0.0.1:%1").arg(TEST_SERVER_PORT), "-t", REPORT_SERVER_ROOT},
        "started", environment);
    QVERIFY2(const_cast<ServerProcess&>(server).isReady(), "the report server did not start");
    const Run up = scratch.run({"--send-pending"});
    QCOMPARE(up.exitCode, 0);
    QCOMPARE(up.standardError.count('\n'), 2);
    QVERIFY2(up.standardError.contains(": sent\n"), up.standardError.constData());
    QVERIFY(scratch.kept().isEmpty());

    QStringList stored = QDir(store).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(stored.size(), 2);
    QList<QByteArray> dumps;
    QStringList names;
    for (const QString& id : stored) {
        const QString report = store + "/" + id + "/";
        QCOMPARE(readFile(report + "prod.txt"), QByteArray("Lumvik Studio"));
        QCOMPARE(readFile(report + "ver.txt"), QByteArray("3.2.1"));
        QCOMPARE(readFile(report + "os.txt"), QByteArray("Linux 6.1 x86_64"));
        // Only the start is compared, since the number after it depends on which report the server
        // stored under which id.
        QVERIFY(readFile(report + "comments_.txt").startsWith("ana@example.org\nIt froze "));
        dumps << readFile(report + "upload_file_minidump.dmp");
        names << QString::fromUtf8(readFile(report + "filename.txt"));
    }
    // The ids come from the server, and their order says nothing about the reports. Sorting makes
    // the lists comparable: the dumps differ first in their digit, so that of report 0 comes
    // before that of report 1.
    std::sort(dumps.begin(), dumps.end());
    names.sort();
    QCOMPARE(names, (QStringList{"e0c4-0.dmp", "e0c4-1.dmp"}));
    QCOMPARE(dumps, (QList<QByteArray>{Scratch::dumpBytes(0), Scratch::dumpBytes(1)}));
    // Two reports went out; the failed attempt of the first run is not counted.
    QCOMPARE(scratch.checkpointCount(), QByteArray("2"));
}

void PendingProcessTest::serverAnswers_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("left");
    QTest::addColumn<QByteArray>("line");
    // Of two reports the first is tried and stays, and the second is not tried: one request, one
    // line, two left.
    QTest::newRow("503 keeps, and ends the run") << "503" << 75 << 1 << 2 << QByteArray("kept (status 503)");
    // A 400 settles that one report and the run goes on: two requests, two lines, none left, and
    // exit code 0 although nothing was accepted.
    QTest::newRow("400 removes") << "400" << 0 << 2 << 0 << QByteArray("refused by the server (status 400), removed");
}

void PendingProcessTest::serverAnswers()
{
    QFETCH(QString, status);
    QFETCH(int, exitCode);
    QFETCH(int, requests);
    QFETCH(int, left);
    QFETCH(QByteArray, line);
    Scratch scratch;
    QVERIFY(scratch.keep(2));
    const QString records = scratch.path("requests");
    QVERIFY(QDir().mkpath(records));
    {
        // The inner block ends this server before the next one is started on the same port.
        const std::unique_ptr<ServerProcess> server(pythonServer(status, records));
        QVERIFY(server->isReady());
        const Run run = scratch.run({"--send-pending"});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.standardError.contains(line), run.standardError.constData());
        QCOMPARE(run.standardError.count('\n'), requests);
        QCOMPARE(requestsIn(records), requests);
        QCOMPARE(scratch.kept().size(), left);
    }
    if (left == 0)
        return;
    // Then the server takes them.
    const QString later = scratch.path("later");
    // A folder of its own, so the count starts at 0 and leaves out the request that got the 503.
    QVERIFY(QDir().mkpath(later));
    const std::unique_ptr<ServerProcess> server(pythonServer("200", later));
    QVERIFY(server->isReady());
    QCOMPARE(scratch.run({"--send-pending"}).exitCode, 0);
    QCOMPARE(requestsIn(later), left);
    QVERIFY(scratch.kept().isEmpty());
    QCOMPARE(scratch.checkpointCount(), QByteArray::number(left));
}

// However the two interleave, each report goes out once: the server reads slowly so
// that both are at work at the same time.
void PendingProcessTest::twoSendersAtOnceSendEachReportOnce()
{
    Scratch scratch;
    QVERIFY(scratch.keep(4));
    const QString records = scratch.path("requests");
    QVERIFY(QDir().mkpath(records));
    const std::unique_ptr<ServerProcess> server(pythonServer("200", records, {"--read-rate", "2000"}));
    QVERIFY(server->isReady());
    // Both are started before either is waited for; run() would let the first finish before the
    // second begins.
    const std::unique_ptr<QProcess> first(scratch.start({"--send-pending"}));
    const std::unique_ptr<QProcess> second(scratch.start({"--send-pending"}));
    const Run one = Scratch::finish(*first);
    const Run two = Scratch::finish(*second);
    // Which sender gets which report is open, and either may end with 75. Only the sums are fixed:
    // 4 and 0 are as good as 1 and 3.
    QVERIFY2(one.exitCode == 0 || one.exitCode == 75, one.standardError.constData());
    QVERIFY2(two.exitCode == 0 || two.exitCode == 75, two.standardError.constData());
    QCOMPARE(one.standardError.count("sent\n") + two.standardError.count("sent\n"), 4);

    QCOMPARE(requestsIn(records), 4);
    // With the bodies joined, each dump must occur exactly once. Four requests alone would not
    // show that one report went twice and another not at all.
    QByteArray all;
    for (int k = 1; k <= 4; ++k)
        all += readFile(QString("%1/request-%2.bin").arg(records).arg(k));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(all.count(Scratch::dumpBytes(i)), 1);
    QVERIFY(scratch.kept().isEmpty());
    // Both senders count in the same checkpoint, so a count lost between them would show as less
    // than 4.
    QCOMPARE(scratch.checkpointCount(), QByteArray("4"));
}

void PendingProcessTest::discardRemovesEveryReport()
{
    Scratch scratch;
    QVERIFY(scratch.keep(3));
    const Run run = scratch.run({"--discard-pending"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.standardError, QByteArray("pending reports: 3 removed\n"));
    // An empty list would also come from a missing folder, hence the separate check that follows.
    QVERIFY(scratch.kept().isEmpty());
    QVERIFY2(QFile::exists(scratch.pendingFolder()), "the folder itself stays, as made");
}

// The real dialog uploads to a port where nothing listens, is closed, and the dump moves
// into the pending folder; a collector started then gets it from --send-pending.
void PendingProcessTest::dialogKeepsAReportThatCouldNotGo()
{
    Scratch scratch;
    QVERIFY(QDir().mkpath(scratch.path("dumps")));
    const QString dump = scratch.path("dumps/e0c4-19.dmp");
    const QByteArray dumpBytes = writeSampleDump(dump);
    // Readable by everyone, so the 0600 found on the kept dump further down must come from the
    // program and not from the mode the dump had before.
    QVERIFY(QFile::setPermissions(dump, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    // The dialog is started by runCrashReporter() and not by Scratch::start(), so the state home
    // goes into the test's own environment.
    qputenv("XDG_STATE_HOME", QFile::encodeName(scratch.stateHome()));
    const RobotRun run = runCrashReporter(
        {"Lumvik Studio", "3.2.1", "Linux 6.1 x86_64", "en", scratch.path("dumps"), "e0c4-19", "It froze.", "1"},
        {"email ana@example.org", "upload", "close-button"}, scratch.path(""));
    QVERIFY2(run.finished, run.standardError.constData());
    QCOMPARE(run.exitCode, 0);
    const QJsonArray boxes = run.report.value("messageBoxes").toArray();
    QCOMPARE(boxes.size(), 1);
    const QString text = boxes[0].toObject().value("text").toString();
    QVERIFY2(text.contains("If you close this window now, the report is kept and sent later"), qPrintable(text));
    const QString details = boxes[0].toObject().value("detailedText").toString();
    QVERIFY2(details.contains(scratch.pendingFolder()), qPrintable(details));

    QVERIFY2(!QFile::exists(dump), "the dump moved");
    const QStringList kept = scratch.kept();
    QCOMPARE(kept.size(), 1);
    // Each kept report is a folder of its own, with the files dump and report in it.
    const QByteArray entry = QFile::encodeName(scratch.pendingFolder() + "/" + kept[0]);
    QCOMPARE(readFile(entry + "/dump"), dumpBytes);
    // The first element names std::pair so that the others can be plain braces. The modes are
    // unsigned because QCOMPARE wants the same type on both sides, and st_mode is unsigned.
    for (const auto& [path, mode] : {std::pair{scratch.pendingFolder().toUtf8(), 0700u}, {entry, 0700u},
                                     {entry + "/dump", 0600u}, {entry + "/report", 0600u}}) {
        struct stat status {};
        QCOMPARE(::stat(path.constData(), &status), 0);
        QCOMPARE(status.st_mode & 07777, mode);
    }

    const QString store = scratch.path("reports");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("REPORT_STORE", store);
    ServerProcess server("timeout",
                         {"60", "php", "-S", QString("127.0.0.1:%1").arg(TEST_SERVER_PORT), "-t", REPORT_SERVER_ROOT},
                         "started", environment);
    QVERIFY2(server.isReady(), server.log().constData());
    const Run sent = scratch.run({"--send-pending"});
    QCOMPARE(sent.exitCode, 0);
    QVERIFY(scratch.kept().isEmpty());
    const QStringList stored = QDir(store).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(stored.size(), 1);
    const QString report = store + "/" + stored[0] + "/";
    QCOMPARE(readFile(report + "upload_file_minidump.dmp"), dumpBytes);
    QCOMPARE(readFile(report + "prod.txt"), QByteArray("Lumvik Studio"));
    QCOMPARE(readFile(report + "ver.txt"), QByteArray("3.2.1"));
    QCOMPARE(readFile(report + "os.txt"), QByteArray("Linux 6.1 x86_64"));
    QCOMPARE(readFile(report + "comments_.txt"), QByteArray("ana@example.org\nIt froze."));
    // The name the dump had when the dialog ran, not the name "dump" it has in the pending folder.
    QCOMPARE(readFile(report + "filename.txt"), QByteArray("e0c4-19.dmp"));
    QCOMPARE(scratch.checkpointCount(), QByteArray("1"));
}

void PendingProcessTest::dialogKeepsNothing_data()
{
    QTest::addColumn<QString>("uploadAllowed");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("serverStatus");  // empty: no server
    QTest::addColumn<bool>("refusedFolder");
    QTest::addColumn<QString>("boxText");       // of the last box; empty: none
    QTest::newRow("upload not allowed") << "0" << QStringList{"close-button"} << QString() << false << QString();
    QTest::newRow("never tried") << "1" << QStringList{"close-button"} << QString() << false << QString();
    // A 400 is an answer and not a failed connection, so trying again later would not help and the
    // report is not kept.
    QTest::newRow("refused for good") << "1" << QStringList{"upload", "close-button"} << "400" << false
                                      << "Please send the report to";
    // With no server the connection fails, which would lead to keeping the report if the folder
    // were accepted.
    QTest::newRow("folder refused") << "1" << QStringList{"upload", "close-button"} << QString() << true
                                    << "The report could not be kept to be sent later.";
}

// Nothing is kept, and the dump goes as it always did.
void PendingProcessTest::dialogKeepsNothing()
{
    QFETCH(QString, uploadAllowed);
    QFETCH(QStringList, steps);
    QFETCH(QString, serverStatus);
    QFETCH(bool, refusedFolder);
    QFETCH(QString, boxText);
    Scratch scratch;
    QVERIFY(QDir().mkpath(scratch.path("dumps")));
    const QString dump = scratch.path("dumps/abc.dmp");
    QVERIFY(!writeSampleDump(dump).isEmpty());
    if (refusedFolder) {
        // Mode 0705: the group has no access but others do, which is enough to be refused. Making
        // the folder also makes the state home, so the last check expects that one in this row
        // alone.
        QVERIFY(QDir().mkpath(scratch.pendingFolder()));
        QVERIFY(QFile::setPermissions(scratch.pendingFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                                   | QFile::ReadOther | QFile::ExeOther));
    }
    std::unique_ptr<ServerProcess> server;
    if (!serverStatus.isEmpty()) {
        QVERIFY(QDir().mkpath(scratch.path("requests")));
        server.reset(pythonServer(serverStatus, scratch.path("requests")));
        QVERIFY(server->isReady());
    }
    qputenv("XDG_STATE_HOME", QFile::encodeName(scratch.stateHome()));
    const RobotRun run = runCrashReporter({"Lumvik", "3.2", "Linux", "en", scratch.path("dumps"), "abc", "", uploadAllowed},
                                          steps, scratch.path(""));
    QVERIFY2(run.finished, run.standardError.constData());
    QCOMPARE(run.exitCode, 0);
    const QJsonArray boxes = run.report.value("messageBoxes").toArray();
    QCOMPARE(boxes.isEmpty(), boxText.isEmpty());
    if (!boxText.isEmpty())
        QVERIFY2(boxes.last().toObject().value("text").toString().contains(boxText),
                 qPrintable(boxes.last().toObject().value("text").toString()));
    // The box about the failed upload can promise to keep the report before the folder turns out
    // to be refused. In the other rows the promise must not appear at all.
    for (const QJsonValue& box : boxes)
        QVERIFY(!box.toObject().value("text").toString().contains("kept and sent later") || refusedFolder);
    QVERIFY2(!QFile::exists(dump), "the dump goes as it always did");
    QVERIFY(scratch.kept().isEmpty());
    QCOMPARE(QFile::exists(scratch.stateHome()), refusedFolder);
}

// A QCoreApplication is enough here, since the dialog runs in a process of its own.
QTEST_GUILESS_MAIN(PendingProcessTest)
#include "tst_pending_process.moc"

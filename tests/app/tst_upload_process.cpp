// The real executable uploads a report to the example report server, which parses it
// with PHP's own multipart parser and stores it.

#include "recorded_request.h"
#include "robot_run.h"
#include "server_process.h"

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <future>
#include <vector>

class UploadProcessTest : public QObject {
    Q_OBJECT

private slots:
    void uploadsToReportServerThenCloses();
    void dumpInADirectoryNamedInBytesThatAreNotUtf8();
    void sixDialogsUploadingAtOnceOnTwoCoresAllCount();
    void closingDuringUploadEndsIt_data();
    void closingDuringUploadEndsIt();
    void aLockHeldElsewhereKeepsNeitherTheReportNorTheWindow_data();
    void aLockHeldElsewhereKeepsNeitherTheReportNorTheWindow();
};

void UploadProcessTest::uploadsToReportServerThenCloses()
{
    QTemporaryDir work;
    const QString store = work.filePath("reports");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("REPORT_STORE", store);
    ServerProcess server("timeout",
                         {"60", "php", "-S", QString("127.0.0.1:%1").arg(TEST_SERVER_PORT), "-t", REPORT_SERVER_ROOT},
                         "started", environment);
    QVERIFY2(server.isReady(), server.log().constData());

    QVERIFY(QDir(work.path()).mkdir("dumps"));
    const QString dump = work.filePath("dumps/e0c4-19.dmp");
    const QByteArray dumpBytes = writeSampleDump(dump);
    QVERIFY(!dumpBytes.isEmpty());

    const RobotRun run = runCrashReporter(
        {"Lumvik Studio", "3.2.1", "Linux 6.1 x86_64", "de", work.filePath("dumps"), "e0c4-19", "It froze.", "1"},
        {"email ana@example.org", "description It froze while saving.\\nTwice.", "upload", "close-button"},
        work.path());
    QVERIFY2(run.finished, run.standardError.constData());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(!QFile::exists(dump), "the dump must be gone after the dialog closed");

    const QJsonArray boxes = run.report.value("messageBoxes").toArray();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].toObject().value("title").toString(), QString("Bericht hochladen"));  // in German
    const QString reply = boxes[0].toObject().value("text").toString();
    QVERIFY2(reply.startsWith("Thank you. Your report was received as "), qPrintable(reply));
    QVERIFY(!run.report.value("afterUpload").toObject().value("uploadEnabled").toBool());

    const QStringList stored = QDir(store).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(stored.size(), 1);
    QVERIFY2(reply.endsWith(stored[0] + "."), qPrintable(reply));
    const QString report = store + "/" + stored[0] + "/";
    QCOMPARE(readFile(report + "upload_file_minidump.dmp"), dumpBytes);
    QCOMPARE(readFile(report + "prod.txt"), QByteArray("Lumvik Studio"));
    QCOMPARE(readFile(report + "ver.txt"), QByteArray("3.2.1"));
    QCOMPARE(readFile(report + "os.txt"), QByteArray("Linux 6.1 x86_64"));
    QCOMPARE(readFile(report + "comments_.txt"), QByteArray("ana@example.org\nIt froze while saving.\nTwice."));
    QCOMPARE(readFile(report + "filename.txt"), QByteArray("e0c4-19.dmp"));

    const QString today = QDateTime::currentDateTimeUtc().date().toString("yyyyMMdd");
    QCOMPARE(readFile(work.filePath("checkpoint")), ("GBP1\n" + today + "\n1\n").toLatin1());
}

void UploadProcessTest::dumpInADirectoryNamedInBytesThatAreNotUtf8()
{
    // Legal on Linux: Latin-1 bytes, and a quote that the filename parameter escapes.
    QTemporaryDir work;
    const QByteArray directory = QFile::encodeName(work.path()) + "/lat\xe9 \"q\"";
    const QByteArray dumpPath = directory + "/x.dmp";
    QVERIFY(::mkdir(directory.constData(), 0700) == 0);
    const QByteArray dumpBytes = QByteArray("MDMP\0\xff\r\n", 8).repeated(9000);
    {
        std::ofstream file(dumpPath.toStdString(), std::ios::binary);
        QVERIFY(file.write(dumpBytes.constData(), dumpBytes.size()).good());
    }
    QVERIFY(QDir(work.path()).mkdir("requests"));
    ServerProcess server("python3",
                         {HTTP_TEST_SERVER_SCRIPT, "--port", QString::number(TEST_SERVER_PORT), "--record-dir",
                          work.filePath("requests"), "--status", "200", "--body", "Received.", "--max-seconds", "60"},
                         "PORT ");
    QVERIFY(server.isReady());

    const RobotRun run = runCrashReporterWithBytes(
        {"Lumvik Studio", "3.2.1", "Linux 6.1 x86_64", "en", directory, "x", "", "1"}, {"upload", "close-button"},
        work.path());
    QVERIFY2(run.finished, run.standardError.constData());
    QCOMPARE(run.exitCode, 0);
    // Shown with a replacement character; opened, sent and removed by its bytes.
    QCOMPARE(run.report.value("initial").toObject().value("reportFile").toString(),
             QString::fromUtf8(dumpPath));
    QVERIFY(QString::fromUtf8(dumpPath).contains(QChar::ReplacementCharacter));
    const QJsonArray boxes = run.report.value("messageBoxes").toArray();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].toObject().value("text").toString(), QString("Received."));

    const RecordedRequest request = readRecordedRequest(work.filePath("requests/request-1.bin"));
    QVERIFY(request.wellFormed);
    QCOMPARE(request.parts.size(), 5);
    QCOMPARE(request.parts[4].name, QByteArray("upload_file_minidump"));
    QVERIFY(request.parts[4].value == dumpBytes);
    QByteArray escaped = dumpPath;
    escaped.replace("\"", "%22");
    QVERIFY2(request.parts[4].headers.contains("; filename=\"" + escaped + "\"\r\n"),
             request.parts[4].headers.toPercentEncoding(" /=;:\"-").constData());
    struct stat status {};
    QVERIFY2(::stat(dumpPath.constData(), &status) != 0 && errno == ENOENT, "the dump must be gone after close");
}

// Programs started together in one folder, as crashed applications would start them:
// each reads the checkpoint before its upload and records after it, so without the
// lock and the re-read under it a later one would overwrite an earlier one. Six on two
// cores, so that the bounded wait for the lock is seen to be long enough.
void UploadProcessTest::sixDialogsUploadingAtOnceOnTwoCoresAllCount()
{
    constexpr int programs = 6;
    QTemporaryDir work;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("REPORT_STORE", work.filePath("reports"));
    ServerProcess server("timeout",
                         {"60", "php", "-S", QString("127.0.0.1:%1").arg(TEST_SERVER_PORT), "-t", REPORT_SERVER_ROOT},
                         "started", environment);
    QVERIFY2(server.isReady(), server.log().constData());
    for (int k = 1; k <= programs; ++k) {
        QVERIFY(QDir(work.path()).mkdir(QString("dumps-%1").arg(k)));
        QVERIFY(!writeSampleDump(work.filePath(QString("dumps-%1/e0c4-19.dmp").arg(k))).isEmpty());
    }
    cpu_set_t allowed;
    QCOMPARE(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    cpu_set_t twoCores;
    CPU_ZERO(&twoCores);
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&twoCores) < 2; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            CPU_SET(cpu, &twoCores);

    // The affinity of the thread that starts a program is the program's.
    const auto upload = [&work, &twoCores](int k) {
        ::sched_setaffinity(0, sizeof twoCores, &twoCores);
        return runCrashReporter({"Lumvik Studio", "3.2.1", "Linux 6.1 x86_64", "en",
                                 work.filePath(QString("dumps-%1").arg(k)), "e0c4-19", "", "1"},
                                {"upload", "close-button"}, work.path(), 60000);
    };
    std::vector<std::future<RobotRun>> runs;
    for (int k = 1; k <= programs; ++k)
        runs.push_back(std::async(std::launch::async, upload, k));
    for (std::future<RobotRun>& pending : runs) {
        const RobotRun run = pending.get();
        QVERIFY2(run.finished, run.standardError.constData());
        QCOMPARE(run.exitCode, 0);
        const QJsonArray boxes = run.report.value("messageBoxes").toArray();
        QCOMPARE(boxes.size(), 1);
        const QString reply = boxes[0].toObject().value("text").toString();
        QVERIFY2(reply.startsWith("Thank you. Your report was received as "), qPrintable(reply));
        QCOMPARE(boxes[0].toObject().value("detailedText").toString(), QString());
    }
    QCOMPARE(QDir(work.filePath("reports")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), programs);
    const QString today = QDateTime::currentDateTimeUtc().date().toString("yyyyMMdd");
    QCOMPARE(readFile(work.filePath("checkpoint")), ("GBP1\n" + today + "\n" + QString::number(programs) + "\n").toLatin1());
}

void UploadProcessTest::closingDuringUploadEndsIt_data()
{
    QTest::addColumn<QStringList>("serverOptions");
    QTest::addColumn<int>("dumpSize");
    QTest::addColumn<QStringList>("closeSteps");

    // Takes the whole request, then never answers.
    const QStringList silent{"--never-answer"};
    // Takes the body at 64 KiB/s, so 4 MiB would take a minute, then answers 200: an
    // upload that closing did not stop would be recorded.
    const QStringList slowReader{"--read-rate", "65536", "--status", "200"};
    const int small = 15;
    const int large = 4 << 20;
    QTest::newRow("silent server, Close button") << silent << small << QStringList{"close-button"};
    QTest::newRow("silent server, window close button") << silent << small << QStringList{"close-window"};
    QTest::newRow("silent server, Escape cancels, a second Escape closes")
        << silent << small << QStringList{"escape", "wait-idle", "escape"};
    QTest::newRow("body going out slowly, Close button") << slowReader << large << QStringList{"close-button"};
    QTest::newRow("body going out slowly, window close button")
        << slowReader << large << QStringList{"close-window"};
}

void UploadProcessTest::closingDuringUploadEndsIt()
{
    QFETCH(QStringList, serverOptions);
    QFETCH(int, dumpSize);
    QFETCH(QStringList, closeSteps);
    QTemporaryDir work;
    ServerProcess server("python3",
                         QStringList{HTTP_TEST_SERVER_SCRIPT, "--port", QString::number(TEST_SERVER_PORT),
                                     "--max-seconds", "120"}
                             + serverOptions,
                         "PORT ");
    QVERIFY(server.isReady());
    QVERIFY(QDir(work.path()).mkdir("dumps"));
    const QString dump = work.filePath("dumps/e0c4-19.dmp");
    QVERIFY(writeFilledDump(dump, dumpSize));

    QElapsedTimer clock;
    clock.start();
    const RobotRun run = runCrashReporter(
        {"Lumvik Studio", "3.2.1", "Linux 6.1 x86_64", "de", work.filePath("dumps"), "e0c4-19", "", "1"},
        QStringList{"start-upload", "wait-progress"} + closeSteps, work.path(), 60000);
    QVERIFY2(run.finished, run.standardError.constData());
    QCOMPARE(run.exitCode, 0);
    // The program waits for its upload thread before it ends; the bound is generous,
    // but far below what the exchange would take if closing did not stop it.
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString("the program took %1 ms to end").arg(clock.elapsed())));
    QVERIFY(!run.report.value("timedOut").toBool());
    QVERIFY2(!QFile::exists(dump), "the dump must be gone after the dialog closed");
    QVERIFY(run.report.value("messageBoxes").toArray().isEmpty());
    QVERIFY(!QFile::exists(work.filePath("checkpoint")));
}

// Any program that can open checkpoint.lock, even read-only, can hold it for good. The
// report is on the server by then: the wait for the lock ends by itself, on Cancel or
// on Close, the user is told of the success, and the details say that the count was
// not kept.
void UploadProcessTest::aLockHeldElsewhereKeepsNeitherTheReportNorTheWindow_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("note");  // the reply's details; empty: no box at all

    // The server has handed its answer to the network; a moment later the program
    // waits for the lock.
    const QStringList answered{"start-upload", "wait-for answers", "pause 500"};
    QTest::newRow("held for the whole wait")
        << QStringList{"upload", "close-button"}
        << "The report was received, but today's count of reports was not updated: another program held the lock "
           "file %1 for more than 5 seconds.";
    QTest::newRow("Cancel ends the wait") << answered + QStringList{"cancel", "wait-box", "close-button"}
                                          << "The report was received, but today's count of reports was not "
                                             "updated: the wait for the lock file %1 was cancelled.";
    QTest::newRow("Close ends the wait") << answered + QStringList{"close-button"} << "";
}

void UploadProcessTest::aLockHeldElsewhereKeepsNeitherTheReportNorTheWindow()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, note);
    QTemporaryDir work;
    const QString lock = work.filePath("checkpoint.lock");
    ServerProcess holder("python3", {LOCK_HOLDER_SCRIPT, lock, "60"}, "locked");
    QVERIFY2(holder.isReady(), holder.log().constData());
    ServerProcess server("python3",
                         {HTTP_TEST_SERVER_SCRIPT, "--port", QString::number(TEST_SERVER_PORT), "--body", "Received.",
                          "--answer-times", work.filePath("answers"), "--max-seconds", "60"},
                         "PORT ");
    QVERIFY(server.isReady());
    QVERIFY(QDir(work.path()).mkdir("dumps"));
    const QString dump = work.filePath("dumps/e0c4-19.dmp");
    QVERIFY(!writeSampleDump(dump).isEmpty());
    steps.replaceInStrings(QRegularExpression("^wait-for answers$"), "wait-for " + work.filePath("answers"));

    const RobotRun run = runCrashReporter(
        {"Lumvik Studio", "3.2.1", "Linux 6.1 x86_64", "en", work.filePath("dumps"), "e0c4-19", "", "1"}, steps,
        work.path(), 60000);
    QVERIFY2(run.finished, run.standardError.constData());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(!run.report.value("timedOut").toBool());
    QVERIFY2(!QFile::exists(dump), "the dump must be gone after the dialog closed");
    QVERIFY(!QFile::exists(work.filePath("checkpoint")));
    const QJsonArray boxes = run.report.value("messageBoxes").toArray();
    if (note.isEmpty()) {
        QVERIFY(boxes.isEmpty());
        // What was left of the 5 s wait when Close came would show here.
        const double closing = run.endedAt - run.report.value("lastActionAt").toDouble();
        QVERIFY2(closing < 3, qPrintable(QString("the program took %1 s to end after Close").arg(closing)));
        return;
    }
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].toObject().value("icon").toInt(), 1);  // QMessageBox::Information: a success
    QCOMPARE(boxes[0].toObject().value("text").toString(), QString("Received."));
    QCOMPARE(boxes[0].toObject().value("detailedText").toString(), note.arg(lock));
}

QTEST_GUILESS_MAIN(UploadProcessTest)
#include "tst_upload_process.moc"

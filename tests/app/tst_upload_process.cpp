// The real executable uploads a report to the example report server, which parses it
// with PHP's own multipart parser and stores it.

#include "recorded_request.h"
#include "robot_run.h"
#include "server_process.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <future>

class UploadProcessTest : public QObject {
    Q_OBJECT

private slots:
    void uploadsToReportServerThenCloses();
    void dumpInADirectoryNamedInBytesThatAreNotUtf8();
    void twoDialogsUploadingAtOnceBothCount();
    void closingDuringUploadEndsIt_data();
    void closingDuringUploadEndsIt();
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

// Two programs started together in one folder, as two crashed applications would
// start them: each reads the checkpoint before its upload and records after it, so
// without the lock and the re-read under it the later one would overwrite the first.
void UploadProcessTest::twoDialogsUploadingAtOnceBothCount()
{
    QTemporaryDir work;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("REPORT_STORE", work.filePath("reports"));
    ServerProcess server("timeout",
                         {"60", "php", "-S", QString("127.0.0.1:%1").arg(TEST_SERVER_PORT), "-t", REPORT_SERVER_ROOT},
                         "started", environment);
    QVERIFY2(server.isReady(), server.log().constData());
    for (const QString folder : {"dumps-1", "dumps-2"}) {
        QVERIFY(QDir(work.path()).mkdir(folder));
        QVERIFY(!writeSampleDump(work.filePath(folder + "/e0c4-19.dmp")).isEmpty());
    }

    const auto upload = [&work](const QString& folder) {
        return runCrashReporter(
            {"Lumvik Studio", "3.2.1", "Linux 6.1 x86_64", "en", work.filePath(folder), "e0c4-19", "", "1"},
            {"upload", "close-button"}, work.path());
    };
    std::future<RobotRun> first = std::async(std::launch::async, upload, QStringLiteral("dumps-1"));
    std::future<RobotRun> second = std::async(std::launch::async, upload, QStringLiteral("dumps-2"));
    for (const RobotRun& run : {first.get(), second.get()}) {
        QVERIFY2(run.finished, run.standardError.constData());
        QCOMPARE(run.exitCode, 0);
        const QJsonArray boxes = run.report.value("messageBoxes").toArray();
        QCOMPARE(boxes.size(), 1);
        const QString reply = boxes[0].toObject().value("text").toString();
        QVERIFY2(reply.startsWith("Thank you. Your report was received as "), qPrintable(reply));
    }
    QCOMPARE(QDir(work.filePath("reports")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
    const QString today = QDateTime::currentDateTimeUtc().date().toString("yyyyMMdd");
    QCOMPARE(readFile(work.filePath("checkpoint")), ("GBP1\n" + today + "\n2\n").toLatin1());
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

QTEST_GUILESS_MAIN(UploadProcessTest)
#include "tst_upload_process.moc"

// The real executable uploads a report to the example report server, which parses it
// with PHP's own multipart parser and stores it.

#include "robot_run.h"
#include "server_process.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class UploadProcessTest : public QObject {
    Q_OBJECT

private slots:
    void uploadsToReportServerThenCloses();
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

void UploadProcessTest::closingDuringUploadEndsIt_data()
{
    QTest::addColumn<QStringList>("closeSteps");
    QTest::newRow("Close button") << QStringList{"close-button"};
    QTest::newRow("window close button") << QStringList{"close-window"};
    QTest::newRow("Escape cancels, a second Escape closes") << QStringList{"escape", "wait-idle", "escape"};
}

void UploadProcessTest::closingDuringUploadEndsIt()
{
    QFETCH(QStringList, closeSteps);
    QTemporaryDir work;
    // Takes the whole request, then never answers.
    ServerProcess server("python3",
                         {HTTP_TEST_SERVER_SCRIPT, "--port", QString::number(TEST_SERVER_PORT), "--never-answer",
                          "--max-seconds", "60"},
                         "PORT ");
    QVERIFY(server.isReady());
    QVERIFY(QDir(work.path()).mkdir("dumps"));
    const QString dump = work.filePath("dumps/e0c4-19.dmp");
    {
        QFile file(dump);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("MDMP dump bytes") == 15);
    }

    QElapsedTimer clock;
    clock.start();
    const RobotRun run = runCrashReporter(
        {"Lumvik Studio", "3.2.1", "Linux 6.1 x86_64", "de", work.filePath("dumps"), "e0c4-19", "", "1"},
        QStringList{"start-upload", "wait-progress"} + closeSteps, work.path());
    QVERIFY2(run.finished, run.standardError.constData());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(clock.elapsed() < 20000, "the silent server's 60 s must not hold the program");
    QVERIFY(!run.report.value("timedOut").toBool());
    QVERIFY2(!QFile::exists(dump), "the dump must be gone after the dialog closed");
    QVERIFY(run.report.value("messageBoxes").toArray().isEmpty());
    QVERIFY(!QFile::exists(work.filePath("checkpoint")));
}

QTEST_GUILESS_MAIN(UploadProcessTest)
#include "tst_upload_process.moc"

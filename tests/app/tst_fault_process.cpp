// The real executable against a misbehaving report server: whatever the fault, the
// user gets one warning, nothing is recorded, and the program ends when closed.

#include "robot_run.h"
#include "server_process.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Runs the crash reporter against a server that refuses, breaks off or garbles its reply, and
// checks that the user can go on. Each table row holds extra options for the Python test server;
// the test starts it, presses Upload once, closes the dialog and then reads the robot's report and
// the work folder. The outcome must be the same for each fault.
const int warningIcon = 2;  // QMessageBox::Warning, as the robot reports it

}  // namespace

class FaultProcessTest : public QObject {
    Q_OBJECT

private slots:
    void faultGivesOneWarningAndRecordsNothing_data();
    void faultGivesOneWarningAndRecordsNothing();
};

void FaultProcessTest::faultGivesOneWarningAndRecordsNothing_data()
{
    QTest::addColumn<QStringList>("serverOptions");  // empty: nothing listens
    QTest::newRow("connection refused") << QStringList{};
    QTest::newRow("reset in the middle of the reply") << QStringList{"--fault", "reset-mid-body"};
    QTest::newRow("not HTTP") << QStringList{"--fault", "not-http"};
    QTest::newRow("headers that never end") << QStringList{"--fault", "endless-headers"};
    QTest::newRow("429") << QStringList{"--status", "429"};
}

void FaultProcessTest::faultGivesOneWarningAndRecordsNothing()
{
    QFETCH(QStringList, serverOptions);
    QTemporaryDir work;
    // Stays empty in the refused row, so that nothing listens on the port. Declared after the
    // folder, it is destroyed first.
    std::unique_ptr<ServerProcess> server;
    if (!serverOptions.isEmpty()) {
        server = std::make_unique<ServerProcess>(
            "python3",
            QStringList{HTTP_TEST_SERVER_SCRIPT, "--port", QString::number(TEST_SERVER_PORT), "--max-seconds", "60"}
                + serverOptions,
            "PORT ");
        QVERIFY(server->isReady());
    }
    QVERIFY(QDir(work.path()).mkdir("dumps"));
    const QString dump = work.filePath("dumps/f4-01.dmp");
    // An empty result means that the dump could not be written.
    QVERIFY(!writeSampleDump(dump).isEmpty());

    const RobotRun run = runCrashReporter(
        {"Lumvik Studio", "3.2.1", "Linux", "en", work.filePath("dumps"), "f4-01", "", "1"},
        {"upload", "close-button"}, work.path());
    QVERIFY2(run.finished, run.standardError.constData());
    QCOMPARE(run.exitCode, 0);
    const QJsonArray boxes = run.report.value("messageBoxes").toArray();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].toObject().value("icon").toInt(), warningIcon);
    // After the failure the button must be usable again for another try.
    QVERIFY(run.report.value("afterUpload").toObject().value("uploadEnabled").toBool());
    QVERIFY(!QFile::exists(work.filePath("checkpoint")));
    // Closing removes the dump even though it was never delivered.
    QVERIFY(!QFile::exists(dump));
}

QTEST_GUILESS_MAIN(FaultProcessTest)
#include "tst_fault_process.moc"

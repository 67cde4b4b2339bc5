// Cancel and closing the window at each stage of an exchange that libcurl could block
// in: resolving the host name, connecting, the TLS handshake, sending the body and
// waiting for the reply. Run by support/silent-dns-namespace, whose silent name server
// makes resolving take 15 s; the bounds asserted here are generous, and the test prints
// the figures it measured (bench/cancel-latency gathers them over several runs).

#include "loopback_listener.h"
#include "robot_run.h"
#include "server_process.h"
#include "tls_report_server_process.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Each stage holds for far longer than these: 15 s of resolving, 60 s of connecting
// or handshaking, a minute of sending, a reply that never comes.
constexpr double cancelBoundSeconds = 3.0;
constexpr double closeBoundSeconds = 3.0;

enum class Stage { Resolving, Connecting, TlsHandshake, Sending, WaitingForReply };

}  // namespace

Q_DECLARE_METATYPE(Stage)

class CancelProcessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cancelAndCloseAtEachStage_data();
    void cancelAndCloseAtEachStage();
};

void CancelProcessTest::initTestCase()
{
    // The https build trusts the bundle made here; without it the upload would stop
    // before connecting.
    QDir certificates(TLS_CERTIFICATES);
    QVERIFY(!certificates.exists() || certificates.removeRecursively());
    QVERIFY(QDir().mkpath(TLS_CERTIFICATES));
    QVERIFY(testsupport::makeTestCertificates(MAKE_TEST_CERTIFICATES, TLS_CERTIFICATES));
}

void CancelProcessTest::cancelAndCloseAtEachStage_data()
{
    QTest::addColumn<Stage>("stage");
    QTest::newRow("resolving") << Stage::Resolving;
    QTest::newRow("connecting") << Stage::Connecting;
    QTest::newRow("TLS handshake") << Stage::TlsHandshake;
    QTest::newRow("sending") << Stage::Sending;
    QTest::newRow("waiting for the reply") << Stage::WaitingForReply;
}

void CancelProcessTest::cancelAndCloseAtEachStage()
{
    QFETCH(Stage, stage);
    if (stage == Stage::Resolving && qEnvironmentVariable("SILENT_DNS_NAMESPACE") != QLatin1String("1"))
        QSKIP("runs only inside support/silent-dns-namespace, as ctest starts it: the system allowed no network "
              "namespace (that needs root or user namespaces; CI runs as root), or the test was started without it");

    QString executable = QStringLiteral(LOOPBACK_EXECUTABLE);
    int dumpSize = 15;
    std::unique_ptr<testsupport::LoopbackListener> listener;
    std::unique_ptr<ServerProcess> server;
    const auto httpServer = [](const QStringList& options) {
        return std::make_unique<ServerProcess>(
            "python3",
            QStringList{HTTP_TEST_SERVER_SCRIPT, "--port", QString::number(TEST_SERVER_PORT), "--max-seconds", "60"}
                + options,
            "PORT ");
    };
    switch (stage) {
    case Stage::Resolving:
        executable = QStringLiteral(UNRESOLVED_EXECUTABLE);
        break;
    case Stage::Connecting:
        listener = std::make_unique<testsupport::LoopbackListener>(testsupport::LoopbackListener::Queue::Full,
                                                                   TEST_SERVER_PORT);
        QVERIFY(listener->listening());
        break;
    case Stage::TlsHandshake:
        executable = QStringLiteral(TLS_EXECUTABLE);
        listener = std::make_unique<testsupport::LoopbackListener>(testsupport::LoopbackListener::Queue::Open,
                                                                   TEST_SERVER_PORT);
        QVERIFY(listener->listening());
        break;
    case Stage::Sending:
        // 4 MiB at 64 KiB/s would take a minute.
        dumpSize = 4 << 20;
        server = httpServer({"--read-rate", "65536", "--status", "200"});
        QVERIFY(server->isReady());
        break;
    case Stage::WaitingForReply:
        server = httpServer({"--never-answer"});
        QVERIFY(server->isReady());
        break;
    }

    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkdir("dumps"));
    const QString dump = work.filePath("dumps/e0c4-19.dmp");
    QVERIFY(writeFilledDump(dump, dumpSize));

    // Cancel once the stage has surely begun, then start again and close the window.
    const QStringList steps{"start-upload", "wait-progress", "pause 300", "cancel", "wait-idle",
                            "start-upload", "wait-progress", "pause 300", "close-window"};
    const RobotRun run = runProgram(
        executable, {"Lumvik Studio", "3.2.1", "Linux 6.1 x86_64", "en", work.filePath("dumps"), "e0c4-19", "", "1"},
        steps, work.path(), 60000);
    QVERIFY2(run.finished, run.standardError.constData());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(!run.report.value("timedOut").toBool());
    QVERIFY2(run.report.value("messageBoxes").toArray().isEmpty(), "a cancel is told to nobody");
    QVERIFY2(!QFile::exists(dump), "the dump must be gone after the dialog closed");
    QVERIFY(!QFile::exists(work.filePath("checkpoint")));

    const QJsonArray doneAt = run.report.value("stepsDoneAt").toArray();
    QVERIFY(doneAt.size() >= 5);  // through wait-idle; the close may end the process before it is told
    const double cancelSeconds = doneAt[4].toDouble() - doneAt[3].toDouble();
    const double closeSeconds = run.endedAt - run.report.value("lastActionAt").toDouble();
    qInfo("stage %s: Upload back %.0f ms after Cancel; the program ended %.0f ms after the window was closed",
          QTest::currentDataTag(), cancelSeconds * 1000, closeSeconds * 1000);
    QVERIFY2(cancelSeconds < cancelBoundSeconds, qPrintable(QString("Cancel took %1 s").arg(cancelSeconds)));
    QVERIFY2(closeSeconds < closeBoundSeconds, qPrintable(QString("closing took %1 s").arg(closeSeconds)));
    if (listener && stage == Stage::TlsHandshake)
        QVERIFY2(listener->connectionArrived(), "the handshake stage was never reached");
}

QTEST_GUILESS_MAIN(CancelProcessTest)
#include "tst_cancel_process.moc"

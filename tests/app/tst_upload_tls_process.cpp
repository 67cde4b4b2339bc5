// The real executable, built with an https upload address, a bundle of one trusted
// authority and a title of its own, against the example report server behind nginx
// and php-fpm.

#include "robot_run.h"
#include "tls_report_server_process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// QMessageBox::Icon, as the robot reports it; this test links no widgets.
constexpr int informationIcon = 1;
constexpr int warningIcon = 2;

}  // namespace

class UploadTlsProcessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void uploadsOnlyToTheTrustedServer_data();
    void uploadsOnlyToTheTrustedServer();
};

// Qt Test calls this once, before the first data row, and a failed check here keeps the rows from
// running. The rows therefore share one set of certificates.
void UploadTlsProcessTest::initTestCase()
{
    // The build looks for the bundle here; it is made afresh for each run.
    QDir certificates(TLS_CERTIFICATES);
    // Old files go first, so a certificate left from an earlier run can't stand in for one that
    // this run failed to make.
    QVERIFY(!certificates.exists() || certificates.removeRecursively());
    QVERIFY(QDir().mkpath(TLS_CERTIFICATES));
    QVERIFY(testsupport::makeTestCertificates(MAKE_TEST_CERTIFICATES, TLS_CERTIFICATES));
}

// The first column is a file name without its suffix, and the test adds .pem and .key: "expired"
// becomes expired.pem and expired.key in TLS_CERTIFICATES. Just the first row expects the upload
// to succeed.
void UploadTlsProcessTest::uploadsOnlyToTheTrustedServer_data()
{
    QTest::addColumn<QString>("serverCertificate");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("trusted authority") << "server" << true;
    QTest::newRow("unknown authority") << "unknown" << false;
    QTest::newRow("wrong host name") << "wrong-host" << false;
    QTest::newRow("expired") << "expired" << false;
}

void UploadTlsProcessTest::uploadsOnlyToTheTrustedServer()
{
    QFETCH(QString, serverCertificate);
    QFETCH(bool, accepted);

    QTemporaryDir work;
    const QString certificate = QString(TLS_CERTIFICATES "/%1").arg(serverCertificate);
    // Each row starts its own server on the same port with a fresh work directory, so reports
    // stored by one row can't be counted in another.
    testsupport::TlsReportServerProcess server(QDir(work.path()).absolutePath().toStdString(),
                                               (certificate + ".pem").toStdString(),
                                               (certificate + ".key").toStdString(), TEST_SERVER_PORT);
    QVERIFY(server.started());

    QVERIFY(QDir(work.path()).mkdir("dumps"));
    const QString dump = work.filePath("dumps/7a1c-02.dmp");
    const QByteArray dumpBytes = writeSampleDump(dump);
    QVERIFY(!dumpBytes.isEmpty());

    const RobotRun run = runCrashReporter(
        {"Lumvik Studio", "3.2.1", "Linux 6.1 x86_64", "en", work.filePath("dumps"), "7a1c-02", "It froze.", "1"},
        {"email ana@example.org", "upload", "close-button"}, work.path());
    QVERIFY2(run.finished, run.standardError.constData());
    // Expected in the refused rows too: a failed upload is shown to the user and doesn't change
    // the exit code.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.report.value("initial").toObject().value("title").toString(), QString::fromUtf8(DIALOG_TITLE));

    const QJsonArray boxes = run.report.value("messageBoxes").toArray();
    QCOMPARE(boxes.size(), 1);
    const QJsonObject box = boxes[0].toObject();
    QCOMPARE(box.value("title").toString(), QString("Report upload"));
    // Read after the program has ended, so its upload can't still be adding to the list. A store
    // directory that doesn't exist also gives an empty list.
    const QStringList stored =
        QDir(QString::fromStdString(server.store())).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    const bool uploadEnabled = run.report.value("afterUpload").toObject().value("uploadEnabled").toBool();
    if (accepted) {
        QCOMPARE(box.value("icon").toInt(), informationIcon);
        QVERIFY2(box.value("text").toString().startsWith("Thank you. Your report was received as "),
                 qPrintable(box.value("text").toString()));
        QVERIFY(!uploadEnabled);
        QCOMPARE(stored.size(), 1);
        // The size check above returns from the test on a mismatch, so stored[0] exists here.
        QCOMPARE(readFile(QString::fromStdString(server.store()) + "/" + stored[0] + "/upload_file_minidump.dmp"),
                 dumpBytes);
    } else {
        QCOMPARE(box.value("icon").toInt(), warningIcon);
        QVERIFY2(box.value("text").toString().startsWith("The server seems to be down."),
                 qPrintable(box.value("text").toString()));
        // The box text speaks only of a server that seems down. The details are what tie the
        // failure to the certificate, so an unreachable server wouldn't pass this row.
        const QString details = box.value("detailedText").toString();
        QVERIFY2(details.startsWith("The server's certificate was not accepted.\nTechnical detail:\n"),
                 qPrintable(details));
        // After a refusal the button stays usable, unlike after a success, so the user can try
        // again.
        QVERIFY(uploadEnabled);
        QVERIFY(stored.isEmpty());
    }
}

// No GUI application is needed here, as the dialog runs in a process of its own.
QTEST_GUILESS_MAIN(UploadTlsProcessTest)
#include "tst_upload_tls_process.moc"

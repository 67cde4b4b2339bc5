// The dialog's keep-on-close decision over a report's attempts, and the keeping into a
// real folder.

#include "dialog/unsentreport.h"
#include "pending/pendingfolder.h"
#include "pending/pendingstore.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Cause = transport::TransferFailure::Cause;

// Only a status of 200 with no cause counts as Succeeded: ended(200, Cause::ReplyIncomplete) gives
// a Failed result that still carries the status 200. The status is set in the result and in its
// failure alike, so it makes no difference which of the two the decision reads. The rows pass 0
// where no HTTP status came back.
transport::UploadResult ended(std::int32_t status, Cause cause)
{
    transport::UploadResult result;
    result.result = status == 200 && cause == Cause::None ? transport::SendResult::Succeeded
                                                           : transport::SendResult::Failed;
    result.status = status;
    result.failure.cause = cause;
    result.failure.status = status;
    return result;
}

}  // namespace

class UnsentReportTest : public QObject {
    Q_OBJECT

private slots:
    void decision_data();
    void decision();
    void keepsTheLastAttemptsFields();
};

// The test columns travel through QVariant, which needs the vector known as a metatype. The macro
// has to stand outside any namespace and before the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(std::vector<transport::UploadResult>)

void UnsentReportTest::decision_data()
{
    QTest::addColumn<bool>("keepingOn");
    QTest::addColumn<std::vector<transport::UploadResult>>("attempts");
    QTest::addColumn<bool>("kept");
    const auto refused = ended(0, Cause::CouldNotConnect);
    const auto busy = ended(503, Cause::HttpStatus);
    QTest::newRow("never tried") << true << std::vector<transport::UploadResult>{} << false;
    QTest::newRow("could not connect") << true << std::vector{refused} << true;
    QTest::newRow("503") << true << std::vector{busy} << true;
    QTest::newRow("429") << true << std::vector{ended(429, Cause::HttpStatus)} << true;
    QTest::newRow("TLS refused") << true << std::vector{ended(0, Cause::TlsRefused)} << true;
    QTest::newRow("setting off") << false << std::vector{refused} << false;
    QTest::newRow("400, refused for good") << true << std::vector{ended(400, Cause::HttpStatus)} << false;
    QTest::newRow("302") << true << std::vector{ended(302, Cause::HttpStatus)} << false;
    QTest::newRow("200 cut: the server has it") << true << std::vector{ended(200, Cause::ReplyIncomplete)} << false;
    QTest::newRow("only attempt cancelled") << true << std::vector{ended(0, Cause::Cancelled)} << false;
    // A cancelled retry does not wipe out the failure before it, although a cancelled attempt
    // alone keeps nothing. In the rows below a later real answer does replace the earlier one: 503
    // then 400 is not kept, 400 then no connection is.
    QTest::newRow("503, then a cancelled retry") << true << std::vector{busy, ended(0, Cause::Cancelled)} << true;
    QTest::newRow("503, then 400") << true << std::vector{busy, ended(400, Cause::HttpStatus)} << false;
    QTest::newRow("503, then sent") << true << std::vector{busy, ended(200, Cause::None)} << false;
    QTest::newRow("400, then no connection") << true << std::vector{ended(400, Cause::HttpStatus), refused} << true;
    // The limit itself is already too many: bound - 1 failures are kept, bound failures are not.
    // The parentheses in the two rows make a vector of that many copies, where the braces above
    // make a list of the elements named.
    const std::size_t bound = pending::Bounds::maxAttempts;
    QTest::newRow("failed one time less than a kept report may") << true << std::vector(bound - 1, busy) << true;
    QTest::newRow("failed as often as a kept report may") << true << std::vector(bound, busy) << false;
}

void UnsentReportTest::decision()
{
    QFETCH(bool, keepingOn);
    QFETCH(std::vector<transport::UploadResult>, attempts);
    QFETCH(bool, kept);
    // The rows that expect true get a folder that is not there, so wouldKeep has to decide from
    // the attempts without needing the folder.
    UnsentReport report(keepingOn ? "/nonexistent/pending" : "");
    for (const transport::UploadResult& attempt : attempts) {
        // A started call goes before its ended call, as in the dialog. The fields are the same for
        // all attempts, so that only the results can change the decision.
        report.attemptStarted({{"prod", "Lumvik"}});
        report.attemptEnded(attempt);
    }
    QCOMPARE(report.wouldKeep(), kept);
}

void UnsentReportTest::keepsTheLastAttemptsFields()
{
    QTemporaryDir work;
    // Nothing in this test creates the folder or its parents; keep has to do that before it can
    // store the dump.
    const std::string folder = QFile::encodeName(work.filePath("state/crashreporter/pending")).toStdString();
    const QString dump = work.filePath("f00d.dmp");
    QFile file(dump);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("MDMP bytes");
    file.close();

    UnsentReport report(folder);
    // The two attempts differ in text and in cause, so the checks below can tell where a stored
    // value came from: the fields and the last cause from the second attempt, the first cause from
    // the first.
    report.attemptStarted({{"comments_", "first words"}});
    report.attemptEnded(ended(0, Cause::CouldNotConnect));
    report.attemptStarted({{"comments_", "ana@example.org\nsecond words"}});
    report.attemptEnded(ended(503, Cause::HttpStatus));
    QCOMPARE(report.keep(QFile::encodeName(dump).toStdString()), UnsentReport::Kept::Yes);
    QVERIFY(!QFile::exists(dump));

    pending::OpenedFolder opened = pending::PendingFolder::open(folder, false);
    QVERIFY(opened.folder);
    pending::PendingStore store(std::move(*opened.folder), nullptr);
    // Exactly one entry, checked before the first one is indexed below.
    QCOMPARE(store.entries().size(), std::size_t(1));
    const std::optional<pending::Claim> claim = store.claim(store.entries()[0]);
    QVERIFY(claim);
    QCOMPARE(claim->report().fields,
             (UnsentReport::Fields{{"comments_", "ana@example.org\nsecond words"}}));
    // The report remembers the path the dump had before it was kept, though no file is there any
    // longer.
    QCOMPARE(claim->report().filename, QFile::encodeName(dump).toStdString());
    QCOMPARE(claim->report().attempts, 2);
    QCOMPARE(claim->report().firstFailureCause, std::string("could not connect"));
    QCOMPARE(claim->report().lastFailureCause, std::string("status 503"));

    // A folder that is refused keeps nothing, and the dump stays for the dialog to remove.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The QFile still names the old path, so opening it for writing has made a new, empty dump
    // there for the second keep.
    file.close();
    // Write permission for everybody is what gets the folder refused. The report is the same one
    // that was kept a moment ago, so only the folder's mode has changed.
    QCOMPARE(::chmod(QFile::encodeName(work.filePath("state/crashreporter/pending")).constData(), 0777), 0);
    QCOMPARE(report.keep(QFile::encodeName(dump).toStdString()), UnsentReport::Kept::Failed);
    QVERIFY(QFile::exists(dump));
}

QTEST_GUILESS_MAIN(UnsentReportTest)
#include "tst_unsent_report.moc"

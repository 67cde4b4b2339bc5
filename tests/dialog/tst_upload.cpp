// "Upload" end to end: the dialog sends the dump to a real HTTP server on the loopback
// interface, and the user sees the server's reply or the failure warning.

#include "dialog/copytask.h"
#include "dialog/utf8text.h"
#include "dialog/zephcrashreporter.h"
#include "filedialog_driver.h"
#include "messagebox_watcher.h"
#include "recorded_request.h"
#include "server_process.h"
#include "transport/httpclient.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <unistd.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The report server these tests start, on the loopback interface.
DialogSettings loopbackSettings()
{
    // The port comes from the build and is the one startTestServer hands to the script, so the
    // dialog and the server meet without either telling the other.
    DialogSettings settings;
    settings.reportServerHost = QString("127.0.0.1:%1").arg(TEST_SERVER_PORT);
    settings.uploadUrl = QString("http://127.0.0.1:%1/upload.php").arg(TEST_SERVER_PORT);
    settings.dialogTitle = "Lumvik crash reporter";
    settings.supportEmailAddress = "hilfe@nordlicht.test";
    settings.contactEmailAddress = "absturz@nordlicht.test";
    settings.productWebAddress = "https://nordlicht.test/";
    return settings;
}

// Built from the same settings the dialog receives, so the text expected in the warning follows
// the support address if that is changed.
const QString failureText = QString("The server seems to be down. Please send the report to %1.")
                                .arg(loopbackSettings().supportEmailAddress);
// The length is given because the bytes contain a zero: measured as a C string the array would end
// after six bytes. The same zero would show up an upload that measured the dump that way.
const QByteArray dumpBytes("MDMP\x93\xa7\0\x01 minidump bytes\r\n", 24);

// The port is fixed, so two of these servers cannot serve at once: a test that needs another
// answer destroys the first server before it starts the next. The caller owns the process through
// the returned pointer.
std::unique_ptr<ServerProcess> startTestServer(const QString& recordDir, const QStringList& options)
{
    return std::make_unique<ServerProcess>(
        "python3",
        QStringList{HTTP_TEST_SERVER_SCRIPT, "--port", QString::number(TEST_SERVER_PORT), "--record-dir", recordDir,
                    "--max-seconds", "60"}
            + options,
        "PORT ");
}

// HOME and the configuration folder in a scratch folder while it lives, so that the
// file dialog neither starts in nor writes to the real ones.
class ScratchHome {
public:
    // The members are initialised before the body runs, so they hold the old values by the time
    // the variables are overwritten. Making the configuration folder makes the home folder above
    // it too.
    explicit ScratchHome(const QString& home)
        : previousHome(qgetenv("HOME")), previousConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        QDir().mkpath(home + "/.config");
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    }
    // Done in the destructor because a failed QVERIFY returns from the test at once; the later
    // tests still get the real environment back.
    ~ScratchHome()
    {
        qputenv("HOME", previousHome);
        qputenv("XDG_CONFIG_HOME", previousConfig);
    }

private:
    const QByteArray previousHome;
    const QByteArray previousConfig;
};

// Every file in the folder, hidden ones too: a partial copy left behind would be one.
QStringList filesIn(const QString& folder)
{
    // The names come without their folder and sorted, so they can be compared with a literal list.
    // A folder that does not exist gives an empty list, which the rows without a target folder
    // rely on.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A dump of the given size with bytes of every value.
QByteArray writeDump(const QString& path, int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The low byte of i * 7919 / 8: i = 1 gives 7919 / 8 = 989, stored as 221, and i = 2 gives
    // 1979, stored as 187. The product is unsigned, so for large dumps it wraps around instead of
    // overflowing.
    for (int i = 0; i < size; ++i)
        bytes[i] = char((unsigned(i) * 7919u) >> 3);
    QFile file(path);
    // An empty array means that the file could not be written whole, which is why the callers
    // check the result before they use it.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == size ? bytes : QByteArray();
}

// The confirmation names the copy: whole, or shortened in the middle to the label's
// width, with the whole path in its tooltip.
bool confirmsCopy(const QLabel& confirmation, const QString& target)
{
    const QString prefix = "Saved a copy as ";
    const QString text = confirmation.text();
    if (!text.startsWith(prefix) || !text.endsWith(".") || confirmation.toolTip() != target)
        return false;
    // What stands between the prefix and the full stop. For "/home/a…/kept.dmp" the ellipsis is at
    // 7, so the target has to begin with "/home/a" and end with "/kept.dmp".
    const QString shown = text.mid(prefix.size()).chopped(1);
    const int cut = shown.indexOf(QChar(0x2026));
    const bool whole = cut < 0 && shown == target;
    const bool shortened = cut > 0 && target.startsWith(shown.left(cut)) && target.endsWith(shown.mid(cut + 1));
    // The text must also fit the label, otherwise a path shown whole could run out of sight and
    // still pass.
    return (whole || shortened) && confirmation.fontMetrics().horizontalAdvance(text) <= confirmation.width();
}

// Threads of this process, as the kernel counts them.
int threadCount() { return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

// A thread that has been joined can still be listed for a moment, while the kernel
// finishes its exit; one that was not joined stays.
bool threadCountSettlesAt(int expected)
{
    // Returns as soon as the count is right, so a passing test rarely waits; a thread that is
    // still there uses up the 500 ms and fails the check.
    return QTest::qWaitFor([&] { return threadCount() == expected; }, 500);
}

// Their names, for a failure's message.
QString threadNames()
{
    QStringList names;
    for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // A thread can end between the listing and this read; its number then stands in for the
        // name.
        QFile comm("/proc/self/task/" + task + "/comm");
        names << (comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll().trimmed()) : task);
    }
    return names.join(", ");
}

// The form of the date in the checkpoint file's second line: year, month and day in UTC, with no
// separators.
QString todayUtc() { return QDateTime::currentDateTimeUtc().date().toString("yyyyMMdd"); }

// A file that is missing and one that is empty look the same here, so comparing the result with
// contents that are not empty also proves that the file exists.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Each test, and each data row of a test, runs between init and cleanup in a scratch folder of its
// own, which is also the current directory. The usual course is to start a server, make the
// dialog, click Upload through clickUpload, and then compare the boxes seen with what the server
// recorded. The server and the dialog are locals of the test, so they are gone before cleanup
// removes the folder.
class UploadTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void successShowsReplyAndDisablesUpload_data();
    void successShowsReplyAndDisablesUpload();
    void failureShowsWarningAndAllowsRetry_data();
    void failureShowsWarningAndAllowsRetry();
    void missingDumpSendsNothing();
    void fieldsArriveInKeyOrderWithExactValues_data();
    void fieldsArriveInKeyOrderWithExactValues();
    void textBecomesUtf8AsBefore_data();
    void textBecomesUtf8AsBefore();
    void utf8BecomesTextAsBefore_data();
    void utf8BecomesTextAsBefore();
    void checkpointCountsTheDaysUploads();
    void emptyDirectorySendsAndRemovesTheSameFile();
    void staysResponsiveAndCancels_data();
    void staysResponsiveAndCancels();
    void destroyedDuringUploadLeavesNoThread();
    void saveCopyKeepsTheReportWithinReach_data();
    void saveCopyKeepsTheReportWithinReach();
    void copyLeavesTheTargetWholeOrAbsent_data();
    void copyLeavesTheTargetWholeOrAbsent();
    void copyRunsBesideTheWindow_data();
    void copyRunsBesideTheWindow();

private:
    const transport::HttpClientLibrary httpClient;  // as in main, before any upload thread
    std::unique_ptr<ZephCrashReporter> makeDialog(const QString& product = "Lumvik Studio");
    QVector<SeenMessageBox> clickUpload(ZephCrashReporter& dialog);
    // Counted from 1 within one record folder, so a retry in the same test is looked for as
    // request 2.
    QString recorded(int k) const { return work->filePath(QString("requests/request-%1.bin").arg(k)); }

    std::unique_ptr<QTemporaryDir> work;
    QString previousDirectory;
};

void UploadTest::init()
{
    // Each test gets its own current directory, where the checkpoint file is kept.
    work = std::make_unique<QTemporaryDir>();
    // Remembered before the change, so that cleanup can go back. From the next line on relative
    // names such as "requests", "copies" and "checkpoint" mean the scratch folder, and the order
    // of these lines matters for that.
    previousDirectory = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work->path()));
    QVERIFY(QDir().mkdir("requests"));
    QVERIFY(QDir().mkdir("dumps"));
    QFile dump(work->filePath("dumps/8c1e-42.dmp"));
    // The dump that makeDialog's directory and file name point to. It is closed, and so written
    // out, when init returns.
    QVERIFY(dump.open(QIODevice::WriteOnly) && dump.write(dumpBytes) == dumpBytes.size());
}

void UploadTest::cleanup()
{
    // The process leaves the folder before it is deleted. Otherwise its current directory would no
    // longer exist, and the next init would have no path to remember.
    QDir::setCurrent(previousDirectory);
    work.reset();
}

std::unique_ptr<ZephCrashReporter> UploadTest::makeDialog(const QString& product)
{
    // The language is a word found nowhere else in the report, so that a test can search the
    // request for it and prove that it was not sent.
    auto dialog = std::make_unique<ZephCrashReporter>(product, "3.2.1", "Linux 6.1 x86_64", "xx-lang-marker",
                                                      QFile::encodeName(work->filePath("dumps")), "8c1e-42", "",
                                                      true, loopbackSettings());
    // Shown at once because the tests ask isVisible about the buttons, which is false for a child
    // of a hidden window.
    dialog->show();
    return dialog;
}

QVector<SeenMessageBox> UploadTest::clickUpload(ZephCrashReporter& dialog)
{
    // In place before the click, so that a box raised straight from the click is seen as well. It
    // lives only during this call, and a caller must not have a watcher of its own alive at the
    // same time, or the two would compete for the box.
    MessageBoxWatcher watcher;
    dialog.findChild<QPushButton*>("uploadButton")->click();
    // The exchange runs on a thread of its own; it is over once its box has been answered.
    if (!QTest::qWaitFor([&] { return !watcher.seen.isEmpty() && !QApplication::activeModalWidget(); }, 30000))
        qWarning("no message box within 30 s");
    // After a timeout this is empty or incomplete, and the caller's check of the size fails; the
    // warning above only says why.
    return watcher.seen;
}

void UploadTest::successShowsReplyAndDisablesUpload_data()
{
    QTest::addColumn<QString>("reply");
    QTest::newRow("one line") << "Thank you, report 1234 was received.";
    // An empty reply is still a success, and the box must still come up, with no text in it.
    QTest::newRow("empty") << "";
    QTest::newRow("non-ASCII") << "Merci, rapport n° 7 reçu ✓";
}

void UploadTest::successShowsReplyAndDisablesUpload()
{
    QFETCH(QString, reply);
    auto server = startTestServer(work->filePath("requests"), {"--status", "200", "--body", reply});
    QVERIFY(server->isReady());
    auto dialog = makeDialog();

    const auto boxes = clickUpload(*dialog);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].icon, QMessageBox::Information);
    QCOMPARE(boxes[0].title, QString("Report upload"));
    QCOMPARE(boxes[0].text, reply);
    QCOMPARE(boxes[0].parentName, QString("Dialog"));
    // A report that has arrived is not to be sent a second time from the same dialog, and a copy
    // to send by hand is no longer needed.
    QVERIFY(!dialog->findChild<QPushButton*>("uploadButton")->isEnabled());
    QVERIFY(!dialog->findChild<QPushButton*>("saveCopyButton")->isVisible());
    QVERIFY(!QApplication::overrideCursor());

    const RecordedRequest request = readRecordedRequest(recorded(1));
    QCOMPARE(request.requestLine, QByteArray("POST /upload.php HTTP/1.1"));
    QVERIFY(request.wellFormed);
    // Four text fields and then the file. The count is checked first because the lines below index
    // part 4.
    QCOMPARE(request.parts.size(), 5);
    QCOMPARE(request.parts[4].name, QByteArray("upload_file_minidump"));
    // Compared byte for byte, the zero and the bytes above 127 included.
    QCOMPARE(request.parts[4].value, dumpBytes);
    // The dump stays until the dialog goes away.
    QVERIFY(QFile::exists(work->filePath("dumps/8c1e-42.dmp")));
}

void UploadTest::failureShowsWarningAndAllowsRetry_data()
{
    QTest::addColumn<QStringList>("serverOptions");  // empty: no server at all
    QTest::addColumn<QString>("details");            // ending in a line feed, libcurl's words follow
    // One row per result; the transport's table maps every status.
    QTest::newRow("413: rejected") << QStringList{"--status", "413", "--body", "Too large"}
                                   << "The server answered with status 413.";
    QTest::newRow("500: failed") << QStringList{"--status", "500", "--body", "Broken"}
                                 << "The server answered with status 500.";
    // A status of 200 is not enough for success: the answer promises 9999 bytes and ends sooner,
    // and the user gets the same warning as for a refusal.
    QTest::newRow("200 that promises more than it sends")
        << QStringList{"--status", "200", "--length", "9999"} << "The server's answer ended before it was complete.";
    QTest::newRow("no server") << QStringList{} << "Could not connect to 127.0.0.1.\nTechnical detail:\n";
}

void UploadTest::failureShowsWarningAndAllowsRetry()
{
    QFETCH(QStringList, serverOptions);
    QFETCH(QString, details);
    // Stays null in the row without options. Nothing listens on the port then, and the connection
    // is refused.
    std::unique_ptr<ServerProcess> server;
    if (!serverOptions.isEmpty()) {
        server = startTestServer(work->filePath("requests"), serverOptions);
        QVERIFY(server->isReady());
    }
    auto dialog = makeDialog();

    // The second round uses the same dialog, which shows that a failure leaves it able to send
    // again and to warn again.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const auto boxes = clickUpload(*dialog);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(boxes[0].title, QString("Report upload"));
        QCOMPARE(boxes[0].text, failureText);
        const QString shown = boxes[0].detailedText;
        // In the row without a server this is libcurl's own line. Its wording may differ between
        // versions, so it only has to be there and be a single line; in the other rows the details
        // must match exactly.
        const QString reason = shown.mid(details.size());  // one line, after ours
        QVERIFY2(details.endsWith('\n') ? shown.startsWith(details) && !reason.isEmpty() && !reason.contains('\n')
                                         : shown == details,
                 qPrintable(shown));
        QVERIFY(dialog->findChild<QPushButton*>("uploadButton")->isEnabled());
        QVERIFY(dialog->findChild<QPushButton*>("saveCopyButton")->isVisible());
        QVERIFY(!QApplication::overrideCursor());
        if (server)
            QVERIFY2(QFile::exists(recorded(attempt)), "every click sends the report again");
    }
    // Only a delivered report is counted, so two failures must not even create the file.
    QVERIFY(!QFile::exists("checkpoint"));
}

// The dump disappears after the dialog has been made and before the click, so its absence has to
// be noticed at the time of sending, not at the start.
void UploadTest::missingDumpSendsNothing()
{
    auto server = startTestServer(work->filePath("requests"), {"--status", "200"});
    QVERIFY(server->isReady());
    auto dialog = makeDialog();
    QVERIFY(QFile::remove(work->filePath("dumps/8c1e-42.dmp")));

    const auto boxes = clickUpload(*dialog);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, failureText);
    // The details name the path that was looked for, so the user can tell which file is gone.
    QCOMPARE(boxes[0].detailedText, "No report file at " + work->filePath("dumps") + "/8c1e-42.dmp.");
    QVERIFY(dialog->findChild<QPushButton*>("uploadButton")->isEnabled());
    // Nothing announces a request that was not made. The pause gives a stray one time to arrive
    // before the folder is found empty.
    QTest::qWait(200);
    QVERIFY(QDir(work->filePath("requests")).isEmpty());
}

void UploadTest::fieldsArriveInKeyOrderWithExactValues_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QByteArray>("prod");
    QTest::addColumn<QByteArray>("comments");

    // The comments field is the e-mail, a line feed and the description. With both of them empty,
    // the line feed alone remains.
    QTest::newRow("empty e-mail and description")
        << "Lumvik Studio" << "" << "" << QByteArray("Lumvik Studio") << QByteArray("\n");
    QTest::newRow("several lines") << "Lumvik Studio" << "ana@example.org" << "Opened a file.\nThen it froze.\n"
                                   << QByteArray("Lumvik Studio")
                                   << QByteArray("ana@example.org\nOpened a file.\nThen it froze.\n");
    QTest::newRow("non-ASCII as UTF-8") << "Lümvik ✓" << "zoë@example.org" << "Plantage à l'ouverture"
                                        << QByteArray("L\xc3\xbcmvik \xe2\x9c\x93")
                                        << QByteArray("zo\xc3\xab@example.org\nPlantage \xc3\xa0 l'ouverture");
    // The product is "Lum", U+0000, "vik", and the server receives only "Lum"; the rest is dropped
    // rather than sent with a zero in it.
    QTest::newRow("text after U+0000 is cut")
        << QString("Lum") + QChar(0) + "vik" << "a@b.c" << "x" << QByteArray("Lum") << QByteArray("a@b.c\nx");
    QTest::newRow("an unpaired surrogate becomes U+FFFD")
        << QString("Lum") + QChar(0xD83D) + "vik" << "a@b.c" << "x" << QByteArray("Lum\xef\xbf\xbdvik")
        << QByteArray("a@b.c\nx");
}

void UploadTest::fieldsArriveInKeyOrderWithExactValues()
{
    QFETCH(QString, product);
    QFETCH(QString, email);
    QFETCH(QString, description);
    QFETCH(QByteArray, prod);
    QFETCH(QByteArray, comments);

    auto server = startTestServer(work->filePath("requests"), {"--status", "200"});
    QVERIFY(server->isReady());
    // The product reaches the form through the constructor, while the e-mail and the description
    // are typed into the dialog's own widgets.
    auto dialog = makeDialog(product);
    dialog->findChild<QLineEdit*>("lineEditEmail")->setText(email);
    dialog->findChild<QTextEdit*>("descriptionTextEdit")->setPlainText(description);
    QCOMPARE(clickUpload(*dialog).size(), 1);

    const RecordedRequest request = readRecordedRequest(recorded(1));
    QVERIFY(request.wellFormed);
    QStringList names;
    for (const RecordedPart& part : request.parts)
        names << QString::fromLatin1(part.name);
    // The text fields arrive sorted by name and the file comes last, whatever order the dialog
    // gathered them in. The indexes used below depend on this order.
    QCOMPARE(names, QStringList({"comments_", "os", "prod", "ver", "upload_file_minidump"}));
    QCOMPARE(request.parts[0].value, comments);
    QCOMPARE(request.parts[1].value, QByteArray("Linux 6.1 x86_64"));
    QCOMPARE(request.parts[2].value, prod);
    QCOMPARE(request.parts[3].value, QByteArray("3.2.1"));
    // The file name sent is the dump's whole path, not only its last part.
    QVERIFY2(request.parts[4].headers.contains(
                 "filename=\"" + QDir(work->filePath("dumps")).path().toUtf8() + "/8c1e-42.dmp\""),
             request.parts[4].headers.constData());
    QVERIFY2(!request.body.contains("xx-lang-marker"), "the user-interface language is not sent");
}

// The one place where the dialog's text becomes the transport's UTF-8. QString::toUtf8
// keeps what follows a U+0000 and writes an unpaired surrogate otherwise: the rows
// marked so would fail with it.
void UploadTest::textBecomesUtf8AsBefore_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("utf8");
    QTest::newRow("ASCII") << "prod" << QByteArray("prod");
    // The last character lies beyond U+FFFF: two code units in the text and the four bytes f0 9f
    // 98 80 in UTF-8, not three bytes for each half.
    QTest::newRow("non-ASCII and a surrogate pair")
        << QString::fromUtf8("zo\xc3\xab \xe2\x9c\x93 \xf0\x9f\x98\x80")
        << QByteArray("zo\xc3\xab \xe2\x9c\x93 \xf0\x9f\x98\x80");
    QTest::newRow("byte-order mark kept") << QString(QChar(0xFEFF)) + "x" << QByteArray("\xef\xbb\xbfx");
    QTest::newRow("cut at U+0000 (Qt's keeps it)") << QString("ab") + QChar(0) + "cd" << QByteArray("ab");
    QTest::newRow("unpaired lead at the end (Qt's differs)")
        << QString("a") + QChar(0xD83D) << QByteArray("a\xef\xbf\xbd");
    // The literal is split before the "b" because b is a hexadecimal digit: written together, it
    // would be read as part of the escape "\xbd". The next row and the stray continuation further
    // down are split in the same way.
    QTest::newRow("lead before a non-trail (Qt's differs)")
        << QString(QChar(0xD83D)) + "b" << QByteArray("\xef\xbf\xbd" "b");
    QTest::newRow("unpaired trail (Qt's differs)") << QString(QChar(0xDE00)) + "c" << QByteArray("\xef\xbf\xbd" "c");
}

void UploadTest::textBecomesUtf8AsBefore()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, utf8);
    const std::string converted = utf8FromText(text);
    // Built with the string's own length, so bytes after a zero would make the comparison fail
    // instead of going unseen.
    QCOMPARE(QByteArray(converted.data(), int(converted.size())), utf8);
}

// And back, for the server's reply and the failure's words: cut at a zero byte, one
// U+FFFD for each malformed sequence as the transport counts them. QString::fromUtf8
// fails the rows marked so.
void UploadTest::utf8BecomesTextAsBefore_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QString>("text");
    const QChar fffd(0xFFFD);
    QTest::newRow("non-ASCII") << QByteArray("re\xc3\xa7u \xe2\x9c\x93") << QString::fromUtf8("re\xc3\xa7u \xe2\x9c\x93");
    QTest::newRow("byte-order mark kept (Qt's differs)") << QByteArray("\xef\xbb\xbfx") << QString(QChar(0xFEFF)) + "x";
    // The 5 puts the zero and the two letters after it into the input; without it the array would
    // end at "ab", and the row would test nothing.
    QTest::newRow("cut at a zero byte (Qt's keeps it)") << QByteArray("ab\0cd", 5) << "ab";
    QTest::newRow("stray continuation") << QByteArray("a\x80" "b") << QString("a") + fffd + "b";
    // The two bytes count as one malformed sequence, and so do the three bytes of the encoded
    // surrogate below: one U+FFFD for each sequence, not one for each byte.
    QTest::newRow("overlong, one U+FFFD (Qt's differs)") << QByteArray("\xc0\xaf") << QString(fffd);
    QTest::newRow("encoded surrogate, one U+FFFD (Qt's differs)") << QByteArray("\xed\xa0\x80") << QString(fffd);
}

void UploadTest::utf8BecomesTextAsBefore()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QString, text);
    QCOMPARE(textFromUtf8(utf8.toStdString()), text);
}

void UploadTest::checkpointCountsTheDaysUploads()
{
    auto server = startTestServer(work->filePath("requests"), {"--status", "200"});
    QVERIFY(server->isReady());
    for (int run = 1; run <= 2; ++run) {
        auto dialog = makeDialog();  // a new dialog, as after a second crash on the same day
        QCOMPARE(clickUpload(*dialog).size(), 1);
        // Three lines: a mark, the day in UTC and the number of uploads on that day. The second
        // dialog must write 2, so the count has to come from the file left by the first one, not
        // from memory.
        QCOMPARE(readFile("checkpoint"), ("GBP1\n" + todayUtc() + "\n" + QString::number(run) + "\n").toLatin1());
        // Destroying the dialog removes the dump, so it has to happen before the next dump is
        // written; the other way round the second run would find none.
        dialog.reset();
        QFile dump(work->filePath("dumps/8c1e-42.dmp"));
        QVERIFY(dump.open(QIODevice::WriteOnly) && dump.write(dumpBytes) == dumpBytes.size());
    }
}

void UploadTest::emptyDirectorySendsAndRemovesTheSameFile()
{
    // An empty directory is the current one, for the upload as for the removal.
    QFile dump("8c1e-42.dmp");
    QVERIFY(dump.open(QIODevice::WriteOnly) && dump.write(dumpBytes) == dumpBytes.size());
    // Closed so that the bytes are on the disk before the upload reads them; the object itself
    // lives until the end of the test.
    dump.close();
    auto server = startTestServer(work->filePath("requests"), {"--status", "200"});
    QVERIFY(server->isReady());
    auto dialog = std::make_unique<ZephCrashReporter>("Lumvik Studio", "3.2.1", "Linux", "en", "", "8c1e-42", "", true,
                                                      loopbackSettings());
    // The path the user is shown, the one that is sent and the one that is removed must be the
    // same, so all three are checked against this one.
    const QString path = QDir::current().absoluteFilePath("8c1e-42.dmp");
    QCOMPARE(dialog->findChild<QLineEdit*>("lineEdit")->text(), path);
    const auto boxes = clickUpload(*dialog);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].icon, QMessageBox::Information);

    const RecordedRequest request = readRecordedRequest(recorded(1));
    QVERIFY(request.wellFormed);
    QCOMPARE(request.parts.size(), 5);
    QCOMPARE(request.parts[4].value, dumpBytes);
    // The file that init wrote into "dumps" has the same name and the same bytes, so the contents
    // alone could not tell which of the two was sent. The path in the header does.
    QVERIFY2(request.parts[4].headers.contains("filename=\"" + path.toUtf8() + "\""),
             request.parts[4].headers.constData());
    dialog.reset();
    QVERIFY(!QFile::exists(path));
}

void UploadTest::staysResponsiveAndCancels_data()
{
    QTest::addColumn<QStringList>("serverOptions");
    QTest::addColumn<bool>("bodyStillGoingOut");
    QTest::addColumn<bool>("byEscape");
    // 16 MiB at 1 MiB/s: the body is still on its way when the test cancels.
    QTest::newRow("slow body, Cancel button") << QStringList{"--read-rate", "1048576"} << true << false;
    // The whole body can go out here, but no answer comes, so the cancel has to break off a wait
    // instead of a transfer.
    QTest::newRow("silent server, Escape") << QStringList{"--never-answer"} << false << true;
}

void UploadTest::staysResponsiveAndCancels()
{
    QFETCH(QStringList, serverOptions);
    QFETCH(bool, bodyStillGoingOut);
    QFETCH(bool, byEscape);
    {
        // The block closes the file, and so writes out its last buffered bytes, before the upload
        // opens it. This large dump replaces the small one from init in both rows.
        QFile dump(work->filePath("dumps/8c1e-42.dmp"));
        QVERIFY(dump.open(QIODevice::WriteOnly) && dump.write(QByteArray(16 << 20, 'x')) == 16 << 20);
    }
    auto server = startTestServer(work->filePath("requests"), serverOptions);
    QVERIFY(server->isReady());
    auto dialog = makeDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto* upload = dialog->findChild<QPushButton*>("uploadButton");
    auto* cancel = dialog->findChild<QPushButton*>("cancelButton");
    auto* progress = dialog->findChild<QProgressBar*>("uploadProgress");
    // Held by a pointer so that it can be ended before clickUpload creates its own.
    auto watcher = std::make_unique<MessageBoxWatcher>();

    // A 50 ms timer on the GUI thread keeps firing while the exchange runs.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticker;
    // restart gives the time since the last tick, about 50 ms when the thread is free. A blocked
    // thread delivers its next tick late, and the longest such gap is what is checked. The timer
    // is declared after the variables it writes to and is therefore destroyed before them.
    connect(&ticker, &QTimer::timeout, [&] {
        longestGap = qMax(longestGap, sinceTick.restart());
    });
    // Qt reports a focus widget only while one of the application's windows is active, so the
    // focus checks below depend on this wait.
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    // click() does not move the focus as a mouse press would, so the test first puts it where a
    // user's click would have left it.
    upload->setFocus();
    const QSize sizeBefore = dialog->size();
    upload->click();
    sinceTick.start();
    ticker.start(50);
    // qWait runs the event loop, without which neither the ticks nor the upload's progress would
    // be delivered. At 1 MiB/s the server has by then read only a small part of the 16 MiB.
    QTest::qWait(1500);
    ticker.stop();
    QVERIFY2(longestGap < 200, qPrintable(QString("the GUI thread stalled for %1 ms").arg(longestGap)));

    QVERIFY(!upload->isEnabled());
    QVERIFY(cancel->isVisible());
    QVERIFY(progress->isVisible());
    QVERIFY2(QApplication::focusWidget() == cancel, "the focus, and Return, go to Cancel rather than Close");
    auto* intro = dialog->findChild<QLabel*>("label");
    // The wrapped text needs a certain height at its present width; a label lower than that would
    // cut off its last line.
    QVERIFY2(intro->height() >= intro->heightForWidth(intro->width()), "the progress row clips no text");
    QCOMPARE(dialog->size(), sizeBefore);  // the row's room is kept while it is hidden
    if (bodyStillGoingOut) {
        QVERIFY2(progress->maximum() > 0 && progress->value() < progress->maximum(), "determinate while sending");
    } else {
        // A progress bar whose range runs from 0 to 0 shows Qt's busy indicator. The check is
        // repeated for a while because the body has to be sent first.
        QTRY_COMPARE(progress->maximum(), 0);  // busy while waiting for the answer
        QCOMPARE(dialog->findChild<QLabel*>("uploadStatus")->text(), QString("Waiting for the server..."));
    }

    QElapsedTimer sinceCancel;
    sinceCancel.start();
    if (byEscape)
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
    else
        cancel->click();
    // Promised within 0.5 s; the bound here is generous for a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(upload->isEnabled(), 5000);
    // Measured from the cancel to the button coming back, so it includes the end of the exchange
    // on its thread. The longer limit above only lets a slow cancel be reported with its time.
    QVERIFY2(sinceCancel.elapsed() < 1500, qPrintable(QString("cancel took %1 ms").arg(sinceCancel.elapsed())));
    QVERIFY(dialog->isVisible());
    QVERIFY(!progress->isVisible());
    QVERIFY2(QApplication::focusWidget() == upload, "the focus is back on Upload for a retry");
    QCOMPARE(dialog->size(), sizeBefore);
    // Leaves time for a late box to appear: a cancel is the user's own wish and is to be reported
    // neither as a failure nor as a success.
    QTest::qWait(100);
    QVERIFY(watcher->seen.isEmpty());
    QVERIFY(!QFile::exists("checkpoint"));
    QVERIFY2(!dialog->findChild<QPushButton*>("saveCopyButton")->isVisible(), "a cancel is no failure");
    watcher.reset();  // the retry below watches for its own box

    // The user can retry at once.
    server.reset();
    // The silent or slow server was ended just before because the new one needs the same port.
    server = startTestServer(work->filePath("requests"), {"--status", "200", "--body", "Received."});
    QVERIFY(server->isReady());
    const auto boxes = clickUpload(*dialog);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].icon, QMessageBox::Information);
    QCOMPARE(boxes[0].text, QString("Received."));
    QVERIFY(!upload->isEnabled());
    // The count is 1, not 2: the cancelled attempt was not counted.
    QCOMPARE(readFile("checkpoint"), ("GBP1\n" + todayUtc() + "\n1\n").toLatin1());
}

void UploadTest::destroyedDuringUploadLeavesNoThread()
{
    auto server = startTestServer(work->filePath("requests"), {"--never-answer"});
    QVERIFY(server->isReady());
    auto dialog = makeDialog();
    // Taken before the click, so the comparisons that follow are about the upload's thread alone,
    // whatever other threads the platform has started.
    const int before = threadCount();
    dialog->findChild<QPushButton*>("uploadButton")->click();
    // Once the request has been recorded the exchange is certainly under way, and as this server
    // never answers, it cannot end by itself before the dialog is destroyed.
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(recorded(1)); }, 10000));
    QCOMPARE(threadCount(), before + 1);

    // As main does after the event loop: the dialog goes while the server is silent.
    MessageBoxWatcher watcher;
    // The destructor has to stop the exchange and wait for its thread. It must also remove the
    // dump, as after any other end of the dialog, although the report was not delivered.
    dialog.reset();
    QVERIFY2(threadCountSettlesAt(before), qPrintable(threadNames()));
    QVERIFY(!QFile::exists(work->filePath("dumps/8c1e-42.dmp")));
    // A box or a checkpoint could only come from an event still in the queue; the pause gives it
    // the chance to be delivered.
    QTest::qWait(100);
    QVERIFY(watcher.seen.isEmpty());
    QVERIFY(!QFile::exists("checkpoint"));
}

void UploadTest::saveCopyKeepsTheReportWithinReach_data()
{
    QTest::addColumn<QString>("target");  // under the home folder; empty: cancel the file dialog
    QTest::addColumn<bool>("documentsFolder");
    QTest::newRow("copy into the documents folder") << "Documents/kept.dmp" << true;
    QTest::newRow("copy, home when there are no documents") << "kept.dmp" << false;
    QTest::newRow("file dialog cancelled") << "" << true;
    // Not even root can create a file there.
    QTest::newRow("unwritable target") << QDir("/proc/self").canonicalPath() + "/kept.dmp" << true;
}

void UploadTest::saveCopyKeepsTheReportWithinReach()
{
#if defined(__SANITIZE_THREAD__)
    // Qt's file dialog reads the folder on a thread of its own, through locks of Qt's that
    // ThreadSanitizer cannot see; its reports would be about Qt alone. The other two
    // suites run this test; copyLeavesTheTargetWholeOrAbsent runs the copy's thread here.
    QSKIP("Qt's file dialog is not built with ThreadSanitizer");
#endif
    QFETCH(QString, target);
    QFETCH(bool, documentsFolder);
    const QString home = work->filePath("home");
    if (documentsFolder)
        QVERIFY(QDir().mkpath(home + "/Documents"));
    // Set up before the dialog is made and, being declared earlier, undone only after the dialog
    // is gone. It also creates the home folder in the row that has no documents folder.
    const ScratchHome scratchHome(home);
    const QString dumpPath = work->filePath("dumps/8c1e-42.dmp");
    // The 5 bytes beyond 3 MiB make the size odd, so a copy that works in blocks of a power of two
    // has to handle a last block that is not full.
    const QByteArray dump = writeDump(dumpPath, 3 * 1024 * 1024 + 5);  // more than one piece of the copy
    QVERIFY(!dump.isEmpty());

    // The button for a copy appears only after a failed upload, so the server is told to fail.
    auto server = startTestServer(work->filePath("requests"), {"--status", "500"});
    QVERIFY(server->isReady());
    auto dialog = makeDialog();
    auto* saveCopy = dialog->findChild<QPushButton*>("saveCopyButton");
    QVERIFY(!saveCopy->isVisible());
    QCOMPARE(clickUpload(*dialog).size(), 1);
    QVERIFY(saveCopy->isVisible());

    // A relative target is placed under the home folder; the one under /proc is already absolute
    // and stays as it is.
    const QString targetPath = QDir(home).absoluteFilePath(target);
    {
        // Scoped: alive during the upload below, this watcher would race clickUpload's own.
        MessageBoxWatcher boxes;
        // In place before the click because the click returns only when the file dialog has been
        // answered, as the next check requires. An empty name makes the driver cancel.
        FileDialogDriver fileDialog(target.isEmpty() ? QString() : targetPath);
        saveCopy->click();
        QVERIFY(fileDialog.answered);
        // The proposal is the dump's own name, in the documents folder if there is one and in the
        // home folder if not.
        QCOMPARE(fileDialog.proposedFile, (documentsFolder ? home + "/Documents" : home) + "/8c1e-42.dmp");
        // The copy runs on a thread of its own; it is over once it has said so.
        auto* confirmation = dialog->findChild<QLabel*>("copyConfirmation");
        // The copy ends either with the confirmation or with an error box, so the wait accepts
        // both. After a cancelled file dialog no copy was begun, and there is nothing to wait for.
        if (!target.isEmpty())
            QVERIFY(QTest::qWaitFor([&] { return confirmation->isVisible() || !boxes.seen.isEmpty(); }, 20000));
        QVERIFY(dialog->findChild<QPushButton*>("uploadButton")->isEnabled());
        QVERIFY(saveCopy->isEnabled());

        // Both possible folders together, so a stray or partial file is noticed wherever it lies.
        // The configuration folder does not appear, because only files are listed.
        const QStringList homeFiles = filesIn(home) + filesIn(home + "/Documents");
        if (target.isEmpty() || target.startsWith("/proc/")) {
            QVERIFY(!confirmation->isVisible());
            QVERIFY2(homeFiles.isEmpty(), qPrintable(homeFiles.join(", ")));
            QCOMPARE(boxes.seen.size(), target.isEmpty() ? 0 : 1);
            if (!boxes.seen.isEmpty()) {
                QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);
                QCOMPARE(boxes.seen[0].text, "The report could not be saved as " + targetPath + ".");
            }
        } else {
            // Exactly one file in the two folders also means that no partial copy was left beside
            // it.
            QVERIFY(boxes.seen.isEmpty());
            QVERIFY2(homeFiles == QStringList{"kept.dmp"}, qPrintable(homeFiles.join(", ")));
            QVERIFY(readFile(targetPath) == dump);
            QVERIFY2(confirmsCopy(*confirmation, targetPath), qPrintable(confirmation->text()));
        }
    }
    QVERIFY(readFile(dumpPath) == dump);

    // A later success hides the button; the dump still goes at close, the copy stays.
    server.reset();
    // The failing server has been ended first, since both use the same port.
    server = startTestServer(work->filePath("requests"), {"--status", "200"});
    QVERIFY(server->isReady());
    QCOMPARE(clickUpload(*dialog).size(), 1);
    QVERIFY(!saveCopy->isVisible());
    dialog.reset();
    QVERIFY(!QFile::exists(dumpPath));
    if (!target.isEmpty() && !target.startsWith("/proc/"))
        QVERIFY(readFile(targetPath) == dump);
}

void UploadTest::copyLeavesTheTargetWholeOrAbsent_data()
{
    QTest::addColumn<QString>("target");       // relative to the work folder
    QTest::addColumn<bool>("cancelFirst");
    // Carried as an int so that the enumeration need not be registered as a metatype for the
    // test's columns.
    QTest::addColumn<int>("result");           // CopyOutcome::Result
    QTest::addColumn<QStringList>("afterwards");  // the target's folder, "copies" or "dumps"
    const int copied = int(CopyOutcome::Result::Copied);
    const int cancelled = int(CopyOutcome::Result::Cancelled);
    const int failed = int(CopyOutcome::Result::Failed);
    QTest::newRow("copied whole") << "copies/kept.dmp" << false << copied << QStringList{"kept.dmp", "old.dmp"};
    QTest::newRow("replaces an older file") << "copies/old.dmp" << false << copied << QStringList{"old.dmp"};
    QTest::newRow("cancelled: nothing, not even the partial file")
        << "copies/kept.dmp" << true << cancelled << QStringList{"old.dmp"};
    QTest::newRow("cancelled while copying") << "copies/cut.dmp" << false << cancelled << QStringList{"old.dmp"};
    QTest::newRow("folder missing") << "missing/kept.dmp" << false << failed << QStringList{};
    // Opening the dump itself for writing would empty it before it was read, so this target has to
    // be refused with the file unchanged.
    QTest::newRow("onto the dump itself, which stays")
        << "dumps/8c1e-42.dmp" << false << failed << QStringList{"8c1e-42.dmp", "link.dmp"};
    // A hard link has another path but is the same file, so comparing the two names would not be
    // enough to notice it.
    QTest::newRow("onto a second name of the dump")
        << "dumps/link.dmp" << false << failed << QStringList{"8c1e-42.dmp", "link.dmp"};
}

void UploadTest::copyLeavesTheTargetWholeOrAbsent()
{
    QFETCH(QString, target);
    QFETCH(bool, cancelFirst);
    QFETCH(int, result);
    QFETCH(QStringList, afterwards);
    const QString dumpPath = work->filePath("dumps/8c1e-42.dmp");
    const QByteArray dump = writeDump(dumpPath, 20 * 1024 * 1024 + 3);  // several pieces
    QVERIFY(!dump.isEmpty());
    QVERIFY(QDir().mkdir("copies"));
    // Ten bytes, far fewer than the dump, so that its size alone tells later whether the older
    // file was replaced or left as it was.
    QVERIFY(writeDump(work->filePath("copies/old.dmp"), 10).size() == 10);
    QVERIFY(::link(QFile::encodeName(dumpPath).constData(), "dumps/link.dmp") == 0);

    CopyTask copy(QFile::encodeName(dumpPath).toStdString(), QFile::encodeName(work->filePath(target)).toStdString());
    std::vector<std::pair<quint64, quint64>> progress;
    connect(&copy, &BackgroundTask::progressed, [&](quint64 done, quint64 total) { progress.emplace_back(done, total); });
    // Empty until the copy reports its end, which lets the wait below tell "not over yet" from any
    // of the three results.
    std::optional<CopyOutcome> outcome;
    connect(&copy, &CopyTask::ended, [&](const CopyOutcome& ended) { outcome = ended; });
    if (cancelFirst)
        copy.cancel();
    // A cancel given before the start is not forgotten: that row expects Cancelled and an
    // unchanged folder, although start is still called.
    copy.start();
    if (target == "copies/cut.dmp")
        copy.cancel();  // while the bytes go: cut short, or over just before
    // Waiting this way runs the event loop, so signals sent over from the copy's thread can be
    // delivered.
    QVERIFY(QTest::qWaitFor([&] { return outcome.has_value(); }, 20000));
    QVERIFY(copy.hasEnded());

    // The cancel races with the copy. If the copy won, it must at least be whole; the row is then
    // skipped, as it has not tested what it is for.
    if (target == "copies/cut.dmp" && outcome->result == CopyOutcome::Result::Copied) {
        QVERIFY(readFile(work->filePath(target)) == dump);
        QSKIP("the copy was over before the cancel came");
    }
    QCOMPARE(int(outcome->result), result);
    const QString folder = QFileInfo(work->filePath(target)).path();
    // For the missing folder the list must stay empty, so the copy is not to create the folder in
    // order to succeed.
    QCOMPARE(filesIn(folder), afterwards);
    // Checked after every outcome, as the dump is the only original.
    QVERIFY(readFile(dumpPath) == dump);
    if (outcome->result == CopyOutcome::Result::Copied) {
        QVERIFY(readFile(work->filePath(target)) == dump);
        // A report never claims more than the whole, and the whole is the dump's size from the
        // first report on. The number of reports is left open, so none at all would pass too.
        for (const auto& [done, total] : progress)
            QVERIFY(done <= total && total == quint64(dump.size()));
    } else if (filesIn("copies").contains("old.dmp")) {
        QCOMPARE(readFile(work->filePath("copies/old.dmp")).size(), 10);  // untouched
    }
}

void UploadTest::copyRunsBesideTheWindow_data()
{
    QTest::addColumn<QString>("interruption");  // empty: none
    QTest::newRow("runs to its end") << "";
    QTest::newRow("Escape at once") << "escape";
    QTest::newRow("window closed at once") << "close";
    QTest::newRow("dialog destroyed at once") << "destroy";
}

void UploadTest::copyRunsBesideTheWindow()
{
#if defined(__SANITIZE_THREAD__)
    QSKIP("Qt's file dialog is not built with ThreadSanitizer; the test above runs the copy there");
#endif
    QFETCH(QString, interruption);
    const ScratchHome scratchHome(work->filePath("home"));
    const QString dumpPath = work->filePath("dumps/8c1e-42.dmp");
    // The interruptions come right after the start, and a small dump could be copied before they
    // arrive.
    const QByteArray dump = writeDump(dumpPath, 128 * 1024 * 1024);  // long enough to be cut short
    QVERIFY(!dump.isEmpty());
    QVERIFY(QDir().mkdir("copies"));
    const QString target = work->filePath("copies/kept.dmp");

    auto dialog = makeDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QCOMPARE(clickUpload(*dialog).size(), 1);  // nothing listens: refused, so "Save a copy..." shows
    auto* upload = dialog->findChild<QPushButton*>("uploadButton");
    auto* saveCopy = dialog->findChild<QPushButton*>("saveCopyButton");
    auto* confirmation = dialog->findChild<QLabel*>("copyConfirmation");
    const QSize sizeBefore = dialog->size();
    // Taken after the failed upload and before the copy. The names are kept as well, because in a
    // failure's message a different number alone would not say which thread is left.
    const int threadsBefore = threadCount();
    const QString namesBefore = threadNames();

    // Both are in place before the click, which runs the file dialog before it returns.
    MessageBoxWatcher boxes;
    FileDialogDriver fileDialog(target);
    saveCopy->click();
    QVERIFY(fileDialog.answered);
    // The copy has begun on its own thread; one of the two actions runs at a time.
    QVERIFY(!upload->isEnabled());
    QVERIFY(!saveCopy->isEnabled());
    // The first two ways go through the dialog, which stays alive and can wind the copy up; the
    // third destroys it while the copy's thread may still be writing.
    if (interruption == "escape")
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
    else if (interruption == "close")
        dialog->findChild<QPushButton*>("pushButtonClose")->click();
    else if (interruption == "destroy")
        dialog.reset();

    if (interruption.isEmpty()) {
        // A 50 ms timer on the GUI thread keeps firing while the copy runs.
        QElapsedTimer sinceTick;
        sinceTick.start();
        qint64 longestGap = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { longestGap = qMax(longestGap, sinceTick.restart()); });
        ticker.start(50);
        // A long limit because writing 128 MiB can take a while on a slow disk; the length of the
        // copy does not matter, only that the window is not held up by it.
        QVERIFY(QTest::qWaitFor([&] { return confirmation->isVisible(); }, 60000));
        QVERIFY2(longestGap < 200, qPrintable(QString("the GUI thread stalled for %1 ms").arg(longestGap)));
        QVERIFY(readFile(target) == dump);
        QVERIFY2(confirmsCopy(*confirmation, target), qPrintable(confirmation->text()));
        QVERIFY(upload->isEnabled() && saveCopy->isEnabled());
        QVERIFY(!dialog->findChild<QWidget*>("cancelButton")->isVisible());
        // The confirmation takes the place of the progress row without making the window grow or
        // shrink.
        QCOMPARE(dialog->size(), sizeBefore);
    } else {
        // The upload button coming back is the sign that the copy is over. A destroyed dialog has
        // no such sign, and the pointers to its buttons are dangling, so there the destructor must
        // have waited for the thread, and the folder is looked at straight away.
        if (dialog)
            QVERIFY(QTest::qWaitFor([&] { return upload->isEnabled(); }, 20000));
        // Cut short, or over before the cut: either way the copy is whole or absent.
        const QStringList copies = filesIn(work->filePath("copies"));
        QVERIFY2(copies.isEmpty() || (copies == QStringList{"kept.dmp"} && readFile(target) == dump),
                 qPrintable(copies.join(", ")));
        if (!copies.isEmpty())
            qWarning("the copy ended before it could be interrupted");
        // A confirmation is expected only if the copy was finished after all and the window is
        // still open. After "close" it stays out of sight even for a whole copy.
        if (dialog)
            QCOMPARE(confirmation->isVisible(), !copies.isEmpty() && interruption == "escape");
    }
    // Interrupting a copy is not an error, so no box may report it.
    QVERIFY(boxes.seen.isEmpty());
    QVERIFY2(threadCountSettlesAt(threadsBefore), qPrintable("before: " + namesBefore + "; now: " + threadNames()));
    // Does nothing in the row that has already destroyed the dialog. In the others it is this that
    // removes the dump, with or without a finished copy.
    dialog.reset();
    QVERIFY(!QFile::exists(dumpPath));
}

// The dialog and its boxes are widgets, so the main function has to create a QApplication, which
// needs a display or an offscreen platform.
QTEST_MAIN(UploadTest)
#include "tst_upload.moc"

// The real executable built to compress (REPORT_COMPRESSION=gzip) against the example
// report server, whose PHP parses the body, and against the recording test server:
// the stored file decompresses to the dump, under the right name and type; a dump that
// would not shrink, or whose copy cannot be written, goes as it is; Upload pressed
// before the copy is done waits for it, with Cancel and Close; two dialogs in one
// folder leave each other's copy alone.

#include "recorded_request.h"
#include "robot_run.h"
#include "server_process.h"

#include <zlib.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <future>

namespace {

// Runs the crash reporter with scripted steps against a local server and checks what arrives, what
// the user is told and what stays on disk. Each test makes a temporary folder, starts a server,
// writes one or two dumps, runs the dialog with the arguments built here, and compares the
// received bytes, unpacked by gunzip where a copy was sent, with the dump. The server must be
// ready before a dialog starts, and its reports are read after the dialogs have ended. Both kinds
// of server use TEST_SERVER_PORT, so two tests cannot run at the same time.
const QStringList formArguments(const QString& folder, const QString& id)
{
    // The program finds the dump as folder/id.dmp. The empty seventh argument leaves the
    // description blank, and the final "1" allows the upload.
    return {"Lumvik Studio", "3.2.1", "Linux 6.1 x86_64", "en", folder, id, "", "1"};
}

// The whole gzip stream decoded; "<not gzip>" when it is not one that ends.
QByteArray gunzip(const QByteArray& stream)
{
    // Zeroed, because inflateInit2 reads the allocator and input fields: null allocators select
    // zlib's own.
    z_stream inflater{};
    // 15 is the largest window and the added 16 accepts a gzip header only, so a zlib or raw
    // deflate stream is refused.
    if (::inflateInit2(&inflater, 15 + 16) != Z_OK)
        return "<not gzip>";
    QByteArray out;
    char piece[1 << 16];
    // zlib's input pointer is not const by default, but inflate only reads through it.
    inflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData()));
    inflater.avail_in = uInt(stream.size());
    int status = Z_OK;
    // A truncated or empty stream cannot loop forever: with no input left, inflate makes no
    // progress and returns Z_BUF_ERROR, which ends the loop.
    while (status == Z_OK) {
        inflater.next_out = reinterpret_cast<Bytef*>(piece);
        inflater.avail_out = sizeof piece;
        status = ::inflate(&inflater, Z_NO_FLUSH);
        // What inflate left unused is subtracted: with 65536 offered and 65000 still free, 536
        // bytes are appended.
        out.append(piece, int(sizeof piece - inflater.avail_out));
    }
    // Input left after the end marker also counts as a failure, so stray bytes behind the gzip
    // stream are noticed.
    const bool whole = status == Z_STREAM_END && inflater.avail_in == 0;
    ::inflateEnd(&inflater);
    return whole ? out : QByteArray("<not gzip>");
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as failure. The file is closed when the function returns, before a
    // dialog is started on it.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator random(5);
    for (char& byte : bytes)
        byte = char(random.generate());
    return bytes;
}

// Hex digits of random numbers: gzip makes them a little over half their size, at some
// 20 MB/s, so that a large one is still being compressed when Upload is pressed.
QByteArray hexBytes(int size)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator random(9);
    // bounded(16) yields 0 to 15, so the literal's terminating null is never picked.
    for (char& byte : bytes)
        byte = "0123456789abcdef"[random.bounded(16)];
    return bytes;
}

// The compressed copies left in a folder.
QStringList copiesIn(const QString& folder)
{
    // The names begin with a dot, so without QDir::Hidden the list would stay empty and the checks
    // for leftovers would prove nothing.
    return QDir(folder).entryList({".crashreporter-*.gz.part"}, QDir::Files | QDir::Hidden | QDir::System);
}

// PHP's built-in web server, running as long as the object lives. The tests see its work through
// the folders it writes into the store.
class PhpReportServer {
public:
    // The timeout command ends PHP after 120 seconds even if the test never gets to stop it. The
    // two size settings raise PHP's default limits, which are far below the tens of megabytes that
    // the large dumps still take when compressed.
    explicit PhpReportServer(const QString& store)
        : server("timeout",
                 {"120", "php", "-d", "upload_max_filesize=1G", "-d", "post_max_size=1G", "-S",
                  QString("127.0.0.1:%1").arg(TEST_SERVER_PORT), "-t", REPORT_SERVER_ROOT},
                 "started", environmentWith(store)),
          store(store)
    {
    }
    bool isReady() const { return server.isReady(); }
    QByteArray log() { return server.log(); }
    // The folders of the reports stored, oldest first.
    QStringList reports() const
    {
        // A store folder that does not exist gives an empty list, the same as one without reports.
        QStringList names = QDir(store).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (QString& name : names)
            name = store + "/" + name + "/";
        return names;
    }

private:
    // Static, because it is called while the members are still being initialized. It extends the
    // inherited environment, so that php is still found through PATH.
    static QProcessEnvironment environmentWith(const QString& store)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("REPORT_STORE", store);
        return environment;
    }

    // Initialized before store. The constructor's initializers therefore use its parameter of that
    // name, not the member, which does not exist yet at that point.
    ServerProcess server;
    QString store;
};

}  // namespace

class CompressionProcessTest : public QObject {
    Q_OBJECT

private slots:
    void theStoredFileIsTheDumpUnderItsName_data();
    void theStoredFileIsTheDumpUnderItsName();
    void theRequestCarriesTheGzipStreamUnderItsNameAndType();
    void uploadPressedEarlyWaitsWithCancelAndClose_data();
    void uploadPressedEarlyWaitsWithCancelAndClose();
    void twoDialogsInOneFolderLeaveEachOthersCopy();
};

// The full-disk row needs a copy that outgrows its limit: 1 MiB of hex digits compresses to a
// little over 512 KiB, well past 256 KiB. The test process writes the dump itself and is not
// limited.
void CompressionProcessTest::theStoredFileIsTheDumpUnderItsName_data()
{
    QTest::addColumn<QByteArray>("dumpBytes");
    QTest::addColumn<bool>("fullFileSystem");
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<QString>("note");

    QByteArray sample("MDMP");
    // 7919 is odd, so the byte pattern repeats every 256 bytes (0, 239, 222 and so on), and the
    // 70004 bytes shrink to far less than half.
    for (int i = 0; i < 70000; ++i)
        sample.append(char(i * 7919 % 256));
    QTest::newRow("a compressible dump goes as gzip") << sample << false << true << QString();
    QTest::newRow("random bytes go as they are") << randomBytes(300000) << false << false << QString();
    // Past 256 KiB the copy's write fails (RLIMIT_FSIZE), as on a full disk.
    QTest::newRow("a full file system: the dump goes as it is, and the details say why")
        << hexBytes(1 << 20) << true << false
        << QString("The report was not compressed: no compressed copy could be written in ");
}

void CompressionProcessTest::theStoredFileIsTheDumpUnderItsName()
{
    QFETCH(QByteArray, dumpBytes);
    QFETCH(bool, fullFileSystem);
    QFETCH(bool, compressed);
    QFETCH(QString, note);

    // Declared before the server, so it is destroyed after it: PHP has stopped by the time the
    // folder is removed.
    QTemporaryDir work;
    PhpReportServer server(work.filePath("reports"));
    QVERIFY2(server.isReady(), server.log().constData());
    QVERIFY(QDir(work.path()).mkdir("dumps"));
    const QString dump = work.filePath("dumps/e0c4-19.dmp");
    QVERIFY(writeBytes(dump, dumpBytes));

    const QStringList steps{"email ana@example.org", "description It froze.", "upload", "close-button"};
    RobotRun run;
    if (fullFileSystem) {
        // The shell ignores SIGXFSZ, so the write fails with EFBIG instead of ending the
        // program, and sets the limit (in KiB); only then is the robot preloaded.
        const QString limited = "export LD_PRELOAD=\"$ROBOT_PRELOAD\"; unset ROBOT_PRELOAD; "
                                "trap '' XFSZ; ulimit -f 256; exec \"$0\" \"$@\"";
        // After bash -c, the executable becomes $0 and the form arguments "$@". Since exec
        // replaces the shell, the exit code is the program's own, and both the ignored signal and
        // the limit carry over to it.
        run = runWithRobot("bash", QStringList{"-c", limited, CRASHREPORTER_EXECUTABLE} + formArguments(work.filePath("dumps"), "e0c4-19"),
                           steps, work.path(), 60000, "ROBOT_PRELOAD");
    } else {
        run = runCrashReporter(formArguments(work.filePath("dumps"), "e0c4-19"), steps, work.path(), 60000);
    }
    QVERIFY2(run.finished, run.standardError.constData());
    QCOMPARE(run.exitCode, 0);
    const QJsonArray boxes = run.report.value("messageBoxes").toArray();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].toObject().value("text").toString().startsWith("Thank you. Your report was received as "),
             server.log().constData());
    const QString details = boxes[0].toObject().value("detailedText").toString();
    // Without a note the box must have no details at all; with one, they must also name the folder
    // that could not be written to.
    if (note.isEmpty())
        QCOMPARE(details, QString());
    else
        QVERIFY2(details.startsWith(note) && details.contains(work.filePath("dumps")), qPrintable(details));

    const QStringList reports = server.reports();
    QCOMPARE(reports.size(), 1);
    const QString report = reports[0];
    // The extension of the stored file and the recorded name must agree, and the file of the other
    // kind must be absent.
    if (compressed) {
        QVERIFY(!QFile::exists(report + "upload_file_minidump.dmp"));
        const QByteArray stream = readFile(report + "upload_file_minidump.dmp.gz");
        // For the 70004-byte sample this means fewer than 35002 bytes.
        QVERIFY(stream.size() < dumpBytes.size() / 2);
        QVERIFY(gunzip(stream) == dumpBytes);
        QCOMPARE(readFile(report + "filename.txt"), QByteArray("e0c4-19.dmp.gz"));
    } else {
        QVERIFY(!QFile::exists(report + "upload_file_minidump.dmp.gz"));
        QVERIFY(readFile(report + "upload_file_minidump.dmp") == dumpBytes);
        QCOMPARE(readFile(report + "filename.txt"), QByteArray("e0c4-19.dmp"));
    }
    QCOMPARE(readFile(report + "prod.txt"), QByteArray("Lumvik Studio"));
    QCOMPARE(readFile(report + "ver.txt"), QByteArray("3.2.1"));
    QCOMPARE(readFile(report + "os.txt"), QByteArray("Linux 6.1 x86_64"));
    // The address and the description travel in one field, joined by a newline.
    QCOMPARE(readFile(report + "comments_.txt"), QByteArray("ana@example.org\nIt froze."));
    QVERIFY2(!QFile::exists(dump), "the dump must be gone after the dialog closed");
    QCOMPARE(copiesIn(work.filePath("dumps")), QStringList());
}

// The bytes on the wire, as the test server recorded them: the fields as without
// compression, then the gzip stream, named after the dump's path with ".gz", typed
// application/gzip, within an exact Content-Length.
void CompressionProcessTest::theRequestCarriesTheGzipStreamUnderItsNameAndType()
{
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkdir("requests"));
    QVERIFY(QDir(work.path()).mkdir("dumps"));
    // The length must be given, since the literal contains a null byte that would otherwise end
    // it. The null, 0xff and line-end bytes would show up any text conversion on the way;
    // repeated, they make 720000 bytes.
    const QByteArray dumpBytes = QByteArray("MDMP\0\xff\r\n", 8).repeated(90000);
    const QString dump = work.filePath("dumps/x.dmp");
    QVERIFY(writeBytes(dump, dumpBytes));
    ServerProcess server("python3",
                         {HTTP_TEST_SERVER_SCRIPT, "--port", QString::number(TEST_SERVER_PORT), "--record-dir",
                          work.filePath("requests"), "--status", "200", "--body", "Received.", "--max-seconds", "60"},
                         "PORT ");
    QVERIFY(server.isReady());

    const RobotRun run = runCrashReporter(formArguments(work.filePath("dumps"), "x"),
                                          {"email ana@example.org", "upload", "close-button"}, work.path());
    QVERIFY2(run.finished, run.standardError.constData());
    QCOMPARE(run.exitCode, 0);

    const RecordedRequest request = readRecordedRequest(work.filePath("requests/request-1.bin"));
    QVERIFY(request.wellFormed);
    // The added line end lets the header match even when it is the last one. With line ends on
    // both sides of the search text, a length of 123 cannot match 1234.
    QVERIFY2((request.head + "\r\n").contains("\r\nContent-Length: " + QByteArray::number(request.body.size()) + "\r\n"),
             request.head.constData());
    QCOMPARE(request.parts.size(), 5);
    const QList<QByteArray> names{"comments_", "os", "prod", "ver", "upload_file_minidump"};
    // No description was typed, so the first field ends right after the newline. The fifth part is
    // the file, checked on its own below.
    const QList<QByteArray> values{"ana@example.org\n", "Linux 6.1 x86_64", "Lumvik Studio", "3.2.1"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(request.parts[i].name, names[i]);
        QCOMPARE(request.parts[i].value, values[i]);
    }
    const RecordedPart& file = request.parts[4];
    QCOMPARE(file.name, names[4]);
    QVERIFY2(file.headers.contains("; filename=\"" + QFile::encodeName(dump) + ".gz\"\r\n"), file.headers.constData());
    QVERIFY2((file.headers + "\r\n").contains("\r\nContent-Type: application/gzip\r\n"), file.headers.constData());
    // Less than 72000 bytes for the 720000 of the dump.
    QVERIFY(file.value.size() < dumpBytes.size() / 10);
    QVERIFY(gunzip(file.value) == dumpBytes);
}

void CompressionProcessTest::uploadPressedEarlyWaitsWithCancelAndClose_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("sent");

    // Waiting for this text ensures that the next step meets the dialog while it is still
    // preparing, not before or after.
    const QString preparing = "wait-status Preparing the report...";
    QTest::newRow("Cancel, then Upload again")
        << QStringList{"start-upload", preparing, "cancel", "wait-idle", "upload", "close-button"} << true;
    QTest::newRow("Escape, then Upload again")
        << QStringList{"start-upload", preparing, "escape", "wait-idle", "upload", "close-button"} << true;
    // Closing during the wait must drop the pending upload, so these rows expect no report and no
    // message box.
    QTest::newRow("Close button") << QStringList{"start-upload", preparing, "close-button"} << false;
    QTest::newRow("window close button") << QStringList{"start-upload", preparing, "close-window"} << false;
}

void CompressionProcessTest::uploadPressedEarlyWaitsWithCancelAndClose()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, sent);

    QTemporaryDir work;
    PhpReportServer server(work.filePath("reports"));
    QVERIFY2(server.isReady(), server.log().constData());
    QVERIFY(QDir(work.path()).mkdir("dumps"));
    // 67108864 bytes, about three seconds of compression at 20 MB/s, which leaves the robot time
    // to act during the wait.
    const QByteArray dumpBytes = hexBytes(64 << 20);
    QVERIFY(writeBytes(work.filePath("dumps/big.dmp"), dumpBytes));

    const RobotRun run = runCrashReporter(formArguments(work.filePath("dumps"), "big"), steps, work.path(), 120000);
    QVERIFY2(run.finished, run.standardError.constData());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(!run.report.value("timedOut").toBool(), "a step waited in vain");
    const QJsonArray boxes = run.report.value("messageBoxes").toArray();
    const QStringList reports = server.reports();
    if (sent) {
        // One upload only: the one asked for after the wait was called off.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(reports.size(), 1);
        QVERIFY(gunzip(readFile(reports[0] + "upload_file_minidump.dmp.gz")) == dumpBytes);
    } else {
        QCOMPARE(boxes.size(), 0);
        QCOMPARE(reports.size(), 0);
    }
    // Holds for the rows that sent nothing as well: closing the dialog discards the dump either
    // way.
    QVERIFY(!QFile::exists(work.filePath("dumps/big.dmp")));
    QCOMPARE(copiesIn(work.filePath("dumps")), QStringList());
}

// The second dialog starts, and removes what crashed runs left in the folder, while the
// first one's copy is still being written there.
void CompressionProcessTest::twoDialogsInOneFolderLeaveEachOthersCopy()
{
    QTemporaryDir work;
    PhpReportServer server(work.filePath("reports"));
    QVERIFY2(server.isReady(), server.log().constData());
    const QString dumps = work.filePath("dumps");
    QVERIFY(QDir(work.path()).mkdir("dumps"));
    // About two and a half seconds of compression, during which the second dialog has to start.
    const QByteArray firstBytes = hexBytes(48 << 20);
    QVERIFY(writeBytes(dumps + "/first.dmp", firstBytes));
    QByteArray secondBytes = QByteArray("MDMP second ").repeated(20000);
    QVERIFY(writeBytes(dumps + "/second.dmp", secondBytes));
    const QString secondDone = work.filePath("second-done");

    // Needs launch::async: a deferred task would not start before get(), and the wait below would
    // see no copy. The captured locals are declared earlier and so outlive the future, whose
    // destructor waits for the task even when a failed check returns early.
    std::future<RobotRun> first = std::async(std::launch::async, [&] {
        return runCrashReporter(formArguments(dumps, "first"),
                                {"start-upload", "wait-status Preparing the report...", "wait-for " + secondDone,
                                 "wait-box", "close-button"},
                                work.path(), 120000);
    });
    // The second dialog may start only once the first one's copy is visible; otherwise there would
    // be nothing for its cleanup to spare.
    QTRY_VERIFY_WITH_TIMEOUT(copiesIn(dumps).size() == 1, 30000);
    const RobotRun second =
        runCrashReporter(formArguments(dumps, "second"), {"upload", "close-button"}, work.path(), 60000);
    // Releases the first dialog from its wait-for step, so it stays open for the second one's
    // whole life.
    QVERIFY(writeBytes(secondDone, "done"));
    const RobotRun firstRun = first.get();

    for (const RobotRun* run : {&firstRun, &second}) {
        QVERIFY2(run->finished, run->standardError.constData());
        QCOMPARE(run->exitCode, 0);
        const QJsonArray boxes = run->report.value("messageBoxes").toArray();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].toObject().value("text").toString().startsWith("Thank you."),
                 qPrintable(boxes[0].toObject().value("detailedText").toString()));
    }
    const QStringList reports = server.reports();
    QCOMPARE(reports.size(), 2);
    QList<QByteArray> received;
    // Which report is stored first depends on timing, so the contents are collected and looked up
    // in any order. A damaged stream becomes "<not gzip>" and matches neither dump.
    for (const QString& report : reports)
        received.append(gunzip(readFile(report + "upload_file_minidump.dmp.gz")));
    QVERIFY(received.contains(firstBytes));
    QVERIFY(received.contains(secondBytes));
    QCOMPARE(copiesIn(dumps), QStringList());
}

// Creates only a QCoreApplication, so the test process itself needs no display.
QTEST_GUILESS_MAIN(CompressionProcessTest)
#include "tst_compression_process.moc"

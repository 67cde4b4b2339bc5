// The box that shows the server's answer to an upload: plain text whatever the server
// sends, always on the screen whatever breaks its lines, and quick for a reply of a
// megabyte, its details too.

#include "dialog/replybox.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

namespace {

QLabel* textLabel(QMessageBox& box) { return box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); }

QAbstractButton* detailsButton(QMessageBox& box)
{
    for (QAbstractButton* button : box.buttons())
        if (box.buttonRole(button) == QMessageBox::ActionRole)
            return button;
    return nullptr;
}

bool onScreen(const QWidget& box)
{
    return box.screen()->availableGeometry().contains(box.frameGeometry());
}

}  // namespace

class ReplyBoxTest : public QObject {
    Q_OBJECT

private slots:
    void markupShownLiterally();
    void shortReplyShownWhole_data();
    void shortReplyShownWhole();
    void longReplyStaysOnScreen_data();
    void longReplyStaysOnScreen();
    void everyLineBreakCounts_data();
    void everyLineBreakCounts();
    void megabyteOnOneLineShowsQuickly();
    void detailsBoundedWithANoteOfWhatIsLeftOut_data();
    void detailsBoundedWithANoteOfWhatIsLeftOut();
};

void ReplyBoxTest::markupShownLiterally()
{
    // A captive portal's page: a heading, a link, and an image from the local disk.
    QTemporaryDir folder;
    const QString imagePath = folder.filePath("local.png");
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(imagePath));
    const QString reply = QString("<h1>Sign in</h1><a href=\"http://portal.example/login\">Log in here</a>"
                                  "<img src=\"file://%1\">")
                              .arg(imagePath);

    ReplyBox box("Report upload", reply, nullptr);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QLabel* label = textLabel(box);
    QVERIFY(label);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // Shown as written, cut only to the box's width; the whole of it in the details.
    QVERIFY2(label->text().startsWith("<h1>Sign in</h1><a href="), qPrintable(label->text()));
    QCOMPARE(label->text(), box.text());
    detailsButton(box)->click();
    QCOMPARE(box.detailedText(), reply);
    // Rich text would have drawn the 300 px image; one line of text is far lower.
    QVERIFY2(label->height() < 100, qPrintable(QString::number(label->height())));
    QCOMPARE(box.icon(), QMessageBox::Information);
    QCOMPARE(box.windowTitle(), QString("Report upload"));
}

void ReplyBoxTest::shortReplyShownWhole_data()
{
    QTest::addColumn<QString>("reply");
    QTest::newRow("empty") << "";
    QTest::newRow("one line") << "Thank you, report 1234 was received.";
    QTest::newRow("ten lines, last one ended") << QString("line\n").repeated(10);
    QTest::newRow("ten lines ended by CR LF, each one break") << QString("line\r\n").repeated(10);
    QTest::newRow("ten lines, each break of another kind")
        << QString::fromUtf16(u"a\nb\rc\r\nd\u2028e\u2029f\u0085g\vh\fi\nj");
}

void ReplyBoxTest::shortReplyShownWhole()
{
    QFETCH(QString, reply);
    ReplyBox box("Report upload", reply, nullptr);
    QCOMPARE(box.text(), reply);
    QVERIFY(box.detailedText().isEmpty());
    QVERIFY(!detailsButton(box));
}

void ReplyBoxTest::longReplyStaysOnScreen_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("linesShown");  // at least: the box still shows the reply's start
    QString lines, markup;
    for (int i = 0; i < 3000; ++i) {
        lines += QString("Line %1 of the server's answer\r\n").arg(i);
        markup += QString("<b>Line %1</b> of the <a href=\"http://portal.example/login\">portal's</a> answer\n").arg(i);
    }
    QTest::newRow("3000 lines") << lines << 10;
    QTest::newRow("3000 lines, each longer than the box") << markup << 7;
    QTest::newRow("one 20000-character word") << QString(20000, 'x') << 1;
    QTest::newRow("long words on many lines") << (QString(500, 'w') + "\n").repeated(40) << 5;
    QTest::newRow("surrogate pairs cut between pairs") << QString::fromUtf8("😀").repeated(500) << 1;
}

void ReplyBoxTest::longReplyStaysOnScreen()
{
    QFETCH(QString, reply);
    QFETCH(int, linesShown);
    ReplyBox box("Report upload", reply, nullptr);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY2(box.text().count('\n') + 1 >= linesShown, qPrintable(box.text()));
    QVERIFY(reply.startsWith(box.text().left(10)));
    QVERIFY2(onScreen(box), qPrintable(QString("box %1 x %2").arg(box.width()).arg(box.height())));
    QVERIFY(box.text().size() < reply.size());
    QVERIFY(box.text().endsWith(QChar(0x2026)));
    QVERIFY(!box.informativeText().isEmpty());

    // Opened, the details still fit on the screen, and hold the reply, or its start.
    QAbstractButton* details = detailsButton(box);
    QVERIFY(details);
    details->click();
    auto* detailsView = box.findChild<QTextEdit*>();
    QVERIFY(detailsView && detailsView->isVisible());
    QTRY_VERIFY2(onScreen(box), qPrintable(QString("box %1 x %2").arg(box.width()).arg(box.height())));
    // As the view gives it back: a CR LF, or a CR cut from its LF, is one line break.
    const QString start = reply.left(ReplyBox::maxDetailCharacters - 1).replace("\r\n", "\n").replace('\r', '\n');
    if (reply.size() <= ReplyBox::maxDetailCharacters)
        QCOMPARE(box.detailedText(), QString(reply).replace("\r\n", "\n"));
    else
        QVERIFY(box.detailedText().startsWith(start));
}

void ReplyBoxTest::everyLineBreakCounts_data()
{
    QTest::addColumn<QString>("lineBreak");
    QTest::newRow("LF") << "\n";
    QTest::newRow("CR") << "\r";
    QTest::newRow("CR LF") << "\r\n";
    QTest::newRow("U+2028 line separator") << QString(QChar(0x2028));
    QTest::newRow("U+2029 paragraph separator") << QString(QChar(0x2029));
    QTest::newRow("U+0085 next line") << QString(QChar(0x0085));
    QTest::newRow("VT") << "\v";
    QTest::newRow("FF") << "\f";
}

void ReplyBoxTest::everyLineBreakCounts()
{
    // Every character Qt ends a line at counts as a line: 400 one-letter lines once made
    // a box 1028 px tall, and ten lines of 80 one-letter lines one of 5258 px.
    QFETCH(QString, lineBreak);
    for (const QString& reply : {("A" + lineBreak).repeated(400), (("a" + lineBreak).repeated(80) + "\n").repeated(10)}) {
        ReplyBox box("Report upload", reply, nullptr);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY2(onScreen(box), qPrintable(QString("box %1 x %2").arg(box.width()).arg(box.height())));
        QVERIFY2(box.text().count(lineBreak) <= 10, qPrintable(box.text()));
        QVERIFY(box.text().startsWith("A" + lineBreak + "A") || box.text().startsWith("a" + lineBreak + "a"));
        QVERIFY(box.text().endsWith(QChar(0x2026)));
    }
}

void ReplyBoxTest::megabyteOnOneLineShowsQuickly()
{
    const QString reply(1 << 20, 'r');
    QElapsedTimer clock;
    clock.start();
    ReplyBox box("Report upload", reply, nullptr);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCoreApplication::processEvents();
    const qint64 shown = clock.elapsed();
    QVERIFY(onScreen(box));

    clock.restart();
    detailsButton(box)->click();
    QCoreApplication::processEvents();
    const qint64 detailsShown = clock.elapsed();
    QVERIFY(box.detailedText().startsWith(reply.left(ReplyBox::maxDetailCharacters)));
    qInfo("1 MiB on one line: box shown after %lld ms, details after %lld ms more", shown, detailsShown);
    // A generous bound; the figure itself is measured and reported, not asserted.
    QVERIFY2(shown < 5000, qPrintable(QString::number(shown)));
}

void ReplyBoxTest::detailsBoundedWithANoteOfWhatIsLeftOut_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("kept");     // code units of the reply in the details
    QTest::addColumn<int>("leftOut");  // characters, a surrogate pair being one
    const int bound = ReplyBox::maxDetailCharacters;
    // Laid out whole, this line froze the window for seconds when the details opened:
    // just under 1 MiB of UTF-8, the longest answer that is read.
    const QString mixed = QString::fromUtf8("aא").repeated((1 << 20) / 3);
    QTest::newRow("1 MiB of a and alef on one line") << mixed << bound << mixed.size() - bound;
    QTest::newRow("one more than the bound") << QString(bound + 1, 'x') << bound << 1;
    QTest::newRow("a surrogate pair across the bound, cut before it")
        << QString(bound - 1, 'x') + QString::fromUtf8("😀😀") << bound - 1 << 2;
    QTest::newRow("at the bound: whole") << QString(bound, 'x') << bound << 0;
}

void ReplyBoxTest::detailsBoundedWithANoteOfWhatIsLeftOut()
{
    QFETCH(QString, reply);
    QFETCH(int, kept);
    QFETCH(int, leftOut);
    ReplyBox box("Report upload", reply, nullptr);
    if (leftOut == 0) {
        QCOMPARE(box.detailedText(), reply);
        QCOMPARE(box.informativeText(), QString("The server's whole answer is in the details."));
        return;
    }
    QCOMPARE(box.detailedText(), reply.left(kept) + QChar(0x2026) + "\n\n"
                                     + QString("%1 more characters of the server's answer are not shown.").arg(leftOut));
    QCOMPARE(box.informativeText(), QString("The start of the server's answer is in the details."));

    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QElapsedTimer clock;
    clock.start();
    detailsButton(box)->click();
    auto* detailsView = box.findChild<QTextEdit*>();
    QVERIFY(detailsView);
    QTRY_VERIFY(detailsView->isVisible());
    QCoreApplication::processEvents();
    qInfo("details opened after %lld ms", clock.elapsed());
    QTRY_VERIFY(onScreen(box));
}

QTEST_MAIN(ReplyBoxTest)
#include "tst_replybox.moc"

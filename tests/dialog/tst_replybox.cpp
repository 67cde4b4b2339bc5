// The box that shows the server's answer to an upload: plain text whatever the server
// sends, always on the screen, and quick for a reply of a megabyte.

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
    void longReplyStaysOnScreenAndWholeInDetails_data();
    void longReplyStaysOnScreenAndWholeInDetails();
    void megabyteOnOneLineShowsQuickly();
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
}

void ReplyBoxTest::shortReplyShownWhole()
{
    QFETCH(QString, reply);
    ReplyBox box("Report upload", reply, nullptr);
    QCOMPARE(box.text(), reply);
    QVERIFY(box.detailedText().isEmpty());
    QVERIFY(!detailsButton(box));
}

void ReplyBoxTest::longReplyStaysOnScreenAndWholeInDetails_data()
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

void ReplyBoxTest::longReplyStaysOnScreenAndWholeInDetails()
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

    // Opened, the details still fit on the screen, and hold the whole reply.
    QAbstractButton* details = detailsButton(box);
    QVERIFY(details);
    details->click();
    auto* detailsView = box.findChild<QTextEdit*>();
    QVERIFY(detailsView && detailsView->isVisible());
    QTRY_VERIFY2(onScreen(box), qPrintable(QString("box %1 x %2").arg(box.width()).arg(box.height())));
    QCOMPARE(detailsView->toPlainText(), QString(reply).replace("\r\n", "\n"));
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
    QCOMPARE(box.detailedText(), reply);
    qInfo("1 MiB on one line: box shown after %lld ms, details after %lld ms more", shown, detailsShown);
    // A generous bound; the figure itself is measured and reported, not asserted.
    QVERIFY2(shown < 5000, qPrintable(QString::number(shown)));
}

QTEST_MAIN(ReplyBoxTest)
#include "tst_replybox.moc"

// The dialog built in each shipped language on Qt's offscreen platform: every text
// translated and within its widget, the window within 640 x 560, the e-mail field wide
// enough for a whole address, Arabic mirrored, and the failure warning in the same language.

#include "app/translators.h"
#include "translations/shippedlanguages.h"
#include "dialog/dialogsettings.h"
#include "dialog/shownvalue.h"
#include "dialog/windowfit.h"
#include "dialog/zephcrashreporter.h"
#include "messagebox_watcher.h"
#include "transport/httpclient.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTranslator>
#include <QtTest>

#include <cstdlib>
#include <memory>

namespace {

// The default (empty) title, so that it is translated; a loopback address where nothing answers.
DialogSettings testSettings()
{
    DialogSettings settings;
    settings.reportServerHost = QStringLiteral("127.0.0.1:%1").arg(TEST_SERVER_PORT);
    settings.uploadUrl = QStringLiteral("http://127.0.0.1:%1/upload.php").arg(TEST_SERVER_PORT);
    settings.supportEmailAddress = QStringLiteral("support@example.com");
    settings.contactEmailAddress = QStringLiteral("crashreports@example.com");
    settings.productWebAddress = QStringLiteral("https://www.example.com/");
    return settings;
}

// Everything the dialog's widgets show, from the form and from the class.
struct Shown {
    const char* objectName;
    const char* context;
    const char* source;
};
const Shown formTexts[] = {
    {"label_2", "Dialog", "Report file:"},
    {"label_4", "Dialog", "Email:"},
    {"label_5", "Dialog", "(Your email is important if i need to contact you)"},
    {"label_3", "Dialog", "Please describe what you were doing in the software when this error occured:"},
    {"uploadButton", "Dialog", "Upload"},
    {"saveCopyButton", "Dialog", "Save a copy..."},
    {"pushButtonClose", "Dialog", "Close"},
    {"cancelButton", "Dialog", "Cancel"},
};

QString widgetText(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return QString();
}

// Whether a right-to-left label's text reaches its left edge, where its lines end: a
// line run past the edge loses the letter there.
bool inkAtLeftEdge(QLabel* label)
{
    const QImage image = label->grab().toImage();
    const int background = qGray(label->palette().color(QPalette::Window).rgb());
    for (int y = 0; y < image.height(); ++y) {
        if (std::abs(qGray(image.pixel(0, y)) - background) > 100)
            return true;
    }
    return false;
}

// Why a label or button does not show its whole text, or empty when it does.
QString clipped(QWidget* widget)
{
    const QString name = widget->objectName();
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height())
                return QString("%1 needs %2 px of height, has %3").arg(name).arg(label->heightForWidth(label->width())).arg(label->height());
            if (label->isRightToLeft() && inkAtLeftEdge(label))
                return QString("%1 runs past its left edge").arg(name);
        } else if (label->sizeHint().width() > label->width() || label->sizeHint().height() > label->height()) {
            return QString("%1 needs %2 x %3, has %4 x %5").arg(name).arg(label->sizeHint().width())
                .arg(label->sizeHint().height()).arg(label->width()).arg(label->height());
        }
    } else if (auto* button = qobject_cast<const QPushButton*>(widget)) {
        if (button->sizeHint().width() > button->width() || button->sizeHint().height() > button->height())
            return QString("%1 needs %2 px, has %3").arg(name).arg(button->sizeHint().width()).arg(button->width());
    }
    return QString();
}

// Whether the field shows the text whole: moving the cursor to its end scrolls nothing.
bool showsWhole(QLineEdit& field, const QString& text)
{
    field.setText(text);
    field.home(false);
    const int start = field.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    field.end(false);
    const int end = field.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    return end - start >= field.fontMetrics().horizontalAdvance(text) - 1;
}

const char introText[] =
    "An unexpected error has occured during sofware execution, and we apologize for that.\n\nTo help us at "
    "improving the software and your user experience, you can upload the report file or send it at %1.\nNote: this "
    "email box is used only for this matter and we don't answer to question ask through this email. Our support is "
    "done through contact page available at %2.\n\nThe report only contains technical information on the running "
    "environment and software internal details. No personal details are included in it.";

// A text without the isolates and word joiners that keep inserted values whole.
QString marksLeftOut(QString text)
{
    for (const char16_t mark : {u'\u2060', u'\u2068', u'\u2069'})
        text.remove(QChar(mark));
    return text;
}

// How many lines a text takes when laid out as a word-wrapped label would, at a width.
int lineCount(const QString& text, int width)
{
    QTextLayout layout(text, QApplication::font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++lines)
        line.setLineWidth(width);
    layout.endLayout();
    return lines;
}

void removeTranslators()
{
    for (QTranslator* translator : qApp->findChildren<QTranslator*>())
        delete translator;  // which also uninstalls it
}

}  // namespace

class DialogLanguagesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void textsFitAndWindowStaysSmall_data();
    void textsFitAndWindowStaysSmall();
    void addressesStayOnOneLine_data();
    void addressesStayOnOneLine();
    void fileFilterStillFilters_data();
    void fileFilterStillFilters();
    void failureWarningSpeaksTheSameLanguage_data();
    void failureWarningSpeaksTheSameLanguage();

private:
    std::unique_ptr<ZephCrashReporter> makeDialog(const QString& language);
    const transport::HttpClientLibrary httpClient;
    std::unique_ptr<QTemporaryDir> work;
    QString previousDirectory;
    const QFont defaultFont = QApplication::font();
};

void DialogLanguagesTest::init()
{
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
    QVERIFY(QDir(work->path()).mkpath("dumps"));
    QFile dump(work->filePath("dumps/5f3c77a1-9d2e-4b6a.dmp"));
    QVERIFY(dump.open(QIODevice::WriteOnly) && dump.write("MDMP") == 4);
    previousDirectory = QDir::currentPath();
    QDir::setCurrent(work->path());  // the checkpoint file stays in the scratch folder
}

void DialogLanguagesTest::cleanup()
{
    removeTranslators();
    QApplication::setFont(defaultFont);
    QDir::setCurrent(previousDirectory);
    work.reset();
}

std::unique_ptr<ZephCrashReporter> DialogLanguagesTest::makeDialog(const QString& language)
{
    removeTranslators();
    // No language: no translator at all, the source texts as the code has them.
    if (!language.isEmpty() && installTranslators(*qApp, language) != language)
        return nullptr;
    auto dialog = std::make_unique<ZephCrashReporter>("Lumvik Studio", "3.2.1", "Linux 6.1 x86_64", language,
                                                      QFile::encodeName(work->filePath("dumps")),
                                                      "5f3c77a1-9d2e-4b6a", "", true, testSettings());
    dialog->show();
    return QTest::qWaitForWindowExposed(dialog.get()) ? std::move(dialog) : nullptr;
}

void DialogLanguagesTest::textsFitAndWindowStaysSmall_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("pointSize");
    // A desktop's usual 10 points, where the window must stay small, and the offscreen
    // platform's own 12, where it may grow but must still clip nothing.
    for (const int pointSize : {10, 12}) {
        QTest::addRow("source texts, %dpt", pointSize) << QString() << pointSize;
        for (const std::string_view code : shippedlanguages::codes)
            QTest::addRow("%s, %dpt", code.data(), pointSize) << QString::fromLatin1(code.data()) << pointSize;
    }
}

void DialogLanguagesTest::textsFitAndWindowStaysSmall()
{
    QFETCH(QString, language);
    QFETCH(int, pointSize);
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    QApplication::setFont(font);
    auto dialog = makeDialog(language);
    QVERIFY(dialog);
    const bool translated = !language.isEmpty() && language != "en";

    // The default title is translated, the product name and the path are not.
    const QString title = QCoreApplication::translate("Dialog", "Lumvik crash reporter");
    QCOMPARE(dialog->windowTitle(), title);
    QVERIFY(title.contains("Lumvik"));
    QCOMPARE(dialog->findChild<QLabel*>("program")->text(), QString("Lumvik Studio"));
    QVERIFY(dialog->findChild<QLineEdit*>("lineEdit")->text().endsWith("/dumps/5f3c77a1-9d2e-4b6a.dmp"));
    // The intro as its language file has it, the two addresses put in: in right-to-left
    // text each set apart by isolates, so it reads whole on one side of the sentence.
    const QString introSource = dialog->findChild<QLabel*>("label")->accessibleName();
    const QString isolateStart = language == "ar" ? QString(QChar(0x2068)) : QString();
    const QString isolateEnd = language == "ar" ? QString(QChar(0x2069)) : QString();
    QCOMPARE(introSource, QCoreApplication::translate("Dialog", introText)
                              .arg(isolateStart + testSettings().contactEmailAddress + isolateEnd,
                                   isolateStart + testSettings().productWebAddress + isolateEnd));
    QCOMPARE(marksLeftOut(dialog->findChild<QLabel*>("label")->text()), marksLeftOut(introSource));

    // Every row that can show: the progress row (in both its texts) and "Save a copy...".
    dialog->findChild<QWidget*>("uploadProgressRow")->show();
    dialog->findChild<QWidget*>("saveCopyButton")->show();
    for (const Shown& shown : formTexts) {
        auto* widget = dialog->findChild<QWidget*>(shown.objectName);
        QVERIFY2(widget, shown.objectName);
        if (translated)
            QVERIFY2(widgetText(widget) != shown.source, shown.objectName);
        QCOMPARE(widgetText(widget), QCoreApplication::translate(shown.context, shown.source));
    }
    auto* status = dialog->findChild<QLabel*>("uploadStatus");
    for (const char* source : {"Sending the report...", "Waiting for the server...", "Saving a copy..."}) {
        status->setText(QCoreApplication::translate("ZephCrashReporter", source));
        if (translated)
            QVERIFY2(status->text() != source, source);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (QWidget* widget : dialog->findChildren<QWidget*>()) {
            if (widget->isVisible() && (qobject_cast<QLabel*>(widget) || qobject_cast<QPushButton*>(widget)))
                QVERIFY2(clipped(widget).isEmpty(), qPrintable(clipped(widget)));
        }
    }

    // The copy's confirmation, alone in the row as the dialog shows it. The dialog shortens
    // a long path to the room left, so a short one shows whether the message has room.
    for (const char* name : {"uploadStatus", "uploadProgress", "cancelButton"})
        dialog->findChild<QWidget*>(name)->hide();
    auto* confirmation = dialog->findChild<QLabel*>("copyConfirmation");
    confirmation->show();
    const char* confirmationSource = "Saved a copy as %1.";
    const QString confirmationText = QCoreApplication::translate("ZephCrashReporter", confirmationSource);
    if (translated)
        QVERIFY2(confirmationText != confirmationSource, confirmationSource);
    confirmation->setText(confirmationText.arg("/home/ana/kept.dmp"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QVERIFY2(clipped(confirmation).isEmpty(), qPrintable(clipped(confirmation)));

    qInfo("window %d x %d", dialog->width(), dialog->height());
    if (pointSize == 10)
        QVERIFY2(dialog->width() <= WindowFit::maximumWidth && dialog->height() <= WindowFit::maximumHeight,
                 qPrintable(QString("%1 x %2").arg(dialog->width()).arg(dialog->height())));
    QVERIFY2(showsWhole(*dialog->findChild<QLineEdit*>("lineEditEmail"), "ana.kovac@example.org"),
             "the e-mail field shows a 21-character address whole");

    // Right to left for Arabic: "Upload" at the right edge, "Close" at the left.
    const auto* upload = dialog->findChild<QWidget*>("uploadButton");
    const auto* close = dialog->findChild<QWidget*>("pushButtonClose");
    QCOMPARE(dialog->isRightToLeft(), language == "ar");
    QCOMPARE(upload->x() > close->x(), language == "ar");
}

void DialogLanguagesTest::addressesStayOnOneLine_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("web address") << "https://www.example.com/";
    QTest::newRow("web address with a path") << "https://nordlicht.test/produkt/hilfe";
    QTest::newRow("e-mail address with a hyphen") << "crash-reports@nord-licht.example";
}

// Laid out far narrower than the address: Qt would break it after "//", "/" or "-"; kept
// whole, it overflows its one line instead. The isolates change nothing of that.
void DialogLanguagesTest::addressesStayOnOneLine()
{
    QFETCH(QString, address);
    QVERIFY2(lineCount(address, 60) > 1, "Qt would break the address");
    QCOMPARE(lineCount(ShownValue::address(address, Qt::LeftToRight), 60), 1);
    QCOMPARE(lineCount(ShownValue::address(address, Qt::RightToLeft), 60), 1);
    QCOMPARE(marksLeftOut(ShownValue::address(address, Qt::RightToLeft)), address);
    // In a sentence the address may still move to a line of its own.
    QVERIFY(lineCount("Write to " + ShownValue::address(address, Qt::LeftToRight) + " today.", 60) > 1);
}

void DialogLanguagesTest::fileFilterStillFilters_data()
{
    QTest::addColumn<QString>("language");
    for (const std::string_view code : shippedlanguages::codes)
        QTest::newRow(code.data()) << QString::fromLatin1(code.data());
}

// The translated filter of the "Save a copy..." dialog still reads as a filter: Qt's file
// dialog lists the *.dmp files only (a mark after the parenthesis would make it match nothing).
void DialogLanguagesTest::fileFilterStillFilters()
{
    QFETCH(QString, language);
    removeTranslators();
    QCOMPARE(installTranslators(*qApp, language), language);
    QFileDialog dialog(nullptr, QString(), work->path(),
                       QCoreApplication::translate("ZephCrashReporter", "Crash reports (*.dmp)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* model = dialog.findChild<QFileSystemModel*>();
    QVERIFY(model);
    QCOMPARE(model->nameFilters(), QStringList{"*.dmp"});
}

void DialogLanguagesTest::failureWarningSpeaksTheSameLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("source texts") << QString();
    for (const char* language : {"de", "ja", "ar", "pt_BR", "en"})
        QTest::newRow(language) << language;
}

void DialogLanguagesTest::failureWarningSpeaksTheSameLanguage()
{
    QFETCH(QString, language);
    auto dialog = makeDialog(language);
    QVERIFY(dialog);
    // Nothing listens on the test port: the connection is refused at once.
    MessageBoxWatcher watcher;
    dialog->findChild<QPushButton*>("uploadButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!watcher.seen.isEmpty(), 20000);

    const SeenMessageBox& box = watcher.seen.front();
    QCOMPARE(box.title, QCoreApplication::translate("ZephCrashReporter", "Report upload"));
    const QString isolateStart = language == "ar" ? QString(QChar(0x2068)) : QString();
    const QString isolateEnd = language == "ar" ? QString(QChar(0x2069)) : QString();
    QCOMPARE(box.text, QCoreApplication::translate("ZephCrashReporter",
                                                   "The server seems to be down. Please send the report to %1.")
                           .arg(isolateStart + testSettings().supportEmailAddress + isolateEnd));
    // The details are there to be copied: no marks in them.
    QCOMPARE(marksLeftOut(box.detailedText), box.detailedText);
    // The translated sentence and label; libcurl's English on a line of its own after them.
    const QStringList details = box.detailedText.split('\n');
    QCOMPARE(details.size(), 3);
    QCOMPARE(details[0], QCoreApplication::translate("ZephCrashReporter", "Could not connect to %1.").arg("127.0.0.1"));
    const QString label = QCoreApplication::translate("ZephCrashReporter", "Technical detail:");
    QCOMPARE(details[1], label);
    QVERIFY2(details[2].contains("127.0.0.1"), qPrintable(details[2]));
    if (!language.isEmpty() && language != "en")
        QVERIFY2(label != "Technical detail:" && box.title != "Report upload", "the failure is told in the language");
}

QTEST_MAIN(DialogLanguagesTest)
#include "tst_dialog_languages.moc"

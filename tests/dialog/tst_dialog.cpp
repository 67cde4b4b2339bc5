// The report dialog in-process: its form, its state after construction, its slots and
// the removal of the dump file.

#include "app/translators.h"
#include "dialog/failuredetails.h"
#include "dialog/zephcrashreporter.h"
#include "messagebox_watcher.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTranslator>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Settings of this test's own, none of them the program's: whatever the dialog shows
// of them, it took from the value it was given.
DialogSettings testSettings()
{
    DialogSettings settings;
    // The port is part of the value, so the report page test can tell whether it gets as far as
    // the address opened.
    settings.reportServerHost = "reports.nordlicht.test:8443";
    settings.uploadUrl = "https://reports.nordlicht.test:8443/crash/upload.php";
    // The umlauts show whether the title passes through as UTF-8 on its way to the window.
    settings.dialogTitle = "Nordlicht Fehlerbericht für Ärzte";
    settings.supportEmailAddress = "hilfe@nordlicht.test";
    settings.contactEmailAddress = "absturz@nordlicht.test";
    settings.productWebAddress = "https://nordlicht.test/produkt/";
    return settings;
}

// The dialog removes its dump file when it is destroyed, here <directory>/<id>.dmp. A test that
// creates files therefore passes a temporary directory; the default path serves those that only
// look at the form.
std::unique_ptr<ZephCrashReporter> makeDialog(const QString& directory = "/tmp/dumps", const QString& id = "abc",
                                              const QString& description = QString(), bool uploadAllowed = true,
                                              const QString& product = "Lumvik Studio")
{
    return std::make_unique<ZephCrashReporter>(product, "3.2.1", "Linux 6.1", "en", QFile::encodeName(directory),
                                               QFile::encodeName(id), description, uploadAllowed, testSettings());
}

// Searches the whole tree below the dialog. A missing name or a wrong type ends the test program
// through qFatal(), so callers use the result without a null check.
template <typename T = QWidget>
T* child(QWidget* dialog, const char* name)
{
    T* found = dialog->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child named %s", name);
    return found;
}

// Replaces what the file held, and is true only if all four bytes were taken. The file is closed
// on return, so the dialog finds it complete.
bool touch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("MDMP") == 4;
}

// Records the addresses handed to the desktop instead of opening a browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by its name, given as a string to setUrlHandler(), so it has to
    // stay a slot that takes a QUrl.
    void open(const QUrl& url) { opened.append(url); }
};

}  // namespace

// Qt Test runs the private slots as tests, in the order declared. A slot ending in _data is no
// test itself: it fills the table for the slot of the same name, which then runs once for each
// row. A new test must be declared here to be run.
class DialogTest : public QObject {
    Q_OBJECT

private slots:
    void formTexts_data();
    void formTexts();
    void titleTranslatedOnlyWhenLeftEmpty_data();
    void titleTranslatedOnlyWhenLeftEmpty();
    void formProperties();
    void hintShowsRedOrGrey_data();
    void hintShowsRedOrGrey();
    void controlsFollowUploadFlag_data();
    void controlsFollowUploadFlag();
    void reportFilePathAndRemoval_data();
    void reportFilePathAndRemoval();
    void removalFromCurrentDirectoryAndOfMissingFile();
    void descriptionPlainOrRich_data();
    void descriptionPlainOrRich();
    void closingEndsEventLoopWithZero_data();
    void closingEndsEventLoopWithZero();
    void layoutKeepsButtonsAtEdgesAndIntroUnclipped();
    void controlsNamedForScreenReaders_data();
    void controlsNamedForScreenReaders();
    void controlsTabbedInOrder();
    void deleteSlot();
    void failureDetailsNameTheCause_data();
    void failureDetailsNameTheCause();
    void authoritiesFailuresNameTheBundle_data();
    void authoritiesFailuresNameTheBundle();
    void reportPageKeepsValuesInsideTheirItems();
};

// An empty title setting is the form's default title in the dialog's language; any
// title the deployer set, the default's own words included, is shown as set.
void DialogTest::titleTranslatedOnlyWhenLeftEmpty_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("shown");
    // The expected title is in French and holds an en dash, so it is decoded from UTF-8
    // explicitly.
    QTest::newRow("empty: the default, in French") << QString() << QString::fromUtf8("Signalement de plantage \u2013 Lumvik");
    // These words equal the default, yet stay English under the French translators: what counts is
    // that the setting is not empty, not what it says.
    QTest::newRow("the default's words, set: as set") << "Lumvik crash reporter" << "Lumvik crash reporter";
    QTest::newRow("a title of the deployer's: as set") << "Nordlicht Fehlerbericht" << "Nordlicht Fehlerbericht";
}

void DialogTest::titleTranslatedOnlyWhenLeftEmpty()
{
    QFETCH(QString, setting);
    QFETCH(QString, shown);
    // The translators have to be in place before the dialog is built, because its texts are
    // translated as it is made.
    QCOMPARE(installTranslators(*qApp, "fr"), QString("fr"));
    DialogSettings settings = testSettings();
    settings.dialogTitle = setting;
    // Built directly, since makeDialog() fixes both the language and the settings that this test
    // varies.
    const ZephCrashReporter dialog("Lumvik Studio", "3.2.1", "Linux 6.1", "fr", "/tmp/dumps", "abc", QString(), true,
                                   settings);
    // The other tests read the source texts.
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        // Deleting inside the loop is fine, as findChildren() returned a list of its own.
        delete translator;
    }
    // Compared only after the translators are gone: a failing QCOMPARE returns at once and would
    // leave French in place for the tests that follow.
    QCOMPARE(dialog.windowTitle(), shown);
}

void DialogTest::formTexts_data()
{
    QTest::addColumn<QString>("object");  // empty: the dialog itself
    QTest::addColumn<QString>("text");

    const DialogSettings settings = testSettings();
    QTest::newRow("window title, from the settings") << "" << settings.dialogTitle;
    QTest::newRow("product name in place of the form's") << "program" << "Lumvik Studio";
    // The spelling is the dialog's own and is compared letter by letter. The two addresses are
    // joined in from the settings, so a fixed address in the form would show up here.
    QTest::newRow("intro text with the settings' two addresses")
        << "label"
        << QString("An unexpected error has occured during sofware execution, and we apologize for that.\n\nTo help "
                   "us at improving the software and your user experience, you can upload the report file or send "
                   "it at ")
               + settings.contactEmailAddress
               + ".\nNote: this email box is used only for this matter and we don't answer to question ask through "
                 "this email. Our support is done through contact page available at "
               + settings.productWebAddress
               + ".\n\nThe report only contains technical information on the running environment and software "
                 "internal details. No personal details are included in it.";
    QTest::newRow("report file caption") << "label_2" << "Report file:";
    QTest::newRow("e-mail caption") << "label_4" << "Email:";
    QTest::newRow("e-mail hint") << "label_5" << "(Your email is important if i need to contact you)";
    QTest::newRow("description prompt")
        << "label_3" << "Please describe what you were doing in the software when this error occured:";
    QTest::newRow("Upload") << "uploadButton" << "Upload";
    QTest::newRow("Delete report") << "pushButtonDelete" << "Delete report";
    QTest::newRow("Close") << "pushButtonClose" << "Close";
    QTest::newRow("e-mail starts empty") << "lineEditEmail" << "";
}

void DialogTest::formTexts()
{
    QFETCH(QString, object);
    QFETCH(QString, text);
    auto dialog = makeDialog();
    // A window title is not a "text" property, hence the branch. The other rows read that property
    // by name, which serves labels, buttons and line edits without knowing their type.
    if (object.isEmpty()) {
        QCOMPARE(dialog->windowTitle(), text);
        return;
    }
    // Word joiners keep an address on one line; they are no part of the text.
    QCOMPARE(child(dialog.get(), object.toLatin1().constData())->property("text").toString().remove(QChar(0x2060)), text);
}

void DialogTest::formProperties()
{
    auto dialog = makeDialog();
    QCOMPARE(dialog->objectName(), QString("Dialog"));
    // 487 x 364, grown only where this platform's fonts need more room.
    QVERIFY(dialog->width() >= 487);
    QVERIFY(dialog->height() >= 364);
    QVERIFY(!dialog->windowIcon().isNull());
    QVERIFY(!dialog->parentWidget());

    QLabel* program = child<QLabel>(dialog.get(), "program");
    QCOMPARE(program->font().pointSize(), 14);
    QCOMPARE(program->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    QVERIFY(child<QLabel>(dialog.get(), "label")->wordWrap());

    QVERIFY(child<QLineEdit>(dialog.get(), "lineEdit")->isReadOnly());
    QLineEdit* email = child<QLineEdit>(dialog.get(), "lineEditEmail");
    QVERIFY(!email->isReadOnly());
    QVERIFY(email->placeholderText().isEmpty());
    // The default button is the one that Enter presses in a dialog.
    QVERIFY(child<QPushButton>(dialog.get(), "uploadButton")->isDefault());

    // Rows of the main layout, top to bottom.
    auto* rows = qobject_cast<QVBoxLayout*>(dialog->layout());
    // The cast gives null if the main layout is of another kind, and the checks below use it
    // without asking again.
    QVERIFY(rows);
    QCOMPARE(rows->objectName(), QString("verticalLayout"));
    QCOMPARE(rows->spacing(), 6);
    QCOMPARE(rows->contentsMargins(), QMargins(11, 11, 11, 11));
    // The empty name stands for the spacer, the third row. The names beginning with
    // "horizontalLayout" are nested layouts; the others are widgets.
    const QStringList expected{"program", "label", "", "horizontalLayout_2", "horizontalLayout_3",
                               "label_3", "descriptionTextEdit", "uploadProgressRow", "horizontalLayout"};
    QStringList actual;
    for (int i = 0; i < rows->count(); ++i) {
        QLayoutItem* item = rows->itemAt(i);
        // A layout item is a widget, a nested layout or a spacer, and asking it for a kind that it
        // is not gives null. A spacer has no object name and so adds an empty string.
        actual << (item->widget() ? item->widget()->objectName()
                                  : item->layout() ? item->layout()->objectName() : QString());
    }
    QCOMPARE(actual, expected);
    // Row 2 is known to be the spacer only because the list above matched. With another order
    // spacerItem() could be null, so this check has to stay after that one.
    QCOMPARE(rows->itemAt(2)->spacerItem()->sizeHint(), QSize(0, 34));
}

void DialogTest::hintShowsRedOrGrey_data()
{
    // The palette enums travel through the table as plain ints and are cast back in the test,
    // which spares registering them as column types.
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("role");
    QTest::addColumn<QColor>("colour");
    const QColor red(255, 0, 0);
    const QColor grey(120, 120, 120);
    QTest::newRow("active window text") << int(QPalette::Active) << int(QPalette::WindowText) << red;
    QTest::newRow("active text") << int(QPalette::Active) << int(QPalette::Text) << red;
    QTest::newRow("inactive window text") << int(QPalette::Inactive) << int(QPalette::WindowText) << red;
    QTest::newRow("inactive text") << int(QPalette::Inactive) << int(QPalette::Text) << red;
    QTest::newRow("disabled window text") << int(QPalette::Disabled) << int(QPalette::WindowText) << grey;
    QTest::newRow("disabled text") << int(QPalette::Disabled) << int(QPalette::Text) << grey;
}

void DialogTest::hintShowsRedOrGrey()
{
    QFETCH(int, group);
    QFETCH(int, role);
    QFETCH(QColor, colour);
    auto dialog = makeDialog();
    const QPalette hint = child<QLabel>(dialog.get(), "label_5")->palette();
    // The colour is asked for by group and role, so the inactive and disabled looks are checked
    // without bringing the window into those states.
    QCOMPARE(hint.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)), colour);
}

void DialogTest::controlsFollowUploadFlag_data()
{
    QTest::addColumn<bool>("uploadAllowed");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("enabled");  // -1: not looked at
    QTest::addColumn<bool>("visible");

    for (const bool allowed : {true, false}) {
        const char* flag = allowed ? "allowed" : "not allowed";
        // Used for the rows that must follow the flag. Those with a fixed 1 must stay enabled even
        // when uploading is not allowed, so that the user can still write and close.
        const int followsFlag = allowed ? 1 : 0;
        QTest::addRow("%s: Upload", flag) << allowed << "uploadButton" << followsFlag << true;
        // The button exists and is enabled with the flag, but is not shown in either case. Its
        // slot is tested on its own in deleteSlot().
        QTest::addRow("%s: Delete, hidden either way", flag) << allowed << "pushButtonDelete" << followsFlag << false;
        QTest::addRow("%s: report file", flag) << allowed << "lineEdit" << followsFlag << true;
        QTest::addRow("%s: e-mail", flag) << allowed << "lineEditEmail" << followsFlag << true;
        QTest::addRow("%s: description editable", flag) << allowed << "descriptionTextEdit" << 1 << true;
        QTest::addRow("%s: Close works", flag) << allowed << "pushButtonClose" << 1 << true;
        QTest::addRow("%s: no progress before an upload", flag) << allowed << "uploadProgressRow" << -1 << false;
    }
}

void DialogTest::controlsFollowUploadFlag()
{
    QFETCH(bool, uploadAllowed);
    QFETCH(QString, widget);
    QFETCH(int, enabled);
    QFETCH(bool, visible);
    auto dialog = makeDialog("/tmp/dumps", "abc", "text", uploadAllowed);
    // A widget counts as visible only once its window is shown, so without this the rows that
    // expect true would fail.
    dialog->show();
    QWidget* control = child(dialog.get(), widget.toLatin1().constData());
    // The progress row carries -1 because only its being hidden is of interest before an upload.
    if (enabled >= 0)
        QCOMPARE(control->isEnabled(), enabled == 1);
    QCOMPARE(control->isVisible(), visible);
}

void DialogTest::reportFilePathAndRemoval_data()
{
    QTest::addColumn<QString>("directorySuffix");  // appended to a fresh temporary directory
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("shownSuffix");      // empty: nothing shown
    QTest::addColumn<QString>("removedFile");

    QTest::newRow("plain") << "" << "abc" << "/abc.dmp" << "abc.dmp";
    // Directory and file name are joined with one more separator and not tidied up: "/" from the
    // suffix plus "/" from the join gives "//abc.dmp", which still names the same file.
    QTest::newRow("trailing separator") << "/" << "abc" << "//abc.dmp" << "abc.dmp";
    // Without an id no path is shown, yet the file named ".dmp" is removed at the end all the
    // same.
    QTest::newRow("empty id") << "" << "" << QString() << ".dmp";
}

void DialogTest::reportFilePathAndRemoval()
{
    QFETCH(QString, directorySuffix);
    QFETCH(QString, id);
    QFETCH(QString, shownSuffix);
    QFETCH(QString, removedFile);

    QTemporaryDir temporary;
    const QString directory = temporary.path() + directorySuffix;
    // Lies beside the report with the same extension, so a removal that went by pattern instead of
    // by exact name would take it too.
    const QString bystander = temporary.filePath("other.dmp");
    QVERIFY(touch(temporary.filePath(removedFile)));
    QVERIFY(touch(bystander));

    auto dialog = makeDialog(directory, id);
    const QString shown = child<QLineEdit>(dialog.get(), "lineEdit")->text();
    // A null suffix, not merely an empty one, stands for "nothing shown". Otherwise the expected
    // text is the temporary path with the suffix added, for instance <temporary>//abc.dmp.
    QCOMPARE(shown, shownSuffix.isNull() ? QString() : temporary.path() + shownSuffix);
    // Building the dialog must leave the file alone; only destroying it, in the next line, removes
    // it.
    QVERIFY(QFile::exists(temporary.filePath(removedFile)));
    dialog.reset();
    QVERIFY(!QFile::exists(temporary.filePath(removedFile)));
    QVERIFY(QFile::exists(bystander));
}

void DialogTest::removalFromCurrentDirectoryAndOfMissingFile()
{
    QTemporaryDir temporary;
    // The current directory belongs to the whole process, so it is remembered here and put back at
    // the end for the tests that follow.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(temporary.path()));
    QVERIFY(touch("abc.dmp"));
    {
        // The file shown is the one removed (and the one uploaded).
        auto dialog = makeDialog("", "abc");
        // With no directory given the name is relative, and the field shows it resolved against
        // the current directory. The block ends the dialog, and with it the file.
        QCOMPARE(child<QLineEdit>(dialog.get(), "lineEdit")->text(), QDir::current().absoluteFilePath("abc.dmp"));
    }
    QVERIFY(!QFile::exists("abc.dmp"));
    {
        // Already gone: nothing is reported, nothing else is touched.
        MessageBoxWatcher watcher;
        QVERIFY(touch("keep.dmp"));
        // The block above has removed abc.dmp, so this dialog refers to a file that does not
        // exist.
        auto dialog = makeDialog(temporary.path(), "abc");
        dialog.reset();
        QVERIFY(watcher.seen.isEmpty());
        QVERIFY(QFile::exists("keep.dmp"));
    }
    QVERIFY(QDir::setCurrent(previous));
}

void DialogTest::descriptionPlainOrRich_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("plainText");
    QTest::newRow("empty") << "" << "";
    // An ampersand alone must not make the text count as markup, nor be lost on the way.
    QTest::newRow("plain with an ampersand") << "Tom & Jerry" << "Tom & Jerry";
    QTest::newRow("several lines") << "first\nsecond" << "first\nsecond";
    // The tags are taken as formatting, so the plain text keeps only the words between them.
    QTest::newRow("rich text") << "<b>Bold</b> crash" << "Bold crash";
}

void DialogTest::descriptionPlainOrRich()
{
    QFETCH(QString, description);
    QFETCH(QString, plainText);
    auto dialog = makeDialog("/tmp/dumps", "abc", description);
    // toPlainText() gives what the user would read, whichever way the text was put in.
    QCOMPARE(child<QTextEdit>(dialog.get(), "descriptionTextEdit")->toPlainText(), plainText);
}

void DialogTest::closingEndsEventLoopWithZero_data()
{
    // 0, 1 and 2 pick the branch in the timer's lambda below.
    QTest::addColumn<int>("way");
    QTest::newRow("Close button") << 0;
    QTest::newRow("Escape key") << 1;
    QTest::newRow("window close event") << 2;
}

void DialogTest::closingEndsEventLoopWithZero()
{
    QFETCH(int, way);
    auto dialog = makeDialog();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // A zero timer fires only once the event loop runs, so the closing happens inside exec(). The
    // captures by reference hold because exec() returns before these locals end.
    QTimer::singleShot(0, dialog.get(), [&] {
        if (way == 0)
            child<QPushButton>(dialog.get(), "pushButtonClose")->click();
        else if (way == 1)
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        else
            dialog->close();
    });
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(99); });  // never hang the suite
    // 0 is the ordinary end of the loop. If closing did not end it, the timer above would make
    // this 99 and the test would fail instead of waiting.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!dialog->isVisible());
    // The Close button, Escape and the window's own close all have to end in the same result, so
    // callers need not tell them apart.
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
}

void DialogTest::layoutKeepsButtonsAtEdgesAndIntroUnclipped()
{
    auto dialog = makeDialog();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QLabel* intro = child<QLabel>(dialog.get(), "label");
    // The intro wraps, so the height it needs depends on its width. A label lower than
    // heightForWidth() would cut off its last lines.
    QVERIFY(intro->height() >= intro->heightForWidth(intro->width()));

    dialog->resize(dialog->width() + 200, dialog->height() + 100);
    // The layout follows a resize through events, so the position is awaited, not read once. 11 is
    // the left margin checked in formProperties().
    QTRY_COMPARE(child(dialog.get(), "uploadButton")->geometry().left(), 11);
    // right() is the last pixel inside the widget, one less than left plus width. In a dialog 687
    // wide, pixels 676 to 686 are the margin of 11, and the button ends at 675, which is 687 - 12.
    // No waiting is needed here, as the line above has seen the new layout.
    QCOMPARE(child(dialog.get(), "pushButtonClose")->geometry().right(), dialog->width() - 12);
}

void DialogTest::controlsNamedForScreenReaders_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("name");
    // The field has no text of its own to be announced, so the name expected is that of the label
    // standing with it.
    QTest::newRow("report file, by its caption") << "lineEdit" << "Report file:";
    QTest::newRow("e-mail, by its caption") << "lineEditEmail" << "Email:";
    QTest::newRow("description, by its prompt")
        << "descriptionTextEdit" << "Please describe what you were doing in the software when this error occured:";
    // This bar sits in the row that stays hidden until an upload, but its name must be there
    // already.
    QTest::newRow("progress bar") << "uploadProgress" << "Upload progress";
    QTest::newRow("Cancel") << "cancelButton" << "Cancel";
}

void DialogTest::controlsNamedForScreenReaders()
{
    QFETCH(QString, widget);
    QFETCH(QString, name);
    auto dialog = makeDialog();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    QAccessibleInterface* control =
        QAccessible::queryAccessibleInterface(child(dialog.get(), widget.toLatin1().constData()));
    // Qt keeps the interface and deletes it with its widget, so it is not deleted here. It is null
    // if the widget has none.
    QVERIFY(control);
    QCOMPARE(control->text(QAccessible::Name), name);
}

void DialogTest::controlsTabbedInOrder()
{
    auto dialog = makeDialog();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    // Tab walks the visible controls in the order they stand, out of the description too.
    child(dialog.get(), "lineEditEmail")->setFocus();
    // Starts the list with the widget that has the focus, so four presses of Tab give five names.
    // The last press wraps round from Close to the read-only report file field.
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int press = 0; press < 4; ++press) {
        // The key goes to whichever widget has the focus at that moment, as a real key press
        // would, not to the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited,
             QStringList({"lineEditEmail", "descriptionTextEdit", "uploadButton", "pushButtonClose", "lineEdit"}));
    // An editor may take Tab as a character. An empty description shows that the press moved the
    // focus instead of typing.
    QVERIFY(child<QTextEdit>(dialog.get(), "descriptionTextEdit")->toPlainText().isEmpty());
    // A focused push button can take over as the dialog's default. After the focus has passed both
    // buttons, Upload has to be the default again.
    QVERIFY(child<QPushButton>(dialog.get(), "uploadButton")->isDefault());
}

void DialogTest::failureDetailsNameTheCause_data()
{
    using Cause = transport::TransferFailure::Cause;
    QTest::addColumn<int>("cause");
    // One column serves two fields: the test copies it to the status or to the idle limit,
    // depending on the cause.
    QTest::addColumn<int>("number");  // status, or idle limit in seconds
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<QString>("details");

    // The causes that the upload tests cannot bring about quickly, and the wording rules.
    QTest::newRow("silent server") << int(Cause::NoAnswer) << 60 << "" << ""
                                   << "No answer from the server for 60 s.";
    // The status appears as a bare number, here 413, with no text for its meaning.
    QTest::newRow("status") << int(Cause::HttpStatus) << 413 << "" << "" << "The server answered with status 413.";
    // libcurl's words stand on their own line, as libcurl wrote them, never inside our sentence.
    QTest::newRow("libcurl's words on a line of their own")
        << int(Cause::CouldNotConnect) << 0 << "reports.example.com" << " Could not resolve host: reports.example.com.\n"
        << "Could not connect to reports.example.com.\nTechnical detail:\nCould not resolve host: reports.example.com.";
    // Words that are only white space count as none, so the "Technical detail:" part is left out
    // altogether.
    QTest::newRow("no words from libcurl") << int(Cause::TlsRefused) << 0 << "h" << " "
                                           << "The server's certificate was not accepted.";
    // With Qt's arg() called once per value, markers inside the first value would be filled by the
    // next one. Here "%2%1" and "refused %1" have to come out unchanged.
    QTest::newRow("a host with place markers is taken as it is")
        << int(Cause::CouldNotConnect) << 0 << "%2%1" << "refused %1"
        << "Could not connect to %2%1.\nTechnical detail:\nrefused %1";
    QTest::newRow("report file changed") << int(Cause::FileChanged) << 0 << "" << ""
                                         << "The report file /tmp/dumps/abc.dmp changed while it was being sent.";
    QTest::newRow("sending broke off") << int(Cause::SendFailed) << 0 << "" << "Send failure: Broken pipe"
                                       << "Sending the report failed.\nTechnical detail:\nSend failure: Broken pipe";
    QTest::newRow("reply too large") << int(Cause::ReplyTooLarge) << 0 << "" << ""
                                     << "The server's answer was too long to read.";
    QTest::newRow("bad request") << int(Cause::InvalidRequest) << 0 << "" << ""
                                 << "The upload address or a report field is not valid.";
    // Host and error text are filled in on purpose: even then a cancelled upload gives no details.
    QTest::newRow("cancelled: nothing to tell") << int(Cause::Cancelled) << 0 << "h" << "x" << "";
    QTest::newRow("no failure") << int(Cause::None) << 0 << "" << "" << "";
}

void DialogTest::failureDetailsNameTheCause()
{
    QFETCH(int, cause);
    QFETCH(int, number);
    QFETCH(QString, host);
    QFETCH(QString, errorText);
    QFETCH(QString, details);
    transport::TransferFailure failure;
    failure.cause = transport::TransferFailure::Cause(cause);
    // Only the field that belongs to the cause gets the number and the other stays 0. With cause
    // HttpStatus and 413, status is 413 and idleLimitSeconds is 0.
    failure.status = failure.cause == transport::TransferFailure::Cause::HttpStatus ? number : 0;
    failure.idleLimitSeconds = failure.cause == transport::TransferFailure::Cause::NoAnswer ? number : 0;
    failure.host = host.toStdString();
    failure.errorText = errorText.toStdString();
    // The path given here is the one that the "report file changed" row expects in its text; the
    // other expected texts do not mention it.
    QCOMPARE(FailureDetails::describe(failure, "/tmp/dumps/abc.dmp"), details);
}

void DialogTest::authoritiesFailuresNameTheBundle_data()
{
    using Cause = transport::TransferFailure::Cause;
    QTest::addColumn<int>("cause");
    QTest::addColumn<QString>("bundle");
    QTest::addColumn<QString>("details");

    // libcurl's own words come with them, and would blame the server; they are left out.
    QTest::newRow("unreadable") << int(Cause::AuthoritiesUnavailable) << "/etc/lumvik/ca.pem"
                                << "The file of trusted certificate authorities /etc/lumvik/ca.pem is missing, not a "
                                   "regular file, or cannot be read.";
    // The expected text has the bound grouped by commas although the test sets the C locale, so
    // the grouping cannot come from the default locale.
    QTest::newRow("too large, the bound in digits") << int(Cause::AuthoritiesTooLarge) << "/etc/lumvik/ca.pem"
                                                    << "The file of trusted certificate authorities "
                                                       "/etc/lumvik/ca.pem is larger than 8,000,000 bytes, the most "
                                                       "that can be used.";
    QTest::newRow("no certificate") << int(Cause::AuthoritiesWithoutCertificate) << "/etc/lumvik/ca.pem"
                                    << "The file of trusted certificate authorities /etc/lumvik/ca.pem holds no "
                                       "certificate in PEM form, so it cannot be used.";
    QTest::newRow("a damaged certificate") << int(Cause::AuthoritiesUnusable) << "/etc/lumvik/ca.pem"
                                           << "A certificate in the file of trusted certificate authorities "
                                              "/etc/lumvik/ca.pem is damaged or cut short, so the file cannot be "
                                              "used.";
    QTest::newRow("the system's") << int(Cause::AuthoritiesUnusable) << ""
                                  << "The system's trusted certificate authorities could not be used.";
    // The path is user data like the host above, and its "%2" and "%1" must not be replaced by the
    // size or by anything else.
    QTest::newRow("place markers in the path are taken as they are")
        << int(Cause::AuthoritiesTooLarge) << "/tmp/%2%1.pem"
        << "The file of trusted certificate authorities /tmp/%2%1.pem is larger than 8,000,000 bytes, the most that "
           "can be used.";
}

void DialogTest::authoritiesFailuresNameTheBundle()
{
    QFETCH(int, cause);
    QFETCH(QString, bundle);
    QFETCH(QString, details);
    transport::TransferFailure failure;
    failure.cause = transport::TransferFailure::Cause(cause);
    failure.host = "reports.example.com";
    // Set for each row, while no expected text contains it. A description that added libcurl's
    // words would fail them all.
    failure.errorText = "error importing CA certificate blob";
    // The C locale has no digit grouping of its own; the bound is grouped as in English.
    const QLocale previous;
    QLocale::setDefault(QLocale::c());
    const QString described = FailureDetails::describe(failure, "/tmp/dumps/abc.dmp", bundle);
    // The default locale is shared by the whole process, so it is put back before the comparison,
    // which returns at once when it fails.
    QLocale::setDefault(previous);
    QCOMPARE(described, details);
}

void DialogTest::deleteSlot()
{
    QTemporaryDir temporary;
    QVERIFY(touch(temporary.filePath("abc.dmp")));
    auto dialog = makeDialog(temporary.path(), "abc");
    // Collects the message boxes that appear while it lives, so it is made before the slot is
    // called.
    MessageBoxWatcher watcher;

    // The button is hidden, so the slot is called by name. invokeMethod() returns false if there
    // is no slot of that name, which catches a renamed slot as well.
    QVERIFY(QMetaObject::invokeMethod(dialog.get(), "on_pushButtonDelete_clicked"));
    QVERIFY(!QFile::exists(temporary.filePath("abc.dmp")));
    // After a removal the form no longer offers the file: its path is cleared and the button
    // disabled, without a message box.
    QVERIFY(child<QLineEdit>(dialog.get(), "lineEdit")->text().isEmpty());
    QVERIFY(!child(dialog.get(), "pushButtonDelete")->isEnabled());
    QVERIFY(watcher.seen.isEmpty());

    // The file is gone now, so a second removal fails and says so.
    QVERIFY(QMetaObject::invokeMethod(dialog.get(), "on_pushButtonDelete_clicked"));
    // Exactly one box in all, which also confirms that the first, successful call showed none.
    QCOMPARE(watcher.seen.size(), 1);
    QCOMPARE(watcher.seen[0].title, QString("Error"));
    QCOMPARE(watcher.seen[0].text, QString("Unable to delete the file."));
    QCOMPARE(watcher.seen[0].icon, QMessageBox::Critical);
    // "Dialog" is the object name of the report dialog itself, so this shows that the box belongs
    // to it and is not a window without a parent.
    QCOMPARE(watcher.seen[0].parentName, QString("Dialog"));
}

void DialogTest::reportPageKeepsValuesInsideTheirItems()
{
    UrlRecorder recorder;
    // The handler is registered by scheme, so it catches http addresses only; one with another
    // scheme would not reach the recorder, and the count below would be 0.
    QDesktopServices::setUrlHandler("http", &recorder, "open");
    // Contains a space, "&", "=" and "%", which have a meaning of their own in a query and so must
    // be escaped to stay inside one value.
    const QString product = "Tom & Jerry=2 100%";
    auto dialog = makeDialog("/tmp/dumps", "abc", QString(), true, product);
    QVERIFY(QMetaObject::invokeMethod(dialog.get(), "on_pushButtonVisitSR_clicked"));
    // The recorder lives on the stack. The handler is taken out before the first comparison, since
    // a failing one returns and would leave Qt with a pointer to a dead object.
    QDesktopServices::unsetUrlHandler("http");

    QCOMPARE(recorder.opened.size(), 1);
    const QUrl url = recorder.opened[0];
    // QUrl keeps host and port apart and gives -1 for a missing port. Joined again,
    // "reports.nordlicht.test" and 8443 must equal the setting with its ":8443".
    QCOMPARE(url.host() + (url.port() > 0 ? ":" + QString::number(url.port()) : QString()),
             testSettings().reportServerHost);
    QCOMPARE(url.path(), QString("/visitSR.php"));
    const QUrlQuery query(url);
    // An unescaped "&" in the product would cut it in two and make five items, so the count is
    // checked before the values.
    QCOMPARE(query.queryItems().size(), 4);
    // Fully decoded, so that a "%20" or "%26" in the address compares as the character it stands
    // for.
    QCOMPARE(query.queryItemValue("prod", QUrl::FullyDecoded), product);
    QCOMPARE(query.queryItemValue("ver", QUrl::FullyDecoded), QString("3.2.1"));
    QCOMPARE(query.queryItemValue("os", QUrl::FullyDecoded), QString("Linux 6.1"));
    QCOMPARE(query.queryItemValue("lang", QUrl::FullyDecoded), QString("en"));
}

// Creates the application object and runs the slots of DialogTest. The classes with Q_OBJECT are
// declared in this .cpp and not in a header, so moc's output for them has to be included below,
// after their definitions.
QTEST_MAIN(DialogTest)
#include "tst_dialog.moc"

// Loaded into the real crashreporter executable (LD_PRELOAD) by
// scripts/translation-screenshots, to bring the dialog to a stage worth a picture and
// leave it there:
//   SCREENSHOT_STAGE=warning      the failed upload's warning, its details shown
//   SCREENSHOT_STAGE=file-dialog  the "Save a copy..." file dialog, after a failed upload
// The program must post to an address where nothing answers (the tests' loopback build).
// Once the stage is on screen the module writes SCREENSHOT_READY (a file name); the
// script then takes the picture and ends the process.

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

QWidget* findDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qstrcmp(widget->metaObject()->className(), "ZephCrashReporter") == 0)
            return widget;
    return nullptr;
}

void ready()
{
    QFile marker(qEnvironmentVariable("SCREENSHOT_READY"));
    if (marker.open(QIODevice::WriteOnly))
        marker.write("ready\n");
}

// Polls every 50 ms until `step` says it is done.
void whenever(std::function<bool()> step)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, step] {
        if (step()) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(50);
}

void stage()
{
    QWidget* dialog = findDialog();
    if (!dialog)
        return;
    const bool fileDialog = qEnvironmentVariable("SCREENSHOT_STAGE") == QLatin1String("file-dialog");
    dialog->findChild<QPushButton*>(QStringLiteral("uploadButton"))->click();
    whenever([fileDialog, dialog] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return false;
        if (fileDialog) {
            box->button(QMessageBox::Ok)->click();
            QTimer::singleShot(100, dialog, [dialog] {
                dialog->findChild<QPushButton*>(QStringLiteral("saveCopyButton"))->click();
            });
            whenever([] {
                auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!files || !files->isVisible())
                    return false;
                QTimer::singleShot(800, &ready);  // the folder listed, the view settled
                return true;
            });
            return true;
        }
        // The details button is the box's one button in the action role.
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::ActionRole)
                button->click();
        QTimer::singleShot(500, &ready);
        return true;
    });
}

void startStage()
{
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QTimer::singleShot(300, &stage); });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startStage)

#include "dialog/zephcrashreporter.h"

#include "dialog/failuredetails.h"
#include "dialog/replybox.h"
#include "dialog/uploadtask.h"
#include "dialog/widetext.h"
#include "dialog/windowfit.h"
#include "transport/reportsender.h"
#include "ui_dialogform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <string>

namespace {

// Drops the one warning that connecting the slots by name gives for the report-page
// slot, which no button carries on purpose, and passes every other message on. Qt's
// handler is a plain function, so the previous one has to live in a static.
class SlotsByNameWarningFilter {
public:
    SlotsByNameWarningFilter() { previous = qInstallMessageHandler(&filter); }
    ~SlotsByNameWarningFilter() { qInstallMessageHandler(previous); }
    SlotsByNameWarningFilter(const SlotsByNameWarningFilter&) = delete;
    SlotsByNameWarningFilter& operator=(const SlotsByNameWarningFilter&) = delete;

private:
    static void filter(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtWarningMsg
            && message == QLatin1String("QMetaObject::connectSlotsByName: No matching signal for "
                                        "on_pushButtonVisitSR_clicked()"))
            return;
        if (previous)
            previous(type, context, message);
        else
            qt_message_output(type, context, message);
    }

    static inline QtMessageHandler previous = nullptr;
};

// Copies the file whole or not at all: the copy appears under its name only once
// every byte is written and its length matches the source's.
bool copyWhole(const QString& sourcePath, const QString& targetPath)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const qint64 expected = source.size();
    QSaveFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 copied = 0;
    for (;;) {
        const qint64 got = source.read(buffer.data(), buffer.size());
        if (got < 0)
            return false;
        if (got == 0)
            break;
        if (target.write(buffer.constData(), got) != got)
            return false;
        copied += got;
    }
    return copied == expected && target.commit() && QFileInfo(targetPath).size() == expected;
}

// How long an upload runs before its progress shows.
constexpr int progressDelayMs = 400;

}  // namespace

ZephCrashReporter::ZephCrashReporter(const QString& productName, const QString& productVersion,
                                     const QString& osText, const QString& uiLanguage,
                                     const QString& dumpDirectory, const QString& dumpId,
                                     const QString& description, bool uploadAllowed,
                                     const DialogSettings& settings)
    : QDialog(nullptr),
      form(std::make_unique<Ui::Dialog>()),
      productName(productName),
      productVersion(productVersion),
      osText(osText),
      uiLanguage(uiLanguage),
      dumpDirectory(dumpDirectory),
      dumpId(dumpId),
      settings(settings)
{
    {
        SlotsByNameWarningFilter quiet;
        form->setupUi(this);
    }
    // The form's title is the default one, translated; a title the deployer chose is shown as chosen.
    if (settings.dialogTitle != QLatin1String("Lumvik crash reporter"))
        setWindowTitle(settings.dialogTitle);
    // The intro text is translated as one text; the two addresses are deployment settings.
    form->label->setText(form->label->text().arg(settings.contactEmailAddress, settings.productWebAddress));

    setWindowIcon(QIcon(QStringLiteral(":/UI/mosaique.png")));
    form->program->setText(productName);
    if (!dumpId.isEmpty())
        form->lineEdit->setText(dumpFilePath());
    form->descriptionTextEdit->setText(description);

    if (!uploadAllowed) {
        form->uploadButton->setEnabled(false);
        form->pushButtonDelete->setEnabled(false);
        form->lineEdit->setEnabled(false);
        form->lineEditEmail->setEnabled(false);
    }
    form->pushButtonDelete->setVisible(false);
    form->uploadProgressRow->setVisible(false);
    form->saveCopyButton->setVisible(false);
    progressDelay.setSingleShot(true);
    progressDelay.setInterval(progressDelayMs);
    connect(&progressDelay, &QTimer::timeout, this, &ZephCrashReporter::showProgressRow);
    WindowFit::fitToTexts(*this, *form);
}

ZephCrashReporter::~ZephCrashReporter()
{
    // The owner waits for the upload thread, however long its exchange takes to stop:
    // so no thread outlives the dialog, nor main's libcurl state after it, and none
    // still reads the dump or writes the checkpoint file when the dump goes.
    upload.reset();
    // The dump goes whether or not it was sent; there is nobody left to tell if that fails.
    removeDumpFile();
}

void ZephCrashReporter::reject()
{
    // The window goes at once, whatever the exchange still needs to stop.
    QDialog::reject();
    if (uploadRunning()) {
        upload.reset();  // cancels and waits; the outcome is told to nobody
        endUpload();
    }
}

void ZephCrashReporter::keyPressEvent(QKeyEvent* event)
{
    if (uploadRunning() && event->matches(QKeySequence::Cancel)) {
        on_cancelButton_clicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ZephCrashReporter::showProgressRow()
{
    form->uploadProgressRow->show();
    if (uploadHadFocus)
        form->cancelButton->setFocus();
}

bool ZephCrashReporter::uploadRunning() const
{
    return upload && !upload->hasEnded();
}

QString ZephCrashReporter::dumpFilePath() const
{
    // An empty directory is the current one, as for the removal: the file shown,
    // sent and removed is always the same.
    const QString directory = dumpDirectory.isEmpty() ? QDir::currentPath() : dumpDirectory;
    return directory + QLatin1Char('/') + dumpId + QStringLiteral(".dmp");
}

bool ZephCrashReporter::removeDumpFile() const
{
    // QDir accepts either separator and a trailing one; an empty text is the current directory.
    return QDir(dumpDirectory).remove(dumpId + QStringLiteral(".dmp"));
}

void ZephCrashReporter::on_pushButtonDelete_clicked()
{
    if (removeDumpFile()) {
        form->lineEdit->setText(QString());
        form->pushButtonDelete->setEnabled(false);
    } else {
        QMessageBox::critical(this, QStringLiteral("Error"), QStringLiteral("Unable to delete the file."),
                              QMessageBox::Ok, QMessageBox::NoButton);
    }
}

void ZephCrashReporter::on_pushButtonVisitSR_clicked()
{
    // Each value is percent-encoded so that "&" or "=" in it cannot add query items.
    const auto encoded = [](const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    const QString address = QStringLiteral("http://") + settings.reportServerHost
                            + QStringLiteral("/visitSR.php?prod=%1&ver=%2&os=%3&lang=%4")
                                  .arg(encoded(productName), encoded(productVersion), encoded(osText),
                                       encoded(uiLanguage));
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

void ZephCrashReporter::on_uploadButton_clicked()
{
    if (uploadRunning())
        return;  // one upload at a time
    const QString comments =
        form->lineEditEmail->text() + QLatin1Char('\n') + form->descriptionTextEdit->toPlainText();

    transport::UploadRequest request;
    request.url = toWide(settings.uploadUrl);
    request.trustedAuthorities = QFile::encodeName(settings.trustedAuthorities).toStdString();
    request.fields[u"prod"] = toWide(productName);
    request.fields[u"ver"] = toWide(productVersion);
    request.fields[u"os"] = toWide(osText);
    request.fields[u"comments_"] = toWide(comments);
    request.dumpPath = QFile::encodeName(dumpFilePath()).toStdString();

    upload = std::make_unique<UploadTask>(std::move(request));  // the last one, ended, goes here
    connect(upload.get(), &UploadTask::bodyProgressed, this, &ZephCrashReporter::showUploadProgress);
    connect(upload.get(), &UploadTask::finished, this, &ZephCrashReporter::uploadFinished);

    uploadHadFocus = form->uploadButton->hasFocus();
    // Disabled with the focus, "Upload" would pass it on to "Close", and Return with it.
    if (uploadHadFocus)
        form->uploadButton->clearFocus();
    form->uploadButton->setEnabled(false);
    form->uploadStatus->setText(tr("Sending the report..."));
    form->uploadProgress->setRange(0, 1000);
    form->uploadProgress->setValue(0);
    form->cancelButton->setEnabled(true);
    progressDelay.start();
    upload->start();
}

void ZephCrashReporter::on_saveCopyButton_clicked()
{
    // The dump goes when the dialog closes; after a failed upload this keeps it within reach.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString target = QFileDialog::getSaveFileName(this, tr("Save a copy of the report"),
                                                        QDir(folder).filePath(dumpId + QStringLiteral(".dmp")),
                                                        tr("Crash reports (*.dmp)"));
    if (target.isEmpty())
        return;
    // Saved over the dump itself, the copy would go with it at close.
    const QString dumpPath = QFileInfo(dumpFilePath()).canonicalFilePath();
    const bool ontoDump = !dumpPath.isEmpty() && QFileInfo(target).canonicalFilePath() == dumpPath;
    if (ontoDump || !copyWhole(dumpFilePath(), target)) {
        QMessageBox::critical(this, tr("Save a copy"),
                              tr("The report could not be saved as %1.").arg(QDir::toNativeSeparators(target)),
                              QMessageBox::Ok, QMessageBox::Ok);
    }
}

void ZephCrashReporter::on_cancelButton_clicked()
{
    if (!uploadRunning())
        return;
    upload->cancel();
    form->cancelButton->setEnabled(false);  // the exchange ends within a moment
}

void ZephCrashReporter::showUploadProgress(quint64 sent, quint64 total)
{
    if (sent < total) {
        form->uploadProgress->setValue(int(sent * 1000 / total));
        return;
    }
    // The body is out; only the server's answer is missing, and its timing is unknown.
    form->uploadStatus->setText(tr("Waiting for the server..."));
    form->uploadProgress->setRange(0, 0);
}

void ZephCrashReporter::uploadFinished(const UploadOutcome& outcome)
{
    // Runs inside the task's own signal, so the task stays; the next upload replaces it.
    endUpload();
    if (outcome.cancelled())
        return;  // the user asked for it; nothing to tell

    if (outcome.result == transport::SendResult::Succeeded) {
        form->saveCopyButton->hide();
        ReplyBox box(tr("Report upload"), fromWide(outcome.reply), this);
        box.exec();
        form->uploadButton->setEnabled(false);
    } else {
        form->saveCopyButton->show();
        // The warning says what to do; its details say what happened, when known.
        QMessageBox box(QMessageBox::Warning, tr("Report upload"),
                        tr("The server seems to be down. Please send the report to %1.")
                            .arg(settings.supportEmailAddress),
                        QMessageBox::Ok, this);
        box.setDefaultButton(QMessageBox::Ok);
        box.setDetailedText(FailureDetails::describe(outcome.failure, dumpFilePath()));
        box.exec();
    }
}

void ZephCrashReporter::endUpload()
{
    progressDelay.stop();
    form->uploadProgressRow->hide();
    form->uploadButton->setEnabled(true);
    if (uploadHadFocus)
        form->uploadButton->setFocus();
}

void ZephCrashReporter::on_pushButtonClose_clicked()
{
    reject();
}

#include "dialog/zephcrashreporter.h"

#include "dialog/copytask.h"
#include "dialog/failuredetails.h"
#include "dialog/preparetask.h"
#include "dialog/replybox.h"
#include "dialog/sendtask.h"
#include "dialog/shownvalue.h"
#include "dialog/unsentreport.h"
#include "dialog/utf8text.h"
#include "dialog/windowfit.h"
#include "transport/uploadexchange.h"
#include "ui_dialogform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QMessageBox>
#include <QShowEvent>
#include <QStandardPaths>
#include <QUrl>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>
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

// How long an upload or a copy runs before its progress shows.
constexpr int progressDelayMs = 400;

// Said in the details of a success whose count could not be kept: the report is on
// the server all the same. Empty when there is nothing to say.
QString countNote(transport::Recording recording)
{
    const QString lock = QDir::toNativeSeparators(QDir::current().absoluteFilePath(
        QString::fromUtf8(SendTask::checkpointPath) + QLatin1String(transport::CheckpointFile::lockSuffix)));
    switch (recording) {
    case transport::Recording::LockBusy:
        return QCoreApplication::translate("ZephCrashReporter",
                                           "The report was received, but today's count of reports was not updated: "
                                           "another program held the lock file %1 for more than %2 seconds.")
            .arg(lock)
            .arg(std::chrono::duration_cast<std::chrono::seconds>(transport::CheckpointFile::lockWait).count());
    case transport::Recording::WaitCancelled:
        return QCoreApplication::translate("ZephCrashReporter",
                                           "The report was received, but today's count of reports was not updated: "
                                           "the wait for the lock file %1 was cancelled.")
            .arg(lock);
    case transport::Recording::Written:
    case transport::Recording::NotWritten:
        break;
    }
    return QString();
}

// Two notes for one details text, either of them possibly empty.
QString joinedNotes(const QString& first, const QString& second)
{
    if (first.isEmpty() || second.isEmpty())
        return first + second;
    return first + QLatin1String("\n\n") + second;
}

}  // namespace

ZephCrashReporter::ZephCrashReporter(const QString& productName, const QString& productVersion,
                                     const QString& osText, const QString& uiLanguage,
                                     const QByteArray& dumpDirectory, const QByteArray& dumpId,
                                     const QString& description, bool uploadAllowed,
                                     const DialogSettings& settings)
    : QDialog(nullptr),
      form(std::make_unique<Ui::Dialog>()),
      productName(productName),
      productVersion(productVersion),
      osText(osText),
      uiLanguage(uiLanguage),
      dump(dumpDirectory, dumpId),
      settings(settings),
      unsent(std::make_unique<UnsentReport>(settings.pendingFolder.toStdString()))
{
    {
        SlotsByNameWarningFilter quiet;
        form->setupUi(this);
    }
    // The form's title is the default one, translated; a title the deployer chose is shown as chosen.
    if (!settings.dialogTitle.isEmpty())
        setWindowTitle(settings.dialogTitle);
    // The intro text is translated as one text; the two addresses are deployment settings.
    form->label->setText(form->label->text().arg(ShownValue::address(settings.contactEmailAddress, layoutDirection()),
                                                 ShownValue::address(settings.productWebAddress, layoutDirection())));
    form->label->setAccessibleName(ShownValue::spoken(form->label->text()));

    setWindowIcon(QIcon(QStringLiteral(":/UI/mosaique.png")));
    form->program->setText(productName);
    if (dump.hasId())
        form->lineEdit->setText(dump.displayPath());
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
    form->copyConfirmation->setVisible(false);
    progressDelay.setSingleShot(true);
    progressDelay.setInterval(progressDelayMs);
    connect(&progressDelay, &QTimer::timeout, this, &ZephCrashReporter::showProgressRow);
    WindowFit::fitToTexts(*this, *form);
}

ZephCrashReporter::~ZephCrashReporter()
{
    // The owner waits for the task's thread, however long its work takes to stop: so
    // no thread outlives the dialog, nor main's libcurl state after it, and none still
    // reads the dump or writes the checkpoint file when the dump goes. A copy cut short
    // removes its partial file first, and the compressed copy goes with its task.
    task.reset();
    preparation.reset();
    // The dump goes whether or not it was sent, unless it was kept to be sent later;
    // there is nobody left to tell if that fails.
    if (!kept)
        dump.remove();
}

void ZephCrashReporter::reject()
{
    // Kept while the window still shows, so that a failure can be told.
    if (!taskRunning())
        keepIfAsked();
    // The window goes at once, whatever the exchange still needs to stop.
    QDialog::reject();
    if (taskRunning()) {
        task.reset();  // cancels and waits; the outcome is told to nobody
        taskEnded();
        keepIfAsked();  // the upload thread has let go of the dump
    }
    if (waitingForPreparation) {
        waitingForPreparation = false;
        preparation.reset();  // within a piece of compressing
        taskEnded();
    }
}

void ZephCrashReporter::keepIfAsked()
{
    if (std::exchange(keepTried, true) || ::access(dump.path().constData(), F_OK) != 0)
        return;
    const UnsentReport::Kept outcome = unsent->keep(dump.path().toStdString());
    kept = outcome == UnsentReport::Kept::Yes;
    if (outcome != UnsentReport::Kept::Failed)
        return;
    const QString message = tr("The report could not be kept to be sent later.");
    if (isVisible())
        QMessageBox::warning(this, tr("Report upload"), message, QMessageBox::Ok, QMessageBox::Ok);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

void ZephCrashReporter::keyPressEvent(QKeyEvent* event)
{
    if (busy() && event->matches(QKeySequence::Cancel)) {
        on_cancelButton_clicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ZephCrashReporter::showProgressRow()
{
    form->uploadProgressRow->show();
    if (starterHadFocus)
        form->cancelButton->setFocus();
}

void ZephCrashReporter::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    startPreparation();
}

bool ZephCrashReporter::taskRunning() const
{
    return task && !task->hasEnded();
}

bool ZephCrashReporter::busy() const
{
    return taskRunning() || waitingForPreparation;
}

void ZephCrashReporter::startPreparation()
{
    // Only a report that may be uploaded, once.
    if (preparation || settings.reportCompression != QLatin1String("gzip") || !form->uploadButton->isEnabled()
        || !dump.hasId())
        return;
    QString cacheFolder = QCoreApplication::applicationName();
    if (cacheFolder.isEmpty())
        cacheFolder = QStringLiteral("crashreporter");
    preparation = std::make_unique<PrepareTask>(dump.path().toStdString(), QFile::encodeName(cacheFolder).toStdString());
    connect(preparation.get(), &BackgroundTask::progressed, this, &ZephCrashReporter::showPreparationProgress);
    connect(preparation.get(), &PrepareTask::ended, this, &ZephCrashReporter::preparationEnded);
    preparation->start();
}

bool ZephCrashReporter::preparing() const
{
    return preparation && !preparation->hasEnded();
}

void ZephCrashReporter::preparationEnded()
{
    if (!waitingForPreparation)
        return;
    waitingForPreparation = false;
    startUpload();
}

void ZephCrashReporter::showPreparationProgress(quint64 read, quint64 total)
{
    if (waitingForPreparation)
        form->uploadProgress->setValue(int(std::min(read, total) * 1000 / total));
}

QString ZephCrashReporter::compressionNote() const
{
    if (!preparation || !preparation->hasEnded())
        return QString();
    using Outcome = compression::GzipResult::Outcome;
    using Step = compression::GzipResult::Step;
    const compression::PreparedDump& prepared = preparation->prepared();
    const QString folder = QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(prepared.folder)));
    const QString reason = QString::fromLocal8Bit(std::strerror(prepared.result.error));
    switch (prepared.result.outcome) {
    case Outcome::DiskNearlyFull:
        return tr("The report was not compressed: the disk that holds %1 is nearly full.").arg(folder);
    case Outcome::Failed:
        if (prepared.result.step == Step::ReadDump)
            return tr("The report was not compressed: the report file could not be read (%1).").arg(reason);
        return tr("The report was not compressed: no compressed copy could be written in %1 (%2).")
            .arg(folder, reason);
    case Outcome::Compressed:
    case Outcome::NotWorthIt:  // it is sent as it is by design
    case Outcome::Cancelled:
        break;
    }
    return QString();
}

void ZephCrashReporter::on_pushButtonDelete_clicked()
{
    if (dump.remove()) {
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
    if (busy())
        return;  // one upload or copy at a time
    startPreparation();  // when the window was never shown
    if (!preparing()) {
        showBusy(*form->uploadButton, tr("Sending the report..."));
        startUpload();
        return;
    }
    // Sent once its compressed copy is done; Cancel and Close act as during the upload.
    waitingForPreparation = true;
    showBusy(*form->uploadButton, tr("Preparing the report..."));
}

void ZephCrashReporter::startUpload()
{
    const QString comments =
        form->lineEditEmail->text() + QLatin1Char('\n') + form->descriptionTextEdit->toPlainText();

    transport::UploadRequest request;
    request.url = utf8FromText(settings.uploadUrl);
    request.trustedAuthorities = QFile::encodeName(settings.trustedAuthorities).toStdString();
    request.fields = transport::reportFields({utf8FromText(productName), utf8FromText(productVersion),
                                              utf8FromText(osText), utf8FromText(comments)});
    // Read by its own bytes, and sent under its path.
    request.file.path = dump.path().toStdString();
    request.file.fileName = request.file.path;
    // Its gzip stream in its place, when one was made; the copy lives as long as the dialog.
    if (preparation && preparation->hasEnded() && preparation->prepared().copy) {
        request.file.path = preparation->prepared().copy->path();
        request.file.fileName += transport::compressedReportSuffix;
        request.file.contentType = transport::compressedReportContentType;
    }
    unsent->attemptStarted(request.fields);

    auto upload = std::make_unique<SendTask>(std::move(request));
    connect(upload.get(), &BackgroundTask::progressed, this, &ZephCrashReporter::showUploadProgress);
    connect(upload.get(), &SendTask::ended, this, &ZephCrashReporter::sendEnded);
    form->uploadStatus->setText(tr("Sending the report..."));
    form->uploadProgress->setRange(0, 1000);
    form->uploadProgress->setValue(0);
    task = std::move(upload);  // the last one, ended, goes here
    task->start();
}

void ZephCrashReporter::on_saveCopyButton_clicked()
{
    if (busy())
        return;
    // The dump goes when the dialog closes; after a failed upload this keeps it within reach.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString target = QFileDialog::getSaveFileName(this, tr("Save a copy of the report"),
                                                        QDir(folder).filePath(dump.displayName()),
                                                        tr("Crash reports (*.dmp)"));
    if (target.isEmpty())
        return;
    auto copy = std::make_unique<CopyTask>(dump.path().toStdString(), QFile::encodeName(target).toStdString());
    connect(copy.get(), &BackgroundTask::progressed, this, &ZephCrashReporter::showCopyProgress);
    connect(copy.get(), &CopyTask::ended, this,
            [this, target](const CopyOutcome& outcome) { copyEnded(outcome, target); });
    startTask(std::move(copy), *form->saveCopyButton, tr("Saving a copy..."));
}

void ZephCrashReporter::startTask(std::unique_ptr<BackgroundTask> started, QPushButton& starter,
                                  const QString& status)
{
    showBusy(starter, status);
    task = std::move(started);  // the last one, ended, goes here
    task->start();
}

void ZephCrashReporter::showBusy(QPushButton& starter, const QString& status)
{
    taskStarter = &starter;
    starterHadFocus = starter.hasFocus();
    // Disabled with the focus, the button would pass it on to "Close", and Return with it.
    if (starterHadFocus)
        starter.clearFocus();
    uploadWasEnabled = form->uploadButton->isEnabled();
    form->uploadButton->setEnabled(false);
    form->saveCopyButton->setEnabled(false);

    form->uploadProgressRow->hide();
    form->copyConfirmation->hide();
    form->uploadStatus->show();
    form->uploadProgress->show();
    form->cancelButton->show();
    form->uploadStatus->setText(status);
    form->uploadProgress->setRange(0, 1000);
    form->uploadProgress->setValue(0);
    form->cancelButton->setEnabled(true);
    progressDelay.start();
}

void ZephCrashReporter::on_cancelButton_clicked()
{
    if (waitingForPreparation) {
        // The upload that was asked for is called off; the copy goes on being made for
        // the next one.
        waitingForPreparation = false;
        taskEnded();
        return;
    }
    if (!taskRunning())
        return;
    task->cancel();
    form->cancelButton->setEnabled(false);  // the work ends within a moment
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

void ZephCrashReporter::showCopyProgress(quint64 copied, quint64 total)
{
    form->uploadProgress->setValue(int(std::min(copied, total) * 1000 / total));
}

void ZephCrashReporter::sendEnded(const transport::UploadResult& result)
{
    // Runs inside the task's own signal, so the task stays; the next one replaces it.
    taskEnded();
    unsent->attemptEnded(result);
    if (result.cancelled())
        return;  // the user asked for it; nothing to tell

    if (result.result == transport::SendResult::Succeeded) {
        form->saveCopyButton->hide();
        ReplyBox box(tr("Report upload"), textFromUtf8(result.reply), this,
                     joinedNotes(countNote(result.recording), compressionNote()));
        box.exec();
        form->uploadButton->setEnabled(false);
    } else {
        form->saveCopyButton->show();
        // The warning says what to do; its details say what happened, when known.
        const bool wouldKeep = unsent->wouldKeep();
        const QString text = wouldKeep ? tr("The server seems to be down. If you close this window now, the report "
                                            "is kept and sent later; you can also send it to %1.")
                                       : tr("The server seems to be down. Please send the report to %1.");
        QMessageBox box(QMessageBox::Warning, tr("Report upload"),
                        text.arg(ShownValue::address(settings.supportEmailAddress, layoutDirection())),
                        QMessageBox::Ok, this);
        box.setDefaultButton(QMessageBox::Ok);
        QString details = FailureDetails::describe(result.failure, dump.displayPath(), settings.trustedAuthorities);
        if (wouldKeep)
            details += (details.isEmpty() ? QString() : QStringLiteral("\n"))
                       + tr("Kept reports are in %1.").arg(QDir::toNativeSeparators(unsent->folderShown()));
        box.setDetailedText(joinedNotes(details, compressionNote()));
        box.exec();
    }
}

void ZephCrashReporter::copyEnded(const CopyOutcome& outcome, const QString& target)
{
    taskEnded();
    if (outcome.result == CopyOutcome::Result::Cancelled)
        return;
    if (outcome.result == CopyOutcome::Result::Copied) {
        showCopyConfirmation(target);
        return;
    }
    QMessageBox::critical(this, tr("Save a copy"),
                          tr("The report could not be saved as %1.")
                              .arg(ShownValue::isolated(QDir::toNativeSeparators(target), layoutDirection())),
                          QMessageBox::Ok, QMessageBox::Ok);
}

void ZephCrashReporter::showCopyConfirmation(const QString& target)
{
    // In the progress row's room, so the window keeps its size; a long path is
    // shortened in the middle, and the tooltip has it whole.
    const QString where = QDir::toNativeSeparators(target);
    const QString message = tr("Saved a copy as %1.");
    form->uploadStatus->hide();
    form->uploadProgress->hide();
    form->cancelButton->hide();
    form->copyConfirmation->show();
    form->uploadProgressRow->show();
    const QFontMetrics metrics(form->copyConfirmation->font());
    const int room = form->uploadProgressRow->width() - metrics.horizontalAdvance(message.arg(QString()));
    const QString shown = metrics.elidedText(where, Qt::ElideMiddle, std::max(room, 0));
    form->copyConfirmation->setText(message.arg(ShownValue::isolated(shown, layoutDirection())));
    form->copyConfirmation->setToolTip(where);
}

void ZephCrashReporter::taskEnded()
{
    progressDelay.stop();
    form->uploadProgressRow->hide();
    form->uploadButton->setEnabled(uploadWasEnabled);
    form->saveCopyButton->setEnabled(true);
    if (starterHadFocus && taskStarter)
        taskStarter->setFocus();
}

void ZephCrashReporter::on_pushButtonClose_clicked()
{
    reject();
}

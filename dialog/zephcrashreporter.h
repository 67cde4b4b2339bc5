#pragma once

#include "dialog/dialogsettings.h"
#include "dialog/dumpfile.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QTimer>

#include <memory>

namespace Ui {
class Dialog;
}
class BackgroundTask;
class PrepareTask;
class QPushButton;
class UnsentReport;
struct CopyOutcome;
namespace transport {
struct UploadResult;
}

// The crash-report dialog: names the product and the report file, takes the user's
// e-mail address and description, and removes the dump file when it goes away.
class ZephCrashReporter : public QDialog {
    Q_OBJECT

public:
    // The dump's directory and id are the file system's own bytes.
    ZephCrashReporter(const QString& productName, const QString& productVersion, const QString& osText,
                      const QString& uiLanguage, const QByteArray& dumpDirectory, const QByteArray& dumpId,
                      const QString& description, bool uploadAllowed, const DialogSettings& settings);
    ~ZephCrashReporter() override;

    // Closing during an upload or a copy hides the window, then cancels it and waits
    // for it.
    void reject() override;

protected:
    // Escape during an upload or a copy cancels it rather than closing the dialog.
    void keyPressEvent(QKeyEvent* event) override;
    // The dump's compressed copy is begun once the report shows.
    void showEvent(QShowEvent* event) override;

private slots:
    void on_pushButtonDelete_clicked();
    void on_pushButtonVisitSR_clicked();
    void on_uploadButton_clicked();
    void on_pushButtonClose_clicked();
    void on_cancelButton_clicked();
    void on_saveCopyButton_clicked();

private:
    void showProgressRow();
    bool taskRunning() const;
    // An upload or a copy runs, or an upload waits for the dump's compressed copy.
    bool busy() const;
    // Runs the task in the progress row, with the other action's button disabled.
    void startTask(std::unique_ptr<BackgroundTask> started, QPushButton& starter, const QString& status);
    // The progress row for what the starter began, with the actions disabled.
    void showBusy(QPushButton& starter, const QString& status);
    void taskEnded();
    void startPreparation();
    bool preparing() const;
    void preparationEnded();
    void showPreparationProgress(quint64 read, quint64 total);
    void startUpload();
    // Why the dump went as it is, when compressing it failed; empty otherwise.
    QString compressionNote() const;
    void showUploadProgress(quint64 sent, quint64 total);
    void showCopyProgress(quint64 copied, quint64 total);
    void sendEnded(const transport::UploadResult& result);
    void copyEnded(const CopyOutcome& outcome, const QString& target);
    void showCopyConfirmation(const QString& target);
    // Keeps the report for a later send when its last attempt failed for a reason that
    // may pass; tried once.
    void keepIfAsked();

    std::unique_ptr<Ui::Dialog> form;
    const QString productName;
    const QString productVersion;
    const QString osText;
    const QString uiLanguage;
    const DumpFile dump;
    const DialogSettings settings;
    const std::unique_ptr<UnsentReport> unsent;
    bool keepTried = false;
    bool kept = false;  // the dump is in the pending folder now

    // The running upload or copy, or the last one until the next begins; one runs at a
    // time, and its owner waits for it.
    std::unique_ptr<BackgroundTask> task;
    // The dump's compressed copy, in the making or made; it goes with the dialog.
    std::unique_ptr<PrepareTask> preparation;
    bool waitingForPreparation = false;  // "Upload" was pressed before it was done
    QTimer progressDelay;          // quick ones finish before any progress shows
    QPushButton* taskStarter = nullptr;  // the button that started the task, given back the focus
    bool starterHadFocus = false;
    bool uploadWasEnabled = false;  // "Upload", as it was before a copy disabled it
};

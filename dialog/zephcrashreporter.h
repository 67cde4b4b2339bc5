#pragma once

#include "dialog/dialogsettings.h"

#include <QDialog>
#include <QString>
#include <QTimer>

#include <memory>

namespace Ui {
class Dialog;
}
class UploadTask;
struct UploadOutcome;

// The crash-report dialog: names the product and the report file, takes the user's
// e-mail address and description, and removes the dump file when it goes away.
class ZephCrashReporter : public QDialog {
    Q_OBJECT

public:
    ZephCrashReporter(const QString& productName, const QString& productVersion, const QString& osText,
                      const QString& uiLanguage, const QString& dumpDirectory, const QString& dumpId,
                      const QString& description, bool uploadAllowed, const DialogSettings& settings);
    ~ZephCrashReporter() override;

    // Closing during an upload hides the window, then cancels the upload and waits
    // for it.
    void reject() override;

protected:
    // Escape during an upload cancels the upload rather than closing the dialog.
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void on_pushButtonDelete_clicked();
    void on_pushButtonVisitSR_clicked();
    void on_uploadButton_clicked();
    void on_pushButtonClose_clicked();
    void on_cancelButton_clicked();
    void on_saveCopyButton_clicked();

private:
    void showProgressRow();
    bool uploadRunning() const;
    QString dumpFilePath() const;
    bool removeDumpFile() const;
    void showUploadProgress(quint64 sent, quint64 total);
    void uploadFinished(const UploadOutcome& outcome);
    void endUpload();

    std::unique_ptr<Ui::Dialog> form;
    const QString productName;
    const QString productVersion;
    const QString osText;
    const QString uiLanguage;
    const QString dumpDirectory;
    const QString dumpId;
    const DialogSettings settings;

    // The running upload, or the last one until the next begins; its owner waits for it.
    std::unique_ptr<UploadTask> upload;
    QTimer progressDelay;          // quick uploads finish before any progress shows
    bool uploadHadFocus = false;
};

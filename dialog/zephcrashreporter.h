#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class Dialog;
}

// The crash-report dialog: names the product and the report file, takes the user's
// e-mail address and description, and removes the dump file when it goes away.
class ZephCrashReporter : public QDialog {
    Q_OBJECT

public:
    ZephCrashReporter(const QString& productName, const QString& productVersion, const QString& osText,
                      const QString& uiLanguage, const QString& dumpDirectory, const QString& dumpId,
                      const QString& description, bool uploadAllowed);
    ~ZephCrashReporter() override;

private slots:
    void on_pushButtonDelete_clicked();
    void on_pushButtonVisitSR_clicked();
    void on_uploadButton_clicked();
    void on_pushButtonClose_clicked();

private:
    void growToFitIntroText();
    QString dumpFilePath() const;
    bool removeDumpFile() const;

    std::unique_ptr<Ui::Dialog> form;
    const QString productName;
    const QString productVersion;
    const QString osText;
    const QString uiLanguage;
    const QString dumpDirectory;
    const QString dumpId;
};

#pragma once

// Answers the next file dialog the code under test opens in its own event loop:
// picks the given path, or cancels when the path is empty. Works with Qt's own
// dialog, which is what the offscreen platform gives, having no native one.

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class FileDialogDriver : public QObject {
public:
    explicit FileDialogDriver(const QString& answer) : answer(answer)
    {
        connect(&timer, &QTimer::timeout, this, &FileDialogDriver::poll);
        timer.start(10);
    }

    bool answered = false;
    QString proposedDirectory;  // what the dialog first showed
    QString proposedFile;

private:
    void poll()
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || answered || !dialog->isVisible())
            return;
        answered = true;
        timer.stop();
        proposedDirectory = dialog->directory().absolutePath();
        const QStringList selected = dialog->selectedFiles();
        proposedFile = selected.isEmpty() ? QString() : selected.first();
        if (answer.isEmpty()) {
            dialog->reject();
            return;
        }
        // Typed in whole, as a user may: selecting a file in another folder would
        // load that folder first, and the answer would race with it.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name)
            qFatal("the file dialog has no file name field");
        name->setText(answer);
        static_cast<QDialog*>(dialog)->accept();  // public there, and the same override
    }

    const QString answer;
    QTimer timer;
};

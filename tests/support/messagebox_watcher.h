#pragma once

// Watches for modal message boxes while the code under test runs its own nested event
// loop, records what each box said and closes it, the way a user would.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>

struct SeenMessageBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString parentName;
    QString detailedText;
};

class MessageBoxWatcher : public QObject {
public:
    MessageBoxWatcher()
    {
        connect(&timer, &QTimer::timeout, this, &MessageBoxWatcher::poll);
        timer.start(10);
    }

    QVector<SeenMessageBox> seen;

private:
    void poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == lastClosed || !box->isVisible())
            return;
        seen.push_back({box->windowTitle(), box->text(), box->icon(),
                        box->parentWidget() ? box->parentWidget()->objectName() : QString(), box->detailedText()});
        lastClosed = box;
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }

    QTimer timer;
    QPointer<QMessageBox> lastClosed;
};

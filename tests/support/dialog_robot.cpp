// Drives the real crashreporter executable from inside its own process: loaded with
// LD_PRELOAD, it waits for the event loop, reports the dialog's state as JSON and then
// performs the steps it was given, answering any message box on the way.
//
//   ROBOT_REPORT   file that receives the JSON report (rewritten after every step)
//   ROBOT_STEPS    steps separated by line feeds:
//                    email <text> | description <text> (\n: a line feed) |
//                    upload (click "Upload" and wait until a message box was answered) |
//                    start-upload (click "Upload" only) |
//                    wait-progress (wait until the upload's progress shows) |
//                    wait-idle (wait until "Upload" is enabled again) |
//                    wait-box (until a message box has been shown and answered) |
//                    wait-for <path> (until that file exists) | pause <ms> |
//                    cancel | close-button | escape | close-window
//                  A step that waits gives up after 30 s; upload, wait-progress,
//                  wait-idle and wait-box then record "timedOut".
//   The report's "boxShownAt" lists when each message box was shown, and "stepsDoneAt"
//   when each step was done (a waiting step: when its wait ended), in seconds since
//   the epoch, for measuring how soon the dialog answers; "lastActionAt", when the
//   latest close-button, escape or close-window step began (written before it acts,
//   since the process may end with it).
//   The report's "platform" is the Qt platform plugin the dialog runs on.
//   The report's "uploadMs" is the time from the last "upload" click to the first
//   message box being shown (the benchmark reads it).

#include "messagebox_watcher.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <functional>

namespace {

QWidget* findDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qstrcmp(widget->metaObject()->className(), "ZephCrashReporter") == 0)
            return widget;
    return nullptr;
}

template <typename T>
T* child(QWidget* dialog, const char* name)
{
    return dialog->findChild<T*>(QString::fromLatin1(name));
}

class Robot : public QObject {
public:
    Robot()
    {
        const QString steps = qEnvironmentVariable("ROBOT_STEPS");
        for (const QString& step : steps.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            pending.push_back(step);
        qApp->installEventFilter(this);
        begin();
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(object)) {
            shownAt.append(now());
            if (uploadClock.isValid()) {
                report[QStringLiteral("uploadMs")] = double(uploadClock.nsecsElapsed()) / 1e6;
                uploadClock.invalidate();
            }
        }
        return false;
    }

private:
    void begin()
    {
        dialog = findDialog();
        if (!dialog)
            return;
        report[QStringLiteral("initial")] = state();
        report[QStringLiteral("platform")] = QGuiApplication::platformName();
        writeReport();
        QTimer::singleShot(0, this, &Robot::next);
    }

    void next()
    {
        if (pending.isEmpty() || !dialog)
            return;
        const QString step = pending.takeFirst();
        const QString verb = step.section(QLatin1Char(' '), 0, 0);
        QString argument = step.section(QLatin1Char(' '), 1);
        argument.replace(QLatin1String("\\n"), QLatin1String("\n"));
        if (verb == QLatin1String("wait-for")) {
            if (!waiting.isValid())
                waiting.start();
            if (!QFile::exists(argument) && waiting.elapsed() < 30000) {
                pending.prepend(step);
                QTimer::singleShot(50, this, &Robot::next);
                return;
            }
            waiting.invalidate();
        } else if (verb == QLatin1String("email")) {
            child<QLineEdit>(dialog, "lineEditEmail")->setText(argument);
        } else if (verb == QLatin1String("description")) {
            child<QTextEdit>(dialog, "descriptionTextEdit")->setPlainText(argument);
        } else if (verb == QLatin1String("upload")) {
            const int boxesBefore = watcher.seen.size();
            uploadClock.start();
            child<QPushButton>(dialog, "uploadButton")->click();
            waitFor([this, boxesBefore] { return watcher.seen.size() > boxesBefore && !QApplication::activeModalWidget(); },
                    [this] { report[QStringLiteral("afterUpload")] = state(); });
            return;
        } else if (verb == QLatin1String("start-upload")) {
            child<QPushButton>(dialog, "uploadButton")->click();
        } else if (verb == QLatin1String("wait-progress")) {
            waitFor([this] { return child<QWidget>(dialog, "cancelButton")->isVisible(); }, [] {});
            return;
        } else if (verb == QLatin1String("wait-status")) {
            waitFor(
                [this, argument] {
                    return child<QWidget>(dialog, "cancelButton")->isVisible()
                           && child<QLabel>(dialog, "uploadStatus")->text() == argument;
                },
                [] {});
            return;
        } else if (verb == QLatin1String("wait-box")) {
            waitFor([this] { return !watcher.seen.isEmpty() && !QApplication::activeModalWidget(); }, [] {});
            return;
        } else if (verb == QLatin1String("wait-idle")) {
            waitFor([this] { return child<QWidget>(dialog, "uploadButton")->isEnabled(); }, [] {});
            return;
        } else if (verb == QLatin1String("pause")) {
            QTimer::singleShot(argument.toInt(), this, [this] {
                stepDone();
                writeReport();
                next();
            });
            return;
        } else if (verb == QLatin1String("cancel")) {
            child<QPushButton>(dialog, "cancelButton")->click();
        } else if (verb == QLatin1String("close-button")) {
            actingNow();
            child<QPushButton>(dialog, "pushButtonClose")->click();
        } else if (verb == QLatin1String("escape")) {
            actingNow();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(dialog, &press);
        } else if (verb == QLatin1String("close-window")) {
            actingNow();
            // What the window system sends when its close button is pressed.
            QCloseEvent close;
            QApplication::sendEvent(dialog->windowHandle(), &close);
        }
        stepDone();
        recordBoxes();
        writeReport();
        QTimer::singleShot(0, this, &Robot::next);
    }

    static double now()
    {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    }

    void stepDone() { doneAt.append(now()); }

    // Before a step that may end the process: the report then has what came before,
    // and "lastActionAt" says when that step began.
    void actingNow()
    {
        recordBoxes();
        report[QStringLiteral("lastActionAt")] = now();
        writeReport();
    }

    // Polls until `done` holds, then runs `then` and goes on with the next step.
    void waitFor(std::function<bool()> done, std::function<void()> then)
    {
        auto* poll = new QTimer(this);
        QElapsedTimer clock;
        clock.start();
        connect(poll, &QTimer::timeout, this, [this, poll, clock, done, then] {
            const bool timedOut = clock.elapsed() > 30000;
            // Inside a message box's own loop the code that opened it has not resumed yet.
            const bool boxLoopRunning = QThread::currentThread()->loopLevel() > 1;
            if ((boxLoopRunning || !done()) && !timedOut)
                return;
            poll->deleteLater();
            poll->stop();
            if (timedOut)
                report[QStringLiteral("timedOut")] = true;
            then();
            stepDone();
            recordBoxes();
            writeReport();
            QTimer::singleShot(0, this, &Robot::next);
        });
        poll->start(10);
    }

    QJsonObject state() const
    {
        const auto enabled = [this](const char* name) { return child<QWidget>(dialog, name)->isEnabled(); };
        return QJsonObject{
            {QStringLiteral("title"), dialog->windowTitle()},
            {QStringLiteral("visible"), dialog->isVisible()},
            {QStringLiteral("iconNull"), dialog->windowIcon().isNull()},
            {QStringLiteral("program"), child<QWidget>(dialog, "program")->property("text").toString()},
            {QStringLiteral("reportFile"), child<QLineEdit>(dialog, "lineEdit")->text()},
            {QStringLiteral("description"), child<QTextEdit>(dialog, "descriptionTextEdit")->toPlainText()},
            {QStringLiteral("uploadEnabled"), enabled("uploadButton")},
            {QStringLiteral("reportFileEnabled"), enabled("lineEdit")},
            {QStringLiteral("emailEnabled"), enabled("lineEditEmail")},
            {QStringLiteral("deleteEnabled"), enabled("pushButtonDelete")},
            {QStringLiteral("deleteVisible"), child<QWidget>(dialog, "pushButtonDelete")->isVisible()},
        };
    }

    void recordBoxes()
    {
        QJsonArray boxes;
        for (const SeenMessageBox& box : watcher.seen)
            boxes.append(QJsonObject{{QStringLiteral("title"), box.title},
                                     {QStringLiteral("text"), box.text},
                                     {QStringLiteral("detailedText"), box.detailedText},
                                     {QStringLiteral("icon"), int(box.icon)}});
        report[QStringLiteral("messageBoxes")] = boxes;
        QJsonArray times;
        for (double time : shownAt)
            times.append(time);
        report[QStringLiteral("boxShownAt")] = times;
        QJsonArray steps;
        for (double time : doneAt)
            steps.append(time);
        report[QStringLiteral("stepsDoneAt")] = steps;
    }

    void writeReport()
    {
        QFile out(qEnvironmentVariable("ROBOT_REPORT"));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(QJsonDocument(report).toJson());
    }

    QWidget* dialog = nullptr;
    QStringList pending;
    QElapsedTimer waiting;
    QElapsedTimer uploadClock;
    QJsonObject report;
    MessageBoxWatcher watcher;
    QVector<double> shownAt;
    QVector<double> doneAt;
};

void startRobot()
{
    // Runs while the application object is being built; act once its event loop runs.
    // The robot is owned by the application object and goes away with it.
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [] { (new Robot)->setParent(QCoreApplication::instance()); });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startRobot)

// The program counts its arguments before any Qt object exists. The count is only
// right if it leaves exactly what QApplication leaves in arguments(), so each case
// builds a real QApplication (offscreen) over the same command line and compares.

#include "app/qtoptions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

#include <memory>
#include <random>
#include <vector>

namespace {

// Stands as the first argument in both command lines, so the lists can be compared whole and each
// expected count is one more than the arguments that stay.
const QByteArray programPath = "tst_qtoptions";

// No display for xcb to reach, so a platform list that names it falls through to the
// next entry, as the probe below says.
bool probe(const qtoptions::PlatformAttempt& attempt) { return attempt.name != "xcb"; }

// Drops the warnings that the odd command lines bring, but still prints a fatal message, which
// would otherwise end the test without a reason.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg)
        qt_message_output(type, QMessageLogContext(), message);
}

// Gives what Qt itself leaves of the arguments. A process can hold one application object at a
// time, so the object lives only inside the inner block and is gone when the method returns.
QStringList leftByQApplication(const QStringList& arguments)
{
    // QApplication rewrites argc and argv in place and uses them as long as it lives. The bytes
    // are therefore writable copies, owned here by an object that outlives the application.
    std::vector<QByteArray> storage{programPath};
    for (const QString& argument : arguments)
        storage.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& argument : storage)
        argv.push_back(argument.data());
    // As in main(), the entry after the last argument is null. It is not part of argc, which is
    // taken from storage.
    argv.push_back(nullptr);
    int argc = int(storage.size());
    const QtMessageHandler previous = qInstallMessageHandler(quiet);  // unknown styles, plugins, ...
    QStringList left;
    {
        QApplication application(argc, argv.data());
        left = QCoreApplication::arguments();
        // QApplication lowers argc through its reference, and that count must agree with
        // arguments(). Three arguments left with an argc of 4 add the entry "<argc 4 differs>", so
        // the comparison fails and shows the number.
        if (left.size() != argc)
            left << QStringLiteral("<argc %1 differs>").arg(argc);
    }
    // Put back only after the block, so messages from the application's destructor are dropped as
    // well.
    qInstallMessageHandler(previous);
    return left;
}

// Gives the scan's answer in the same form as leftByQApplication(). Only the Qt version is passed
// in; the variables come from the environment, so a PlatformVariable has to be in place before the
// call.
QStringList leftByScan(const QStringList& arguments)
{
    std::vector<std::string> argv{programPath.toStdString()};
    for (const QString& argument : arguments)
        argv.push_back(argument.toStdString());
    const qtoptions::Scan scan = qtoptions::scan(argv, qtoptions::platformEnvironment(QT_VERSION_MAJOR), probe);
    QStringList left;
    for (const std::string& argument : scan.arguments)
        left << QString::fromStdString(argument);
    return left;
}

// Runs with QT_QPA_PLATFORM set for one case, and puts it back after.
class PlatformVariable {
public:
    // An empty value leaves the variable alone, so the case runs on offscreen, as initTestCase()
    // has checked.
    explicit PlatformVariable(const QByteArray& value) : saved(qgetenv("QT_QPA_PLATFORM"))
    {
        if (!value.isEmpty())
            qputenv("QT_QPA_PLATFORM", value);
    }
    // Writes the saved value back even if nothing was changed. This relies on the variable being
    // set from the start, which initTestCase() makes sure of.
    ~PlatformVariable() { qputenv("QT_QPA_PLATFORM", saved); }

private:
    QByteArray saved;
};

}  // namespace

// The cases named after QApplication compare the scan with a real application of the Qt in use.
// The platform cases give the scan an environment and a probe made up by the test, so they cover
// Qt 5 and Qt 6 in either build and start no platform.
class QtOptionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sameAsQApplication_data();
    void sameAsQApplication();
    void sameAsQApplicationForMixedCommandLines();
    void sameAsQApplicationOnXcb_data();
    void sameAsQApplicationOnXcb();
    void platformChoice_data();
    void platformChoice();
    void platformOptionAndDisplay();
    void cleanupTestCase();

private:
    // Null until the data of the xcb cases is built, so a run of other cases starts no server;
    // cleanupTestCase() checks for that.
    std::unique_ptr<QProcess> xServer;  // started by the xcb cases
    QByteArray xDisplay;
};

void QtOptionsTest::initTestCase()
{
    // The cases without a value of their own depend on this. On another platform the real
    // QApplication could need a display or keep other arguments.
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));
    // The displays of a developer's session must not change what Qt or the scan picks. The xcb
    // cases set DISPLAY to their own server.
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
}

void QtOptionsTest::sameAsQApplication_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("platformVariable");  // empty: offscreen, as ctest sets it
    QTest::addColumn<int>("expectedCount");            // with the program path

    const QStringList six{"Lumvik", "3.2", "Linux", "en", "/tmp/d", "abc"};
    QTest::newRow("six plain") << six << QByteArray() << 7;
    QTest::newRow("-style fusion") << QStringList{"a", "-style", "fusion", "b"} << QByteArray() << 3;
    QTest::newRow("-style=fusion") << QStringList{"a", "-style=fusion", "b"} << QByteArray() << 3;
    QTest::newRow("--style fusion") << QStringList{"--style", "fusion", "b"} << QByteArray() << 2;
    QTest::newRow("--style=fusion") << QStringList{"--style=fusion"} << QByteArray() << 1;
    // An option that lacks its value is not treated alike everywhere: -style and -display stay
    // when they come last, while -platform and -plugin are taken, as rows below show.
    QTest::newRow("-style last, no value: kept") << QStringList{"a", "-style"} << QByteArray() << 3;
    QTest::newRow("-stylesheet f / =f") << QStringList{"-stylesheet", "f.qss", "-stylesheet=g.qss", "a"}
                                        << QByteArray() << 2;
    // The pass for -style takes "-style x", which leaves -stylesheet last and without a value, so
    // it stays: the program path and one argument make 2.
    QTest::newRow("-stylesheet -style x: style's pass first")
        << QStringList{"-stylesheet", "-style", "x"} << QByteArray() << 2;
    // Here -style takes "-stylesheet" as its value although it looks like an option, and x is left
    // over.
    QTest::newRow("-style -stylesheet x") << QStringList{"-style", "-stylesheet", "x"} << QByteArray() << 2;
    QTest::newRow("-widgetcount -reverse -qdevel -qdebug")
        << QStringList{"-widgetcount", "a", "-reverse", "--reverse", "-qdevel", "-qdebug"} << QByteArray() << 2;
    QTest::newRow("-session s, -session= stays") << QStringList{"-session", "s_k", "-session=s"} << QByteArray()
                                                 << 2;
    QTest::newRow("-plugin p, -plugin last") << QStringList{"-plugin", "none", "a", "-plugin"} << QByteArray() << 2;
    // The first pass takes "-qmljsdebugger x", then -plugin is last and goes without a value, so
    // only the program path is left. If -plugin came first it would swallow "-qmljsdebugger", x
    // would stay and the count would be 2.
    QTest::newRow("-plugin -qmljsdebugger x: core's pass first")
        << QStringList{"-plugin", "-qmljsdebugger", "x"} << QByteArray() << 1;
    QTest::newRow("-qmljsdebugger=, -qmljsdebugger v")
        << QStringList{"-qmljsdebugger=port:1", "-qmljsdebugger", "port:2", "a"} << QByteArray() << 2;
    QTest::newRow("-platform offscreen, --platform minimal")
        << QStringList{"-platform", "offscreen", "a", "--platform", "minimal"} << QByteArray() << 2;
    QTest::newRow("-platform last, no value: taken") << QStringList{"a", "-platform"} << QByteArray() << 2;
    QTest::newRow("-platformtheme, -platformpluginpath")
        << QStringList{"-platformtheme", "none", "-platformpluginpath", "/nonexistent", "a"} << QByteArray() << 2;
    QTest::newRow("-qwindowgeometry, -qwindowtitle, -qwindowicon")
        << QStringList{"-qwindowgeometry", "100x100", "-qwindowtitle", "T", "-qwindowicon", "i.png", "a"}
        << QByteArray() << 2;
    QTest::newRow("-title, -geometry, -icon stay off xcb")
        << QStringList{"-title", "T", "-geometry", "1x1", "-icon", "i"} << QByteArray() << 7;
    // The first -title goes because the list begins with xcb. From "-platform offscreen" on the
    // choice is another, so "-title U" stays: 3 with the program path.
    QTest::newRow("-title taken while xcb is the choice, kept after -platform offscreen")
        << QStringList{"-title", "T", "-platform", "offscreen", "-title", "U"} << QByteArray("xcb;offscreen") << 3;
    // It is enough that xcb is tried: it takes its options before it fails to reach the display,
    // and offscreen then starts with what is left.
    QTest::newRow("xcb tried: its own options go")
        << QStringList{"-display", ":59999", "-name", "n", "-nograb", "-dograb", "-visual", "0x21", "a"}
        << QByteArray("xcb;offscreen") << 2;
    // The first entry, offscreen, starts, so xcb never sees the line and all four arguments stay.
    QTest::newRow("xcb not tried: its options stay")
        << QStringList{"-display", ":59999", "-nograb", "a"} << QByteArray("offscreen;xcb") << 5;
    // The plugin is found whatever the case of its name, so -nograb goes. The check that guards
    // -title wants "xcb" as written, so "-title t" stays: 3.
    QTest::newRow("XCB upper case is still xcb, -title is not")
        << QStringList{"-nograb", "-title", "t"} << QByteArray("XCB;offscreen") << 3;
    QTest::newRow("-display last, no value: kept") << QStringList{"a", "-display"} << QByteArray("xcb;offscreen")
                                                   << 3;
    // One extra dash is accepted, as in --style, but not two, so "---style" is an ordinary
    // argument and x is not its value.
    QTest::newRow("- and -- and empty stay") << QStringList{"-", "--", "", "---style", "x"} << QByteArray() << 6;
    QTest::newRow("options inside the six") << (QStringList{"-style", "fusion"} + six + QStringList{"-reverse"})
                                            << QByteArray() << 7;
}

void QtOptionsTest::sameAsQApplication()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, platformVariable);
    QFETCH(int, expectedCount);
    // Set before both calls, so that QApplication and the scan see the same variable.
    const PlatformVariable variable(platformVariable);
    const QStringList expected = leftByQApplication(arguments);
    QCOMPARE(leftByScan(arguments), expected);
    QCOMPARE(expected.size(), expectedCount);  // the case shows what it is meant to show
}

// Options and values shuffled together, from a fixed seed: the order of Qt's passes
// and which option takes which value show up here.
void QtOptionsTest::sameAsQApplicationForMixedCommandLines()
{
    // Options and values are picked one by one, so an option may be followed by a value, by
    // another option or by nothing, and a value may stand alone.
    const QStringList words{"-style", "--style", "-style=fusion", "fusion", "-stylesheet", "--stylesheet=x.qss",
                            "-widgetcount", "-qdevel", "-reverse", "-session", "s", "-plugin", "none",
                            "-qmljsdebugger", "-qmljsdebugger=port:1", "-platformtheme", "-qwindowgeometry",
                            "-qwindowtitle", "-qwindowicon", "-title", "-geometry", "-icon", "-display", ":59999",
                            "-name", "-nograb", "-dograb", "-visual", "0x21", "-", "--", "", "plain", "Lumvik"};
    // -platform only ever with a value that starts, so no case aborts.
    const QList<QStringList> platforms{{"-platform", "offscreen"}, {"--platform", "xcb;offscreen"},
                                       {"-platform", "minimal"}};
    const QList<QByteArray> variables{"offscreen", "xcb;offscreen"};
    // The standard fixes the sequence of std::mt19937 for a given seed, so a failing round comes
    // back on every machine. Adding a word to the lists changes the rounds that follow from the
    // same seed.
    std::mt19937 random(20261221);
    for (int round = 0; round < 400; ++round) {
        QStringList arguments;
        // From 0 to 8 picks. A platform pick, one in ten on average, adds two arguments, so a line
        // has at most 16.
        const int length = int(random() % 9);
        for (int k = 0; k < length; ++k) {
            if (random() % 10 == 0)
                arguments << platforms[int(random() % platforms.size())];
            else
                arguments << words[int(random() % words.size())];
        }
        const QByteArray variable = variables[int(random() % variables.size())];
        const PlatformVariable setting(variable);
        const QStringList expected = leftByQApplication(arguments);
        const QStringList actual = leftByScan(arguments);
        // The message gives the variable and the whole line, enough to make the round a row of its
        // own. The brackets make empty arguments visible.
        if (actual != expected)
            QFAIL(qPrintable(QString("QT_QPA_PLATFORM=%1, arguments [%2]: Qt leaves [%3], the scan [%4]")
                                 .arg(QString::fromLatin1(variable), arguments.join("] ["), expected.join("] ["),
                                      actual.join("] ["))));
    }
}

// xcb takes options of its own, and -title, -geometry and -icon count only while xcb
// is the choice: the same comparison on Qt's default platform, against an X server of
// the test's own.
void QtOptionsTest::sameAsQApplicationOnXcb_data()
{
    // The server starts here and not in initTestCase(), because the rows below contain the name of
    // its display.
    if (!xServer) {
        xServer = std::make_unique<QProcess>();
        // -displayfd: the server picks a free display and names it on standard output.
        // -noreset: between two cases it has no client, and a reset then refuses the next.
        // timeout: should this test abort, the server still ends within the test's own bound.
        xServer->start("timeout", {"300", "Xvfb", "-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0",
                                   "640x480x24"});
        if (!xServer->waitForStarted(5000))
            QSKIP("no Xvfb to run the xcb cases on");
        QElapsedTimer clock;
        clock.start();
        // Data can arrive in pieces, so the loop goes on until there is a whole line. The clock
        // bounds it if none comes.
        while (!xServer->canReadLine() && clock.elapsed() < 10000)
            xServer->waitForReadyRead(1000);
        // The server prints the bare number, so "1" becomes ":1". If nothing was printed only the
        // colon is left, which the size checks below look for.
        xDisplay = ":" + xServer->readLine().trimmed();
        // What was started is timeout, and that works even where Xvfb is not installed. The
        // missing server shows only here, as a process that ended without naming a display. One
        // that still runs but names none is a failure and not a reason to skip.
        if (xDisplay.size() == 1 && xServer->state() != QProcess::Running)
            QSKIP("no Xvfb to run the xcb cases on");
        QVERIFY2(xDisplay.size() > 1, "Xvfb named no display");
    }
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("expectedCount");
    const QString display = QString::fromLatin1(xDisplay);
    QTest::newRow("-title, -geometry, -icon taken") << QStringList{"-title", "T", "-geometry", "10x10", "-icon", "i", "a"}
                                                    << 2;
    QTest::newRow("xcb's own") << QStringList{"-display", display, "-name", "n", "-nograb", "--dograb", "-visual",
                                              "0x21", "a"}
                               << 2;
    QTest::newRow("-display last, no value: kept") << QStringList{"a", "-display"} << 3;
    // After "-platform offscreen" xcb is neither the choice nor tried, so the second -title, its
    // value and -nograb stay: 4 with the program path.
    QTest::newRow("-title before -platform offscreen only")
        << QStringList{"-title", "T", "-platform", "offscreen", "-title", "U", "-nograb"} << 4;
    QTest::newRow("-style fusion and -style=fusion") << QStringList{"-style", "fusion", "a", "-style=fusion"} << 2;

    // Mixed, from a fixed seed.
    const QStringList words{"-style", "-style=fusion", "fusion", "-title", "-geometry", "-icon", "-qwindowtitle",
                            "-display", display, "-name", "-nograb", "-dograb", "-visual", "-reverse", "-session",
                            "-plugin", "none", "--", "plain"};
    std::mt19937 random(1221);
    for (int round = 0; round < 150; ++round) {
        QStringList arguments;
        const int length = int(random() % 8);
        for (int k = 0; k < length; ++k)
            arguments << words[int(random() % words.size())];
        // "-display" before a word that is no display would make Qt abort.
        bool reachable = true;
        // Looks at each word with the one after it: "-display -name" drops the line, "-display"
        // followed by the test's own display keeps it. As the last word -display may stay, since
        // Qt then leaves it alone.
        for (int k = 0; k + 1 < arguments.size(); ++k)
            reachable = reachable && (arguments[k] != "-display" || arguments[k + 1] == display);
        if (!reachable)
            continue;
        // No count is known for a mixed line, so -1 leaves just the comparison with Qt. The name
        // carries the round, and dropped rounds leave gaps in the numbers.
        QTest::addRow("mixed %d", round) << arguments << -1;
    }
}

void QtOptionsTest::sameAsQApplicationOnXcb()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, expectedCount);
    // Without its server Qt would abort the whole test; fail this case instead.
    QVERIFY2(xServer->state() == QProcess::Running,
             qPrintable("Xvfb ended: " + QString::fromLocal8Bit(xServer->readAllStandardError())));
    const QByteArray savedPlatform = qgetenv("QT_QPA_PLATFORM");
    qunsetenv("QT_QPA_PLATFORM");  // Qt's own choice
    // With wayland in it, Qt would try that platform before xcb.
    qunsetenv("XDG_SESSION_TYPE");
    qputenv("DISPLAY", xDisplay);
    // Runs on every way out, also when a failing QCOMPARE returns early, so the next case finds
    // offscreen again and no DISPLAY.
    const auto restore = qScopeGuard([&] {
        qputenv("QT_QPA_PLATFORM", savedPlatform);
        qunsetenv("DISPLAY");
    });
    std::vector<std::string> argv{programPath.toStdString()};
    for (const QString& argument : arguments)
        argv.push_back(argument.toStdString());
    // leftByScan() cannot serve here, because its probe says that xcb never starts. This one says
    // xcb starts unless -display names another server; with no value given, DISPLAY counts, and
    // that is the test's server.
    const qtoptions::Scan scan = qtoptions::scan(argv, qtoptions::platformEnvironment(QT_VERSION_MAJOR),
                                                 [&](const qtoptions::PlatformAttempt& attempt) {
                                                     return attempt.name != "xcb" || !attempt.display
                                                            || *attempt.display == xDisplay.toStdString();
                                                 });
    QStringList left;
    for (const std::string& argument : scan.arguments)
        left << QString::fromStdString(argument);
    const QStringList expected = leftByQApplication(arguments);
    QCOMPARE(left, expected);
    // The mixed rows carry -1 and skip this.
    if (expectedCount >= 0)
        QCOMPARE(expected.size(), expectedCount);
}

void QtOptionsTest::cleanupTestCase()
{
    // Null when the xcb cases never ran.
    if (xServer) {
        xServer->terminate();  // by its own process id; timeout passes it on to Xvfb
        if (!xServer->waitForFinished(5000))
            xServer->kill();
        xServer->waitForFinished(5000);
    }
}

void QtOptionsTest::platformChoice_data()
{
    QTest::addColumn<int>("qtMajorVersion");
    // A name alone marks a display as set, while the other two variables need a value.
    // platformChoice() splits the text at spaces, so a value cannot contain one.
    QTest::addColumn<QByteArray>("variables");  // "DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE=..." as set
    QTest::addColumn<QStringList>("platforms");  // what Qt tries, in its order
    QTest::addColumn<QString>("platform");       // the one that starts, every display being there

    // As Debian 12's Qt 5.15 and Qt 6.4 choose, each seen against Xvfb and weston.
    const struct {
        const char* variables;
        QStringList qt5;
        QStringList qt6;
    } rows[] = {
        {"", {"xcb"}, {"xcb"}},
        {"DISPLAY", {"xcb"}, {"xcb"}},
        {"WAYLAND_DISPLAY", {"xcb"}, {"wayland", "xcb"}},
        {"DISPLAY WAYLAND_DISPLAY", {"xcb"}, {"wayland", "xcb"}},
        {"XDG_SESSION_TYPE=wayland", {"wayland", "xcb"}, {"wayland", "xcb"}},
        {"DISPLAY XDG_SESSION_TYPE=wayland", {"wayland", "xcb"}, {"wayland", "xcb"}},
        {"DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE=x11", {"xcb"}, {"wayland", "xcb"}},
        {"DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb", {"xcb"}, {"xcb"}},
        {"DISPLAY QT_QPA_PLATFORM=Wayland:opt;offscreen", {"wayland", "offscreen"}, {"wayland", "offscreen"}},
        {"XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=offscreen", {"offscreen"}, {"offscreen"}},
    };
    // Each row makes two cases, whichever Qt the test is built with, since the major version is
    // only a number handed to the scan. The first platform of each list is the expected one
    // because the probe there lets every platform start.
    for (const auto& row : rows) {
        QTest::addRow("Qt 5, %s", row.variables) << 5 << QByteArray(row.variables) << row.qt5 << row.qt5.first();
        QTest::addRow("Qt 6, %s", row.variables) << 6 << QByteArray(row.variables) << row.qt6 << row.qt6.first();
    }
}

void QtOptionsTest::platformChoice()
{
    QFETCH(int, qtMajorVersion);
    QFETCH(QByteArray, variables);
    QFETCH(QStringList, platforms);
    QFETCH(QString, platform);
    qtoptions::PlatformEnvironment environment;
    environment.qtMajorVersion = qtMajorVersion;
    // The row without variables splits into one empty name, which matches none of the branches and
    // leaves the environment as it was.
    for (const QByteArray& variable : variables.split(' ')) {
        const QByteArray name = variable.split('=').first();
        // The part after the equals sign: for "XDG_SESSION_TYPE=wayland" the name has 16
        // characters and the value begins at 17. A bare "DISPLAY" asks for position 8, past its
        // end, and gives an empty value.
        const std::string value = variable.mid(name.size() + 1).toStdString();
        if (name == "DISPLAY")
            environment.displaySet = true;
        else if (name == "WAYLAND_DISPLAY")
            environment.waylandDisplaySet = true;
        else if (name == "XDG_SESSION_TYPE")
            environment.sessionType = value;
        else if (name == "QT_QPA_PLATFORM")
            environment.qpaPlatform = value;
    }
    // Every platform starts here, so the first one wins. The list still has to hold the ones after
    // it, such as xcb behind wayland.
    const qtoptions::Scan scan = qtoptions::scan({"p"}, environment, [](const qtoptions::PlatformAttempt&) { return true; });
    QStringList tried;
    for (const std::string& name : scan.platforms)
        tried << QString::fromStdString(name);
    QCOMPARE(tried, platforms);
    QCOMPARE(QString::fromStdString(scan.platform), platform);
    // A plugin that does not start hands over to the next one.
    const qtoptions::Scan fallback = qtoptions::scan({"p"}, environment, [&](const qtoptions::PlatformAttempt& attempt) {
        return attempt.name != platform.toStdString();
    });
    // The first choice is refused, so the second must win: {wayland, xcb} gives xcb. For a list of
    // one, value(1) is an empty string, the same as the scan's answer when nothing starts.
    QCOMPARE(QString::fromStdString(fallback.platform), platforms.value(1));
}

void QtOptionsTest::platformOptionAndDisplay()
{
    // Neither xcb nor wayland starts in this probe, so the scan has to go on to a later entry or
    // end without a platform.
    const auto choose = [](const std::vector<std::string>& argv, const qtoptions::PlatformEnvironment& environment) {
        return qtoptions::scan(argv, environment, [](const qtoptions::PlatformAttempt& attempt) {
            return attempt.name != "xcb" && attempt.name != "wayland";
        });
    };
    // -platform over every variable.
    qtoptions::PlatformEnvironment environment;
    // Both variables name something other than the option does, so a scan that preferred either
    // would give another list.
    environment.qpaPlatform = "offscreen";
    environment.sessionType = "x11";
    auto scan = choose({"p", "-platform", "Wayland:opt;minimal"}, environment);
    // The name is put in lower case and the part after the colon is dropped. Then wayland is
    // refused and minimal starts.
    QCOMPARE(scan.platforms, (std::vector<std::string>{"wayland", "minimal"}));
    QCOMPARE(scan.platform, std::string("minimal"));
    // The -display value reaches the probe of xcb.
    scan = choose({"p", "a", "--display", ":3"}, {});
    QCOMPARE(scan.platforms, (std::vector<std::string>{"xcb"}));
    // With no variable set xcb is the only candidate, and it is refused.
    QVERIFY(scan.platform.empty());
    QCOMPARE(scan.display, std::optional<std::string>(":3"));
    // Though xcb did not start, "--display :3" is gone: trying the platform is enough to take its
    // options.
    QCOMPARE(scan.arguments, (std::vector<std::string>{"p", "a"}));
}

int main(int argc, char* argv[])
{
    // No application object here: each case makes its own.
    QtOptionsTest test;
    // QTEST_MAIN would make an application object first, and the ones built by the cases could not
    // exist beside it.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qtoptions.moc"

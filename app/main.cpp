#include "app/commandline.h"
#include "app/pendingcommand.h"
#include "app/platformstart.h"
#include "app/startup.h"
#include "app/translators.h"
#include "dialog/zephcrashreporter.h"
#include "pending/pendingfolder.h"
#include "settings.h"
#include "transport/httpclient.h"

#include <QApplication>
#include <QByteArray>
#include <QString>

namespace {

constexpr bool keepsUnsentReports = pendingcommand::keepsReports(Settings::keepUnsentReports);

}  // namespace

int main(int argc, char* argv[])
{
    // The kept reports are sent or removed without Qt and without a display.
    if (keepsUnsentReports)
        if (const std::optional<int> done = pendingcommand::run(
                argc, argv, {Settings::reportUploadUrl, Settings::reportServerCaFile, CRASHREPORTER_PACKAGE_NAME}))
            return *done;
    // --help, --version, too few arguments and a missing display are answered before
    // anything needs a display.
    const commandline::Answer early = commandline::answerWithoutDisplay(argc, argv);
    if (early.exitCode)
        return *early.exitCode;
    // Before any thread exists, and after the dialog, which waits for its upload thread.
    const transport::HttpClientLibrary httpClient;
    startup::skipUnusedGraphicsIntegration();

    // The application object takes its own options (-style, -platform, ...) out of argv
    // first, so they neither count nor shift the positions below.
    PlatformStartWatch platformStart(early);
    QApplication application(argc, argv);
    platformStart.requireScreen();
    if (argc < commandline::requiredArgumentCount)
        return commandline::exitUsage;

    const auto bytes = [&](int position) { return position < argc ? QByteArray(argv[position]) : QByteArray(); };
    const auto argument = [&](int position) { return QString::fromUtf8(bytes(position)); };
    installTranslators(application, argument(4));
    const bool uploadAllowed = argument(8).toInt() != 0;
    DialogSettings settings = Settings::dialogSettings();
    if (keepsUnsentReports)
        settings.pendingFolder =
            QByteArray::fromStdString(pending::PendingFolder::defaultLocation(CRASHREPORTER_PACKAGE_NAME));

    ZephCrashReporter dialog(argument(1), argument(2), argument(3), argument(4),
                             bytes(5), bytes(6),  // file names are the file system's bytes, not text
                             argument(7), uploadAllowed, settings);
    dialog.show();
    platformStart.finish();
    return application.exec();
}

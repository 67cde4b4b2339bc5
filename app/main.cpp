#include "app/startup.h"
#include "dialog/zephcrashreporter.h"
#include "transport/httpclient.h"

#include <QApplication>
#include <QString>

namespace {
constexpr int requiredArgumentCount = 7;  // the program path and positions 1 to 6
}

int main(int argc, char* argv[])
{
    const transport::HttpClientLibrary httpClient;  // before any thread exists
    startup::skipUnusedGraphicsIntegration();

    // The application object takes its own options (-style, -platform, ...) out of argv
    // first, so they neither count nor shift the positions below.
    QApplication application(argc, argv);
    if (argc < requiredArgumentCount)
        return 1;

    const auto argument = [&](int position) {
        return position < argc ? QString::fromUtf8(argv[position]) : QString();
    };
    const bool uploadAllowed = argument(8).toInt() != 0;

    ZephCrashReporter dialog(argument(1), argument(2), argument(3), argument(4), argument(5), argument(6),
                             argument(7), uploadAllowed);
    dialog.show();
    return application.exec();
}

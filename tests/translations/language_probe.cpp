// Installs the translators as the program does and prints what came of it, one line:
//   chosen=<language> dialog=<"Close" as shown> qt=<Qt's own "Cancel"> direction=<ltr|rtl>
// The language-choice test runs it under one locale environment after another.

#include "app/translators.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    const QString chosen = installTranslators(application, argc > 1 ? QString::fromUtf8(argv[1]) : QString());
    QTextStream(stdout) << "chosen=" << chosen << " dialog=" << QCoreApplication::translate("Dialog", "Close")
                        << " qt=" << QCoreApplication::translate("QPlatformTheme", "Cancel") << " direction="
                        << (QGuiApplication::layoutDirection() == Qt::RightToLeft ? "rtl" : "ltr") << '\n';
    return 0;
}

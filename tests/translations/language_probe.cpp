// Installs the translators as the program does and prints what came of it, one item a line:
//   chosen=<language>  dialog=<"Close" as shown>  qt=<Qt's own "Show Details...">
//   direction=<ltr|rtl>  mended=<yes|no: a source text's typo is not shown>
// The language-choice test runs it under one locale environment after another.

#include "app/translators.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    const QString chosen = installTranslators(application, argc > 1 ? QString::fromUtf8(argv[1]) : QString());
    const char* typo = "Please describe what you were doing in the software when this error occured:";
    QTextStream(stdout) << "chosen=" << chosen << "\ndialog=" << QCoreApplication::translate("Dialog", "Close")
                        << "\nqt=" << QCoreApplication::translate("QMessageBox", "Show Details...")
                        << "\ndirection=" << (QGuiApplication::layoutDirection() == Qt::RightToLeft ? "rtl" : "ltr")
                        << "\nmended=" << (QCoreApplication::translate("Dialog", typo) != typo ? "yes" : "no") << '\n';
    return 0;
}

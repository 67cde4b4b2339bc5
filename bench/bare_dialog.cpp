// The dialog's widgets and nothing else: the form set up on a plain QDialog with
// Qt's defaults, no transport, no libcurl. The start-up benchmark holds the real
// program against it.
//
//   bare_dialog

#include "ui_dialogform.h"

#include <QApplication>
#include <QDialog>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QDialog dialog;
    Ui::Dialog form;
    form.setupUi(&dialog);
    dialog.setWindowIcon(QIcon(QStringLiteral(":/UI/mosaique.png")));
    form.pushButtonDelete->setVisible(false);
    form.uploadProgressRow->setVisible(false);
    form.saveCopyButton->setVisible(false);
    dialog.show();
    return application.exec();
}

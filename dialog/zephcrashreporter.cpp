#include "dialog/zephcrashreporter.h"

#include "settings.h"
#include "transport/reportsender.h"
#include "ui_dialogform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QIcon>
#include <QLayout>
#include <QMessageBox>
#include <QUrl>

#include <string>

namespace {

// Text crosses to the transport as UTF-16 code units, cut at the first U+0000.
std::u16string toWide(const QString& text)
{
    const int end = text.indexOf(QChar(0));
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), end < 0 ? text.size() : end);
}

// And back the same way; unlike QString::fromUtf16 this gives a leading byte-order
// mark no meaning.
QString fromWide(const std::u16string& text)
{
    const std::size_t end = text.find(u'\0');
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   int(end == std::u16string::npos ? text.size() : end));
}

// The exchange blocks the GUI thread; the cursor tells the user the tool is working.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

ZephCrashReporter::ZephCrashReporter(const QString& productName, const QString& productVersion,
                                     const QString& osText, const QString& uiLanguage,
                                     const QString& dumpDirectory, const QString& dumpId,
                                     const QString& description, bool uploadAllowed)
    : QDialog(nullptr),
      form(std::make_unique<Ui::Dialog>()),
      productName(productName),
      productVersion(productVersion),
      osText(osText),
      uiLanguage(uiLanguage),
      dumpDirectory(dumpDirectory),
      dumpId(dumpId)
{
    form->setupUi(this);
    // The title is a deployment setting; like the form's texts it goes through the
    // translation lookup, which without an installed translator returns it unchanged.
    setWindowTitle(QCoreApplication::translate("Dialog", Settings::dialogTitle));
    // The intro text is translated as one text; the two addresses are deployment settings.
    form->label->setText(form->label->text().arg(QString::fromUtf8(Settings::contactEmailAddress),
                                                 QString::fromUtf8(Settings::productWebAddress)));

    setWindowIcon(QIcon(QStringLiteral(":/UI/mosaique.png")));
    form->program->setText(productName);
    if (!dumpId.isEmpty())
        form->lineEdit->setText(dumpFilePath());
    form->descriptionTextEdit->setText(description);

    if (!uploadAllowed) {
        form->uploadButton->setEnabled(false);
        form->pushButtonDelete->setEnabled(false);
        form->lineEdit->setEnabled(false);
        form->lineEditEmail->setEnabled(false);
    }
    form->pushButtonDelete->setVisible(false);
    growToFitIntroText();
}

ZephCrashReporter::~ZephCrashReporter()
{
    // The dump goes whether or not it was sent; there is nobody left to tell if that fails.
    removeDumpFile();
}

void ZephCrashReporter::growToFitIntroText()
{
    // The form was drawn for a smaller desktop font; where the platform's font is larger,
    // grow the initial height rather than clip the word-wrapped intro text.
    for (int attempt = 0; attempt < 4; ++attempt) {
        layout()->invalidate();
        layout()->activate();
        const int missing = form->label->heightForWidth(form->label->width()) - form->label->height();
        if (missing <= 0)
            return;
        resize(width(), height() + missing);
    }
}

QString ZephCrashReporter::dumpFilePath() const
{
    // An empty directory is the current one, as for the removal: the file shown,
    // sent and removed is always the same.
    const QString directory = dumpDirectory.isEmpty() ? QDir::currentPath() : dumpDirectory;
    return directory + QLatin1Char('/') + dumpId + QStringLiteral(".dmp");
}

bool ZephCrashReporter::removeDumpFile() const
{
    // QDir accepts either separator and a trailing one; an empty text is the current directory.
    return QDir(dumpDirectory).remove(dumpId + QStringLiteral(".dmp"));
}

void ZephCrashReporter::on_pushButtonDelete_clicked()
{
    if (removeDumpFile()) {
        form->lineEdit->setText(QString());
        form->pushButtonDelete->setEnabled(false);
    } else {
        QMessageBox::critical(this, QStringLiteral("Error"), QStringLiteral("Unable to delete the file."),
                              QMessageBox::Ok, QMessageBox::NoButton);
    }
}

void ZephCrashReporter::on_pushButtonVisitSR_clicked()
{
    // Each value is percent-encoded so that "&" or "=" in it cannot add query items.
    const auto encoded = [](const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    const QString address = QStringLiteral("http://") + QString::fromUtf8(Settings::reportServerHost)
                            + QStringLiteral("/visitSR.php?prod=%1&ver=%2&os=%3&lang=%4")
                                  .arg(encoded(productName), encoded(productVersion), encoded(osText),
                                       encoded(uiLanguage));
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

void ZephCrashReporter::on_uploadButton_clicked()
{
    const QString comments =
        form->lineEditEmail->text() + QLatin1Char('\n') + form->descriptionTextEdit->toPlainText();

    // A new sender per click reads the checkpoint file afresh.
    ReportSender sender(u"checkpoint");
    sender.setTrustedAuthorities(toWide(QString::fromUtf8(Settings::reportServerCaFile)));
    FormFields fields;
    fields[u"prod"] = toWide(productName);
    fields[u"ver"] = toWide(productVersion);
    fields[u"os"] = toWide(osText);
    fields[u"comments_"] = toWide(comments);

    const std::u16string url = toWide(QString::fromUtf8(Settings::reportUploadUrl));
    std::u16string reply;
    SendResult result;
    {
        WaitCursor busy;
        result = sender.send(url, fields, toWide(dumpFilePath()), reply);
    }

    if (result == SendResult::Succeeded) {
        QMessageBox::information(this, tr("Report upload"), fromWide(reply), QMessageBox::Ok, QMessageBox::Ok);
        form->uploadButton->setEnabled(false);
    } else {
        QMessageBox::warning(this, tr("Report upload"),
                             tr("The server seems to be down. Please send the report to %1.")
                                 .arg(QString::fromUtf8(Settings::supportEmailAddress)),
                             QMessageBox::Ok, QMessageBox::Ok);
    }
}

void ZephCrashReporter::on_pushButtonClose_clicked()
{
    reject();
}

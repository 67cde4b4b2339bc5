#include "app/translators.h"

#include "app/languagechoice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <string>
#include <vector>

namespace {

// Qt mirrors the layout when its translation of this text reads "RTL"; our own files
// carry it as well, so Arabic mirrors even where Qt's translations are not installed.
struct SourceText {
    const char* source;
    const char* comment;
};
[[maybe_unused]] constexpr SourceText layoutDirection = QT_TRANSLATE_NOOP3(
    "QGuiApplication", "QT_LAYOUT_DIRECTION",
    "Translate this string to the string 'LTR' in left-to-right languages or to 'RTL' in right-to-left "
    "languages (such as Hebrew and Arabic) to get proper widget layout.");

const QString shippedFolder = QStringLiteral(":/i18n");
const QString productFolder = QStringLiteral(":/i18n/product");
const QString prefix = QStringLiteral("crashreporter_");

// The language names of the crashreporter_<name>.qm files in a resource folder.
std::vector<std::string> languagesIn(const QString& folder)
{
    std::vector<std::string> names;
    const QStringList files =
        QDir(folder).entryList({prefix + QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
    for (const QString& file : files)
        names.push_back(file.mid(prefix.size(), file.size() - prefix.size() - 3).toStdString());
    return names;
}

// Read from the variables themselves: Qt's system locale takes LANGUAGE's first entry for
// a C locale, and the C library's would need setlocale().
std::vector<std::string> userLanguages()
{
    languagechoice::LocaleVariables variables;
    variables.lcAll = qgetenv("LC_ALL").toStdString();
    variables.lcMessages = qgetenv("LC_MESSAGES").toStdString();
    variables.lang = qgetenv("LANG").toStdString();
    variables.language = qgetenv("LANGUAGE").toStdString();
    return languagechoice::userLanguages(variables);
}

bool install(QCoreApplication& application, const QString& file, const QString& folder)
{
    auto* translator = new QTranslator(&application);
    // A bare load: QTranslator's own fallbacks would drop the region and load another file.
    if (!QFileInfo::exists(QDir(folder).filePath(file)) || !translator->load(file, folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace

QString qtTranslationsFolder()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

QString installTranslators(QCoreApplication& application, const QString& uiLanguage)
{
    Q_INIT_RESOURCE(translations);
#ifndef CRASHREPORTER_NO_PRODUCT_TRANSLATIONS
    Q_INIT_RESOURCE(product);
#endif

    std::vector<std::string> available = languagesIn(shippedFolder);
    for (const std::string& name : languagesIn(productFolder))
        available.push_back(name);
    const QString chosen = QString::fromStdString(
        languagechoice::choose(uiLanguage.toStdString(), userLanguages(), available));

    // Installed last, searched first: the product's words over ours over Qt's, and under
    // them all the corrected English, for a text that a product's language lacks.
    const QString fallbackFile = prefix + QString::fromLatin1(languagechoice::fallback.data()) + QStringLiteral(".qm");
    if (chosen != QLatin1String(languagechoice::fallback.data())) {
        install(application, fallbackFile, shippedFolder);
        install(application, fallbackFile, productFolder);
    }
    const QString qtFile = QStringLiteral("qtbase_") + chosen + QStringLiteral(".qm");
    install(application, qtFile, qtTranslationsFolder());
    const QString ownFile = prefix + chosen + QStringLiteral(".qm");
    install(application, ownFile, shippedFolder);
    install(application, ownFile, productFolder);
    return chosen;
}

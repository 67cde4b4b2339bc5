#pragma once

#include <QString>

class QCoreApplication;

// Installs the dialog's translation for the UI-language argument (or, failing that, for
// the user's languages, or else the corrected English), Qt's own translation of the same
// language when the system has it, and a product's own translation on top. The
// translators belong to the application. Returns the language loaded.
QString installTranslators(QCoreApplication& application, const QString& uiLanguage);

// The folder of Qt's own translations (qtbase_<language>.qm) of the Qt the program runs with.
QString qtTranslationsFolder();

// The UI-language argument and the user's locale, row by row, against the language the
// program loads: the real translators in a real process, one environment per row.

#include "app/translators.h"

#include <QProcess>
#include <QTranslator>
#include <QtTest>

class LanguageChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void argumentAndLocalePickTheLanguage_data();
    void argumentAndLocalePickTheLanguage();
    void qtOwnTranslationComesFromThisQt();
};

namespace {

// Runs the probe with one UI-language argument under one locale environment (NAME=value
// pairs, nothing else of the locale set) and returns what it printed, item by item.
QMap<QString, QString> probeLanguage(const QString& argument, const QStringList& locale)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys()) {
        if (name == "LANG" || name == "LANGUAGE" || name.startsWith("LC_"))
            environment.remove(name);
    }
    for (const QString& pair : locale)
        environment.insert(pair.section('=', 0, 0), pair.section('=', 1));
    environment.insert("QT_QPA_PLATFORM", "offscreen");

    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(LANGUAGE_PROBE, {argument});
    QMap<QString, QString> seen;
    if (!probe.waitForFinished(20000) || probe.exitCode() != 0)
        return seen;
    for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        seen[line.section('=', 0, 0)] = line.section('=', 1);
    return seen;
}

// A text as a translation file has it, untranslated when the file lacks it.
QString translated(const QString& file, const QString& folder, const char* context, const char* source)
{
    QTranslator translator;
    if (!translator.load(file, folder))
        return QString();
    const QString text = translator.translate(context, source);
    return text.isEmpty() ? QString::fromLatin1(source) : text;
}

}  // namespace

void LanguageChoiceTest::argumentAndLocalePickTheLanguage_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QStringList>("locale");  // NAME=value pairs
    QTest::addColumn<QString>("chosen");

    const QStringList c{"LANG=C"};
    // The common spellings of the argument.
    for (const char* spelling : {"de", "de_DE", "de-DE", "de_DE.UTF-8", "de_DE@euro", "DE", "de_AT"})
        QTest::newRow(spelling) << spelling << c << "de";
    QTest::newRow("exact region") << "pt_BR" << c << "pt_BR";
    QTest::newRow("language alone") << "pt" << c << "pt_BR";
    QTest::newRow("other region, same language") << "pt_PT" << c << "pt_BR";
    QTest::newRow("region without a file") << "es_MX" << c << "es";
    QTest::newRow("right to left") << "ar_EG.UTF-8" << c << "ar";
    QTest::newRow("user English") << "en_US" << c << "en";
    // Chinese by script: Traditional for Taiwan, Hong Kong, Macao and Hant, else Simplified.
    for (const char* spelling : {"zh_TW", "zh_HK.UTF-8", "zh_MO", "zh-Hant", "zh-Hant-TW", "zh-hant-hk", "zh-Hant-CN"})
        QTest::newRow(spelling) << spelling << c << "zh_TW";
    for (const char* spelling : {"zh", "zh_CN", "zh_SG", "zh-Hans", "zh-Hans-CN", "zh-Hans-TW"})
        QTest::newRow(spelling) << spelling << c << "zh_CN";
    QTest::newRow("LANG=zh_TW") << "" << QStringList{"LANG=zh_TW.UTF-8"} << "zh_TW";
    QTest::newRow("LANGUAGE=zh_HK") << "" << QStringList{"LANG=en_US.UTF-8", "LANGUAGE=zh_HK"} << "zh_TW";

    // Nothing fits: the corrected English, never the source texts.
    for (const char* spelling : {"", "xx", "C", "POSIX", "C.UTF-8", "d", "de_", "de_DEU", "-de"})
        QTest::newRow(qPrintable(QString("'%1' under C").arg(spelling))) << spelling << c << "en";
    QTest::newRow("no locale at all") << "" << QStringList() << "en";
    QTest::newRow("no file for sr") << "" << QStringList{"LANG=sr_RS.UTF-8"} << "en";
    QTest::newRow("no file for nb nor its LANGUAGE")
        << "" << QStringList{"LANG=nb_NO", "LANGUAGE=nb:nn:no:da"} << "en";

    // A C or POSIX locale, from whichever variable decides, ignores LANGUAGE.
    QTest::newRow("C.UTF-8 locale") << "" << QStringList{"LANG=C.UTF-8"} << "en";
    QTest::newRow("POSIX locale") << "xx" << QStringList{"LC_ALL=POSIX"} << "en";
    QTest::newRow("LANG=C.UTF-8, LANGUAGE") << "" << QStringList{"LANG=C.UTF-8", "LANGUAGE=de"} << "en";
    QTest::newRow("LC_ALL=C.UTF-8 over LANG, LANGUAGE")
        << "" << QStringList{"LC_ALL=C.UTF-8", "LANGUAGE=de", "LANG=de_DE.UTF-8"} << "en";
    QTest::newRow("LC_MESSAGES=C over LANG") << "" << QStringList{"LC_MESSAGES=C", "LANG=de_DE.UTF-8"} << "en";
    QTest::newRow("LC_ALL over LC_MESSAGES=C")
        << "" << QStringList{"LC_ALL=fr_FR.UTF-8", "LC_MESSAGES=C", "LANGUAGE=it"} << "it";

    // Otherwise LANGUAGE's list in order, unknown entries skipped, then the locale.
    QTest::newRow("LANGUAGE skips an unknown entry")
        << "" << QStringList{"LANG=ja_JP.UTF-8", "LANGUAGE=xx:pl"} << "pl";
    QTest::newRow("LANGUAGE first") << "" << QStringList{"LANG=de_DE.UTF-8", "LANGUAGE=ko:fr"} << "ko";
    QTest::newRow("LANGUAGE's empty entries") << "" << QStringList{"LANG=de_DE.UTF-8", "LANGUAGE=::es:"} << "es";
    QTest::newRow("LANGUAGE without a file, then the locale")
        << "" << QStringList{"LANG=fr_FR.UTF-8", "LANGUAGE=nl:sv"} << "fr";
    QTest::newRow("LANGUAGE empty") << "" << QStringList{"LANG=fr_FR.UTF-8", "LANGUAGE="} << "fr";
    QTest::newRow("LANGUAGE, language alone reaches its region")
        << "" << QStringList{"LANG=de_DE.UTF-8", "LANGUAGE=pt"} << "pt_BR";
    // The locale: LC_ALL, else LC_MESSAGES, else LANG; an empty variable counts as unset.
    QTest::newRow("LC_ALL over all")
        << "" << QStringList{"LC_ALL=it_IT.UTF-8", "LC_MESSAGES=fr_FR.UTF-8", "LANG=de_DE.UTF-8"} << "it";
    QTest::newRow("LC_MESSAGES over LANG") << "" << QStringList{"LC_MESSAGES=fr_FR.UTF-8", "LANG=de_DE.UTF-8"} << "fr";
    QTest::newRow("LC_ALL empty") << "" << QStringList{"LC_ALL=", "LC_MESSAGES=ru_RU.UTF-8", "LANG=de_DE.UTF-8"} << "ru";
    QTest::newRow("LANG") << "" << QStringList{"LANG=fr_FR.UTF-8"} << "fr";
    QTest::newRow("unknown argument, LANG") << "xx" << QStringList{"LANG=ja_JP.UTF-8"} << "ja";
    QTest::newRow("argument over locale and LANGUAGE")
        << "ru" << QStringList{"LANG=fr_FR.UTF-8", "LANGUAGE=ko"} << "ru";
}

void LanguageChoiceTest::argumentAndLocalePickTheLanguage()
{
    QFETCH(QString, argument);
    QFETCH(QStringList, locale);
    QFETCH(QString, chosen);

    const QMap<QString, QString> seen = probeLanguage(argument, locale);
    QVERIFY2(!seen.isEmpty(), "the probe ran and printed its lines");
    QCOMPARE(seen["chosen"], chosen);
    // What the choice means on screen: our text of that language, Qt's own, the direction.
    const QString own = translated("crashreporter_" + chosen, ":/i18n", "Dialog", "Close");
    QVERIFY2(!own.isEmpty(), "the chosen language is one of ours");
    QCOMPARE(seen["dialog"], own);
    QCOMPARE(seen["mended"], QString("yes"));
    QCOMPARE(seen["direction"], QString(chosen == "ar" ? "rtl" : "ltr"));
    const QString qtFile = "qtbase_" + chosen;
    if (QFile::exists(qtTranslationsFolder() + '/' + qtFile + ".qm"))
        QCOMPARE(seen["qt"], translated(qtFile, qtTranslationsFolder(), "QMessageBox", "Show Details..."));
    else
        QCOMPARE(seen["qt"], QString("Show Details..."));
}

// Qt's own translations come from the package of the Qt the program is built with
// (qttranslations5-l10n, qt6-translations-l10n), whichever that is; Traditional Chinese
// gets Qt's Traditional buttons.
void LanguageChoiceTest::qtOwnTranslationComesFromThisQt()
{
    const QString folder = qtTranslationsFolder();
    if (!QFile::exists(folder + "/qtbase_de.qm") || !QFile::exists(folder + "/qtbase_zh_TW.qm"))
        QSKIP(qPrintable("no qtbase_de.qm or qtbase_zh_TW.qm in " + folder
                         + " (scripts/install-deps installs Qt's translations)"));
    QCOMPARE(probeLanguage("de", {"LANG=C"})["qt"], QString("Details einblenden..."));
    const QString traditional = probeLanguage("zh_HK", {"LANG=C"})["qt"];
    QVERIFY2(traditional.contains(QChar(0x986F)), qPrintable(traditional));  // 顯, where Simplified has 显
}

QTEST_GUILESS_MAIN(LanguageChoiceTest)
#include "tst_language_choice.moc"

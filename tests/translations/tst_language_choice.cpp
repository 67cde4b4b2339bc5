// The UI-language argument and the user's locale, row by row, against the language the
// program loads: the real translators in a real process, one environment per row.

#include "app/translators.h"

#include <QProcess>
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
// pairs) and returns what it printed, item by item.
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
    const QString line = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    for (const QString& item : line.split(' '))
        seen[item.section('=', 0, 0)] = item.section('=', 1);
    return seen;
}

}  // namespace

void LanguageChoiceTest::argumentAndLocalePickTheLanguage_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QStringList>("locale");  // NAME=value pairs
    QTest::addColumn<QString>("chosen");      // empty: the source texts

    const QStringList c{"LANG=C"};
    // The common spellings of the argument.
    for (const char* spelling : {"de", "de_DE", "de-DE", "de_DE.UTF-8", "de_DE@euro", "DE", "de_AT"})
        QTest::newRow(spelling) << spelling << c << "de";
    QTest::newRow("exact region") << "pt_BR" << c << "pt_BR";
    QTest::newRow("language alone") << "pt" << c << "pt_BR";
    QTest::newRow("other region, same language") << "pt_PT" << c << "pt_BR";
    QTest::newRow("zh alone") << "zh" << c << "zh_CN";
    QTest::newRow("zh-CN, BCP 47") << "zh-Hans-CN" << c << "zh_CN";
    QTest::newRow("right to left") << "ar_EG.UTF-8" << c << "ar";
    QTest::newRow("user English") << "en_US" << c << "en";
    // Nothing usable, and a C or POSIX locale: the source texts, as without translations.
    for (const char* spelling : {"", "xx", "C", "POSIX", "C.UTF-8", "d", "de_", "de_DEU", "-de"})
        QTest::newRow(qPrintable(QString("'%1' under C").arg(spelling))) << spelling << c << "";
    QTest::newRow("C.UTF-8 locale") << "" << QStringList{"LANG=C.UTF-8"} << "";
    QTest::newRow("POSIX locale") << "xx" << QStringList{"LC_ALL=POSIX"} << "";
    QTest::newRow("LANGUAGE under C is ignored") << "" << QStringList{"LC_ALL=C", "LANGUAGE=de"} << "";
    // The user's languages, when the argument does not decide.
    QTest::newRow("LANG") << "" << QStringList{"LANG=fr_FR.UTF-8"} << "fr";
    QTest::newRow("unknown argument, LANG") << "xx" << QStringList{"LANG=ja_JP.UTF-8"} << "ja";
    QTest::newRow("LC_ALL over LANG") << "" << QStringList{"LC_ALL=it_IT.UTF-8", "LANG=de_DE.UTF-8"} << "it";
    QTest::newRow("LANGUAGE first") << "" << QStringList{"LANG=de_DE.UTF-8", "LANGUAGE=ko:fr"} << "ko";
    QTest::newRow("first LANGUAGE with a file") << "" << QStringList{"LANG=nl_NL.UTF-8", "LANGUAGE=nl:es"} << "es";
    QTest::newRow("locale without a file") << "" << QStringList{"LANG=nl_NL.UTF-8"} << "";
    QTest::newRow("argument over locale") << "ru" << QStringList{"LANG=fr_FR.UTF-8"} << "ru";
    QTest::newRow("pl from LANG") << "" << QStringList{"LANG=pl_PL.UTF-8"} << "pl";
    QTest::newRow("region without a file") << "es_MX" << c << "es";
    QTest::newRow("ko") << "ko_KR" << c << "ko";
}

void LanguageChoiceTest::argumentAndLocalePickTheLanguage()
{
    QFETCH(QString, argument);
    QFETCH(QStringList, locale);
    QFETCH(QString, chosen);

    const QMap<QString, QString> seen = probeLanguage(argument, locale);
    QVERIFY2(!seen.isEmpty(), "the probe ran and printed its line");
    QCOMPARE(seen["chosen"], chosen);
    // What the choice means on screen: our text, Qt's own, the direction.
    const QMap<QString, QString> close{{"", "Close"}, {"en", "Close"}, {"de", "Schließen"}, {"pt_BR", "Fechar"},
                                       {"zh_CN", "关闭"}, {"ar", "إغلاق"}, {"fr", "Fermer"}, {"ja", "閉じる"},
                                       {"it", "Chiudi"}, {"ko", "닫기"}, {"es", "Cerrar"}, {"ru", "Закрыть"},
                                       {"pl", "Zamknij"}};
    QVERIFY2(close.contains(chosen), qPrintable(chosen));
    QCOMPARE(seen["dialog"], close[chosen]);
    QCOMPARE(seen["direction"], QString(chosen == "ar" ? "rtl" : "ltr"));
    if (chosen.isEmpty() || chosen == "en")
        QCOMPARE(seen["qt"], QString("Cancel"));
    else if (QFile::exists(qtTranslationsFolder() + "/qtbase_" + chosen + ".qm"))
        QVERIFY2(seen["qt"] != "Cancel", "Qt's own translation of the same language is loaded");
}

// Qt's own German comes from the package of the Qt the program is built with
// (qttranslations5-l10n, qt6-translations-l10n), whichever that is.
void LanguageChoiceTest::qtOwnTranslationComesFromThisQt()
{
    const QString folder = qtTranslationsFolder();
    if (!QFile::exists(folder + "/qtbase_de.qm"))
        QSKIP(qPrintable("no qtbase_de.qm in " + folder + " (scripts/install-deps installs Qt's translations)"));
    const QMap<QString, QString> seen = probeLanguage("de", {"LANG=C"});
    QCOMPARE(seen["chosen"], QString("de"));
    QCOMPARE(seen["qt"], QString("Abbrechen"));
}

QTEST_GUILESS_MAIN(LanguageChoiceTest)
#include "tst_language_choice.moc"

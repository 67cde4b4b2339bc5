// The shipped .ts files as a translator hands them in: every placeholder kept, the
// paragraphs of the intro kept, the product name and the layout direction right, and
// the user English free of the source texts' slips.

#include "translations/shippedlanguages.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

struct Message {
    QString context;
    QString source;
    QString comment;
    QString translation;
};

QVector<Message> readTs(const QString& path, QString* language)
{
    QVector<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("TS"))
            *language = xml.attributes().value("language").toString();
        else if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            message = Message{context, {}, {}, {}};
        else if (xml.name() == QLatin1String("source"))
            message.source = xml.readElementText();
        else if (xml.name() == QLatin1String("comment"))
            message.comment = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            // A text with a count holds one form per plural of the language.
            message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            messages.push_back(message);
        }
    }
    return xml.hasError() ? QVector<Message>() : messages;
}

// Each place marker with the number of times it occurs.
QMap<QString, int> placeholders(const QString& text)
{
    QMap<QString, int> counts;
    static const QRegularExpression marker("%L?[1-9][0-9]?");
    for (auto it = marker.globalMatch(text); it.hasNext();)
        ++counts[it.next().captured()];
    return counts;
}

}  // namespace

class TranslationFilesTest : public QObject {
    Q_OBJECT

private slots:
    void everyFileIsListed();
    void eachFileKeepsWhatMustNotChange_data();
    void eachFileKeepsWhatMustNotChange();
    void userEnglishMendsTheSourceSlips();
};

// A file left out of the list would be neither built in nor tested.
void TranslationFilesTest::everyFileIsListed()
{
    QStringList listed;
    for (const std::string_view code : shippedlanguages::codes)
        listed << QString("crashreporter_%1.ts").arg(code.data());
    listed.sort();
    QCOMPARE(QDir(TRANSLATIONS_DIR).entryList({"crashreporter_*.ts"}, QDir::Files, QDir::Name), listed);
}

void TranslationFilesTest::eachFileKeepsWhatMustNotChange_data()
{
    QTest::addColumn<QString>("language");
    for (const std::string_view code : shippedlanguages::codes)
        QTest::newRow(code.data()) << QString::fromLatin1(code.data());
}

void TranslationFilesTest::eachFileKeepsWhatMustNotChange()
{
    QFETCH(QString, language);
    QString declared;
    const QVector<Message> messages = readTs(QString(TRANSLATIONS_DIR "/crashreporter_%1.ts").arg(language), &declared);
    QVERIFY2(messages.size() > 30, "the file reads and holds the program's texts");
    QCOMPARE(declared, language);

    for (const Message& message : messages) {
        const QByteArray where = (message.context + ": " + message.source.left(50)).toUtf8();
        QVERIFY2(!message.translation.isEmpty(), where.constData());
        QVERIFY2(placeholders(message.translation) == placeholders(message.source), where.constData());
        QVERIFY2(message.translation.count("\n\n") == message.source.count("\n\n"), where.constData());
        if (message.source == "QT_LAYOUT_DIRECTION")
            QCOMPARE(message.translation, QString(language == "ar" ? "RTL" : "LTR"));
        if (message.source == "Lumvik crash reporter")
            QVERIFY2(message.translation.contains("Lumvik"), "the product name is never translated");
        if (message.source.contains("(*.dmp)"))
            QVERIFY2(message.translation.contains("(*.dmp)"), "the file filter still filters");
    }
}

void TranslationFilesTest::userEnglishMendsTheSourceSlips()
{
    QString declared;
    const QVector<Message> messages = readTs(TRANSLATIONS_DIR "/crashreporter_en.ts", &declared);
    QVERIFY(!messages.isEmpty());
    const QStringList slips{"occured", "sofware", "help us at improving", "question ask", "if i need"};
    int mended = 0;
    for (const Message& message : messages) {
        for (const QString& slip : slips) {
            QVERIFY2(!message.translation.contains(slip, Qt::CaseInsensitive), qPrintable(message.translation));
            mended += message.source.contains(slip) ? 1 : 0;
        }
    }
    QCOMPARE(mended, 6);  // the slips are in the source texts, word for word, as the program has them
}

QTEST_GUILESS_MAIN(TranslationFilesTest)
#include "tst_translation_files.moc"

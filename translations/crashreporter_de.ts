<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Dialog</name>
    <message>
        <source>Lumvik crash reporter</source>
        <translation>Lumvik-Absturzmelder</translation>
    </message>
    <message>
        <source>Program Name</source>
        <translation>Programmname</translation>
    </message>
    <message>
        <source>An unexpected error has occured during sofware execution, and we apologize for that.

To help us at improving the software and your user experience, you can upload the report file or send it at %1.
Note: this email box is used only for this matter and we don&apos;t answer to question ask through this email. Our support is done through contact page available at %2.

The report only contains technical information on the running environment and software internal details. No personal details are included in it.</source>
        <extracomment>%1 is the contact e-mail address for crash reports, %2 the product&apos;s web address.</extracomment>
        <translation>Bei der Ausführung der Software ist ein unerwarteter Fehler aufgetreten. Wir bitten um Entschuldigung.

Um uns zu helfen, die Software zu verbessern, können Sie die Berichtsdatei hochladen oder an %1 senden.
Hinweis: Dieses Postfach dient nur für Absturzberichte; an diese Adresse gesendete Fragen beantworten wir nicht. Unser Support ist über die Kontaktseite unter %2 erreichbar.

Der Bericht enthält nur technische Informationen über die Laufzeitumgebung und interne Details der Software. Persönliche Daten sind darin nicht enthalten.</translation>
    </message>
    <message>
        <source>Report file:</source>
        <translation>Berichtsdatei:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>E-Mail:</translation>
    </message>
    <message>
        <source>(Your email is important if i need to contact you)</source>
        <translation>(Wird nur verwendet, wenn wir Sie kontaktieren müssen)</translation>
    </message>
    <message>
        <source>Please describe what you were doing in the software when this error occured:</source>
        <translation>Bitte beschreiben Sie, was Sie in der Software getan haben, als dieser Fehler auftrat:</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>Bericht wird gesendet...</translation>
    </message>
    <message>
        <source>Upload progress</source>
        <translation>Fortschritt des Hochladens</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Hochladen</translation>
    </message>
    <message>
        <source>Save a copy...</source>
        <translation>Kopie speichern...</translation>
    </message>
    <message>
        <source>Delete report</source>
        <translation>Bericht löschen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <comment>Translate this string to the string &apos;LTR&apos; in left-to-right languages or to &apos;RTL&apos; in right-to-left languages (such as Hebrew and Arabic) to get proper widget layout.</comment>
        <translation>LTR</translation>
    </message>
</context>
<context>
    <name>ZephCrashReporter</name>
    <message>
        <source>the server</source>
        <translation>dem Server</translation>
    </message>
    <message>
        <source>The upload address or a report field is not valid.</source>
        <translation>Die Upload-Adresse oder ein Feld des Berichts ist ungültig.</translation>
    </message>
    <message>
        <source>No report file at %1.</source>
        <translation>Keine Berichtsdatei unter %1.</translation>
    </message>
    <message>
        <source>The report file %1 changed while it was being sent.</source>
        <translation>Die Berichtsdatei %1 hat sich während des Sendens geändert.</translation>
    </message>
    <message>
        <source>Could not connect to %1.</source>
        <translation>Verbindung zu %1 konnte nicht hergestellt werden.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate was not accepted.</source>
        <translation>Das Zertifikat des Servers wurde nicht akzeptiert.</translation>
    </message>
    <message>
        <source>No answer from the server for %1 s.</source>
        <translation>Der Server hat %1 s lang nicht geantwortet.</translation>
    </message>
    <message>
        <source>Sending the report failed.</source>
        <translation>Das Senden des Berichts ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The server answered with status %1.</source>
        <translation>Der Server antwortete mit dem Status %1.</translation>
    </message>
    <message>
        <source>The server&apos;s answer ended before it was complete.</source>
        <translation>Die Antwort des Servers brach ab, bevor sie vollständig war.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was too long to read.</source>
        <translation>Die Antwort des Servers war zu lang, um gelesen zu werden.</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>Bericht wird gesendet...</translation>
    </message>
    <message>
        <source>Save a copy of the report</source>
        <translation>Eine Kopie des Berichts speichern</translation>
    </message>
    <message>
        <source>Crash reports (*.dmp)</source>
        <translation>Absturzberichte (*.dmp)</translation>
    </message>
    <message>
        <source>Save a copy</source>
        <translation>Kopie speichern</translation>
    </message>
    <message>
        <source>The report could not be saved as %1.</source>
        <translation>Der Bericht konnte nicht als %1 gespeichert werden.</translation>
    </message>
    <message>
        <source>Waiting for the server...</source>
        <translation>Warten auf den Server...</translation>
    </message>
    <message>
        <source>Report upload</source>
        <translation>Bericht hochladen</translation>
    </message>
    <message>
        <source>The server seems to be down. Please send the report to %1.</source>
        <translation>Der Server scheint nicht erreichbar zu sein. Bitte senden Sie den Bericht an %1.</translation>
    </message>
    <message>
        <source>The server seems to be down. If you close this window now, the report is kept and sent later; you can also send it to %1.</source>
        <translation>Der Server scheint nicht erreichbar zu sein. Wenn Sie dieses Fenster jetzt schließen, wird der Bericht aufbewahrt und später gesendet; Sie können ihn auch an %1 senden.</translation>
    </message>
    <message>
        <source>Kept reports are in %1.</source>
        <translation>Aufbewahrte Berichte liegen in %1.</translation>
    </message>
    <message>
        <source>The report could not be kept to be sent later.</source>
        <translation>Der Bericht konnte nicht zum späteren Senden aufbewahrt werden.</translation>
    </message>
    <message>
        <source>The server&apos;s whole answer is in the details.</source>
        <translation>Die vollständige Antwort des Servers steht in den Details.</translation>
    </message>
    <message>
        <source>Saving a copy...</source>
        <translation>Kopie wird gespeichert...</translation>
    </message>
    <message>
        <source>Saved a copy as %1.</source>
        <translation>Kopie unter %1 gespeichert.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is missing, not a regular file, or cannot be read.</source>
        <translation>Die Datei der vertrauenswürdigen Zertifizierungsstellen %1 fehlt, ist keine reguläre Datei oder kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is larger than %2 bytes, the most that can be used.</source>
        <translation>Die Datei der vertrauenswürdigen Zertifizierungsstellen %1 ist größer als %2 Byte, die höchstens verwendet werden können.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 holds no certificate in PEM form, so it cannot be used.</source>
        <translation>Die Datei der vertrauenswürdigen Zertifizierungsstellen %1 enthält kein Zertifikat im PEM-Format und kann daher nicht verwendet werden.</translation>
    </message>
    <message>
        <source>The system&apos;s trusted certificate authorities could not be used.</source>
        <translation>Die vertrauenswürdigen Zertifizierungsstellen des Systems konnten nicht verwendet werden.</translation>
    </message>
    <message>
        <source>A certificate in the file of trusted certificate authorities %1 is damaged or cut short, so the file cannot be used.</source>
        <translation>Ein Zertifikat in der Datei der vertrauenswürdigen Zertifizierungsstellen %1 ist beschädigt oder unvollständig, daher kann die Datei nicht verwendet werden.</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: another program held the lock file %1 for more than %2 seconds.</source>
        <translation>Der Bericht wurde empfangen, aber die Zahl der heutigen Berichte wurde nicht aktualisiert: Ein anderes Programm hielt die Sperrdatei %1 länger als %2 Sekunden belegt.</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: the wait for the lock file %1 was cancelled.</source>
        <translation>Der Bericht wurde empfangen, aber die Zahl der heutigen Berichte wurde nicht aktualisiert: Das Warten auf die Sperrdatei %1 wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Technical detail:</source>
        <translation>Technische Details:</translation>
    </message>
    <message numerus="yes">
        <source>%n more characters of the server&apos;s answer are not shown.</source>
        <translation>
            <numerusform>%n weiteres Zeichen der Antwort des Servers wird nicht angezeigt.</numerusform>
            <numerusform>%n weitere Zeichen der Antwort des Servers werden nicht angezeigt.</numerusform>
        </translation>
    </message>
    <message>
        <source>The start of the server&apos;s answer is in the details.</source>
        <translation>Der Anfang der Antwort des Servers steht in den Details.</translation>
    </message>
    <message>
        <source>The report was not compressed: the disk that holds %1 is nearly full.</source>
        <translation>Der Bericht wurde nicht komprimiert: Der Datenträger, auf dem %1 liegt, ist fast voll.</translation>
    </message>
    <message>
        <source>The report was not compressed: the report file could not be read (%1).</source>
        <translation>Der Bericht wurde nicht komprimiert: Die Berichtsdatei konnte nicht gelesen werden (%1).</translation>
    </message>
    <message>
        <source>The report was not compressed: no compressed copy could be written in %1 (%2).</source>
        <translation>Der Bericht wurde nicht komprimiert: In %1 konnte keine komprimierte Kopie geschrieben werden (%2).</translation>
    </message>
    <message>
        <source>Preparing the report...</source>
        <translation>Bericht wird vorbereitet...</translation>
    </message>
</context>
</TS>

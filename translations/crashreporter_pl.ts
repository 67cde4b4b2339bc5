<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl">
<context>
    <name>Dialog</name>
    <message>
        <source>Lumvik crash reporter</source>
        <translation>Zgłaszanie awarii Lumvik</translation>
    </message>
    <message>
        <source>Program Name</source>
        <translation>Nazwa programu</translation>
    </message>
    <message>
        <source>An unexpected error has occured during sofware execution, and we apologize for that.

To help us at improving the software and your user experience, you can upload the report file or send it at %1.
Note: this email box is used only for this matter and we don&apos;t answer to question ask through this email. Our support is done through contact page available at %2.

The report only contains technical information on the running environment and software internal details. No personal details are included in it.</source>
        <extracomment>%1 is the contact e-mail address for crash reports, %2 the product&apos;s web address.</extracomment>
        <translation>Podczas działania programu wystąpił nieoczekiwany błąd. Przepraszamy za utrudnienia.

Aby pomóc nam ulepszyć program i wygodę jego używania, możesz przesłać plik raportu lub wysłać go na adres %1.
Uwaga: ta skrzynka pocztowa służy wyłącznie do raportów o awariach i nie odpowiadamy na pytania wysyłane na ten adres. Wsparcie udzielane jest za pośrednictwem strony kontaktowej dostępnej pod adresem %2.

Raport zawiera wyłącznie informacje techniczne o środowisku uruchomieniowym i wewnętrznych szczegółach programu. Nie zawiera żadnych danych osobowych.</translation>
    </message>
    <message>
        <source>Report file:</source>
        <translation>Plik raportu:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <source>(Your email is important if i need to contact you)</source>
        <translation>(Używany wyłącznie do kontaktu z Tobą w razie potrzeby)</translation>
    </message>
    <message>
        <source>Please describe what you were doing in the software when this error occured:</source>
        <translation>Opisz swoje działania w programie w chwili wystąpienia tego błędu:</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>Wysyłanie raportu...</translation>
    </message>
    <message>
        <source>Upload progress</source>
        <translation>Postęp przesyłania</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Prześlij</translation>
    </message>
    <message>
        <source>Save a copy...</source>
        <translation>Zapisz kopię...</translation>
    </message>
    <message>
        <source>Delete report</source>
        <translation>Usuń raport</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zamknij</translation>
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
        <translation>serwerem</translation>
    </message>
    <message>
        <source>The upload address or a report field is not valid.</source>
        <translation>Adres przesyłania lub pole raportu jest nieprawidłowe.</translation>
    </message>
    <message>
        <source>No report file at %1.</source>
        <translation>Brak pliku raportu: %1.</translation>
    </message>
    <message>
        <source>The report file %1 changed while it was being sent.</source>
        <translation>Plik raportu %1 zmienił się podczas wysyłania.</translation>
    </message>
    <message>
        <source>Could not connect to %1.</source>
        <translation>Nie można połączyć się z %1.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate was not accepted.</source>
        <translation>Certyfikat serwera nie został zaakceptowany.</translation>
    </message>
    <message>
        <source>No answer from the server for %1 s.</source>
        <translation>Brak odpowiedzi serwera przez %1 s.</translation>
    </message>
    <message>
        <source>Sending the report failed.</source>
        <translation>Wysyłanie raportu nie powiodło się.</translation>
    </message>
    <message>
        <source>The server answered with status %1.</source>
        <translation>Serwer odpowiedział kodem stanu %1.</translation>
    </message>
    <message>
        <source>The server&apos;s answer ended before it was complete.</source>
        <translation>Odpowiedź serwera urwała się przed końcem.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was too long to read.</source>
        <translation>Odpowiedź serwera była zbyt długa, aby ją odczytać.</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>Wysyłanie raportu...</translation>
    </message>
    <message>
        <source>Save a copy of the report</source>
        <translation>Zapisz kopię raportu</translation>
    </message>
    <message>
        <source>Crash reports (*.dmp)</source>
        <translation>Raporty o awariach (*.dmp)</translation>
    </message>
    <message>
        <source>Save a copy</source>
        <translation>Zapisywanie kopii</translation>
    </message>
    <message>
        <source>The report could not be saved as %1.</source>
        <translation>Nie można zapisać raportu jako %1.</translation>
    </message>
    <message>
        <source>Waiting for the server...</source>
        <translation>Oczekiwanie na serwer...</translation>
    </message>
    <message>
        <source>Report upload</source>
        <translation>Przesyłanie raportu</translation>
    </message>
    <message>
        <source>The server seems to be down. Please send the report to %1.</source>
        <translation>Serwer wydaje się niedostępny. Wyślij raport na adres %1.</translation>
    </message>
    <message>
        <source>The server seems to be down. If you close this window now, the report is kept and sent later; you can also send it to %1.</source>
        <translation>Serwer wydaje się niedostępny. Jeśli zamkniesz teraz to okno, raport zostanie zachowany i wysłany później; możesz też wysłać go na adres %1.</translation>
    </message>
    <message>
        <source>Kept reports are in %1.</source>
        <translation>Zachowane raporty znajdują się w %1.</translation>
    </message>
    <message>
        <source>The report could not be kept to be sent later.</source>
        <translation>Nie udało się zachować raportu do późniejszego wysłania.</translation>
    </message>
    <message>
        <source>The server&apos;s whole answer is in the details.</source>
        <translation>Pełna odpowiedź serwera znajduje się w szczegółach.</translation>
    </message>
    <message>
        <source>Saving a copy...</source>
        <translation>Zapisywanie kopii...</translation>
    </message>
    <message>
        <source>Saved a copy as %1.</source>
        <translation>Zapisano kopię jako %1.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is missing, not a regular file, or cannot be read.</source>
        <translation>Brak pliku zaufanych urzędów certyfikacji %1, nie jest on zwykłym plikiem lub nie można go odczytać.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is larger than %2 bytes, the most that can be used.</source>
        <translation>Plik zaufanych urzędów certyfikacji %1 jest większy niż %2 bajtów, czyli największy rozmiar, jakiego można użyć.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 holds no certificate in PEM form, so it cannot be used.</source>
        <translation>Plik zaufanych urzędów certyfikacji %1 nie zawiera żadnego certyfikatu w formacie PEM, więc nie można go użyć.</translation>
    </message>
    <message>
        <source>The system&apos;s trusted certificate authorities could not be used.</source>
        <translation>Nie można było użyć zaufanych urzędów certyfikacji systemu.</translation>
    </message>
    <message>
        <source>A certificate in the file of trusted certificate authorities %1 is damaged or cut short, so the file cannot be used.</source>
        <translation>Certyfikat w pliku zaufanych urzędów certyfikacji %1 jest uszkodzony lub niekompletny, więc nie można użyć tego pliku.</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: another program held the lock file %1 for more than %2 seconds.</source>
        <translation>Raport został odebrany, ale dzisiejsza liczba raportów nie została zaktualizowana: inny program blokował plik blokady %1 dłużej niż %2 s.</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: the wait for the lock file %1 was cancelled.</source>
        <translation>Raport został odebrany, ale dzisiejsza liczba raportów nie została zaktualizowana: oczekiwanie na plik blokady %1 zostało anulowane.</translation>
    </message>
    <message>
        <source>Technical detail:</source>
        <translation>Szczegóły techniczne:</translation>
    </message>
    <message numerus="yes">
        <source>%n more characters of the server&apos;s answer are not shown.</source>
        <translation>
            <numerusform>Pozostała część odpowiedzi serwera nie jest wyświetlana (%n znak).</numerusform>
            <numerusform>Pozostała część odpowiedzi serwera nie jest wyświetlana (%n znaki).</numerusform>
            <numerusform>Pozostała część odpowiedzi serwera nie jest wyświetlana (%n znaków).</numerusform>
        </translation>
    </message>
    <message>
        <source>The start of the server&apos;s answer is in the details.</source>
        <translation>Początek odpowiedzi serwera znajduje się w szczegółach.</translation>
    </message>
    <message>
        <source>The report was not compressed: the disk that holds %1 is nearly full.</source>
        <translation>Raport nie został skompresowany: dysk, na którym znajduje się %1, jest prawie pełny.</translation>
    </message>
    <message>
        <source>The report was not compressed: the report file could not be read (%1).</source>
        <translation>Raport nie został skompresowany: nie można odczytać pliku raportu (%1).</translation>
    </message>
    <message>
        <source>The report was not compressed: no compressed copy could be written in %1 (%2).</source>
        <translation>Raport nie został skompresowany: nie można zapisać skompresowanej kopii w %1 (%2).</translation>
    </message>
    <message>
        <source>Preparing the report...</source>
        <translation>Przygotowywanie raportu...</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>Dialog</name>
    <message>
        <source>Lumvik crash reporter</source>
        <translation>Отчёт о сбое Lumvik</translation>
    </message>
    <message>
        <source>Program Name</source>
        <translation>Название программы</translation>
    </message>
    <message>
        <source>An unexpected error has occured during sofware execution, and we apologize for that.

To help us at improving the software and your user experience, you can upload the report file or send it at %1.
Note: this email box is used only for this matter and we don&apos;t answer to question ask through this email. Our support is done through contact page available at %2.

The report only contains technical information on the running environment and software internal details. No personal details are included in it.</source>
        <extracomment>%1 is the contact e-mail address for crash reports, %2 the product&apos;s web address.</extracomment>
        <translation>Во время работы программы произошла непредвиденная ошибка. Приносим свои извинения.

Чтобы помочь нам улучшить программу и сделать работу с ней удобнее, вы можете отправить нам файл отчёта или переслать его на адрес %1.
Примечание: этот почтовый ящик используется только для отчётов о сбоях, и мы не отвечаем на присланные на него вопросы. Поддержка осуществляется через страницу контактов по адресу %2.

Отчёт содержит только техническую информацию о среде выполнения и внутреннем устройстве программы. Личные данные в него не входят.</translation>
    </message>
    <message>
        <source>Report file:</source>
        <translation>Файл отчёта:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>Эл. почта:</translation>
    </message>
    <message>
        <source>(Your email is important if i need to contact you)</source>
        <translation>(Используется, только если нам понадобится связаться с вами)</translation>
    </message>
    <message>
        <source>Please describe what you were doing in the software when this error occured:</source>
        <translation>Опишите, что вы делали в программе, когда произошла эта ошибка:</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>Отправка отчёта...</translation>
    </message>
    <message>
        <source>Upload progress</source>
        <translation>Ход отправки</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Отправить</translation>
    </message>
    <message>
        <source>Save a copy...</source>
        <translation>Сохранить копию...</translation>
    </message>
    <message>
        <source>Delete report</source>
        <translation>Удалить отчёт</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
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
        <translation>серверу</translation>
    </message>
    <message>
        <source>The upload address or a report field is not valid.</source>
        <translation>Адрес отправки или поле отчёта недопустимы.</translation>
    </message>
    <message>
        <source>No report file at %1.</source>
        <translation>Файл отчёта не найден: %1.</translation>
    </message>
    <message>
        <source>The report file %1 changed while it was being sent.</source>
        <translation>Файл отчёта %1 изменился во время отправки.</translation>
    </message>
    <message>
        <source>Could not connect to %1.</source>
        <translation>Не удалось подключиться к %1.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate was not accepted.</source>
        <translation>Сертификат сервера не принят.</translation>
    </message>
    <message>
        <source>No answer from the server for %1 s.</source>
        <translation>Нет ответа от сервера в течение %1 с.</translation>
    </message>
    <message>
        <source>Sending the report failed.</source>
        <translation>Не удалось отправить отчёт.</translation>
    </message>
    <message>
        <source>The server answered with status %1.</source>
        <translation>Сервер ответил с кодом состояния %1.</translation>
    </message>
    <message>
        <source>The server&apos;s answer ended before it was complete.</source>
        <translation>Ответ сервера оборвался до завершения.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was too long to read.</source>
        <translation>Ответ сервера слишком длинный для чтения.</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>Отправка отчёта...</translation>
    </message>
    <message>
        <source>Save a copy of the report</source>
        <translation>Сохранить копию отчёта</translation>
    </message>
    <message>
        <source>Crash reports (*.dmp)</source>
        <translation>Отчёты о сбоях (*.dmp)</translation>
    </message>
    <message>
        <source>Save a copy</source>
        <translation>Сохранение копии</translation>
    </message>
    <message>
        <source>The report could not be saved as %1.</source>
        <translation>Не удалось сохранить отчёт как %1.</translation>
    </message>
    <message>
        <source>Waiting for the server...</source>
        <translation>Ожидание ответа сервера...</translation>
    </message>
    <message>
        <source>Report upload</source>
        <translation>Отправка отчёта</translation>
    </message>
    <message>
        <source>The server seems to be down. Please send the report to %1.</source>
        <translation>Похоже, сервер недоступен. Отправьте отчёт на адрес %1.</translation>
    </message>
    <message>
        <source>The server seems to be down. If you close this window now, the report is kept and sent later; you can also send it to %1.</source>
        <translation>Похоже, сервер недоступен. Если закрыть это окно сейчас, отчёт будет сохранён и отправлен позже; его также можно отправить на адрес %1.</translation>
    </message>
    <message>
        <source>Kept reports are in %1.</source>
        <translation>Сохранённые отчёты находятся в %1.</translation>
    </message>
    <message>
        <source>The report could not be kept to be sent later.</source>
        <translation>Не удалось сохранить отчёт для отправки позже.</translation>
    </message>
    <message>
        <source>The server&apos;s whole answer is in the details.</source>
        <translation>Полный ответ сервера приведён в подробностях.</translation>
    </message>
    <message>
        <source>Saving a copy...</source>
        <translation>Сохранение копии...</translation>
    </message>
    <message>
        <source>Saved a copy as %1.</source>
        <translation>Копия сохранена как %1.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is missing, not a regular file, or cannot be read.</source>
        <translation>Файл доверенных центров сертификации %1 отсутствует, не является обычным файлом или не может быть прочитан.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is larger than %2 bytes, the most that can be used.</source>
        <translation>Файл доверенных центров сертификации %1 больше %2 байт — наибольшего размера, который можно использовать.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 holds no certificate in PEM form, so it cannot be used.</source>
        <translation>Файл доверенных центров сертификации %1 не содержит ни одного сертификата в формате PEM, поэтому его нельзя использовать.</translation>
    </message>
    <message>
        <source>The system&apos;s trusted certificate authorities could not be used.</source>
        <translation>Не удалось использовать доверенные центры сертификации системы.</translation>
    </message>
    <message>
        <source>A certificate in the file of trusted certificate authorities %1 is damaged or cut short, so the file cannot be used.</source>
        <translation>Сертификат в файле доверенных центров сертификации %1 повреждён или обрезан, поэтому файл нельзя использовать.</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: another program held the lock file %1 for more than %2 seconds.</source>
        <translation>Отчёт получен, но счётчик отчётов за сегодня не обновлён: другая программа удерживала файл блокировки %1 дольше %2 секунд.</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: the wait for the lock file %1 was cancelled.</source>
        <translation>Отчёт получен, но счётчик отчётов за сегодня не обновлён: ожидание файла блокировки %1 было отменено.</translation>
    </message>
    <message>
        <source>Technical detail:</source>
        <translation>Технические подробности:</translation>
    </message>
    <message numerus="yes">
        <source>%n more characters of the server&apos;s answer are not shown.</source>
        <translation>
            <numerusform>Ещё %n символ ответа сервера не показан.</numerusform>
            <numerusform>Ещё %n символа ответа сервера не показаны.</numerusform>
            <numerusform>Ещё %n символов ответа сервера не показаны.</numerusform>
        </translation>
    </message>
    <message>
        <source>The start of the server&apos;s answer is in the details.</source>
        <translation>Начало ответа сервера приведено в подробностях.</translation>
    </message>
    <message>
        <source>The report was not compressed: the disk that holds %1 is nearly full.</source>
        <translation>Отчёт не сжат: диск, на котором находится %1, почти заполнен.</translation>
    </message>
    <message>
        <source>The report was not compressed: the report file could not be read (%1).</source>
        <translation>Отчёт не сжат: не удалось прочитать файл отчёта (%1).</translation>
    </message>
    <message>
        <source>The report was not compressed: no compressed copy could be written in %1 (%2).</source>
        <translation>Отчёт не сжат: не удалось записать сжатую копию в %1 (%2).</translation>
    </message>
    <message>
        <source>Preparing the report...</source>
        <translation>Подготовка отчёта...</translation>
    </message>
</context>
</TS>

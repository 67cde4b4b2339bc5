<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Dialog</name>
    <message>
        <source>Lumvik crash reporter</source>
        <translation>Lumvik crash reporter</translation>
    </message>
    <message>
        <source>Program Name</source>
        <translation>Program Name</translation>
    </message>
    <message>
        <source>An unexpected error has occured during sofware execution, and we apologize for that.

To help us at improving the software and your user experience, you can upload the report file or send it at %1.
Note: this email box is used only for this matter and we don&apos;t answer to question ask through this email. Our support is done through contact page available at %2.

The report only contains technical information on the running environment and software internal details. No personal details are included in it.</source>
        <extracomment>%1 is the contact e-mail address for crash reports, %2 the product&apos;s web address.</extracomment>
        <translation>An unexpected error occurred while the software was running. We apologize for the inconvenience.

To help us improve the software and your experience with it, you can upload the report file or send it to %1.
Note: this mailbox is used only for crash reports, and we do not answer questions sent to it. Support is provided through the contact page at %2.

The report contains only technical information about the running environment and the software&apos;s internals. It includes no personal details.</translation>
    </message>
    <message>
        <source>Report file:</source>
        <translation>Report file:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>Email:</translation>
    </message>
    <message>
        <source>(Your email is important if i need to contact you)</source>
        <translation>(Used only if we need to contact you)</translation>
    </message>
    <message>
        <source>Please describe what you were doing in the software when this error occured:</source>
        <translation>Please describe what you were doing in the software when this error occurred:</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>Sending the report...</translation>
    </message>
    <message>
        <source>Upload progress</source>
        <translation>Upload progress</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>Save a copy...</source>
        <translation>Save a copy...</translation>
    </message>
    <message>
        <source>Delete report</source>
        <translation>Delete report</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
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
        <translation>the server</translation>
    </message>
    <message>
        <source>The upload address or a report field is not valid.</source>
        <translation>The upload address or a report field is not valid.</translation>
    </message>
    <message>
        <source>No report file at %1.</source>
        <translation>No report file at %1.</translation>
    </message>
    <message>
        <source>The report file %1 changed while it was being sent.</source>
        <translation>The report file %1 changed while it was being sent.</translation>
    </message>
    <message>
        <source>Could not connect to %1.</source>
        <translation>Could not connect to %1.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate was not accepted.</source>
        <translation>The server&apos;s certificate was not accepted.</translation>
    </message>
    <message>
        <source>No answer from the server for %1 s.</source>
        <translation>No answer from the server for %1 s.</translation>
    </message>
    <message>
        <source>Sending the report failed.</source>
        <translation>Sending the report failed.</translation>
    </message>
    <message>
        <source>The server answered with status %1.</source>
        <translation>The server answered with status %1.</translation>
    </message>
    <message>
        <source>The server&apos;s answer ended before it was complete.</source>
        <translation>The server&apos;s answer ended before it was complete.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was too long to read.</source>
        <translation>The server&apos;s answer was too long to read.</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>Sending the report...</translation>
    </message>
    <message>
        <source>Save a copy of the report</source>
        <translation>Save a copy of the report</translation>
    </message>
    <message>
        <source>Crash reports (*.dmp)</source>
        <translation>Crash reports (*.dmp)</translation>
    </message>
    <message>
        <source>Save a copy</source>
        <translation>Save a copy</translation>
    </message>
    <message>
        <source>The report could not be saved as %1.</source>
        <translation>The report could not be saved as %1.</translation>
    </message>
    <message>
        <source>Waiting for the server...</source>
        <translation>Waiting for the server...</translation>
    </message>
    <message>
        <source>Report upload</source>
        <translation>Report upload</translation>
    </message>
    <message>
        <source>The server seems to be down. Please send the report to %1.</source>
        <translation>The server seems to be down. Please send the report to %1.</translation>
    </message>
    <message>
        <source>The server seems to be down. If you close this window now, the report is kept and sent later; you can also send it to %1.</source>
        <translation>The server seems to be down. If you close this window now, the report is kept and sent later; you can also send it to %1.</translation>
    </message>
    <message>
        <source>Kept reports are in %1.</source>
        <translation>Kept reports are in %1.</translation>
    </message>
    <message>
        <source>The report could not be kept to be sent later.</source>
        <translation>The report could not be kept to be sent later.</translation>
    </message>
    <message>
        <source>The server&apos;s whole answer is in the details.</source>
        <translation>The server&apos;s whole answer is in the details.</translation>
    </message>
    <message>
        <source>Saving a copy...</source>
        <translation>Saving a copy...</translation>
    </message>
    <message>
        <source>Saved a copy as %1.</source>
        <translation>Saved a copy as %1.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is missing, not a regular file, or cannot be read.</source>
        <translation>The file of trusted certificate authorities %1 is missing, not a regular file, or cannot be read.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is larger than %2 bytes, the most that can be used.</source>
        <translation>The file of trusted certificate authorities %1 is larger than %2 bytes, the most that can be used.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 holds no certificate in PEM form, so it cannot be used.</source>
        <translation>The file of trusted certificate authorities %1 holds no certificate in PEM form, so it cannot be used.</translation>
    </message>
    <message>
        <source>The system&apos;s trusted certificate authorities could not be used.</source>
        <translation>The system&apos;s trusted certificate authorities could not be used.</translation>
    </message>
    <message>
        <source>A certificate in the file of trusted certificate authorities %1 is damaged or cut short, so the file cannot be used.</source>
        <translation>A certificate in the file of trusted certificate authorities %1 is damaged or cut short, so the file cannot be used.</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: another program held the lock file %1 for more than %2 seconds.</source>
        <translation>The report was received, but today&apos;s count of reports was not updated: another program held the lock file %1 for more than %2 seconds.</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: the wait for the lock file %1 was cancelled.</source>
        <translation>The report was received, but today&apos;s count of reports was not updated: the wait for the lock file %1 was cancelled.</translation>
    </message>
    <message>
        <source>Technical detail:</source>
        <translation>Technical detail:</translation>
    </message>
    <message numerus="yes">
        <source>%n more characters of the server&apos;s answer are not shown.</source>
        <translation>
            <numerusform>%n more character of the server&apos;s answer is not shown.</numerusform>
            <numerusform>%n more characters of the server&apos;s answer are not shown.</numerusform>
        </translation>
    </message>
    <message>
        <source>The start of the server&apos;s answer is in the details.</source>
        <translation>The start of the server&apos;s answer is in the details.</translation>
    </message>
    <message>
        <source>The report was not compressed: the disk that holds %1 is nearly full.</source>
        <translation>The report was not compressed: the disk that holds %1 is nearly full.</translation>
    </message>
    <message>
        <source>The report was not compressed: the report file could not be read (%1).</source>
        <translation>The report was not compressed: the report file could not be read (%1).</translation>
    </message>
    <message>
        <source>The report was not compressed: no compressed copy could be written in %1 (%2).</source>
        <translation>The report was not compressed: no compressed copy could be written in %1 (%2).</translation>
    </message>
    <message>
        <source>Preparing the report...</source>
        <translation>Preparing the report...</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>Dialog</name>
    <message>
        <source>Lumvik crash reporter</source>
        <translation>Segnalazione arresti anomali di Lumvik</translation>
    </message>
    <message>
        <source>Program Name</source>
        <translation>Nome del programma</translation>
    </message>
    <message>
        <source>An unexpected error has occured during sofware execution, and we apologize for that.

To help us at improving the software and your user experience, you can upload the report file or send it at %1.
Note: this email box is used only for this matter and we don&apos;t answer to question ask through this email. Our support is done through contact page available at %2.

The report only contains technical information on the running environment and software internal details. No personal details are included in it.</source>
        <extracomment>%1 is the contact e-mail address for crash reports, %2 the product&apos;s web address.</extracomment>
        <translation>Si è verificato un errore imprevisto durante l&apos;esecuzione del software: ce ne scusiamo.

Per aiutarci a migliorare il software e la tua esperienza d&apos;uso, puoi caricare il file della segnalazione o inviarlo a %1.
Nota: questa casella di posta è usata solo per le segnalazioni di arresto anomalo e non rispondiamo alle domande inviate a questo indirizzo. L&apos;assistenza è fornita tramite la pagina dei contatti disponibile all&apos;indirizzo %2.

La segnalazione contiene solo informazioni tecniche sull&apos;ambiente di esecuzione e dettagli interni del software. Non include alcun dato personale.</translation>
    </message>
    <message>
        <source>Report file:</source>
        <translation>File della segnalazione:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <source>(Your email is important if i need to contact you)</source>
        <translation>(Usato solo se dobbiamo contattarti)</translation>
    </message>
    <message>
        <source>Please describe what you were doing in the software when this error occured:</source>
        <translation>Descrivi cosa stavi facendo nel software quando si è verificato questo errore:</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>Invio della segnalazione...</translation>
    </message>
    <message>
        <source>Upload progress</source>
        <translation>Avanzamento del caricamento</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Carica</translation>
    </message>
    <message>
        <source>Save a copy...</source>
        <translation>Salva una copia...</translation>
    </message>
    <message>
        <source>Delete report</source>
        <translation>Elimina segnalazione</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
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
        <translation>il server</translation>
    </message>
    <message>
        <source>The upload address or a report field is not valid.</source>
        <translation>L&apos;indirizzo di caricamento o un campo della segnalazione non è valido.</translation>
    </message>
    <message>
        <source>No report file at %1.</source>
        <translation>Nessun file di segnalazione in %1.</translation>
    </message>
    <message>
        <source>The report file %1 changed while it was being sent.</source>
        <translation>Il file di segnalazione %1 è cambiato durante l&apos;invio.</translation>
    </message>
    <message>
        <source>Could not connect to %1.</source>
        <translation>Impossibile connettersi a %1.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate was not accepted.</source>
        <translation>Il certificato del server non è stato accettato.</translation>
    </message>
    <message>
        <source>No answer from the server for %1 s.</source>
        <translation>Nessuna risposta dal server per %1 s.</translation>
    </message>
    <message>
        <source>Sending the report failed.</source>
        <translation>Invio della segnalazione non riuscito.</translation>
    </message>
    <message>
        <source>The server answered with status %1.</source>
        <translation>Il server ha risposto con lo stato %1.</translation>
    </message>
    <message>
        <source>The server&apos;s answer ended before it was complete.</source>
        <translation>La risposta del server si è interrotta prima di essere completa.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was too long to read.</source>
        <translation>La risposta del server era troppo lunga da leggere.</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>Invio della segnalazione...</translation>
    </message>
    <message>
        <source>Save a copy of the report</source>
        <translation>Salva una copia della segnalazione</translation>
    </message>
    <message>
        <source>Crash reports (*.dmp)</source>
        <translation>Segnalazioni di arresto anomalo (*.dmp)</translation>
    </message>
    <message>
        <source>Save a copy</source>
        <translation>Salva una copia</translation>
    </message>
    <message>
        <source>The report could not be saved as %1.</source>
        <translation>Impossibile salvare la segnalazione come %1.</translation>
    </message>
    <message>
        <source>Waiting for the server...</source>
        <translation>In attesa del server...</translation>
    </message>
    <message>
        <source>Report upload</source>
        <translation>Caricamento della segnalazione</translation>
    </message>
    <message>
        <source>The server seems to be down. Please send the report to %1.</source>
        <translation>Il server sembra non disponibile. Invia la segnalazione a %1.</translation>
    </message>
    <message>
        <source>The server seems to be down. If you close this window now, the report is kept and sent later; you can also send it to %1.</source>
        <translation>Il server sembra non disponibile. Se chiudi questa finestra ora, la segnalazione viene conservata e inviata più tardi; puoi anche inviarla a %1.</translation>
    </message>
    <message>
        <source>Kept reports are in %1.</source>
        <translation>Le segnalazioni conservate si trovano in %1.</translation>
    </message>
    <message>
        <source>The report could not be kept to be sent later.</source>
        <translation>Non è stato possibile conservare la segnalazione per inviarla più tardi.</translation>
    </message>
    <message>
        <source>The server&apos;s whole answer is in the details.</source>
        <translation>La risposta completa del server è nei dettagli.</translation>
    </message>
    <message>
        <source>Saving a copy...</source>
        <translation>Salvataggio di una copia...</translation>
    </message>
    <message>
        <source>Saved a copy as %1.</source>
        <translation>Copia salvata come %1.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is missing, not a regular file, or cannot be read.</source>
        <translation>Il file delle autorità di certificazione attendibili %1 manca, non è un file normale o non può essere letto.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is larger than %2 bytes, the most that can be used.</source>
        <translation>Il file delle autorità di certificazione attendibili %1 supera i %2 byte, il massimo utilizzabile.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 holds no certificate in PEM form, so it cannot be used.</source>
        <translation>Il file delle autorità di certificazione attendibili %1 non contiene alcun certificato in formato PEM, quindi non può essere usato.</translation>
    </message>
    <message>
        <source>The system&apos;s trusted certificate authorities could not be used.</source>
        <translation>Non è stato possibile usare le autorità di certificazione attendibili del sistema.</translation>
    </message>
    <message>
        <source>A certificate in the file of trusted certificate authorities %1 is damaged or cut short, so the file cannot be used.</source>
        <translation>Un certificato nel file delle autorità di certificazione attendibili %1 è danneggiato o troncato, quindi il file non può essere usato.</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: another program held the lock file %1 for more than %2 seconds.</source>
        <translation>La segnalazione è stata ricevuta, ma il conteggio delle segnalazioni di oggi non è stato aggiornato: un altro programma ha tenuto il file di blocco %1 per più di %2 secondi.</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: the wait for the lock file %1 was cancelled.</source>
        <translation>La segnalazione è stata ricevuta, ma il conteggio delle segnalazioni di oggi non è stato aggiornato: l&apos;attesa del file di blocco %1 è stata annullata.</translation>
    </message>
    <message>
        <source>Technical detail:</source>
        <translation>Dettaglio tecnico:</translation>
    </message>
    <message numerus="yes">
        <source>%n more characters of the server&apos;s answer are not shown.</source>
        <translation>
            <numerusform>Non viene mostrato %n altro carattere della risposta del server.</numerusform>
            <numerusform>Non vengono mostrati altri %n caratteri della risposta del server.</numerusform>
        </translation>
    </message>
    <message>
        <source>The start of the server&apos;s answer is in the details.</source>
        <translation>L&apos;inizio della risposta del server è nei dettagli.</translation>
    </message>
    <message>
        <source>The report was not compressed: the disk that holds %1 is nearly full.</source>
        <translation>La segnalazione non è stata compressa: il disco che contiene %1 è quasi pieno.</translation>
    </message>
    <message>
        <source>The report was not compressed: the report file could not be read (%1).</source>
        <translation>La segnalazione non è stata compressa: impossibile leggere il file della segnalazione (%1).</translation>
    </message>
    <message>
        <source>The report was not compressed: no compressed copy could be written in %1 (%2).</source>
        <translation>La segnalazione non è stata compressa: impossibile scrivere una copia compressa in %1 (%2).</translation>
    </message>
    <message>
        <source>Preparing the report...</source>
        <translation>Preparazione della segnalazione...</translation>
    </message>
</context>
</TS>

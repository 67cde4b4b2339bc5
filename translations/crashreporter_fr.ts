<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Dialog</name>
    <message>
        <source>Lumvik crash reporter</source>
        <translation>Signalement de plantage – Lumvik</translation>
    </message>
    <message>
        <source>Program Name</source>
        <translation>Nom du programme</translation>
    </message>
    <message>
        <source>An unexpected error has occured during sofware execution, and we apologize for that.

To help us at improving the software and your user experience, you can upload the report file or send it at %1.
Note: this email box is used only for this matter and we don&apos;t answer to question ask through this email. Our support is done through contact page available at %2.

The report only contains technical information on the running environment and software internal details. No personal details are included in it.</source>
        <extracomment>%1 is the contact e-mail address for crash reports, %2 the product&apos;s web address.</extracomment>
        <translation>Une erreur inattendue s&apos;est produite pendant l&apos;exécution du logiciel&#xa0;; veuillez nous en excuser.

Pour nous aider à améliorer le logiciel et votre expérience, vous pouvez envoyer le fichier de rapport ou le transmettre à %1.
Remarque&#xa0;: cette adresse sert uniquement à cet usage et nous ne répondons pas aux questions qui y sont envoyées. Notre assistance passe par la page de contact disponible à l&apos;adresse %2.

Le rapport contient uniquement des informations techniques sur l&apos;environnement d&apos;exécution et des détails internes du logiciel. Aucune donnée personnelle n&apos;y figure.</translation>
    </message>
    <message>
        <source>Report file:</source>
        <translation>Fichier de rapport&#xa0;:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>Adresse e-mail&#xa0;:</translation>
    </message>
    <message>
        <source>(Your email is important if i need to contact you)</source>
        <translation>(Utilisée uniquement si nous devons vous contacter)</translation>
    </message>
    <message>
        <source>Please describe what you were doing in the software when this error occured:</source>
        <translation>Veuillez décrire ce que vous faisiez dans le logiciel lorsque cette erreur s&apos;est produite&#xa0;:</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>Envoi du rapport...</translation>
    </message>
    <message>
        <source>Upload progress</source>
        <translation>Progression de l&apos;envoi</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Save a copy...</source>
        <translation>Enregistrer une copie...</translation>
    </message>
    <message>
        <source>Delete report</source>
        <translation>Supprimer le rapport</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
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
        <translation>le serveur</translation>
    </message>
    <message>
        <source>The upload address or a report field is not valid.</source>
        <translation>L&apos;adresse d&apos;envoi ou un champ du rapport n&apos;est pas valide.</translation>
    </message>
    <message>
        <source>No report file at %1.</source>
        <translation>Aucun fichier de rapport à l&apos;emplacement %1.</translation>
    </message>
    <message>
        <source>The report file %1 changed while it was being sent.</source>
        <translation>Le fichier de rapport %1 a été modifié pendant son envoi.</translation>
    </message>
    <message>
        <source>Could not connect to %1.</source>
        <translation>Impossible d&apos;établir une connexion avec %1.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate was not accepted.</source>
        <translation>Le certificat du serveur n&apos;a pas été accepté.</translation>
    </message>
    <message>
        <source>No answer from the server for %1 s.</source>
        <translation>Aucune réponse du serveur pendant %1 s.</translation>
    </message>
    <message>
        <source>Sending the report failed.</source>
        <translation>L&apos;envoi du rapport a échoué.</translation>
    </message>
    <message>
        <source>The server answered with status %1.</source>
        <translation>Le serveur a répondu avec le code d&apos;état %1.</translation>
    </message>
    <message>
        <source>The server&apos;s answer ended before it was complete.</source>
        <translation>La réponse du serveur s&apos;est interrompue avant d&apos;être complète.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was too long to read.</source>
        <translation>La réponse du serveur était trop longue pour être lue.</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>Envoi du rapport...</translation>
    </message>
    <message>
        <source>Save a copy of the report</source>
        <translation>Enregistrer une copie du rapport</translation>
    </message>
    <message>
        <source>Crash reports (*.dmp)</source>
        <translation>Rapports de plantage (*.dmp)</translation>
    </message>
    <message>
        <source>Save a copy</source>
        <translation>Enregistrer une copie</translation>
    </message>
    <message>
        <source>The report could not be saved as %1.</source>
        <translation>Le rapport n&apos;a pas pu être enregistré sous %1.</translation>
    </message>
    <message>
        <source>Waiting for the server...</source>
        <translation>En attente du serveur...</translation>
    </message>
    <message>
        <source>Report upload</source>
        <translation>Envoi du rapport</translation>
    </message>
    <message>
        <source>The server seems to be down. Please send the report to %1.</source>
        <translation>Le serveur semble indisponible. Veuillez envoyer le rapport à %1.</translation>
    </message>
    <message>
        <source>The server seems to be down. If you close this window now, the report is kept and sent later; you can also send it to %1.</source>
        <translation>Le serveur semble indisponible. Si vous fermez cette fenêtre maintenant, le rapport est conservé et envoyé plus tard&#xa0;; vous pouvez aussi l&apos;envoyer à %1.</translation>
    </message>
    <message>
        <source>Kept reports are in %1.</source>
        <translation>Les rapports conservés se trouvent dans %1.</translation>
    </message>
    <message>
        <source>The report could not be kept to be sent later.</source>
        <translation>Le rapport n&apos;a pas pu être conservé pour un envoi ultérieur.</translation>
    </message>
    <message>
        <source>The server&apos;s whole answer is in the details.</source>
        <translation>La réponse complète du serveur figure dans les détails.</translation>
    </message>
    <message>
        <source>Saving a copy...</source>
        <translation>Enregistrement d&apos;une copie...</translation>
    </message>
    <message>
        <source>Saved a copy as %1.</source>
        <translation>Copie enregistrée sous %1.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is missing, not a regular file, or cannot be read.</source>
        <translation>Le fichier des autorités de certification de confiance %1 est absent, n&apos;est pas un fichier ordinaire ou ne peut pas être lu.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is larger than %2 bytes, the most that can be used.</source>
        <translation>Le fichier des autorités de certification de confiance %1 dépasse %2 octets, la taille maximale utilisable.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 holds no certificate in PEM form, so it cannot be used.</source>
        <translation>Le fichier des autorités de certification de confiance %1 ne contient aucun certificat au format PEM ; il ne peut donc pas être utilisé.</translation>
    </message>
    <message>
        <source>The system&apos;s trusted certificate authorities could not be used.</source>
        <translation>Les autorités de certification de confiance du système n&apos;ont pas pu être utilisées.</translation>
    </message>
    <message>
        <source>A certificate in the file of trusted certificate authorities %1 is damaged or cut short, so the file cannot be used.</source>
        <translation>Un certificat du fichier des autorités de certification de confiance %1 est endommagé ou tronqué ; le fichier ne peut donc pas être utilisé.</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: another program held the lock file %1 for more than %2 seconds.</source>
        <translation>Le rapport a été reçu, mais le nombre de rapports du jour n&apos;a pas été mis à jour : un autre programme a gardé le fichier de verrou %1 pendant plus de %2 secondes.</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: the wait for the lock file %1 was cancelled.</source>
        <translation>Le rapport a été reçu, mais le nombre de rapports du jour n&apos;a pas été mis à jour : l&apos;attente du fichier de verrou %1 a été annulée.</translation>
    </message>
    <message>
        <source>Technical detail:</source>
        <translation>Détail technique&#xa0;:</translation>
    </message>
    <message numerus="yes">
        <source>%n more characters of the server&apos;s answer are not shown.</source>
        <translation>
            <numerusform>La suite de la réponse du serveur n&apos;est pas affichée (%n caractère).</numerusform>
            <numerusform>La suite de la réponse du serveur n&apos;est pas affichée (%n caractères).</numerusform>
        </translation>
    </message>
    <message>
        <source>The start of the server&apos;s answer is in the details.</source>
        <translation>Le début de la réponse du serveur figure dans les détails.</translation>
    </message>
    <message>
        <source>The report was not compressed: the disk that holds %1 is nearly full.</source>
        <translation>Le rapport n&apos;a pas été compressé&#xa0;: le disque qui contient %1 est presque plein.</translation>
    </message>
    <message>
        <source>The report was not compressed: the report file could not be read (%1).</source>
        <translation>Le rapport n&apos;a pas été compressé&#xa0;: le fichier du rapport n&apos;a pas pu être lu (%1).</translation>
    </message>
    <message>
        <source>The report was not compressed: no compressed copy could be written in %1 (%2).</source>
        <translation>Le rapport n&apos;a pas été compressé&#xa0;: aucune copie compressée n&apos;a pu être écrite dans %1 (%2).</translation>
    </message>
    <message>
        <source>Preparing the report...</source>
        <translation>Préparation du rapport...</translation>
    </message>
</context>
</TS>

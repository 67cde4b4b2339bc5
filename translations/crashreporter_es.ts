<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Dialog</name>
    <message>
        <source>Lumvik crash reporter</source>
        <translation>Informe de fallos de Lumvik</translation>
    </message>
    <message>
        <source>Program Name</source>
        <translation>Nombre del programa</translation>
    </message>
    <message>
        <source>An unexpected error has occured during sofware execution, and we apologize for that.

To help us at improving the software and your user experience, you can upload the report file or send it at %1.
Note: this email box is used only for this matter and we don&apos;t answer to question ask through this email. Our support is done through contact page available at %2.

The report only contains technical information on the running environment and software internal details. No personal details are included in it.</source>
        <extracomment>%1 is the contact e-mail address for crash reports, %2 the product&apos;s web address.</extracomment>
        <translation>Se ha producido un error inesperado durante la ejecución del software. Le pedimos disculpas.

Para ayudarnos a mejorar el software y su experiencia de uso, puede enviarnos el archivo del informe o mandarlo a %1.
Nota: este buzón se usa solo para informes de fallos y no respondemos a las preguntas que se envían a esta dirección. Nuestra asistencia se ofrece a través de la página de contacto disponible en %2.

El informe solo contiene información técnica sobre el entorno de ejecución y detalles internos del software. No incluye ningún dato personal.</translation>
    </message>
    <message>
        <source>Report file:</source>
        <translation>Archivo del informe:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>Correo electrónico:</translation>
    </message>
    <message>
        <source>(Your email is important if i need to contact you)</source>
        <translation>(Solo se usará si necesitamos contactar con usted)</translation>
    </message>
    <message>
        <source>Please describe what you were doing in the software when this error occured:</source>
        <translation>Describa qué estaba haciendo en el software cuando se produjo este error:</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>Enviando el informe...</translation>
    </message>
    <message>
        <source>Upload progress</source>
        <translation>Progreso del envío</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Save a copy...</source>
        <translation>Guardar una copia...</translation>
    </message>
    <message>
        <source>Delete report</source>
        <translation>Eliminar informe</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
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
        <translation>el servidor</translation>
    </message>
    <message>
        <source>The upload address or a report field is not valid.</source>
        <translation>La dirección de envío o un campo del informe no es válido.</translation>
    </message>
    <message>
        <source>No report file at %1.</source>
        <translation>No hay ningún archivo de informe en %1.</translation>
    </message>
    <message>
        <source>The report file %1 changed while it was being sent.</source>
        <translation>El archivo de informe %1 cambió mientras se enviaba.</translation>
    </message>
    <message>
        <source>Could not connect to %1.</source>
        <translation>No se pudo conectar con %1.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate was not accepted.</source>
        <translation>No se aceptó el certificado del servidor.</translation>
    </message>
    <message>
        <source>No answer from the server for %1 s.</source>
        <translation>Sin respuesta del servidor durante %1 s.</translation>
    </message>
    <message>
        <source>Sending the report failed.</source>
        <translation>No se pudo enviar el informe.</translation>
    </message>
    <message>
        <source>The server answered with status %1.</source>
        <translation>El servidor respondió con el estado %1.</translation>
    </message>
    <message>
        <source>The server&apos;s answer ended before it was complete.</source>
        <translation>La respuesta del servidor terminó antes de estar completa.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was too long to read.</source>
        <translation>La respuesta del servidor era demasiado larga para leerla.</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>Enviando el informe...</translation>
    </message>
    <message>
        <source>Save a copy of the report</source>
        <translation>Guardar una copia del informe</translation>
    </message>
    <message>
        <source>Crash reports (*.dmp)</source>
        <translation>Informes de fallos (*.dmp)</translation>
    </message>
    <message>
        <source>Save a copy</source>
        <translation>Guardar una copia</translation>
    </message>
    <message>
        <source>The report could not be saved as %1.</source>
        <translation>No se pudo guardar el informe como %1.</translation>
    </message>
    <message>
        <source>Waiting for the server...</source>
        <translation>Esperando al servidor...</translation>
    </message>
    <message>
        <source>Report upload</source>
        <translation>Envío del informe</translation>
    </message>
    <message>
        <source>The server seems to be down. Please send the report to %1.</source>
        <translation>Parece que el servidor no está disponible. Envíe el informe a %1.</translation>
    </message>
    <message>
        <source>The server seems to be down. If you close this window now, the report is kept and sent later; you can also send it to %1.</source>
        <translation>Parece que el servidor no está disponible. Si cierra esta ventana ahora, el informe se guarda y se envía más tarde; también puede enviarlo a %1.</translation>
    </message>
    <message>
        <source>Kept reports are in %1.</source>
        <translation>Los informes guardados están en %1.</translation>
    </message>
    <message>
        <source>The report could not be kept to be sent later.</source>
        <translation>No se pudo guardar el informe para enviarlo más tarde.</translation>
    </message>
    <message>
        <source>The server&apos;s whole answer is in the details.</source>
        <translation>La respuesta completa del servidor está en los detalles.</translation>
    </message>
    <message>
        <source>Saving a copy...</source>
        <translation>Guardando una copia...</translation>
    </message>
    <message>
        <source>Saved a copy as %1.</source>
        <translation>Copia guardada como %1.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is missing, not a regular file, or cannot be read.</source>
        <translation>El archivo de autoridades de certificación de confianza %1 no existe, no es un archivo normal o no se puede leer.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is larger than %2 bytes, the most that can be used.</source>
        <translation>El archivo de autoridades de certificación de confianza %1 supera los %2 bytes, el máximo que se puede usar.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 holds no certificate in PEM form, so it cannot be used.</source>
        <translation>El archivo de autoridades de certificación de confianza %1 no contiene ningún certificado en formato PEM, por lo que no se puede usar.</translation>
    </message>
    <message>
        <source>The system&apos;s trusted certificate authorities could not be used.</source>
        <translation>No se pudieron usar las autoridades de certificación de confianza del sistema.</translation>
    </message>
    <message>
        <source>A certificate in the file of trusted certificate authorities %1 is damaged or cut short, so the file cannot be used.</source>
        <translation>Un certificado del archivo de autoridades de certificación de confianza %1 está dañado o incompleto, por lo que el archivo no se puede usar.</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: another program held the lock file %1 for more than %2 seconds.</source>
        <translation>El informe se recibió, pero no se actualizó el recuento de informes de hoy: otro programa retuvo el archivo de bloqueo %1 durante más de %2 segundos.</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: the wait for the lock file %1 was cancelled.</source>
        <translation>El informe se recibió, pero no se actualizó el recuento de informes de hoy: se canceló la espera del archivo de bloqueo %1.</translation>
    </message>
    <message>
        <source>Technical detail:</source>
        <translation>Detalle técnico:</translation>
    </message>
    <message numerus="yes">
        <source>%n more characters of the server&apos;s answer are not shown.</source>
        <translation>
            <numerusform>No se muestra %n carácter más de la respuesta del servidor.</numerusform>
            <numerusform>No se muestran %n caracteres más de la respuesta del servidor.</numerusform>
        </translation>
    </message>
    <message>
        <source>The start of the server&apos;s answer is in the details.</source>
        <translation>El comienzo de la respuesta del servidor está en los detalles.</translation>
    </message>
    <message>
        <source>The report was not compressed: the disk that holds %1 is nearly full.</source>
        <translation>El informe no se ha comprimido: el disco que contiene %1 está casi lleno.</translation>
    </message>
    <message>
        <source>The report was not compressed: the report file could not be read (%1).</source>
        <translation>El informe no se ha comprimido: no se ha podido leer el archivo del informe (%1).</translation>
    </message>
    <message>
        <source>The report was not compressed: no compressed copy could be written in %1 (%2).</source>
        <translation>El informe no se ha comprimido: no se ha podido escribir una copia comprimida en %1 (%2).</translation>
    </message>
    <message>
        <source>Preparing the report...</source>
        <translation>Preparando el informe...</translation>
    </message>
</context>
</TS>

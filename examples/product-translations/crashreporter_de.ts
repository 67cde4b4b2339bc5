<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Dialog</name>
    <message>
        <source>(Your email is important if i need to contact you)</source>
        <translation>(Nur für Rückfragen des Nordlicht-Supports)</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Bericht senden</translation>
    </message>
</context>
</TS>

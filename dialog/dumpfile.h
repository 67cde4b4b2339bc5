#pragma once

#include <QByteArray>
#include <QString>

// The report's dump file, named by the command line's own bytes: a Linux directory
// name need not be UTF-8, and a file named through a QString would then be another
// file, or none. Every file operation takes path(); only what is shown is text.
class DumpFile {
public:
    // An empty directory is the current one, fixed here: the file shown, sent, copied
    // and removed is always the same.
    DumpFile(const QByteArray& directory, const QByteArray& id);

    const QByteArray& path() const { return filePath; }
    // For the eye only: bytes that are not UTF-8 show as U+FFFD.
    QString displayPath() const { return QString::fromUtf8(filePath); }
    // The base name with its extension, as text, for proposing a copy's name.
    QString displayName() const { return QString::fromUtf8(name); }
    bool hasId() const { return idGiven; }

    bool remove() const;

private:
    QByteArray name;
    QByteArray filePath;
    bool idGiven;
};

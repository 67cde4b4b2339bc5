/*
 * The raw bytes are cut at the first blank line into head and body, the boundary is taken from the
 * head, and the body is walked from one boundary line to the next. Failure has no signal of its
 * own: the function returns early with whatever it has filled so far and wellFormed still false,
 * so check that flag before relying on parts.
 */
#pragma once

// Reads a request that the test server recorded byte for byte and splits its
// multipart body into parts, keeping their order.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>

struct RecordedPart {
    QByteArray name;
    QByteArray headers;
    QByteArray value;
};

struct RecordedRequest {
    QByteArray requestLine;
    QByteArray head;
    QByteArray body;
    QList<RecordedPart> parts;
    bool wellFormed = false;  // every boundary line and the closing one where they belong
};

inline RecordedRequest readRecordedRequest(const QString& path)
{
    RecordedRequest request;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return request;
    const QByteArray raw = file.readAll();
    const int headEnd = raw.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return request;
    request.head = raw.left(headEnd);
    request.requestLine = request.head.left(request.head.indexOf("\r\n"));
    request.body = raw.mid(headEnd + 4);

    // Matches only exactly 27 dashes and 16 uppercase hex digits, with this exact header spelling.
    const QRegularExpression boundaryPattern("\r\nContent-Type: multipart/form-data; boundary=(-{27}[0-9A-F]{16})(\r\n|$)");
    const auto match = boundaryPattern.match(QString::fromLatin1(request.head));
    if (!match.hasMatch())
        return request;
    const QByteArray dashBoundary = "--" + match.captured(1).toLatin1();
    const QByteArray closing = dashBoundary + "--\r\n";
    if (!request.body.startsWith(dashBoundary + "\r\n") || !request.body.endsWith(closing))
        return request;

    const QByteArray inner = request.body.left(request.body.size() - closing.size());
    int position = 0;
    while (position < inner.size()) {
        // position is at a boundary line's first dash; with a 45-byte dashBoundary the first part
        // starts at 47.
        const int start = position + dashBoundary.size() + 2;
        int next = inner.indexOf("\r\n" + dashBoundary + "\r\n", start);
        const int end = next < 0 ? inner.size() - 2 : next;  // the last part ends with its own CR LF
        const QByteArray part = inner.mid(start, end - start);
        const int partHeadEnd = part.indexOf("\r\n\r\n");
        if (partHeadEnd < 0)
            return request;
        RecordedPart parsed;
        parsed.headers = part.left(partHeadEnd);
        parsed.value = part.mid(partHeadEnd + 4);
        // The first match wins, so name must come before filename, whose tail also fits this
        // pattern.
        const QRegularExpression namePattern("name=\"([^\"]*)\"");
        parsed.name = namePattern.match(QString::fromLatin1(parsed.headers)).captured(1).toLatin1();
        request.parts.append(parsed);
        if (next < 0)
            break;
        position = next + 2;
    }
    // The last part's end was assumed to be CR LF, so that is verified here.
    request.wellFormed = inner.endsWith("\r\n");
    return request;
}

/*
 * Turns a TransferFailure into the text of the failure warning: the cause picks one translated
 * sentence, and the failure's other fields and the two paths fill its gaps. The shared parts are
 * prepared before the switch, and a case takes the ones it needs. libcurl's own words are added
 * for a failed connection, a refused certificate and a failed send, and dropped for the rest.
 */
#include "dialog/failuredetails.h"

#include "dialog/utf8text.h"
#include "transport/uploadexchange.h"

#include <QDir>
#include <QLocale>

namespace {

// In the user's own digit grouping; the C locale groups as English does.
QString byteCount(std::size_t count)
{
    QLocale locale;
    // With this, 1048576 reads 1,048,576; the C locale itself would leave out the separators.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return locale.toString(qulonglong(count));
}

}  // namespace

QString FailureDetails::describe(const transport::TransferFailure& failure, const QString& dumpFilePath,
                                 const QString& authoritiesPath)
{
    using Cause = transport::TransferFailure::Cause;
    const QString file = QDir::toNativeSeparators(dumpFilePath);
    // Keeps the sentence whole when the failure names no host.
    const QString host = failure.host.empty() ? tr("the server") : textFromUtf8(failure.host);
    // libcurl's own words are English: they follow the sentence on a line of their own,
    // as libcurl wrote them, so that no translated sentence holds them.
    const QString reason = textFromUtf8(failure.errorText).trimmed();
    // Stays empty without a reason, so appending it changes nothing and no label stands over an
    // empty line.
    const QString technicalDetail
        = reason.isEmpty() ? QString() : QLatin1Char('\n') + tr("Technical detail:") + QLatin1Char('\n') + reason;
    const QString bundle = QDir::toNativeSeparators(authoritiesPath);
    // No default, so that a compiler warning can point at a new cause left without words; the
    // return after the switch serves a value outside the enum.
    switch (failure.cause) {
    case Cause::None:
    case Cause::Cancelled:
        return QString();
    case Cause::InvalidRequest:
        return tr("The upload address or a report field is not valid.");
    case Cause::FileUnavailable:
        return tr("No report file at %1.").arg(file);
    case Cause::FileChanged:
        return tr("The report file %1 changed while it was being sent.").arg(file);
    case Cause::CouldNotConnect:
        return tr("Could not connect to %1.").arg(host) + technicalDetail;
    case Cause::AuthoritiesUnavailable:
        return tr("The file of trusted certificate authorities %1 is missing, not a regular file, or cannot be read.")
            .arg(bundle);
    case Cause::AuthoritiesTooLarge:
        // Both values go in with one call: a path that itself holds "%2" is not filled a second
        // time, as it would be with two chained calls.
        return tr("The file of trusted certificate authorities %1 is larger than %2 bytes, the most that can be used.")
            .arg(bundle, byteCount(transport::maxTrustedAuthoritiesSize));
    case Cause::AuthoritiesWithoutCertificate:
        return tr("The file of trusted certificate authorities %1 holds no certificate in PEM form, "
                  "so it cannot be used.")
            .arg(bundle);
    case Cause::AuthoritiesUnusable:
        // Without a bundle of the deployer's, the system's own could not be used.
        if (authoritiesPath.isEmpty())
            return tr("The system's trusted certificate authorities could not be used.");
        return tr("A certificate in the file of trusted certificate authorities %1 is damaged or cut short, "
                  "so the file cannot be used.")
            .arg(bundle);
    case Cause::TlsRefused:
        return tr("The server's certificate was not accepted.") + technicalDetail;
    case Cause::NoAnswer:
        return tr("No answer from the server for %1 s.").arg(failure.idleLimitSeconds);
    case Cause::SendFailed:
        return tr("Sending the report failed.") + technicalDetail;
    case Cause::HttpStatus:
        return tr("The server answered with status %1.").arg(failure.status);
    case Cause::ReplyIncomplete:
        return tr("The server's answer ended before it was complete.");
    case Cause::ReplyTooLarge:
        return tr("The server's answer was too long to read.");
    }
    return QString();
}

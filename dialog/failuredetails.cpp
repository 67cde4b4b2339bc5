#include "dialog/failuredetails.h"

#include "dialog/widetext.h"

#include <QDir>

namespace {

// libcurl's own words end a line; it sometimes ends them with a full stop already.
QString curlReason(const std::u16string& errorText)
{
    QString reason = fromWide(errorText).trimmed();
    while (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return reason;
}

}  // namespace

QString FailureDetails::describe(const transport::TransferFailure& failure, const QString& dumpFilePath)
{
    using Cause = transport::TransferFailure::Cause;
    const QString file = QDir::toNativeSeparators(dumpFilePath);
    const QString host = failure.host.empty() ? tr("the server") : fromWide(failure.host);
    const QString reason = curlReason(failure.errorText);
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
        return reason.isEmpty() ? tr("Could not connect to %1.").arg(host)
                                : tr("Could not connect to %1: %2.").arg(host, reason);
    case Cause::AuthoritiesUnavailable:
        return tr("The file of trusted certificate authorities is missing, not a regular file, or cannot be read.");
    case Cause::TlsRefused:
        return reason.isEmpty() ? tr("The server's certificate was not accepted.")
                                : tr("The server's certificate was not accepted: %1.").arg(reason);
    case Cause::NoAnswer:
        return tr("No answer from the server for %1 s.").arg(failure.idleLimitSeconds);
    case Cause::SendFailed:
        return reason.isEmpty() ? tr("Sending the report failed.") : tr("Sending the report failed: %1.").arg(reason);
    case Cause::HttpStatus:
        return tr("The server answered with status %1.").arg(failure.status);
    case Cause::ReplyIncomplete:
        return tr("The server's answer ended before it was complete.");
    case Cause::ReplyTooLarge:
        return tr("The server's answer was too long to read.");
    }
    return QString();
}

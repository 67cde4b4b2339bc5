#pragma once

#include "transport/transferfailure.h"

#include <QCoreApplication>
#include <QString>

// Words what the transport found out about a failed upload, for the detailed text of
// the failure warning. Its texts belong with the dialog's own for translation.
class FailureDetails {
    Q_DECLARE_TR_FUNCTIONS(ZephCrashReporter)

public:
    FailureDetails() = delete;

    // A translated sentence, and libcurl's own words, when it has any, on a line of
    // their own after a translated label. Empty when there is nothing to tell: no
    // failure, or a cancel. The bundle is the file of trusted authorities the upload
    // was given; empty: the system's.
    static QString describe(const transport::TransferFailure& failure, const QString& dumpFilePath,
                            const QString& authoritiesPath = QString());
};

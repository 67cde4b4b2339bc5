#pragma once

#include <QByteArray>
#include <QString>

// The deployment settings that the dialog shows and uploads with. The program fills
// them from the values fixed into its build (the settings table's DIALOG column,
// cmake/DeploymentSettings.cmake); the dialog keeps a copy for its whole life.
struct DialogSettings {
    QString reportServerHost;     // host[:port] of the report page
    QString uploadUrl;            // where "Upload" posts to, http or https
    QString trustedAuthorities;   // PEM bundle for https; empty: the system's
    QString dialogTitle;          // window title; empty: the form's default title, translated
    QString supportEmailAddress;  // named in the upload failure warning
    QString contactEmailAddress;  // inside the intro text
    QString productWebAddress;    // inside the intro text
    QByteArray pendingFolder;     // where a report that could not be sent is kept; empty: never kept
    QString reportCompression;    // "gzip": the dump goes as a gzip stream; else as it is
};

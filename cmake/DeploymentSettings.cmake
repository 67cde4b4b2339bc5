# The deployment settings: every value a product team sets when it builds the tool, each
# listed once. Everything else is made from this table: the cache variables, the checks
# configure runs, the program's generated settings.h (and with it what main hands to the
# dialog and what --version prints), the per-program values of add_crashreporter_executable,
# the manual page's BUILD SETTINGS section and the README's settings table. A new setting
# is one row here, the code that uses it (Settings::<camelCaseName>, or the DialogSettings
# member its DIALOG column names), and the README's table written anew
# (cmake --build <build> --target update_readme; the test readme_settings asks for it).
#
# crashreporter_setting(<NAME> <default>
#   DOC <one line>        what it is for; `code` in backquotes
#   [CHECK <function>]    called as <function>(<label> <value>) with the other settings in scope;
#                         stops configure (message(FATAL_ERROR)) or warns
#   [PROGRAM]             fixed into the program as Settings::<camelCaseName> (settings.h);
#                         may differ per program (add_crashreporter_executable)
#   [DIALOG <member>]     handed to the dialog as that DialogSettings member
#   [UNSET <template>]    the value an empty one stands for (@NAME@ names another setting)
#   [EMPTY <text>]        what an empty value means, in words
#   [VERSION <label>]     --version prints "<label>: <value>"
#   [VERSION_EMPTY <template>] what --version prints for an empty value
#   [VERSION_VALUE <template>] what --version prints in place of the value
#   [VERSION_CHANGED]     --version prints it only when it differs from the default
#   [TYPE <cache type>]   STRING unless given
#   [SEE <document>]      a document below docs/ that says more)
# The functions are in SettingsTable.cmake, the checks in SettingChecks.cmake; the
# settings that are not the program's are checked by crashreporter_check_build_settings().

include(SettingsTable)
include(SettingChecks)

crashreporter_setting(QT_MAJOR_VERSION 5
  DOC "the Qt the tool is built with: `5` or `6`"
  CHECK crashreporter_check_qt_major_version
  VERSION "Qt" VERSION_VALUE "@CRASHREPORTER_QT_VERSION@"
  SEE docs/qt-versions.md)
crashreporter_setting(REPORT_SERVER_HOST "reports.example.com"
  DOC "the report page `http://<host>/visitSR.php?...`, and the upload address when `REPORT_UPLOAD_URL` is empty; a host name or address, optionally with a port, e.g. `127.0.0.1:8765` or `[::1]:8765`"
  CHECK crashreporter_check_server_host
  PROGRAM DIALOG reportServerHost)
crashreporter_setting(REPORT_UPLOAD_URL ""
  DOC "the address \"Upload\" posts to: `http` or `https`, any port and path, a query allowed (`https://reports.lumvik.example/crash/upload.php?key=...`)"
  CHECK crashreporter_check_upload_address
  PROGRAM DIALOG uploadUrl
  UNSET "http://@REPORT_SERVER_HOST@/upload.php"
  VERSION "Upload address")
crashreporter_setting(REPORT_SERVER_CA_FILE ""
  DOC "absolute path, on the user's machine, of a PEM bundle of the authorities trusted for the upload, in place of the system's; read when an upload starts, it must be a regular file"
  CHECK crashreporter_check_ca_file
  PROGRAM DIALOG trustedAuthorities
  EMPTY "the system's authorities"
  VERSION "CA bundle" VERSION_EMPTY "system authorities"
  SEE docs/tls-deployment.md)
# The form's own title, in its source words: what an empty title stands for.
file(READ ${PROJECT_SOURCE_DIR}/dialog/dialogform.ui form)
if(NOT form MATCHES "<property name=\"windowTitle\">[ \t\r\n]*<string>([^<]+)</string>")
  message(FATAL_ERROR "dialog/dialogform.ui has no window title")
endif()
set(CRASHREPORTER_DEFAULT_TITLE "${CMAKE_MATCH_1}")
crashreporter_setting(REPORT_DIALOG_TITLE ""
  DOC "the window title, shown as set"
  PROGRAM DIALOG dialogTitle
  EMPTY "the default title, `@CRASHREPORTER_DEFAULT_TITLE@`, in the dialog's language"
  VERSION "Window title" VERSION_EMPTY "@CRASHREPORTER_DEFAULT_TITLE@")
crashreporter_setting(SUPPORT_EMAIL_ADDRESS "support@example.com"
  DOC "named in the warning when an upload fails"
  CHECK crashreporter_check_not_blank
  PROGRAM DIALOG supportEmailAddress
  VERSION "Support address")
crashreporter_setting(CONTACT_EMAIL_ADDRESS "crashreports@example.com"
  DOC "contact address in the dialog's intro text"
  PROGRAM DIALOG contactEmailAddress)
crashreporter_setting(PRODUCT_WEB_ADDRESS "https://www.example.com/"
  DOC "web address in the dialog's intro text"
  PROGRAM DIALOG productWebAddress)
crashreporter_setting(KEEP_UNSENT_REPORTS OFF
  DOC "`ON`: a report whose upload failed for a reason that may pass is kept when the dialog closes, and sent later by `crashreporter --send-pending`; `OFF`: every dump is removed when the dialog closes"
  CHECK crashreporter_check_on_off
  PROGRAM
  TYPE BOOL
  VERSION "Keep unsent reports" VERSION_CHANGED
  SEE docs/pending-reports.md)
crashreporter_setting(REPORT_COMPRESSION "none"
  DOC "`gzip`: the dump is compressed while the user types and sent as a gzip stream (`<dump path>.gz`, `application/gzip`), or as it is when it would not shrink or compressing fails; `none`: sent as it is"
  CHECK crashreporter_check_report_compression
  PROGRAM DIALOG reportCompression
  VERSION "Report compression" VERSION_CHANGED
  SEE docs/collector.md)
crashreporter_setting(REPORT_SERVER_CA_SOURCE ""
  DOC "a PEM bundle on the build machine that `cmake --install` and the package put at `REPORT_SERVER_CA_FILE`"
  CHECK crashreporter_check_ca_source
  TYPE FILEPATH
  EMPTY "none is installed"
  SEE docs/product-packaging.md)
crashreporter_setting(CRASHREPORTER_PACKAGE_NAME "crashreporter"
  DOC "the package's name, and the folders `libexec/<name>/`, `share/doc/<name>/` and the manual page `<name>.1`"
  CHECK crashreporter_check_package_name
  VERSION "Package" VERSION_CHANGED
  SEE docs/product-packaging.md)
crashreporter_setting(CRASHREPORTER_PRODUCT_TRANSLATIONS ""
  DOC "folder of a product's own `crashreporter_<language>.ts` files, built in over the shipped translations"
  CHECK crashreporter_check_product_translations
  TYPE PATH
  EMPTY "the shipped translations only"
  SEE docs/translations.md)

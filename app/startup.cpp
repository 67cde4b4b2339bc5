/*
 * Writes a default into the process environment, where Qt's xcb plugin later reads it.
 */
#include "app/startup.h"

#include <QByteArray>
#include <QtGlobal>

namespace startup {

void skipUnusedGraphicsIntegration()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", QByteArrayLiteral("none"));
}

} // namespace startup

#include "mouse/platform/qt_environment.h"

#include <QByteArray>
#include <QtGlobal>

void prepareQtPlatform() {
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}

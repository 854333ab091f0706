#include "keyboard/platform/window/qt_environment.h"

#include <QByteArray>
#include <QtGlobal>

void PrepareQtEnvironment() {
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}

// The yardstick of the programs' start times: a minimal Qt Widgets program that shows one window
// filled with one colour, and nothing else. It starts Qt as both programs do (no OpenGL
// integration) and runs until it is ended (SIGTERM).
#include "tests/start_ratio/bare_window.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QtGlobal>
#include <QWidget>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(kBareWindowColour));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setFixedSize(kBareWindowSize);
    window.show();
    return app.exec();
}

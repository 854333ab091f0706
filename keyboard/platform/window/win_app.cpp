// The application object and the entry: the Qt application lives on the entry's stack, so
// no program-wide object can reach Qt before it exists or after it is gone.
#include "keyboard/platform/window/win_app.h"

#include "keyboard/platform/window/qt_convert.h"
#include "keyboard/platform/window/qt_environment.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

#include <future>
#include <optional>

namespace {

CWinApp* g_app = nullptr;
std::vector<std::u16string> g_arguments;

}  // namespace

CWinApp::CWinApp(const char16_t* appName) : m_appName(appName ? appName : u"") {
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this)
        g_app = nullptr;
}

CWinApp* AfxGetApp() {
    return g_app;
}

const std::vector<std::u16string>& WideArguments() {
    return g_arguments;
}

void SetWideArgumentsForTesting(std::vector<std::u16string> arguments) {
    g_arguments = std::move(arguments);
}

int AfxWinMain(int argc, char** argv) {
    PrepareQtEnvironment();
    std::optional<QApplication> application;
    application.emplace(argc, argv);
    // Reading the system's font list is the larger part of the first text laid out: it runs on
    // a thread of its own while the program sets up, and Qt's font lock holds back a GUI-thread
    // use that comes before it is done.
    std::future<void> fontList = std::async(std::launch::async, [] { QFontDatabase fonts; });
    // The main window is hidden most of the time, and closing a box must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    g_arguments.clear();
    for (const QString& argument : QCoreApplication::arguments())
        g_arguments.push_back(FromQString(argument));
    CWinApp* app = AfxGetApp();
    if (!app) {
        fontList.wait();
        return 1;
    }
    int code = 0;
    if (!app->InitInstance())
        code = app->ExitInstance();
    fontList.wait();
    // What the ended loops scheduled for deletion goes before the application does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    application.reset();
    return code;
}

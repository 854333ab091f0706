// kb-instance-double: stands in for a running keyboard program in the start-up tests. It
// publishes one window with the given tag, optionally holds the single-instance lock, logs
// every open or kill message it gets ("<message> <wParam>" in hexadecimal) and ends after a
// kill has been answered. Prints "ready" once it can be reached.
//
// Usage: kb-instance-double <tag in hexadecimal> <log file> [--lock]

#include "keyboard/app/kelvrin_app.h"
#include "keyboard/app/single_instance.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/named_mutex.h"
#include "keyboard/platform/window/process_windows.h"
#include "keyboard/platform/window/qt_environment.h"
#include "keyboard/platform/window/window.h"
#include "keyboard/program/program_state.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class LoggingWindow : public CWnd {
public:
    explicit LoggingWindow(std::string log) : log_(std::move(log)) {}

    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg != WM_MAIN_OPEN && msg != WM_MAIN_KILL)
            return CWnd::WindowProc(msg, w, l);
        if (FILE* f = std::fopen(log_.c_str(), "a")) {
            std::fprintf(f, "%x %lx\n", msg, static_cast<unsigned long>(w));
            std::fclose(f);
        }
        if (msg == WM_MAIN_KILL)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return 1;
    }

private:
    std::string log_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    PrepareQtEnvironment();
    QApplication app(argc, argv);
    const LONG_PTR tag = static_cast<LONG_PTR>(std::strtoul(argv[1], nullptr, 16));
    NamedMutex lock;
    if (argc > 3 && std::strcmp(argv[3], "--lock") == 0 &&
        lock.TryCreate(kInstanceMutexName) != NamedMutexResult::Created)
        return 3;
    if (!SetProcessWindowFolder(InstanceWindowFolder(), {WM_MAIN_OPEN, WM_MAIN_KILL}))
        return 4;
    LoggingWindow window(argv[2]);
    if (!window.CreateEx(0, u"double", WS_POPUP, Rect{0, 0, 10, 10}, nullptr, 0))
        return 5;
    SetWindowLongPtr(window, GWL_USERDATA, tag);
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

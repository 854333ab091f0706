// Key states from the dispatched key messages, and the mouse capture.
#include "keyboard/platform/window/input_state.h"

#include "keyboard/platform/window/window_qt.h"

#include <QGuiApplication>
#include <QPointer>

#include <array>

namespace {

constexpr uint8_t kDown = 0x80;
constexpr uint8_t kToggled = 0x01;
std::array<uint8_t, 256> g_keys{};

HWND g_capture = nullptr;
QPointer<QWidget> g_captureWidget;

// Keys released while another program has the keyboard never reach a window here: when
// the program loses the keyboard, no key counts as down any more.
void ForgetKeysDownWhenInactive() {
    static bool connected = false;
    if (connected || !qApp)
        return;
    connected = true;
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp,
                     [](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive)
                             return;
                         for (uint8_t& key : g_keys)
                             key &= static_cast<uint8_t>(~kDown);
                     });
}

}  // namespace

void NoteKeyMessage(const MSG& msg) {
    ForgetKeysDownWhenInactive();
    if (msg.wParam >= g_keys.size())
        return;
    uint8_t& key = g_keys[msg.wParam];
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (!(key & kDown))
                key ^= kToggled;
            key |= kDown;
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            key &= static_cast<uint8_t>(~kDown);
            break;
        default:
            break;
    }
}

SHORT GetKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey >= static_cast<int>(g_keys.size()))
        return 0;
    const uint8_t key = g_keys[static_cast<size_t>(virtualKey)];
    return static_cast<SHORT>(((key & kDown) ? 0x8000 : 0) | ((key & kToggled) ? 1 : 0));
}

HWND SetCapture(HWND hwnd) {
    const HWND previous = GetCapture();
    if (g_captureWidget)
        g_captureWidget->releaseMouse();
    g_capture = nullptr;
    g_captureWidget = nullptr;
    QWidget* widget = WidgetOf(hwnd);
    if (!widget)
        return previous;
    g_capture = hwnd;
    g_captureWidget = widget;
    if (widget->isVisible())
        widget->grabMouse();
    return previous;
}

BOOL ReleaseCapture() {
    if (g_captureWidget)
        g_captureWidget->releaseMouse();
    g_capture = nullptr;
    g_captureWidget = nullptr;
    return TRUE;
}

HWND GetCapture() {
    return ::IsWindow(g_capture) ? g_capture : nullptr;
}

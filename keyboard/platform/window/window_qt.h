#pragma once
// Private to the platform layer and its tests: the Qt side of windows and drawing.

#include "keyboard/platform/window/window.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QTimer;

// A cross-thread call waiting for its result.
struct PendingCall {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    bool cancelled = false;
    LRESULT result = 0;
    void Finish(LRESULT r);
    void Cancel();
    // Waits until done, cancelled or shutdown; the result or 0.
    LRESULT Wait();
};

struct WindowRecord {
    HWND hwnd = nullptr;
    CWnd* object = nullptr;
    bool autoDelete = false;  // the layer made the object (dialog items) and deletes it
    QWidget* widget = nullptr;
    std::thread::id thread;  // the thread that made the window and handles its messages
    HWND parent = nullptr;   // child: the parent; top-level: the owner
    bool child = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT id = 0;
    intptr_t userData = 0;
    WNDPROC proc = nullptr;
    std::u16string text;
    HFONT font = nullptr;
    QImage buffer;  // retained client pixels
    bool needsPaint = true;
    bool needsErase = true;
    bool destroying = false;
    std::map<UINT_PTR, QTimer*> timers;
    bool hasShape = false;
    QRegion shape;
    DWORD trackFlags = 0;
    QTimer* hoverTimer = nullptr;
    std::vector<HWND> children;
    std::vector<std::shared_ptr<PendingCall>> pending;  // guarded by the registry lock
};

// Registry access (thread-safe).
WindowRecord* FindWindowRecord(HWND hwnd);    // GUI thread
QWidget* WidgetOf(HWND hwnd);                 // GUI thread
CWnd* WindowOfWidget(const QWidget* widget);  // nearest window at or above widget

// Dispatches a message straight to the window procedure (no hooks), GUI thread.
LRESULT DispatchToWindow(HWND hwnd, UINT msg, WPARAM w, LPARAM l);

// Paints the window's pending paint into its back buffer without Qt (hidden windows).
void PaintIntoBackBuffer(WindowRecord* rec);

// Converts between the layer's values and Qt's.
inline QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}
inline Rect FromQRect(const QRect& r) {
    return Rect{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}
QColor ToQColor(COLORREF c);
QString ToQString(const std::u16string& s);
std::u16string FromQString(const QString& s);

// Drawing internals (gdi.cpp).
QImage* BitmapImage(HBITMAP bitmap);  // null for a dead handle
HBITMAP AdoptImage(QImage image);     // a new bitmap holding the image (converted to RGB32)
QRegion* RegionOf(HRGN region);       // null for a dead handle
QFont FontFromLogFont(const LOGFONT& lf);

// Runs fn on the GUI thread (blocking like SendMessage) or queues it there.
LRESULT RunOnGuiThread(const std::function<LRESULT()>& fn);
void PostToGuiThread(std::function<void()> fn);
bool OnGuiThread();

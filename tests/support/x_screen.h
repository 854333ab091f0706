#pragma once

// Helpers of the tests under a real X server, for both programs: synthetic pointer and key
// input, screen grabs, the windows the X server shows and its pointer control. The X parts live in
// their own files, apart from the X headers' macros.

#include <QImage>
#include <QRect>
#include <QRgb>

#include <array>
#include <chrono>
#include <functional>
#include <vector>

struct _XDisplay;

// An X window id (Xlib's Window).
using XWindowId = unsigned long;

// A left click at a screen position, through the XTest extension (x_test_click.cpp); false
// without an X display.
bool xTestClick(int x, int y);
// A key press (down) or release of an X key code through the XTest extension; false without an
// X display.
bool xTestKey(unsigned keyCode, bool down);
// The pointer moved to a screen position, through the XTest extension; false without a display.
bool xTestMove(int x, int y);
// The X pointer control as acceleration numerator, denominator and threshold
// (x_pointer_acceleration.cpp); all 0 without an X display.
std::array<int, 3> xPointerControl();
// Sets the X pointer control, -1 standing for the server's default of a value; false without
// an X display.
bool xSetPointerControl(int numerator, int denominator, int threshold);
// The viewable top-level windows as x, y, width, height (x_top_level_windows.cpp).
std::vector<std::array<int, 4>> xViewableTopLevels();

// The whole screen as the X server shows it (x_screen.cpp).
QImage grabScreen();
// A part of the screen as the X server shows it, in QImage::Format_RGB32.
QImage grabScreen(const QRect& area);
// A part of the screen in QImage::Format_RGB32, read over a display connection of its own
// (x_root_image.cpp): from any thread, also while the GUI thread is busy. Null without a display
// or for an area off the screen.
QImage xGrabArea(const QRect& area);
// The pixel of the root window at a screen position over the given connection, in the 24-bit
// TrueColor visual of the test servers (x_root_image.cpp); 0 without a display or off the screen.
QRgb xRootPixel(_XDisplay* display, int x, int y);
// Grabs the screen every 50 ms until `ready` holds for it (at most `ms`); the last grab.
QImage grabUntil(const std::function<bool(const QImage&)>& ready, int ms);
// The bounding box of the pixels in `area` that have exactly this colour.
QRect boundsOfColour(const QImage& image, const QRect& area, QRgb colour);

// A window of another X client (a display connection of its own, not a Qt window), mapped with
// the keyboard focus, that counts the key presses and releases the X server sends it
// (x_focused_window.cpp). One thread.
class XFocusedWindow {
public:
    XFocusedWindow();
    ~XFocusedWindow();
    XFocusedWindow(const XFocusedWindow&) = delete;
    XFocusedWindow& operator=(const XFocusedWindow&) = delete;

    // False when no X display could be opened.
    bool connected() const { return display_ != nullptr; }
    // Gives the window the keyboard focus again; true once the X server reports it has it.
    bool takeFocus();
    // The X key codes of the presses and of the releases received so far.
    std::vector<unsigned> presses();
    std::vector<unsigned> releases();

private:
    void takeEvents();

    _XDisplay* display_;
    XWindowId window_ = 0;
    std::vector<unsigned> presses_, releases_;
};

// The top-level windows the X server maps from the construction on, told by its map
// notifications (so even a window mapped and unmapped at once is seen), over a display
// connection of its own (x_mapped_windows.cpp). One thread.
class XMappedWindows {
public:
    XMappedWindows();
    ~XMappedWindows();
    XMappedWindows(const XMappedWindows&) = delete;
    XMappedWindows& operator=(const XMappedWindows&) = delete;

    // False when no X display could be opened.
    bool connected() const { return display_ != nullptr; }
    // The windows mapped since the last call (since the construction for the first), in order.
    std::vector<XWindowId> newlyMapped();
    int newlyMappedCount();
    // The windows mapped since the last call, waiting up to `ms` for the first of them asleep on
    // the connection (no round trip while it waits, so the server is left to the program being
    // watched); empty when none was mapped in that time.
    std::vector<XWindowId> waitMapped(int ms);
    // x, y, width, height of a viewable window; an empty rectangle for a window that is not
    // viewable or no longer exists.
    QRect geometry(XWindowId window) const;
    // The colour the screen shows at (x, y), in 0xRRGGBB; 0 where it cannot be read.
    QRgb screenPixel(int x, int y) const;
    // Asks a window to close, as its close button does (WM_DELETE_WINDOW).
    void requestClose(XWindowId window);

private:
    // Appends the windows of the map notifications already received.
    void takeMapped(std::vector<XWindowId>* mapped);

    _XDisplay* display_;
};

// The paints that reach the X server on top-level windows, told by DAMAGE notifications on every
// top-level window created from the construction on, over a display connection of its own
// (x_window_paints.cpp): when a program's window is mapped, when it first shows pixels, and when
// it stops changing. It asks nothing of the server while it waits. One thread.
class XWindowPaints {
public:
    XWindowPaints();
    ~XWindowPaints();
    XWindowPaints(const XWindowPaints&) = delete;
    XWindowPaints& operator=(const XWindowPaints&) = delete;

    // False without an X display or its DAMAGE extension.
    bool connected() const { return display_ != nullptr; }

    // Milliseconds after the start of what a window did; -1 for what was not seen.
    struct Times {
        double mapped = -1;
        double firstPaint = -1;  // the first paint after the map
        double drawn = -1;       // the first paint after which `drawn` held
        double settled = -1;     // the last paint before `quietMs` passed without one
        int paints = 0;          // paints after the map, those under 30 ms apart counted as one
    };
    // Follows the first top-level window of `size` mapped from now on: its times after `start`.
    // `drawn` is asked with the window's rectangle after each of its paints (screenPixel serves
    // it); with quietMs 0 the wait ends once it holds, else once quietMs pass without a paint
    // after it held. `leftMs` says how long the waits may still last; false when they ran out
    // first (the times then hold what was seen).
    bool follow(QSize size, std::chrono::steady_clock::time_point start,
                const std::function<bool(const QRect&)>& drawn, int quietMs,
                const std::function<int()>& leftMs, Times* times);
    // The colour the screen shows at (x, y), in 0xRRGGBB; 0 where it cannot be read.
    QRgb screenPixel(int x, int y) const;

private:
    // Watches a newly created top-level window for paints.
    void watch(XWindowId window);

    _XDisplay* display_ = nullptr;
    int damageEvent_ = 0;
};

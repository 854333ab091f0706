#pragma once
// Device contexts of windows: they draw into a window's retained back buffer. GUI thread.

#include "keyboard/platform/window/gdi.h"

class CWnd;
struct WindowRecord;

// A DC on the back buffer of the window it was made for, found again at every drawing
// call (a resize replaces the buffer; once the window is gone the DC draws nowhere). The
// window's font is selected at first. The window shows the new pixels when the DC is
// released.
class CWindowBufferDC : public CDC {
public:
    ~CWindowBufferDC() override;

protected:
    explicit CWindowBufferDC(CWnd* wnd);

private:
    HWND hwnd_ = nullptr;
    // The window's record as the last drawing call found it, for what that call tells of its
    // pixels.
    WindowRecord* drawnRec_ = nullptr;
};

// Draws into the window's back buffer outside the paint cycle.
class CClientDC : public CWindowBufferDC {
public:
    explicit CClientDC(CWnd* wnd) : CWindowBufferDC(wnd) {}
};

// Draws into, and reads, the window's back buffer: for a frameless window, as every window
// here is, the whole window.
class CWindowDC : public CWindowBufferDC {
public:
    explicit CWindowDC(CWnd* wnd) : CWindowBufferDC(wnd) {}
};

// The DC of a WM_PAINT handler; its rcPaint is the whole client area.
class CPaintDC : public CWindowBufferDC {
public:
    explicit CPaintDC(CWnd* wnd);
    Rect rcPaint;
};

// While one lives, the child windows' pixels that released DCs show are held back and reach
// the screen when the last one ends, in one immediate paint of each top-level window they lie
// on: a step that redraws a hundred buttons then paints once, with no repaint queued for the
// next loop turn. GUI thread.
class CPaintBatch {
public:
    CPaintBatch();
    ~CPaintBatch();
    CPaintBatch(const CPaintBatch&) = delete;
    CPaintBatch& operator=(const CPaintBatch&) = delete;
};

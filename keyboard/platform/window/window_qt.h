#pragma once
// Private to the window layer and its tests: the Qt side of windows, and what the files
// of the layer offer each other. Value conversions: qt_convert.h; the Qt side of drawing
// objects: gdi_qt.h.

#include "keyboard/platform/window/key_tables.h"
#include "keyboard/platform/window/qt_convert.h"
#include "keyboard/platform/window/window.h"

#include <QEvent>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class QKeyEvent;
class QPainter;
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
// Cancels every call of the list and empties it (gui_thread_queue.cpp).
void CancelAll(std::vector<std::shared_ptr<PendingCall>>& calls);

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
    WNDPROC proc = nullptr;
    std::u16string text;
    HFONT font = nullptr;
    HICON icon = nullptr;  // WM_SETICON: the window icon, borrowed
    QImage buffer;         // retained client pixels
    bool needsPaint = true;
    bool needsErase = true;
    // A drawn child that its top-level window draws in its own paint, Qt's painting of the
    // child held back (PaintChildrenOfTopLevel).
    bool drawnByTop = false;
    // Top level: the bounds of its children's areas marked since its last paint (ShowBackBuffer).
    QRect childAreaMarked;
    // What the top level's last paint put on screen, for a paint that redraws only the opaque
    // fills its drawn children took since (PaintChildFillsOnly): its buffer's cacheKey then,
    // the size of its backing store, the children that Qt painted (shown, by area), whether
    // the drawn children overlapped one another, and whether a child was added, removed,
    // moved, resized, shown, hidden or restacked since.
    qint64 composedKey = 0;
    QSize composedStoreSize;
    std::vector<QRect> composedQtChildren;
    bool drawnChildrenOverlap = true;
    bool childLayoutChanged = true;
    // A child drawn by its top level: its buffer's cacheKey when the top level last drew it
    // whole, and the opaque fills written into the buffer since while they are all that
    // changed it (fillsKey: the cacheKey after the last of them; fillsOverflow: something
    // else changed it, or too many fills to keep).
    qint64 shownKey = 0;
    qint64 fillsKey = 0;
    std::vector<std::pair<QRect, QRgb>> fillsSinceShown;
    bool fillsOverflow = true;
    bool destroying = false;
    std::map<UINT_PTR, QTimer*> timers;  // by id; a killed one is stopped, kept for reuse
    bool hasShape = false;
    QRegion shape;
    DWORD trackFlags = 0;
    QTimer* hoverTimer = nullptr;
    std::vector<HWND> children;
    std::vector<std::shared_ptr<PendingCall>> pending;  // guarded by the registry lock
    LONG_PTR userData = 0;                              // GWL_USERDATA
    std::shared_ptr<void> endpoint;  // the socket other processes reach it by (process_windows)
};

// ---- Handle registry (window_registry.cpp) ---------------------------------------------

// Gives the record (its widget set) a handle that no window had before and lists both.
// GUI thread.
HWND RegisterWindowRecord(WindowRecord* rec);
// Unlists the record and its widget: the handle is dead from then on, and the calls
// blocked on the window end with 0. GUI thread.
void UnregisterWindowRecord(WindowRecord* rec);
WindowRecord* FindWindowRecord(HWND hwnd);            // GUI thread
QWidget* WidgetOf(HWND hwnd);                         // GUI thread
CWnd* WindowOfWidget(const QWidget* widget);          // nearest window at or above widget
WindowRecord* RecordOfWidget(const QWidget* widget);  // the same window's record
CWnd* FindWindowObject(HWND hwnd);                    // any thread; null when gone
std::vector<HWND> OwnedTopLevelWindows(HWND owner);   // any thread
std::vector<HWND> AllTopLevelWindows();               // any thread
// TRUE when the window is alive (*alive) and the calling thread is its own. Any thread.
bool OnWindowThread(HWND hwnd, bool* alive);
// Lists a call blocked on the window, so that the window's end releases it; false when the
// window is dead or the platform shuts down. Any thread.
bool AttachPendingCall(HWND hwnd, const std::shared_ptr<PendingCall>& call);
void DetachPendingCall(HWND hwnd, const std::shared_ptr<PendingCall>& call);
// Ends every call blocked on a window with 0 (shutdown). Any thread.
void CancelWindowCalls();
// How many calls from other threads wait on the window now. Any thread.
size_t PendingCallCount(HWND hwnd);

// ---- Dispatch (message_dispatch.cpp) ---------------------------------------------------

// Dispatches a message straight to the window procedure (no hooks), GUI thread.
LRESULT DispatchToWindow(HWND hwnd, UINT msg, WPARAM w, LPARAM l);
// The hook and the pre-translate walk of PumpMessage alone; TRUE when nobody ate the
// message. GUI thread.
BOOL PumpMessageHooksOnly(MSG* msg);
// A message stamped with the time and the cursor position, as queued messages are.
MSG MakeMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l);
// The message the calling thread's innermost window procedure handles, or null.
const MSG* CurrentMessage();

// ---- GUI-thread queue and cross-thread calls (gui_thread_queue.cpp) --------------------

// Makes the queue ready; done at application start-up and again harmlessly. GUI thread.
void SetUpGuiQueue();
// Queues fn for the GUI thread behind everything queued before; with a target it is
// dropped when that window is gone by then. false before the queue is ready. Any thread.
bool EnqueueForGuiThread(HWND target, std::function<void()> fn);
// Runs fn on the GUI thread (blocking like SendMessage) or queues it there.
LRESULT RunOnGuiThread(const std::function<LRESULT()>& fn);
void PostToGuiThread(std::function<void()> fn);
bool OnGuiThread();

// ---- Painting (window_paint.cpp) -------------------------------------------------------

// Gives the back buffer the size (at least 1 x 1), keeping the pixels that still fit; new
// pixels are the dialog face (top-level) or transparent (child).
void EnsureBackBuffer(WindowRecord* rec, QSize size);
// Paints the window's pending paint into its back buffer without Qt (hidden windows).
void PaintIntoBackBuffer(WindowRecord* rec);
// Has Qt show the widget's back buffer at its next repaint (a visible widget).
void ShowBackBuffer(QWidget* widget);
// Marks the window's widget for repaint: its own area, on its top-level window where that
// draws it.
void MarkForRepaint(WindowRecord* rec);
// Called by a top-level window's paint before Qt paints its children: chooses the children it
// draws itself, then draws their back buffers over its own, in their stacking order, inside
// region. A chosen child is a drawn child window without child widgets, window shape or native
// window that lies above no child Qt paints; Qt draws those after the top level, and the
// pixels are those of Qt's own painting of each child. onScreen: the paint goes to the window's
// backing store (not a grab's picture), which then holds what it drew (PaintChildFillsOnly).
void PaintChildrenOfTopLevel(QWidget* top, QPainter& painter, const QRegion& region, bool onScreen);
// The paint of a top-level window whose screen pixels in region differ from its last paint's
// only by the opaque fills that its drawn children took since (a lighting step's key frames):
// paints those fills alone, as PaintChildrenOfTopLevel over the whole picture would show them.
// false, having painted nothing, when anything else may have changed there. Only for a paint
// into the window's backing store.
bool PaintChildFillsOnly(QWidget* top, QPainter& painter, const QRegion& region);
// The same for a paint batch's end, outside Qt's paint: the marked area of the visible top
// level goes to its backing store and is flushed to the screen at once; false, having painted
// nothing, when anything else may have changed there or it cannot paint now.
bool ShowChildFillsOnly(QWidget* top);
// How many paints PaintChildFillsOnly and ShowChildFillsOnly have made in this process.
int ChildFillsOnlyPaints();
// A child of the top level was added, removed, moved, resized, shown, hidden or restacked.
void NoteChildLayoutChanged(WindowRecord* rec);
// The area of a child that its top-level window draws changed on the top level (a move,
// resize, show or hide that Qt does not mark for a child it does not paint): marks it there.
void MarkChildAreaOnTopLevel(WindowRecord* rec, const QRect& area);
// A top-level window that was hidden gives up its back buffer, and the freed memory goes back
// to the system: a hidden window shows no pixel, and its next paint (or a DC drawing on it)
// makes the buffer again, the window painted whole (WM_ERASEBKGND, then WM_PAINT). Its child
// windows keep theirs (small; painting them all again would slow the next show).
void ReleaseBufferOfHiddenTopLevel(WindowRecord* rec);

// ---- Timers (window_timers.cpp) --------------------------------------------------------

// Stops and forgets the window's timers (the window ends). GUI thread.
void StopWindowTimers(WindowRecord* rec);

// ---- Default processing and reflection (window_defaults.cpp) --------------------------

// What every window does with the font, cursor and help messages.
LRESULT LayerDefaultProc(CWnd* wnd, WindowRecord* rec, UINT msg, WPARAM w, LPARAM l);
// Offers a WM_COMMAND notification to the child in l when it is a child of parent.
BOOL ReflectToChild(HWND parent, UINT msg, WPARAM w, LPARAM l, LRESULT* result);

// ---- Static colours (static_control.cpp) ----------------------------------------------

// The brush the parent of control gives for WM_CTLCOLORSTATIC on dc, else the default one.
HBRUSH ParentStaticBrush(CWnd* control, CDC* dc);

// ---- Input side-messages (cursor.cpp, help.cpp, message_pos.cpp) -----------------------

// Sends WM_SETCURSOR to the window under the pointer before a mouse message.
void AskForCursor(HWND hwnd, UINT mouseMessage);
// Sends WM_HELP to the window that took the key-down of F1.
void SendHelpForKey(HWND hwnd);
// Keeps the pointer position of the queued message about to be dispatched.
void NoteQueuedMessage(const MSG& msg);
// The last pointer position in screen coordinates that input events carried (message_pos.cpp);
// messages made without an input event take it, so that no message asks the X server. Noted
// on the GUI thread, read from any thread.
void NoteLastPointerPos(Point p);
Point LastPointerPos();

// ---- Input (input_translation.cpp) -----------------------------------------------------

// Keeps the key states that GetKeyState answers from a key message about to be dispatched
// (input_state.cpp).
void NoteKeyMessage(const MSG& msg);

// The MK_ flags of a mouse message for these buttons and modifiers.
DWORD MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
// The message of a mouse event: WM_MOUSEMOVE for a move, the button's down, up or double-click
// message, 0 for a button without one.
UINT MouseMessage(QEvent::Type type, Qt::MouseButton button);

// Installs, once, the application-wide filter that turns input into queued messages.
void InstallInputFilter();

// The physical key that a Qt key stands for where an event carries no X key code
// (qt_key_strokes.cpp): its X key code (0 for none) and whether a keypad key gives its digit.
struct QtKeyStandIn {
    unsigned xKeycode;
    bool numLock;
};
QtKeyStandIn XKeycodeOfQtKey(int qtKey, bool keypad);
// The key stroke of a Qt key event, from its X key code or else from its Qt key.
KeyStroke KeyStrokeOfQtEvent(const QKeyEvent* e, bool down);
// Moves the top-level window of rec with the pointer, from where it is now.
void StartWindowDrag(WindowRecord* rec);
// Ends the pointer move of a top-level widget, if one runs.
void EndWindowDrag(const QWidget* window);

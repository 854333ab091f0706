#include "mouse/platform/keyboard_hook.h"

#include "mouse/platform/key_event_record.h"
#include "mouse/platform/x_display_keys.h"
#include "mouse/platform/x_key_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <deque>
#include <memory>
#include <tuple>
#include <vector>

struct KeyboardHookEntry {
    KeyboardHookProc proc = nullptr;
    bool removed = false;
    // Fed from the keys of the whole X display, not from the program's windows.
    bool wholeDisplay = false;
};

namespace {

// Hands the record to every installed hook of that source, the last installed first.
void deliverTo(const LowLevelKeyRecord& record, bool wholeDisplay);

// Milliseconds since the first use, plus 1: a record's time is never 0.
std::uint32_t recordTime() {
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return std::uint32_t(clock.elapsed()) + 1;
}

// Sees every event of the application. A native key event reaches its QWindow once and is taken
// there; the same event then travels to the focused widget and up through its parents, and a
// ShortcutOverride comes before each press: both are passed over. X repeats a held key as a
// release and a press: they are passed over too, so a held key gives one press and one release.
// Qt marks the pair as auto-repeat when both have arrived together; a release it leaves unmarked
// is a repeat when the X server still holds the key down, and so is the press of that key with
// the release's time that follows. Never consumes an event.
class KeyCaptureFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True for the release and the press of a held key's repeat.
    bool isRepeat(const QKeyEvent& key);

    KeyEventRecorder m_Recorder;
    // The repeat release passed over last, whose press is still to come: X key code and time.
    quint32 m_iRepeatCode = 0;
    ulong m_iRepeatTime = 0;
};

struct HookChain {
    std::vector<std::unique_ptr<KeyboardHookEntry>> hooks;  // in the order of installation
    // Installed on `application` while a hook is; kept between uses, so that it is never deleted
    // inside its own eventFilter.
    KeyCaptureFilter filter;
    QPointer<QCoreApplication> application;
    int delivering = 0;  // nesting depth of deliverKeyRecord
    // The keys of the whole display while a hook of the whole display is installed, and their
    // records' Alt state.
    QPointer<XDisplayKeys> displayKeys;
    KeyEventRecorder displayRecorder;
    // The display's key events seen so far by one of the two ways in (the raw events and the
    // program's windows) and not yet by the other: X key code, release, X time. Newest last.
    std::deque<std::tuple<unsigned, bool, unsigned long>> seenOnce;
};

HookChain& chain() {
    static HookChain instance;
    return instance;
}

bool KeyCaptureFilter::isRepeat(const QKeyEvent& key) {
    if (key.isAutoRepeat())
        return true;
    const quint32 code = key.nativeScanCode();
    if (key.type() == QEvent::KeyPress) {
        const bool repeat =
            m_iRepeatCode != 0 && code == m_iRepeatCode && key.timestamp() == m_iRepeatTime;
        m_iRepeatCode = 0;
        return repeat;
    }
    if (code == 0 || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    if (xKeyHeldDown(code).value_or(false)) {
        m_iRepeatCode = code;
        m_iRepeatTime = key.timestamp();
        return true;
    }
    return false;
}

// A key event of the display, from the raw events or from a window of the program. The hooks of
// the whole display get it at its first sighting: a key typed into the program's own window
// comes both ways (in either order), and only the program's way while the raw events are still
// being selected.
void seenOnDisplay(unsigned keyCode, bool release, unsigned long time);

bool KeyCaptureFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWindowType()) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (isRepeat(key))
            return false;
        if (auto record = m_Recorder.record(key, recordTime()))
            deliverKeyRecord(*record);
        if (chain().displayKeys && key.nativeScanCode() > 8)
            seenOnDisplay(key.nativeScanCode(), type == QEvent::KeyRelease, key.timestamp());
    }
    return false;
}

void seenOnDisplay(unsigned keyCode, bool release, unsigned long time) {
    constexpr std::size_t kRemembered = 64;
    HookChain& hooks = chain();
    const auto event = std::make_tuple(keyCode, release, time);
    const auto seen = std::find(hooks.seenOnce.begin(), hooks.seenOnce.end(), event);
    if (seen != hooks.seenOnce.end()) {
        hooks.seenOnce.erase(seen);
        return;
    }
    hooks.seenOnce.push_back(event);
    if (hooks.seenOnce.size() > kRemembered)
        hooks.seenOnce.pop_front();
    if (auto record = hooks.displayRecorder.recordOfXKey(keyCode, release, recordTime()))
        deliverTo(*record, true);
}

bool anyWholeDisplayHook(const HookChain& hooks) {
    return std::any_of(hooks.hooks.begin(), hooks.hooks.end(),
                       [](const auto& entry) { return !entry->removed && entry->wholeDisplay; });
}

void dropRemovedHooks(HookChain& hooks) {
    std::erase_if(hooks.hooks, [](const auto& entry) { return entry->removed; });
    // Later, as its own handler may have removed the last hook.
    if (hooks.displayKeys && !anyWholeDisplayHook(hooks)) {
        hooks.displayKeys->deleteLater();
        hooks.displayKeys = nullptr;
    }
    if (hooks.hooks.empty() && hooks.application) {
        hooks.application->removeEventFilter(&hooks.filter);
        hooks.application = nullptr;
    }
}

bool onGuiThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

}  // namespace

KeyboardHookHandle installKeyboardHook(KeyboardHookProc proc) {
    if (!proc || !onGuiThread())
        return nullptr;
    HookChain& hooks = chain();
    if (hooks.application != QCoreApplication::instance()) {
        hooks.application = QCoreApplication::instance();
        hooks.application->installEventFilter(&hooks.filter);
    }
    hooks.hooks.push_back(std::make_unique<KeyboardHookEntry>());
    hooks.hooks.back()->proc = proc;
    return hooks.hooks.back().get();
}

KeyboardHookHandle installDisplayKeyboardHook(KeyboardHookProc proc) {
    if (!proc || !onGuiThread())
        return nullptr;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return installKeyboardHook(proc);
    HookChain& hooks = chain();
    if (!hooks.displayKeys) {
        hooks.displayRecorder = KeyEventRecorder();
        hooks.seenOnce.clear();
        auto* keys = new XDisplayKeys(&seenOnDisplay);
        if (!keys->started()) {
            delete keys;
            return installKeyboardHook(proc);
        }
        hooks.displayKeys = keys;
    }
    // The program's windows tell their keys too.
    if (hooks.application != QCoreApplication::instance()) {
        hooks.application = QCoreApplication::instance();
        hooks.application->installEventFilter(&hooks.filter);
    }
    hooks.hooks.push_back(std::make_unique<KeyboardHookEntry>());
    hooks.hooks.back()->proc = proc;
    hooks.hooks.back()->wholeDisplay = true;
    return hooks.hooks.back().get();
}

bool removeKeyboardHook(KeyboardHookHandle hook) {
    HookChain& hooks = chain();
    const auto found = std::find_if(hooks.hooks.begin(), hooks.hooks.end(),
                                    [hook](const auto& entry) { return entry.get() == hook; });
    if (!hook || found == hooks.hooks.end() || (*found)->removed)
        return false;
    (*found)->removed = true;
    if (hooks.delivering == 0)
        dropRemovedHooks(hooks);
    return true;
}

int installedKeyboardHookCount() {
    const HookChain& hooks = chain();
    return int(std::count_if(hooks.hooks.begin(), hooks.hooks.end(),
                             [](const auto& entry) { return !entry->removed; }));
}

void deliverKeyRecord(const LowLevelKeyRecord& record) {
    deliverTo(record, false);
}

namespace {

void deliverTo(const LowLevelKeyRecord& record, bool wholeDisplay) {
    HookChain& hooks = chain();
    if (hooks.hooks.empty())
        return;
    ++hooks.delivering;
    // Hooks installed by a hook during this delivery wait for the next record.
    const std::size_t count = hooks.hooks.size();
    for (std::size_t i = count; i-- > 0;) {
        KeyboardHookEntry& entry = *hooks.hooks[i];
        if (entry.removed || entry.wholeDisplay != wholeDisplay)
            continue;
        LowLevelKeyRecord copy = record;
        entry.proc(&copy);
    }
    if (--hooks.delivering == 0)
        dropRemovedHooks(hooks);
}

}  // namespace

#include "keyboard/app/single_instance.h"

#include "keyboard/platform/system/named_mutex.h"
#include "keyboard/platform/system/process_list.h"
#include "keyboard/platform/system/shell_execute.h"
#include "keyboard/platform/system/sleeper.h"
#include "keyboard/platform/window/picture.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"

namespace {

bool EqualsIgnoringCase(const std::u16string& a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char16_t c) {
            return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
        };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The lock that AppGlobals::hMutex points at while it is held.
NamedMutex& InstanceMutex() {
    static NamedMutex* mutex = new NamedMutex;
    return *mutex;
}

// The instance of this program that holds this session's lock: the process whose id the lock
// file holds, while it runs under this program's name; 0 when another program holds it. The
// holder writes its id right after it takes the lock: while the file holds no id, or the id
// of an ended holder, a start that knows the lock taken gives it a moment (a second at most).
uint32_t LockHoldingInstance(bool knownTaken) {
    for (int tries = knownTaken ? 0 : 99; tries < 100; ++tries) {
        const uint32_t holder = NamedMutex::HolderProcessId(kInstanceMutexName);
        const std::u16string name = holder != 0 ? ProcessExeName(holder) : std::u16string();
        if (!name.empty())
            return EqualsIgnoringCase(name, g_exeName) ? holder : 0;
        if (tries < 99)
            GetSystemSleeper().Sleep(10, nullptr);
    }
    return 0;
}

[[noreturn]] void SignalRunningInstanceAndEnd(uint32_t processId, LPARAM mode) {
    EnumProcessWindows(processId, &SignalInstanceWindow, mode);
    ExitProcess(0);
}

}  // namespace

BOOL SignalInstanceWindow(const ProcessWindow& window, LPARAM mode) {
    if (window.userData != MAIN_WINDOW_TAG)
        return TRUE;
    // The hand-over does not wait for the window: a box it opens is the running instance's.
    if (mode == SIGNAL_OPEN)
        PostProcessWindowMessage(window, WM_MAIN_OPEN, MAIN_TAG_OPEN, 0);
    else if (mode == SIGNAL_KILL)
        SendProcessWindowMessage(window, WM_MAIN_KILL, MAIN_TAG_KILL, 0);
    return FALSE;
}

void RunStartChecks(const std::vector<std::u16string>& arguments) {
    AppGlobals::bNoAutoOpen.store(FALSE);
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (EqualsIgnoringCase(arguments[i], u"/Kill")) {
            // This session's instance first, as for a hand-over.
            uint32_t running = LockHoldingInstance(false);
            if (running == 0)
                running = FindProcessByExeName(g_exeName);
            if (running != 0)
                SignalRunningInstanceAndEnd(running, SIGNAL_KILL);
        } else if (EqualsIgnoringCase(arguments[i], u"/Start")) {
            AppGlobals::bNoAutoOpen.store(TRUE);
        }
    }
    // One atomic try: of two simultaneous starts exactly one takes the lock. The instance
    // handed over to is the one holding it: an instance of another session of the user has a
    // lock of its own, and a socket this session may not reach.
    NamedMutex& mutex = InstanceMutex();
    if (mutex.TryCreate(kInstanceMutexName) == NamedMutexResult::Exists) {
        if (const uint32_t running = LockHoldingInstance(true))
            SignalRunningInstanceAndEnd(running, SIGNAL_OPEN);
        // Another program holds the lock: this start goes on as a second copy.
    }
    AppGlobals::hMutex.store(mutex.IsHeld() ? &mutex : nullptr);
    ShellExecute(u"open", g_companionPath, u"", u"", kShowHidden);
}

void CloseInstanceMutex() {
    if (AppGlobals::hMutex.exchange(nullptr) != nullptr)
        InstanceMutex().Close();
}

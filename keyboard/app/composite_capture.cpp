// The key editor's key capture (single-key page) and macro recording (macro page), both through
// the keyboard hooks: the thread hook for the ordinary keys, the low-level one for the Windows
// keys (and the Application key while capturing). Taken keys are swallowed; the multimedia keys
// are never taken and go on. GUI thread only.
#include "keyboard/app/composite_editor.h"
#include "keyboard/app/key_table.h"
#include "keyboard/app/record_delay_setting.h"
#include "keyboard/device/key_codes.h"
#include "keyboard/device/key_names.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/platform/window/keyboard_hooks.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/program/language_texts.h"
#include "keyboard/program/program_state.h"

#include <iterator>

namespace {

// The editor whose single-key page installed the capture hooks.
Kelvrin_DlgComposite* g_captureEditor = nullptr;

constexpr uint32_t kPreviousStateBit = 1u << 30;
constexpr uint32_t kReleaseBit = 1u << 31;
constexpr KeyCode kPrintScreenCode = 311;
constexpr int kMaxRecordedRows = 4000;
constexpr uint32_t kFixedRecordDelayMs = 50;

Kelvrin_DlgComposite* RecordingEditor() {
    CWnd* w = CWnd::FromHandle(g_profile.recorder.recordTarget);
    return w ? dynamic_cast<Kelvrin_DlgComposite*>(w) : nullptr;
}

bool IsKeyMessage(WPARAM message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

}  // namespace

// ---- Key capture --------------------------------------------------------------------------

void Kelvrin_DlgComposite::InstallCaptureHooks() {
    MacroRecorderState& r = g_profile.recorder;
    g_captureEditor = this;
    if (!r.captureHook)
        r.captureHook = SetWindowsHookEx(WH_KEYBOARD, &KeyCaptureHook, nullptr, 0);
    if (!r.captureLLHook)
        r.captureLLHook = SetWindowsHookEx(WH_KEYBOARD_LL, &KeyCaptureLLHook, nullptr, 0);
}

void Kelvrin_DlgComposite::RemoveCaptureHooks() {
    MacroRecorderState& r = g_profile.recorder;
    if (g_captureEditor && g_captureEditor != this)
        return;  // another editor's capture
    if (r.captureHook)
        UnhookWindowsHookEx(r.captureHook);
    if (r.captureLLHook)
        UnhookWindowsHookEx(r.captureLLHook);
    r.captureHook = r.captureLLHook = nullptr;
    g_captureEditor = nullptr;
}

void Kelvrin_DlgComposite::TakeCapturedKey(uint16_t key) {
    m_capturedKey = key;
    char16_t name[260];
    GetKeyDisplayName(key, name, std::size(name));
    m_keyEdit.SetWindowText(name);
    m_page = ASSIGN_KEY;
    m_bKeepRecord = FALSE;
    SetDirty(TRUE);
}

LRESULT Kelvrin_DlgComposite::KeyCaptureHook(int code, WPARAM wParam, LPARAM lParam) {
    const HHOOK self = g_profile.recorder.captureHook;
    Kelvrin_DlgComposite* editor = g_captureEditor;
    if (code != HC_ACTION || !editor)
        return CallNextHookEx(self, code, wParam, lParam);
    const uint32_t flags = static_cast<uint32_t>(lParam);
    const KeyCode key = KeyCodeFromHookKey(static_cast<unsigned>(wParam), flags);
    if (key == 0 || IsInKeyTable(key))
        return CallNextHookEx(self, code, wParam, lParam);
    // Print Screen reports its release only.
    const bool down = key == kPrintScreenCode || (flags & (kReleaseBit | kPreviousStateBit)) == 0;
    if (down && editor->m_kbChoice.GetCheck() == static_cast<int>(BST_CHECKED))
        editor->TakeCapturedKey(key);
    return 1;
}

LRESULT Kelvrin_DlgComposite::KeyCaptureLLHook(int code, WPARAM wParam, LPARAM lParam) {
    const HHOOK self = g_profile.recorder.captureLLHook;
    Kelvrin_DlgComposite* editor = g_captureEditor;
    const auto* record = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    if (code != HC_ACTION || !editor || !record || !IsKeyMessage(wParam))
        return CallNextHookEx(self, code, wParam, lParam);
    KeyCode key = 0;
    switch (record->vkCode) {
        case VK_LWIN:
            key = 347;
            break;
        case VK_RWIN:
            key = 348;
            break;
        case VK_APPS:
            key = 349;
            break;
        default:
            return CallNextHookEx(self, code, wParam, lParam);
    }
    // Whatever KB or MOU says.
    editor->TakeCapturedKey(key);
    return 1;
}

// ---- Macro recording ----------------------------------------------------------------------

void Kelvrin_DlgComposite::OnRecord() {
    MacroRecorderState& r = g_profile.recorder;
    const int language = GetLanguageIndex();
    if (!m_bRecording) {
        if (!MacroAt(m_currentMacro))
            return;  // nothing to record into
        m_bRecording = TRUE;
        m_record.SetWindowText(LoadLangText(u"MACRO_ACTION_STOP_RECORD", language));
        m_record.SetChecked(TRUE, TRUE);
        for (CWnd* w : {static_cast<CWnd*>(&m_addMacro), static_cast<CWnd*>(&m_deleteMacro),
                        static_cast<CWnd*>(&m_macroList)})
            w->EnableWindow(FALSE);
        r.recording = TRUE;
        r.lastTick = GetTickCount();
        r.recordTarget = GetSafeHwnd();
        g_lastWinKeyDown = 0;
        if (!r.recordHook)
            r.recordHook = SetWindowsHookEx(WH_KEYBOARD, &MacroRecordHook, nullptr, 0);
        if (!r.recordLLHook)
            r.recordLLHook = SetWindowsHookEx(WH_KEYBOARD_LL, &MacroRecordLLHook, nullptr, 0);
        return;
    }
    m_bRecording = FALSE;
    // Also on the way out, when the controls may be gone.
    if (m_record.IsWindow()) {
        m_record.SetWindowText(LoadLangText(u"MACRO_ACTION_RECORD", language));
        m_record.SetChecked(FALSE, TRUE);
    }
    for (CWnd* w : {static_cast<CWnd*>(&m_addMacro), static_cast<CWnd*>(&m_deleteMacro),
                    static_cast<CWnd*>(&m_macroList)})
        if (w->IsWindow())
            w->EnableWindow(TRUE);
    if (r.recordHook)
        UnhookWindowsHookEx(r.recordHook);
    if (r.recordLLHook)
        UnhookWindowsHookEx(r.recordLLHook);
    r.recordHook = r.recordLLHook = nullptr;
    r.recording = FALSE;
    r.recordTarget = nullptr;
    g_lastWinKeyDown = 0;
}

void Kelvrin_DlgComposite::StopRecording() {
    if (m_bRecording)
        OnRecord();
}

void Kelvrin_DlgComposite::AddRecordedEvent(uint32_t delay, uint16_t key, uint16_t action) {
    if (m_events.GetItemCount() >= kMaxRecordedRows)
        return;
    const MacroKeyEvent event{m_recordDelay == 1 ? delay : kFixedRecordDelayMs, key, action};
    InsertEventRow(event, TRUE, TRUE, TRUE, FALSE);
}

LRESULT Kelvrin_DlgComposite::MacroRecordHook(int code, WPARAM wParam, LPARAM lParam) {
    MacroRecorderState& r = g_profile.recorder;
    Kelvrin_DlgComposite* editor = RecordingEditor();
    if (code != HC_ACTION || !editor)
        return CallNextHookEx(r.recordHook, code, wParam, lParam);
    const uint32_t flags = static_cast<uint32_t>(lParam);
    const KeyCode key = KeyCodeFromHookKey(static_cast<unsigned>(wParam), flags);
    if (key == 0 || IsInKeyTable(key))
        return CallNextHookEx(r.recordHook, code, wParam, lParam);
    const bool up = (flags & kReleaseBit) != 0;
    if (!up && (flags & kPreviousStateBit) != 0)
        return 1;  // autorepeat
    const DWORD now = GetTickCount();
    // These keys report no key-down of their own.
    if (IsUpOnlyKey(key))
        editor->AddRecordedEvent(2, key, 0);
    editor->AddRecordedEvent(now - r.lastTick, key, up ? 1 : 0);
    r.lastTick = now;
    return 1;
}

LRESULT Kelvrin_DlgComposite::MacroRecordLLHook(int code, WPARAM wParam, LPARAM lParam) {
    MacroRecorderState& r = g_profile.recorder;
    Kelvrin_DlgComposite* editor = RecordingEditor();
    const auto* record = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    if (code != HC_ACTION || !editor || !record)
        return CallNextHookEx(r.recordLLHook, code, wParam, lParam);
    const bool down = wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN;
    const UINT vk = record->vkCode;
    const bool repeat = down && vk == g_lastWinKeyDown;
    if (!down)
        g_lastWinKeyDown = 0;
    KeyCode key = 0;
    if (vk == VK_LWIN)
        key = 347;
    else if (vk == VK_RWIN)
        key = 348;
    else
        return CallNextHookEx(r.recordLLHook, code, wParam, lParam);  // Application key too
    if (down)
        g_lastWinKeyDown = vk;
    if (!repeat) {
        const DWORD now = GetTickCount();
        editor->AddRecordedEvent(now - r.lastTick, key, down ? 0 : 1);
        r.lastTick = now;
    }
    return 1;
}

// ---- Record-delay choice ------------------------------------------------------------------

void Kelvrin_DlgComposite::LoadRecordDelayChoice() {
    m_recordDelay = SaveRecordDelaySetting(static_cast<unsigned>(ReadRecordDelaySetting()));
    m_delayChoice.SetCheck(m_recordDelay == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void Kelvrin_DlgComposite::OnRecordDelayCheck() {
    m_recordDelay = SaveRecordDelaySetting(m_recordDelay == 1 ? 0u : 1u);
    m_delayChoice.SetCheck(m_recordDelay == 1 ? BST_CHECKED : BST_UNCHECKED);
}

#pragma once

// The button panel's window for the function COMBO KEY: up to four modifiers (Shift, Ctrl, Win,
// Alt, each left or right) and one ordinary key, captured through its keyboard hook and shown as
// key names joined by " + ". STOP reports the combination with SetComboKeyValue. Only one
// instance may exist at a time (its hook finds it through s_pComboKeyWindow). GUI thread only.

#include "mouse/editors/key_window_capture.h"
#include "mouse/platform/keyboard_hook.h"
#include "mouse/widgets/ui_scale.h"

#include <QWidget>

struct KeyInfo;
class VelLabel;
class VelPushButton;

// The slots of a combination, in the order they are shown.
enum ComboKeySlot { kComboShift = 0, kComboCtrl, kComboWin, kComboAlt, kComboOrdinary };
inline constexpr int kComboSlotCount = 5;
// Per slot the left and the right key code (the ordinary key: its code and 0).
using HotKeyPair = quint8[2];

class VelComboKeyWindow : public QWidget {
    Q_OBJECT
public:
    // Capturing at once, with its hook installed.
    explicit VelComboKeyWindow(QWidget* parent);

    // A captured key (converted code and the record's flags), from ComboKeyHookProc while
    // capturing. A press updates the held keys and shows them; a release only updates them.
    void OnKeyEvent(int code, int flags);
    // Shows the combination stored in a button's key entries (each key's press and release
    // entry, the first ten entries read); emits nothing.
    void SetComboKey(const KeyInfo* keys);
    // Shown: hook installed, capturing afresh. Hidden: hook removed.
    void ShowEditor(bool show);
    void SetScale(double scale);
    // Texts in the installed translation; the children stay where they are.
    void Retranslate();

    KeyWindowCapture<VelComboKeyWindow> m_capture;
    int m_iLastScanCode = 0;
    int m_iLastFlags = 0;
    quint8 m_bCapturing = 1;
    // -1 from EDIT or ShowEditor(true) until the next key event, then 0.
    int m_iKeyCount = -1;
    // The combination last shown: modifier states (0 none, 1 left, 2 or more right) and the
    // ordinary key (1 present).
    quint8 iComboKey[kComboSlotCount] = {};
    // The live state of the same slots while keys go down and up.
    quint8 m_iHeldKey[kComboSlotCount] = {};
    HotKeyPair iHotKeyCode[kComboSlotCount] = {};
    double m_dScale = ScaleFactor();  // the program-wide factor when the window was made
    VelLabel* m_pLblTitle = nullptr;
    VelPushButton* m_pBtnKey = nullptr;
    VelPushButton* m_pBtnStop = nullptr;
    VelPushButton* m_pBtnEdit = nullptr;

signals:
    // iComboKey and iHotKeyCode of the window; emitted only by STOP.
    void SetComboKeyValue(quint8* comboKey, HotKeyPair* hotKeyCode);

public slots:
    // STOP (refused until a key event came since EDIT) ends the capture and emits; EDIT starts
    // it again.
    void OnEditButtonClicked();

private:
    // Creates the children, then Retranslate.
    void buildUi();
    // The names of the held slots joined by " + " on the key button; the live states become the
    // shown combination.
    void showHeldKeys();
};

// The one combo-key window, or nullptr.
extern VelComboKeyWindow* s_pComboKeyWindow;

// The combo-key window's hook: while it captures, converts the scan code (written back into the
// record) and hands code and flags to OnKeyEvent.
void ComboKeyHookProc(LowLevelKeyRecord* record);

#pragma once

// The button panel's window for the function FIRE KEY: what is fired (left, right or middle
// mouse button, or a keyboard key captured through its keyboard hook, except the keys typed into
// its own edits), how many times and with which delay. Every change is reported at once with
// SetFireKeyValue. Only one instance may exist at a time (its hook finds it through
// s_pFireKeyWindow). GUI thread only.

#include "mouse/editors/key_window_capture.h"
#include "mouse/platform/keyboard_hook.h"
#include "mouse/widgets/ui_scale.h"

#include <QWidget>

#include <array>

struct ButtonInfo;
class QCheckBox;
class QLineEdit;
class VelLabel;
class VelPushButton;

// What a fire key fires.
enum FireKeyType : quint8 { kFireLeft = 0, kFireRight = 1, kFireMiddle = 2, kFireKeyboardKey = 3 };
inline constexpr int kFireKeyTypeCount = 4;

class VelFireKeyWindow : public QWidget {
    Q_OBJECT
public:
    // Capturing, with its hook installed; no type box checked until SetFireKey.
    explicit VelFireKeyWindow(QWidget* parent);

    // A captured key (converted code and the record's flags), from FireKeyHookProc while
    // capturing a keyboard key: a new code or flags becomes the key and is shown; nothing is
    // emitted.
    void OnHookKey(int code, int flags);
    // Shows a button's fire-key settings (`Res1`, `LoopNumber`, `KeyNumber`); a stored 0 for
    // times or delay shows and is reported as 3 or 10.
    void SetFireKey(const ButtonInfo& button);
    // Shown: hook installed, capturing. Hidden: hook removed.
    void ShowEditor(bool show);
    // Places the children and sets the boxes' and edits' font at that scale.
    void SetScale(double scale);
    // Texts in the installed translation, then SetScale(m_dScale).
    void Retranslate();

    KeyWindowCapture<VelFireKeyWindow> m_capture;
    int m_iLastScanCode = 0;
    int m_iLastFlags = 0;
    quint8 m_bCapturing = 1;
    quint8 m_iType = kFireLeft;
    quint8 m_iKeyCode = 0;
    double m_dScale = ScaleFactor();  // the program-wide factor when the window was made
    VelLabel* m_pLblTitle = nullptr;
    VelLabel* m_pLblTimes = nullptr;
    VelLabel* m_pLblDelay = nullptr;
    VelPushButton* m_pBtnKey = nullptr;
    VelPushButton* m_pBtnStop = nullptr;
    VelPushButton* m_pBtnEdit = nullptr;
    std::array<QCheckBox*, kFireKeyTypeCount> m_pChkType{};
    QLineEdit* m_pEditTimes = nullptr;
    QLineEdit* m_pEditDelay = nullptr;

signals:
    // Key code, type, times and delay, each its low 8 bits.
    void SetFireKeyValue(quint8 iScan, quint8 iType, quint8 iTimes, quint8 iDelay);

public slots:
    // A type box was clicked: it becomes the type, which is reported.
    void checkbtn_clicked();
    // Either edit's text changed (typed or set): the settings are reported.
    void OnEditDataChanged(const QString& text);
    // STOP ends the capture and reports; EDIT starts it again.
    void OnEditButtonClicked();

private:
    // Creates the children, then Retranslate.
    void buildUi();
    // The boxes, buttons and capture state of m_iType.
    void applyType();
    void emitValue();
};

// The one fire-key window, or nullptr.
extern VelFireKeyWindow* s_pFireKeyWindow;

// The fire-key window's hook: while it captures a keyboard key, converts the scan code (written
// back into the record) and hands code and flags to OnHookKey.
void FireKeyHookProc(LowLevelKeyRecord* record);

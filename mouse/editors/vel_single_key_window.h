#pragma once

// The button panel's window for the function SINGLE KEY: the name of the captured key, and STOP
// (capturing) or EDIT (idle). Keys come through its keyboard hook while it captures; STOP reports
// the key with SetSingleKeyValue. Only one instance may exist at a time (its hook finds it
// through s_pSingleKeyWindow). GUI thread only.

#include "mouse/editors/key_window_capture.h"
#include "mouse/platform/keyboard_hook.h"
#include "mouse/widgets/ui_scale.h"

#include <QWidget>

class VelLabel;
class VelPushButton;

class VelSingleKeyWindow : public QWidget {
    Q_OBJECT
public:
    // Capturing at once, with its hook installed.
    explicit VelSingleKeyWindow(QWidget* parent);

    // A captured key (converted code and the record's flags), from SingleKeyHookProc while
    // capturing: a new code or flags becomes the current key and is shown.
    void OnHookKey(int code, int flags);
    // Shows a stored key and makes it the current one; emits nothing.
    void SetKeyCode(int code);
    // Shown: hook installed, capturing. Hidden: hook removed, capturing state kept.
    void ShowEditor(bool show);
    // Places the children at that scale.
    void SetScale(double scale);
    // Texts in the installed translation, then the children placed again.
    void Retranslate();

    KeyWindowCapture<VelSingleKeyWindow> m_capture;
    int m_iLastScanCode = 0;
    int m_iLastFlags = 0;
    quint8 m_bCapturing = 1;
    quint8 m_iKeyCode = 0;
    double m_dScale = ScaleFactor();  // the program-wide factor when the window was made
    VelLabel* m_pLblTitle = nullptr;
    VelPushButton* m_pBtnKey = nullptr;
    VelPushButton* m_pBtnStop = nullptr;
    VelPushButton* m_pBtnEdit = nullptr;

signals:
    // The key code; emitted only by STOP.
    void SetSingleKeyValue(quint8 code);

public slots:
    // STOP ends the capture and emits the key, EDIT starts it again; the key button does nothing.
    void OnEditButtonClicked();

private:
    // Creates the children, then Retranslate.
    void buildUi();
};

// The one single-key window, or nullptr.
extern VelSingleKeyWindow* s_pSingleKeyWindow;

// The single-key window's hook: while it captures, writes a debug line, converts the scan code
// (written back into the record) and hands code and flags to OnHookKey.
void SingleKeyHookProc(LowLevelKeyRecord* record);

#pragma once
// Dialogs: a dialog template (size, style, items) registered by id, shown modally with a
// nested message loop (DoModal) or modeless (Create). Every showing builds a new window
// with new item windows; the dialog object and its member controls persist between
// showings and bind to the new windows in DoDataExchange (DDX_Control).

#include "keyboard/platform/window/window.h"

#include <string>
#include <vector>

// Item window kinds of a template.
enum class DialogItemKind { Button, Static, Custom };

struct DialogItemTemplate {
    UINT id = 0;
    DialogItemKind kind = DialogItemKind::Static;
    Rect rect;  // pixels, dialog client coordinates
    DWORD style = WS_VISIBLE;
    std::u16string text;
};

struct DialogTemplate {
    UINT id = 0;
    int width = 0;  // pixels
    int height = 0;
    DWORD style = WS_POPUP | WS_VISIBLE;
    DWORD exStyle = 0;
    std::u16string caption;
    std::vector<DialogItemTemplate> items;
};

// Registers (or replaces) a template. Any thread before the dialog is shown.
void RegisterDialogTemplate(const DialogTemplate& t);
const DialogTemplate* FindDialogTemplate(UINT id);

class CDataExchange {
public:
    CDataExchange(class CDialog* dlg, BOOL saveAndValidate)
        : m_pDlgWnd(dlg), m_bSaveAndValidate(saveAndValidate) {}
    class CDialog* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
    BOOL failed = FALSE;
};

// Binds a member control to the dialog item id (once per window: a control that is
// already bound to this dialog's window stays as it is).
void DDX_Control(CDataExchange* dx, UINT id, CWnd& control);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Builds the window, runs OnInitDialog, shows the dialog and runs a nested message
    // loop until EndDialog; the window is destroyed before it returns. Returns the
    // EndDialog result, or -1 when the template is unknown or the window cannot be made.
    virtual intptr_t DoModal();
    // Builds a modeless dialog window; it shows itself when the template says WS_VISIBLE.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // Ends a modal dialog (its loop returns result) or hides a modeless one.
    void EndDialog(intptr_t result);
    UINT GetTemplateId() const { return templateId_; }

    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    // Enter, Esc and Tab for the dialog's own windows: Enter sends IDOK, Esc IDCANCEL
    // (unless the focused item asks for the key through WM_GETDLGCODE).
    BOOL IsDialogMessage(MSG* msg);

    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* /*dx*/) {}
    // Whether DoModal shows the window once OnInitDialog returned. A dialog that starts hidden
    // (in the notification area) returns FALSE: its window is never mapped until it is shown.
    virtual BOOL ShowsWhenModalStarts() const { return TRUE; }
    BOOL OnCommand(WPARAM w, LPARAM l) override;
    void OnClose() override;

    CWnd* m_pParentWnd = nullptr;

private:
    BOOL BuildWindow(CWnd* parent);
    UINT templateId_ = 0;
    bool endRequested_ = false;
    intptr_t result_ = 0;
    void* loop_ = nullptr;  // the running nested loop
};

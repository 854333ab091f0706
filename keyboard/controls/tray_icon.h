#pragma once
// The program's icon in the notification area. A right click shows the first popup of the
// menu resource with the icon's id (its first item the default), a double click runs that
// item's command, and the icon is added again when a new tray host announces itself
// ("TaskbarCreated"). It hears its callback message and that announcement through hooks on
// its window and the window's top-level parent. GUI thread only.

#include "keyboard/controls/subclass_wnd.h"
#include "keyboard/platform/window/tray.h"

class CTrayIcon {
public:
    CTrayIcon();
    // Removes the icon; the hooks unhook.
    virtual ~CTrayIcon();
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;

    // Adds the icon (tip cut to 127 characters) for the window, whose procedure then gets
    // callbackMessage for mouse actions on it; id is also the id of its menu resource.
    // FALSE for a null or dead window and when the tray refuses the icon (no tray host):
    // such an icon is not added later.
    BOOL CreateTrayIcon(CWnd* window, UINT callbackMessage, const char16_t* tip, HICON icon,
                        UINT id);
    // Deletes the icon from the notification area when it is shown.
    void RemoveTrayIcon();
    // Shows the icon resource (LoadIcon); FALSE when the icon is not shown or the tray
    // refuses the change.
    BOOL SetTrayIconResource(UINT iconResourceId);
    // New tip, cut to 127 characters; FALSE when the icon is not shown or the tray refuses.
    BOOL SetTrayTip(const char16_t* text);
    // A mouse action on an icon: FALSE for another icon id (or a menu that cannot be
    // loaded), else TRUE.
    virtual LRESULT OnTrayCallback(WPARAM iconId, LPARAM mouseMessage);

    BOOL IsShown() const { return m_bShown; }
    const NOTIFYICONDATAW& GetNotifyData() const { return m_nid; }

    class CTrayHook : public CSubclassWnd {
    public:
        LRESULT HookProc(UINT msg, WPARAM w, LPARAM l) override;
        CTrayIcon* m_pTrayIcon = nullptr;
    };

private:
    // After "TaskbarCreated": a shown icon is deleted and added again.
    void AddAgain();

    BOOL m_bShown = FALSE;
    BOOL m_bHidden = FALSE;
    NOTIFYICONDATAW m_nid;
    CTrayHook m_hookWindow;
    CTrayHook m_hookParent;
};

#pragma once
// A notification area for tests: it keeps the icons as a tray host would, records every
// call, and injects what the desktop would send: mouse actions on an icon and the
// "TaskbarCreated" of a tray host that restarts.

#include "keyboard/platform/window/tray.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class RecordingTrayService : public TrayService {
public:
    struct Icon {
        UINT callback = 0;
        HICON icon = nullptr;
        std::u16string tip;
    };
    struct Call {
        DWORD message = 0;
        HWND hwnd = nullptr;
        UINT id = 0;
        UINT flags = 0;
        BOOL result = FALSE;
    };

    // While there is no host, every add fails.
    void SetHostPresent(bool present);
    // The host goes and comes back: every icon is gone, then "TaskbarCreated" is
    // broadcast to the top-level windows.
    void RestartHost();
    // Posts the icon's callback message to its window, as a mouse action on it would;
    // FALSE when there is no such icon.
    BOOL Click(HWND hwnd, UINT id, UINT mouseMessage);

    bool Has(HWND hwnd, UINT id) const;
    Icon Get(HWND hwnd, UINT id) const;
    std::vector<Call> Calls() const;
    void ClearCalls();

    BOOL Notify(DWORD message, const NOTIFYICONDATAW& data) override;

private:
    mutable std::mutex mutex_;
    bool host_ = true;
    std::map<std::pair<HWND, UINT>, Icon> icons_;
    std::vector<Call> calls_;
};

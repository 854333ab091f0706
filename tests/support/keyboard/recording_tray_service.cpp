#include "tests/support/keyboard/recording_tray_service.h"

#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window.h"

void RecordingTrayService::SetHostPresent(bool present) {
    std::lock_guard<std::mutex> lock(mutex_);
    host_ = present;
}

void RecordingTrayService::RestartHost() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        icons_.clear();
        host_ = true;
    }
    BroadcastTaskbarCreated();
}

BOOL RecordingTrayService::Click(HWND hwnd, UINT id, UINT mouseMessage) {
    UINT callback = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = icons_.find({hwnd, id});
        if (it == icons_.end())
            return FALSE;
        callback = it->second.callback;
    }
    return PostMessage(hwnd, callback, id, static_cast<LPARAM>(mouseMessage));
}

bool RecordingTrayService::Has(HWND hwnd, UINT id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return icons_.count({hwnd, id}) != 0;
}

RecordingTrayService::Icon RecordingTrayService::Get(HWND hwnd, UINT id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = icons_.find({hwnd, id});
    return it == icons_.end() ? Icon{} : it->second;
}

std::vector<RecordingTrayService::Call> RecordingTrayService::Calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

void RecordingTrayService::ClearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

BOOL RecordingTrayService::Notify(DWORD message, const NOTIFYICONDATAW& data) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::pair<HWND, UINT> key{data.hWnd, data.uID};
    auto it = icons_.find(key);
    BOOL result = FALSE;
    switch (message) {
        case NIM_ADD:
            if (it == icons_.end() && host_ && ::IsWindow(data.hWnd)) {
                Icon& icon = icons_[key];
                if (data.uFlags & NIF_MESSAGE)
                    icon.callback = data.uCallbackMessage;
                if (data.uFlags & NIF_ICON)
                    icon.icon = data.hIcon;
                if (data.uFlags & NIF_TIP)
                    icon.tip = TrayTipText(data);
                result = TRUE;
            }
            break;
        case NIM_MODIFY:
            if (it != icons_.end()) {
                if (data.uFlags & NIF_MESSAGE)
                    it->second.callback = data.uCallbackMessage;
                if (data.uFlags & NIF_ICON)
                    it->second.icon = data.hIcon;
                if (data.uFlags & NIF_TIP)
                    it->second.tip = TrayTipText(data);
                result = TRUE;
            }
            break;
        case NIM_DELETE:
            if (it != icons_.end()) {
                icons_.erase(it);
                result = TRUE;
            }
            break;
        default:
            break;
    }
    calls_.push_back(Call{message, data.hWnd, data.uID, data.uFlags, result});
    return result;
}

#include "tests/support/keyboard/recording_main_port.h"

#include "keyboard/platform/window/window_constants.h"

void RecordingMainPort::Record(Entry e) {
    e.thread = std::this_thread::get_id();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_back(std::move(e));
    }
    changed_.notify_all();
}

void RecordingMainPort::SetSendResult(UINT msg, LRESULT result) {
    std::lock_guard<std::mutex> lock(mutex_);
    sendResults_.emplace_back(msg, result);
}

void RecordingMainPort::QueueMessageBoxAnswer(int answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back(answer);
}

void RecordingMainPort::SetSendHook(std::function<void(UINT, WPARAM, LPARAM)> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    sendHook_ = std::move(hook);
}

std::vector<RecordingMainPort::Entry> RecordingMainPort::Entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
}

std::vector<RecordingMainPort::Entry> RecordingMainPort::EntriesOf(Op op) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Entry> out;
    for (const Entry& e : entries_) {
        if (e.op == op)
            out.push_back(e);
    }
    return out;
}

void RecordingMainPort::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
}

bool RecordingMainPort::WaitForEntries(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return entries_.size() >= count; });
}

LRESULT RecordingMainPort::SendMainMessage(UINT msg, WPARAM w, LPARAM l) {
    std::function<void(UINT, WPARAM, LPARAM)> hook;
    LRESULT result = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        hook = sendHook_;
        for (auto& [m, r] : sendResults_) {
            if (m == msg)
                result = r;
        }
    }
    if (hook)
        hook(msg, w, l);
    Record(Entry{Op::Send, msg, w, l, {}, {}, {}});
    return result;
}

BOOL RecordingMainPort::PostMainMessage(UINT msg, WPARAM w, LPARAM l) {
    Record(Entry{Op::Post, msg, w, l, {}, {}, {}});
    return TRUE;
}

BOOL RecordingMainPort::SetMainTimer(UINT_PTR id, UINT elapseMs) {
    Record(Entry{Op::SetTimer, static_cast<UINT>(id), elapseMs, 0, {}, {}, {}});
    return TRUE;
}

void RecordingMainPort::HideMainWindow() {
    Record(Entry{Op::Hide, 0, 0, 0, {}, {}, {}});
}

void RecordingMainPort::UpdateTrayIcon(BOOL statusIcon, UINT iconId) {
    Record(Entry{Op::TrayIcon, iconId, static_cast<WPARAM>(statusIcon), 0, {}, {}, {}});
}

int RecordingMainPort::ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                                      UINT type) {
    int answer = IDOK;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!answers_.empty()) {
            answer = answers_.front();
            answers_.pop_front();
        }
    }
    Record(Entry{Op::MessageBox, type, 0, 0, text, caption, {}});
    return answer;
}

#pragma once
// A main-window port for tests of the device threads: no window, a recorded timeline.

#include "keyboard/platform/window/device_port.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A test double that records the timeline of calls and answers from a script.
class RecordingMainPort : public MainWindowPort {
public:
    enum class Op { Send, Post, SetTimer, Hide, TrayIcon, MessageBox };
    struct Entry {
        Op op;
        UINT msg = 0;       // Send/Post: message; SetTimer: id; TrayIcon: icon id
        WPARAM wParam = 0;  // Send/Post: wParam; SetTimer: elapse; TrayIcon: status flag
        LPARAM lParam = 0;
        std::u16string text;  // MessageBox
        std::u16string caption;
        std::thread::id thread;
    };
    // Answers of SendMainMessage (by message number; 0 when unset) and of message boxes
    // (queued; IDOK when the queue is empty).
    void SetSendResult(UINT msg, LRESULT result);
    void QueueMessageBoxAnswer(int answer);
    // Called inside SendMainMessage, for tests that need the sender to block a while.
    void SetSendHook(std::function<void(UINT, WPARAM, LPARAM)> hook);

    std::vector<Entry> Entries() const;
    std::vector<Entry> EntriesOf(Op op) const;
    void Clear();
    // Waits until at least count entries are recorded; FALSE on time-out.
    bool WaitForEntries(size_t count, std::chrono::milliseconds timeout) const;

    LRESULT SendMainMessage(UINT msg, WPARAM w, LPARAM l) override;
    BOOL PostMainMessage(UINT msg, WPARAM w, LPARAM l) override;
    BOOL SetMainTimer(UINT_PTR id, UINT elapseMs) override;
    void HideMainWindow() override;
    void UpdateTrayIcon(BOOL statusIcon, UINT iconId) override;
    int ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                       UINT type) override;

private:
    void Record(Entry e);
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Entry> entries_;
    std::vector<std::pair<UINT, LRESULT>> sendResults_;
    std::deque<int> answers_;
    std::function<void(UINT, WPARAM, LPARAM)> sendHook_;
};

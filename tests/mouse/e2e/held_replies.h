#pragma once

// The simulated mouse's feature replies held back until the test has seen what it waits for.
// A call that waits in the hold blocks its own thread (the GUI thread, where the senders run),
// so the release comes from a thread of its own: once a call waits and `seen` holds there, or
// when the time is up, or at the destruction at the latest, whatever the test did meanwhile.

#include "sim/mouse/sim_mouse.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

class HeldReplies {
public:
    // Holds from now on. `seen` is asked on the releasing thread, only while a call waits; it
    // must not touch the GUI thread's objects.
    HeldReplies(std::function<bool()> seen, std::chrono::milliseconds limit)
        : seen_(std::move(seen)) {
        simmouse::holdFeatureReports(true);
        releaser_ = std::thread([this, limit] { releaseWhenSeen(limit); });
    }
    ~HeldReplies() {
        stop_ = true;
        releaser_.join();
        simmouse::holdFeatureReports(false);
    }
    HeldReplies(const HeldReplies&) = delete;
    HeldReplies& operator=(const HeldReplies&) = delete;

    // Whether a call waited in the hold, and whether `seen` held while it waited.
    bool waited() const { return waited_; }
    bool seen() const { return seenWhileHeld_; }

private:
    void releaseWhenSeen(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!stop_ && std::chrono::steady_clock::now() < end) {
            if (simmouse::heldFeatureReportCalls() > 0) {
                waited_ = true;
                if (seen_()) {
                    seenWhileHeld_ = true;
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        simmouse::holdFeatureReports(false);
    }

    std::function<bool()> seen_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> waited_{false};
    std::atomic<bool> seenWhileHeld_{false};
    std::thread releaser_;
};

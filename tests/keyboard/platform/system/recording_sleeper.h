#pragma once

// A Sleeper for tests: records every pause asked for (length and thread) and pauses for the
// asked time divided by a factor, still ending early on a stop request or a wake. Pauses of a
// held length end only on a stop request or a wake (or after a minute).

#include "keyboard/platform/system/sleeper.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

class RecordingSleeper : public Sleeper {
public:
    struct Pause {
        unsigned ms;
        std::thread::id thread;
    };

    // Real pauses last ms / divisor (at least 1 ms for a pause above 0).
    explicit RecordingSleeper(unsigned divisor = 10) : divisor_(divisor == 0 ? 1 : divisor) {}

    // Runs at the start of every pause, on the pausing thread, outside the sleeper's lock. Set it
    // before any thread pauses here.
    void SetBeforePause(std::function<void(unsigned ms)> hook) { beforePause_ = std::move(hook); }

    bool Sleep(unsigned ms, const StopSignal* stop) override {
        if (beforePause_) {
            beforePause_(ms);
        }
        bool held = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            pauses_.push_back({ms, std::this_thread::get_id()});
            held = stop != nullptr && heldLength_ && *heldLength_ == ms;
            holding_ += held;
        }
        changed_.notify_all();
        if (held) {
            const bool passed = system_.Sleep(kHoldLimitMs, stop);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                --holding_;
            }
            changed_.notify_all();
            return passed;
        }
        unsigned real = ms / divisor_;
        if (real == 0 && ms > 0) {
            real = 1;
        }
        return system_.Sleep(real, stop);
    }

    // From now on, pauses of that length (with a stop signal) last until stopped or woken.
    void HoldPauses(unsigned ms) {
        std::lock_guard<std::mutex> lock(mutex_);
        heldLength_ = ms;
    }

    // Waits until a held pause is in progress; false on time-out.
    bool WaitUntilHolding(std::chrono::milliseconds timeout) const {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return holding_ > 0; });
    }

    std::vector<Pause> Pauses() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return pauses_;
    }

    // Pauses of that length asked for by one thread (or by any, for the default id).
    size_t Count(unsigned ms, std::thread::id thread = {}) const {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t n = 0;
        for (const Pause& p : pauses_) {
            if (p.ms == ms && (thread == std::thread::id() || p.thread == thread)) {
                ++n;
            }
        }
        return n;
    }

    // Waits until at least count pauses of that length were asked for; false on time-out.
    bool WaitForPauses(unsigned ms, size_t count, std::chrono::milliseconds timeout) const {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] {
            size_t n = 0;
            for (const Pause& p : pauses_) {
                n += p.ms == ms;
            }
            return n >= count;
        });
    }

private:
    static constexpr unsigned kHoldLimitMs = 60000;

    const unsigned divisor_;
    SystemSleeper system_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Pause> pauses_;
    std::optional<unsigned> heldLength_;
    size_t holding_ = 0;
    std::function<void(unsigned)> beforePause_;
};

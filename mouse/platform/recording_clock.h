#pragma once

// The macro recorder's clock: milliseconds on a monotonic clock, never 0 (the recorder keeps 0
// for "no key yet"). Tests install a clock of their own that they advance. GUI thread.

#include <cstdint>

class RecordingClock {
public:
    virtual ~RecordingClock() = default;
    // Milliseconds since some fixed start, at least 1; never goes back.
    virtual std::int64_t nowMs() = 0;
};

// The installed clock, else the system's monotonic clock.
RecordingClock& recordingClock();

// Makes recordingClock() return `clock` (not owned; it must outlive its use); nullptr gives the
// system's back. Returns the clock installed before, nullptr for none.
RecordingClock* installRecordingClock(RecordingClock* clock);

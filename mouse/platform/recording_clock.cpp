#include "mouse/platform/recording_clock.h"

#include <QElapsedTimer>

namespace {

class SystemRecordingClock : public RecordingClock {
public:
    SystemRecordingClock() { m_Timer.start(); }
    std::int64_t nowMs() override { return m_Timer.elapsed() + 1; }

private:
    QElapsedTimer m_Timer;
};

RecordingClock* s_pInstalled = nullptr;

}  // namespace

RecordingClock& recordingClock() {
    if (s_pInstalled)
        return *s_pInstalled;
    static SystemRecordingClock system;
    return system;
}

RecordingClock* installRecordingClock(RecordingClock* clock) {
    RecordingClock* previous = s_pInstalled;
    s_pInstalled = clock;
    return previous;
}

#include "tests/support/keyboard/recording_desktop_opener.h"

RecordingDesktopOpener::RecordingDesktopOpener() : previous_(SetDesktopOpener(this)) {}

RecordingDesktopOpener::~RecordingDesktopOpener() {
    SetDesktopOpener(previous_);
}

bool RecordingDesktopOpener::Start(const std::u16string& argument) {
    std::lock_guard<std::mutex> lock(mutex_);
    arguments_.push_back(argument);
    return result_;
}

void RecordingDesktopOpener::SetResult(bool started) {
    std::lock_guard<std::mutex> lock(mutex_);
    result_ = started;
}

std::vector<std::u16string> RecordingDesktopOpener::Arguments() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return arguments_;
}

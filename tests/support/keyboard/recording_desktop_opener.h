#pragma once
// A desktop opener for tests: records every argument, starts nothing, and answers from a
// switch. It puts itself in place while it lives.

#include "keyboard/platform/system/desktop_opener.h"

#include <mutex>
#include <string>
#include <vector>

class RecordingDesktopOpener : public DesktopOpener {
public:
    RecordingDesktopOpener();
    ~RecordingDesktopOpener() override;
    bool Start(const std::u16string& argument) override;
    // What Start answers (true at first).
    void SetResult(bool started);
    std::vector<std::u16string> Arguments() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::u16string> arguments_;
    bool result_ = true;
    DesktopOpener* previous_ = nullptr;
};

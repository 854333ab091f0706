#pragma once

// A test double of key capture: injects exact low-level key records into the installed keyboard
// hooks, as if a key event of the program's windows had made them, and records what an extra
// hook of its own sees. GUI thread only.

#include "mouse/platform/keyboard_hook.h"

#include <cstdint>
#include <vector>

namespace testkeys {

// One record through every installed hook; `time` 0 takes the next of a counter starting at 1.
void inject(std::uint32_t vkCode, std::uint32_t scanCode, std::uint32_t flags,
            std::uint32_t time = 0);
// A key's press and release records (flags without and with the up flag); extended adds 0x01.
void press(std::uint32_t scanCode, bool extended = false);
void release(std::uint32_t scanCode, bool extended = false);
void tap(std::uint32_t scanCode, bool extended = false);

// Installs a hook of its own for its life and keeps every record it is handed.
class RecordedKeys {
public:
    RecordedKeys();
    ~RecordedKeys();
    RecordedKeys(const RecordedKeys&) = delete;
    RecordedKeys& operator=(const RecordedKeys&) = delete;

    const std::vector<LowLevelKeyRecord>& records() const;
    void clear();

private:
    KeyboardHookHandle hook_ = nullptr;
};

}  // namespace testkeys

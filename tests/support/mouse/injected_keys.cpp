#include "tests/support/mouse/injected_keys.h"

namespace testkeys {

namespace {

std::uint32_t nextTime = 1;
std::vector<LowLevelKeyRecord> recorded;

void recordingHook(LowLevelKeyRecord* record) {
    recorded.push_back(*record);
}

}  // namespace

void inject(std::uint32_t vkCode, std::uint32_t scanCode, std::uint32_t flags, std::uint32_t time) {
    LowLevelKeyRecord record;
    record.vkCode = vkCode;
    record.scanCode = scanCode;
    record.flags = flags;
    record.time = time != 0 ? time : nextTime++;
    deliverKeyRecord(record);
}

void press(std::uint32_t scanCode, bool extended) {
    inject(0, scanCode, extended ? kKeyFlagExtended : 0);
}

void release(std::uint32_t scanCode, bool extended) {
    inject(0, scanCode, kKeyFlagUp | (extended ? kKeyFlagExtended : 0));
}

void tap(std::uint32_t scanCode, bool extended) {
    press(scanCode, extended);
    release(scanCode, extended);
}

RecordedKeys::RecordedKeys() {
    recorded.clear();
    hook_ = installKeyboardHook(&recordingHook);
}

RecordedKeys::~RecordedKeys() {
    removeKeyboardHook(hook_);
    recorded.clear();
}

const std::vector<LowLevelKeyRecord>& RecordedKeys::records() const {
    return recorded;
}

void RecordedKeys::clear() {
    recorded.clear();
}

}  // namespace testkeys

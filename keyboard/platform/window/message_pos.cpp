// The position of the pointer when the message now handled was queued.
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_qt.h"

#include <atomic>
#include <cstdint>

namespace {
thread_local Point t_lastQueuedPos;
// x in the low half, y in the high half.
std::atomic<uint64_t> g_lastPointer{0};
}  // namespace

void NoteLastPointerPos(Point p) {
    g_lastPointer.store(static_cast<uint64_t>(static_cast<uint32_t>(p.x)) |
                            (static_cast<uint64_t>(static_cast<uint32_t>(p.y)) << 32),
                        std::memory_order_relaxed);
}

Point LastPointerPos() {
    const uint64_t packed = g_lastPointer.load(std::memory_order_relaxed);
    return Point{static_cast<int32_t>(static_cast<uint32_t>(packed)),
                 static_cast<int32_t>(static_cast<uint32_t>(packed >> 32))};
}

void NoteQueuedMessage(const MSG& msg) {
    t_lastQueuedPos = msg.pt;
}

DWORD GetMessagePos() {
    return static_cast<DWORD>((t_lastQueuedPos.x & 0xFFFF) | ((t_lastQueuedPos.y & 0xFFFF) << 16));
}

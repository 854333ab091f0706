// The position of the pointer when the message now handled was queued.
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_qt.h"

namespace {
thread_local Point t_lastQueuedPos;
}

void NoteQueuedMessage(const MSG& msg) {
    t_lastQueuedPos = msg.pt;
}

DWORD GetMessagePos() {
    return static_cast<DWORD>((t_lastQueuedPos.x & 0xFFFF) | ((t_lastQueuedPos.y & 0xFFFF) << 16));
}

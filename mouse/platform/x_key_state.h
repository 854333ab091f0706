#pragma once

// The X server's own view of the keyboard, for telling a held key's repeat from a release: X
// repeats a held key as a release and a press, and the key stays down in the server throughout.
// GUI thread only.

#include <optional>

// Whether the X key code is down in the X server now, asked over a display connection of the
// program's own (opened at the first call, kept until the end). nullopt when there is no X
// display or the code is outside 8..255.
std::optional<bool> xKeyHeldDown(unsigned keyCode);

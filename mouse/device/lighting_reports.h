#pragma once

// The mouse's own lighting report (status report kind 9) as a lighting effect: the table per
// light class from the report's effect byte and sub-mode byte to the `LedMode` index. Any
// thread.

#include <cstdint>

// The effect (0..8) of a lighting report on a product of the light class. The rows of the
// class are tried from the top, a row without a sub-mode taking any; no match, or a class
// without a table, gives 0.
int LightModeFromDevice(int lightClass, std::uint8_t effectByte, std::uint8_t subModeByte);

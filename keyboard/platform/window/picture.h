#pragma once
// Picture files (BMP, JPEG, GIF, PNG) decoded into 32-bit bitmaps.

#include "keyboard/platform/window/window_types.h"

#include <cstddef>
#include <string>

// Decodes the file into a new bitmap owned by the caller; null when the file cannot be
// read, is empty or cannot be decoded. Backslashes in the path are folder separators.
// Any thread.
HBITMAP LoadPictureFromFile(const std::u16string& path);
// The same from bytes in memory.
HBITMAP LoadPictureFromMemory(const void* data, size_t size);

// Ends the process at once with the code, running no exit-time destructors
// (ExitProcess).
[[noreturn]] void ExitProcess(UINT code);

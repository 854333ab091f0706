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

// Starts decoding the file on a thread of its own; the next LoadPictureFromFile of the same
// path takes the result (waiting for it if need be) instead of decoding the file again, so
// that a start decodes the pictures of its first frame while it builds its windows. A path
// already being decoded is not started twice; a thread that cannot be had leaves the work to
// LoadPictureFromFile. The file is read once, when the decoding starts.
void PrefetchPictureFile(const std::u16string& path);
// Waits for the decodings started by PrefetchPictureFile that no load took and drops their
// pictures: the next load of such a path reads the file anew.
void DropPicturePrefetches();

// Ends the process at once with the code, running no exit-time destructors
// (ExitProcess).
[[noreturn]] void ExitProcess(UINT code);

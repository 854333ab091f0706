#pragma once

// Key names in the current language, from the key table's language keys. Any thread; each
// call reads the language file.

#include "keyboard/device/key_codes.h"

#include <cstddef>
#include <string>

// Display name of a key into buffer (size in characters, terminator included); cut to
// size - 1 characters. The language text of the row's key, else "UNKNOWN_KEY" formatted
// with the code. Reads the language file of the current language.
void GetKeyDisplayName(KeyCode code, char16_t* buffer, size_t size);
// Language text of the first row with that picker index; "" when no row has it or the row
// has no language key.
std::u16string GetKeyNameByPickerIndex(uint16_t pickerIndex);

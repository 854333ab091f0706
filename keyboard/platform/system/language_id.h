#pragma once

// The system's default language as a 16-bit language id (primary language in the low ten
// bits, sub-language above: 0x0409 English (United States), 0x0416 Portuguese (Brazil),
// 0x0816 Portuguese (Portugal)), taken from the locale environment (LC_ALL, LC_MESSAGES,
// LANG, in that order). Unknown or unset locales give 0x0409.

#include <cstdint>

uint16_t SystemDefaultLanguageId();

#pragma once

// The system's default language as a 16-bit language id (primary language in the low ten
// bits, sub-language above: 0x0409 English (United States), 0x0416 Portuguese (Brazil),
// 0x0816 Portuguese (Portugal)), taken from the locale environment (LC_ALL, LC_MESSAGES,
// LANG, in that order). Unknown or unset locales give 0x0409.

#include <cstdint>
#include <string>

uint16_t SystemDefaultLanguageId();

// The locale name ("pt_BR") of a language id of the table above; empty for another id.
std::string LocaleNameOfLanguageId(uint16_t id);

#pragma once

// The Flip setting of the main dialog's keyboard: 0 shows F1 to F4 active and D1 to D6
// inactive, any other value the reverse. Kept as the decimal string "Flip" of section
// "PROFILES" of the application profile. Any thread.

// The stored value parsed as a decimal integer ("0" when it is missing or not a number).
int ReadFlipSetting();
// Writes value ("%d"), with 2 and above written as 0; returns the value written.
int SaveProfileFlip(int value);

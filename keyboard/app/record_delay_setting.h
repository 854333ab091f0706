#pragma once

// The macro recorder's delay choice: 0 records a fixed 50 ms between events, 1 the measured
// time. Kept as the decimal string of section "PROFILES" of the application profile, under the
// current language's text of "MACRO_ACTION_RECORD_DELAY", so each language keeps its own
// choice. Any thread.

// Writes the choice ("%d"), anything but 0 and 1 as 0; returns the value written. A value name
// that the store refuses writes nothing.
int SaveRecordDelaySetting(unsigned choice);
// The stored choice parsed as a decimal integer; 0 when it is missing, no number, or its value
// name is one the store refuses.
int ReadRecordDelaySetting();

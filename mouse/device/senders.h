#pragma once

// The simple senders of the mouse settings: batch marks, key map mode, profile mask, report
// rate, scroll speed, DPI stages, lift-off distance, current profile and the apply-all reports.
// Each takes its values from `DeviceSettings` unless it says otherwise, follows the common rule
// of sendSenderReport (feature_report.h) with its own pauses, and returns 1, or 0 at the first
// report that fails (nothing after it is sent). With no device open nothing is sent and the
// sender runs as if every report had gone out (pauses included). GUI thread only.

#include "mouse/device/feature_report.h"
#include "mouse/device/mouse_settings.h"

// Batch begin or end (F5); 10 ms after it, also after a failure.
void SendBatchMark(BatchMark mark);

// Writes 0, 0 at 0x003E; 10 ms.
int SendKeyMapMode();

// Writes the profile mask at 0x003C: 7 for a product with three on-board profiles, else 31;
// 10 ms.
int SendProfileMask();

// Writes the report intervals of profiles 0..2 at 0x0032 and of 3, 4 at 0x0038 (50 ms after
// each), then with `apply` the apply report 0x08.
int SendPollRate(bool apply);

// Writes the scroll speeds of the five profiles at 0x0020 in one report of id 3; 100 ms.
int SendScrollSpeed();

// Writes the active stage of each profile at base(p) + 2 (a stage outside 0..4 as 0), then with
// `apply` the apply reports 0x02 and 0x10. No pause.
int SendCurrentDpiStages(bool apply);

// Writes the five DPI stage records of profile p (0..4) in the current product's sensor
// encoding, then with `apply` the apply report 0x02. No pause. 0 and nothing sent for a p
// outside 0..4.
int SendDpi(int profile, bool apply);

// For the products with a lift-off setting: writes value, 0 at 0x002A and the apply report
// 0x08, then 100 ms. Other products: nothing, 1.
int SendLiftOffDistance(std::uint8_t value);

// Makes on-board profile `index` (0..4) current: writes index, 0 at 0x002C and the apply report
// 0x01, then 100 ms. 0 and nothing sent for an index outside 0..4.
int SendCurrentProfile(int index);

// Writes the current profile of `LiveSettings` (ProfileID; outside 0..4 as 0) at 0x002C, with
// `apply` the apply report 0x01, then 100 ms.
int SendCurrentProfileIndex(bool apply);
// The same with the current profile of the given record.
int SendProfileIndexOf(const MouseSettings& settings, bool apply);

// The apply reports 0x04, 0x01, 0x02, 0x08, 0x10 in this order; no pause.
int SendButtonRefesh();

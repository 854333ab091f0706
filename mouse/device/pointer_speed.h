#pragma once

// The pointer speed that each on-board profile carries (`mousespeed`, 1 to 20), set on the
// desktop when that profile becomes current. GUI thread.

// Sets the desktop pointer speed to the `mousespeed` of on-board profile i of `DeviceSettings`,
// i being the `ProfileID` of `LiveSettings` (0 when that lies outside 0..4). When the desktop
// refuses (a speed outside 1..20, such as the 0 of settings never sent, or no pointer setting),
// writes the line "Error in SystemParametersInfo :%d" with the error code and changes nothing.
void ApplyPointerSpeed();

// The desktop pointer speed in effect, 1..20; 0 when it cannot be read.
int GetPointerSpeed();

#pragma once

// The firmware-version check that follows every open request: one keyboard variant with a
// firmware older than 1.08 is offered its updater, a program in the Help folder that is not
// shipped with the program (a missing updater starts nothing).

#include <cstdint>

constexpr uint16_t kFirmwareCheckVendorId = 0x0C45;
constexpr uint16_t kFirmwareCheckProductId = 0x5004;
constexpr uint16_t kFirmwareCurrentVersion = 0x0108;
inline constexpr char16_t kUpdaterFileName[] = u"V0108-QT27M14B-1-US-UK-HRD4T2-20191221.exe";
inline constexpr char16_t kUpdaterParameters[] = u"Im Upgrade";
inline constexpr char16_t kFirmwarePromptText[] = u"Die aktuelle Version ist zu niedrig!";
inline constexpr char16_t kFirmwarePromptCaption[] = u"Aktualisierung der Version";

// Whether a keyboard of these ids whose firmware reports this version is offered the
// updater; version 0 (no answer) never is.
bool FirmwareNeedsUpdate(uint16_t vendorId, uint16_t productId, uint16_t version);

// Reads the settings block of the command interface and, when its firmware needs the
// update, asks (OK/Cancel). OK starts the updater in the Help folder with "Im Upgrade" and
// returns; any other answer stops and joins the device threads and ends the process with
// exit code 0, skipping the exit path. UI thread.
void CheckFirmwareVersion();

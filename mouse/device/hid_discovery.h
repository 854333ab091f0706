#pragma once

// HID discovery and the two collections of the current mouse, on hidapi. The program links
// libhidapi-hidraw; the tests link the simulated mouse in its place.
//
// Linux: both collections of the mouse's interface 2 are one hidraw node, and every handle of
// the node receives the input reports of both. Each handle opened here is therefore bound to its
// collection's input report ids, learnt from the node's report descriptor in sysfs
// (mouse/platform/sysfs_report_descriptor.h, whose root tests set before OpenDevice), and
// ReadCollectionReport drops the other collection's reports. hidapi 0.13.1 is not safe when two
// threads use one handle, so the status reader gets a handle of its own.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <hidapi/hidapi.h>
#include <optional>
#include <string>
#include <vector>

// Collection 0 of the current mouse; read only by the PC-function reader thread.
extern hid_device* InputDeviceHandle;
// Collection 1; every feature report goes to it, on the GUI thread only. Null = no device open.
extern hid_device* FeatureDeviceHandle;
// A second handle on collection 1, read only by the device-status reader thread.
extern hid_device* StatusDeviceHandle;

// hid_init, then marks every row below the count whose vendor id, product id, usage pair and
// release match an enumerated collection (path and found flag). Never clears flags. Returns 0,
// or -1 when hid_init fails (nothing marked). GUI thread.
int EnumDevices();

// Opens both collections of the last present row named `productName` (UTF-8, byte for byte);
// handles still open are closed first. A collection that does not open leaves its handle null.
// Nothing happens when hid_init fails, the count is 0 or no row qualifies. GUI thread, with the
// reader threads stopped.
void OpenDevice(const char* productName);

// Closes every open handle and sets it to null; harmless when nothing is open. GUI thread, after
// the reader threads have left their reads.
void CloseDevice();

// hid_exit; once, after CloseDevice.
void ExitHid();

// The release number (bcdDevice) of the enumerated device at the path; 0 when none is there.
unsigned GetReleaseNumber(const char* path);

// Reads one input report of the handle's own collection: reports of the other collection are
// dropped without using up the time-out. Returns the byte count, 0 when no report came within
// timeoutMs (-1 waits without end) or -1 on a read error (the mouse was unplugged). The buffer is
// zeroed when no report is returned. Thread-safe for different handles.
int ReadCollectionReport(hid_device* handle, unsigned char* data, size_t length, int timeoutMs);

// Which input report ids a handle accepts.
struct CollectionReportFilter {
    bool acceptAll = true;
    std::bitset<256> accepted;
    bool accepts(uint8_t reportId) const { return acceptAll || accepted.test(reportId); }
};

// The filter of collection 0 or 1 of a node with the given report descriptor (nullopt: it could
// not be read). With a readable descriptor the collection with the row's usage pair gives its
// input report ids (all ids when the descriptor uses none). Otherwise the status report id 8 tells
// the collections apart: collection 1 takes only id 8, collection 0 everything else.
CollectionReportFilter collectionFilter(const std::optional<std::vector<uint8_t>>& descriptor,
                                        uint16_t usagePage, uint16_t usage, int collection);

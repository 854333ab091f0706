#pragma once
// The Linux HID backend: hidraw nodes found through sysfs.
//
// How to use: nothing to do in the program (HidGetBackend() makes one on the real roots).
// Tests build one on a fake tree and install it:
//   HidrawBackend::Options o;
//   o.sysfsRoot = tmp + "/sys";  o.devRoot = tmp + "/dev";
//   o.openNode = [&](const std::string& node, int flags) { return fakeNode.Connect(); };
//   HidrawBackend backend(o);  ScopedHidBackend installed(&backend);
//
// What it reads: <sysfs>/class/hidraw/hidrawN/device (a link to the HID device, whose name such
// as "0003:0C45:5004.000A" is the instance part of the path and changes on every re-plug), its
// uevent (HID_ID, HID_PHYS with the interface number "inputN") and report_descriptor, and the
// first bcdDevice above it (the version, USB devices only). The node is <dev>/hidrawN.
// A node whose entry cannot be read or whose descriptor does not parse is refused (skipped):
// nodes come and go while the list is read, and failing the whole list would end the device
// threads for good. Only a sysfs without a class folder fails the enumeration.
//
// One hidraw node can hold several top-level collections and every open fd gets every input
// report, so each handle keeps only the report ids of its own collection. Reads of a device
// without report ids get the 0 id byte put in front; input is padded to the report length.
// Writes go out whole with their id byte, 0 included: hidraw's write takes the report number
// first and drops a 0 itself for devices without numbered reports. A write's time-out and cancel
// cover the wait until the node takes the report; the kernel's write itself is synchronous and
// ends within the USB stack's own time-out.
//
// A query-only open of a path that a full open has checked before costs one stat(2) of its node
// while the node is the same file (device, inode, change time): an open handle keeps the kernel
// from giving the node's number to another device. The sysfs walk runs only when that fails.
//
// A transfer costs the node's own system calls: a write is tried at once and waits only when the
// node cannot take it, a read with time-out 0 is one non-blocking read, and every handle keeps
// one cancel eventfd from open to close.

#include "keyboard/platform/hid/hid.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>

class HidrawBackend : public HidBackend {
public:
    struct Options {
        std::string sysfsRoot = "/sys";
        std::string devRoot = "/dev";
        // Opens a node as open(2) would (flags O_RDONLY/O_WRONLY/O_RDWR, plus O_NONBLOCK and
        // O_CLOEXEC); returns an fd or -1. Default: open(2).
        std::function<int(const std::string& node, int flags)> openNode;
    };

    HidrawBackend();
    explicit HidrawBackend(Options options);
    ~HidrawBackend() override;

    std::unique_ptr<HidInterfaceSet> GetInterfaces() override;
    std::shared_ptr<HidHandle> Open(const std::string& path, unsigned access) override;

    const Options& options() const { return options_; }

private:
    // What a full open found out about a path, and the node file it found.
    struct KnownPath {
        dev_t device = 0;
        ino_t inode = 0;
        dev_t node = 0;
        long changeSeconds = 0;
        long changeNanoseconds = 0;
        HidAttributes attributes;
        std::shared_ptr<const HidPreparsedData> preparsed;
    };

    Options options_;
    std::mutex knownMutex_;
    std::map<std::string, KnownPath> known_;  // by device path, a few dozen at most
};

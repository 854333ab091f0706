#pragma once
// A fake /sys and /dev for the hidraw backend, standing for the kernel's hidraw driver. Each open
// of a node gets the host end of a SOCK_SEQPACKET pair (which keeps report boundaries and cuts a
// report to the read buffer, as hidraw does); the tree holds the device ends.
//
// How to use:
//   FakeHidrawTree tree;
//   tree.AddNode(1, "0003:0C45:5004.0002", 1, descriptor);   // /dev/hidraw1 on interface 1
//   HidrawBackend::Options o;
//   o.sysfsRoot = tree.sys();  o.devRoot = tree.dev();
//   o.openNode = [&](const std::string& node, int flags) { return tree.Open(node, flags); };
//   tree.Send(1, report);  tree.Received(1);  tree.HangUp(1);  tree.RemoveNode(1);
//
// Input reports go to every open of the node, each open with its own ring as the kernel keeps
// it: 64 slots that hold 63 reports, a report that comes to a full ring is dropped for that open.
// The tree counts what an open still holds from the bytes queued on its socket, so the count is
// exact whatever the host has read.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FakeHidrawTree {
public:
    // Reports one open of a hidraw node holds before it drops new ones (HIDRAW_BUFFER_SIZE - 1).
    static constexpr size_t kRingReports = 63;

    FakeHidrawTree();
    ~FakeHidrawTree();
    FakeHidrawTree(const FakeHidrawTree&) = delete;
    FakeHidrawTree& operator=(const FakeHidrawTree&) = delete;

    std::string sys() const { return (root_ / "sys").string(); }
    std::string dev() const { return (root_ / "dev").string(); }
    std::string Node(int n) const { return dev() + "/hidraw" + std::to_string(n); }

    // Adds hidrawN for a HID device named instance on USB interface mi (bcdDevice 0108).
    void AddNode(int n, const std::string& instance, int mi, const std::vector<uint8_t>& descriptor,
                 uint16_t vid = 0x0C45, uint16_t pid = 0x5004);
    // Removes hidrawN from sysfs and /dev (the opens stay connected until HangUp).
    void RemoveNode(int n);

    // openNode for the backend: a new host end (O_NONBLOCK honoured), or -1.
    int Open(const std::string& node, int flags);

    // The device sends one report to every open of hidrawN whose ring has room. Returns the
    // number of opens that took it.
    int Send(int n, const std::vector<uint8_t>& report);

    // The next report the host wrote on any open of hidrawN (empty when none within timeoutMs).
    std::vector<uint8_t> Received(int n, int timeoutMs = 1000);

    // Stalled, hidrawN's opens take no more output: each one's send queue is filled, so a write
    // waits until the stall ends, its time-out, a cancel or a hang-up.
    void StallWrites(int n, bool stall);

    // The device goes away: its ends close, so the host sees a hang-up.
    void HangUp(int n);

    // Opens of hidrawN so far (until HangUp), and the device end of the i-th one (for a test's
    // own device loop), or -1.
    size_t OpenCount(int n);
    int DeviceEnd(int n, size_t i = 0);

private:
    struct OpenEnd {
        int device = -1;
        int hostPeek = -1;          // the host end, duplicated, to count what is still queued
        std::deque<size_t> queued;  // lengths of the reports sent and not yet read, oldest first
        int filler = 0;             // packets put in the host's send queue by a stall
        std::deque<std::vector<uint8_t>> taken;  // host writes taken aside by a stall
    };

    void PruneReadLocked(OpenEnd& end);
    static void CloseEnd(OpenEnd& end);

    std::filesystem::path root_;
    std::mutex mu_;
    std::map<std::string, std::vector<std::unique_ptr<OpenEnd>>> opens_;  // by node path
};

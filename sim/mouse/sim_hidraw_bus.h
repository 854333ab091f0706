#pragma once

// Inside the simulated mouse: its hidraw nodes, the open handles with their input queues, and
// the bus that holds them with the fake sysfs tree of their report descriptors. One mutex
// (Bus::m) guards all of it and every device's firmware model; blocking reads wait on their
// handle's condition variable. Shared by the control API (sim_hidraw_bus.cpp) and hidapi's C
// functions (sim_hidapi.cpp); tests use sim_mouse.h.

#include "sim/mouse/mouse_firmware.h"
#include "sim/mouse/sim_mouse.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace simmouse {
struct Node;
}

struct hid_device_ {
    int id = 0;
    std::shared_ptr<simmouse::Node> node;
    bool blocking = true;
    bool closed = false;
    std::deque<std::vector<uint8_t>> queue;
    std::condition_variable wake;
    std::wstring error;  // empty: no error
    std::vector<std::thread::id> inCall;
    int readsPending = 0;
    hid_device_info* info = nullptr;
};

namespace simmouse {

// One hidraw node: one USB interface of a plugged device.
struct Node {
    int number = 0;
    std::string path;
    int interfaceNumber = 0;
    std::shared_ptr<Device> device;
    std::vector<std::pair<uint16_t, uint16_t>> usages;  // (page, usage) per collection
    bool gone = false;
    std::vector<hid_device*> handles;  // open handles
};

struct Device::State {
    MouseFirmware firmware;
    size_t dropped = 0;                      // input reports lost to full handle queues
    std::vector<std::weak_ptr<Node>> nodes;  // the bus and open handles own them
    bool plugged = false;
};

class Bus {
public:
    // The one bus of the process; its sysfs root is a fresh temporary folder.
    static Bus& get();

    std::mutex m;
    std::condition_variable callsDone;
    std::vector<std::shared_ptr<Node>> nodes;          // plugged nodes
    std::vector<std::unique_ptr<hid_device>> handles;  // every handle since reset, closed ones too
    std::set<hid_device_info*> enumerations;
    std::vector<Violation> violations;
    Counters counters;
    bool initFails = false;
    std::function<bool(const std::string&, int)> openFails;
    int openIndex = 0;
    int nextHandleId = 1;
    std::wstring globalError;
    std::string root;
    std::string nodePathPrefix = "/dev/hidraw";  // a node's path is this and its number
    bool holding = false;  // feature report calls wait until the hold is released
    int heldCalls = 0;     // calls waiting in the hold now
    std::condition_variable holdChanged;

    // The functions below expect the caller to hold m.
    void violation(ViolationKind kind, std::string what) {
        violations.push_back({kind, std::move(what)});
    }
    bool known(hid_device* d) const;
    // Waits, the lock released meanwhile, while feature reports are held.
    void waitWhileHeld(std::unique_lock<std::mutex>& lock);
    // hid_init's work: false (and the global error set) when initialisation is made to fail.
    bool initLocked();
    std::string nodeDir(int number) const {
        return root + "/class/hidraw/hidraw" + std::to_string(number);
    }
    // Removes the device's nodes and their sysfs folders and wakes the reads waiting on them.
    void unplugLocked(Device& device);

    static Device::State& stateOf(Device& device) { return *device.state_; }
    static void freeInfo(hid_device* d) {
        freeList(d->info);
        d->info = nullptr;
    }
    // Frees a list of records made by malloc (hid_enumerate's and hid_get_device_info's).
    static void freeList(hid_device_info* list);
    // The lowest hidraw number no plugged node has.
    int freeNodeNumber() const;

private:
    Bus();
    ~Bus();
};

// Checks the handle of a hidapi call and records the calling thread inside it for the call's
// duration. The caller holds the bus lock for the guard's whole life.
class CallGuard {
public:
    CallGuard(Bus& bus, hid_device* d, const char* function);
    ~CallGuard();
    CallGuard(const CallGuard&) = delete;
    CallGuard& operator=(const CallGuard&) = delete;
    bool ok() const { return ok_; }

private:
    Bus& bus_;
    hid_device* d_;
    bool ok_ = false;
};

// A read from the handle's queue, waiting up to `milliseconds` (-1: without limit) with the bus
// lock held in `lock`: the report's length (cut to `length`), 0 on time-out, -1 when the handle
// was closed or its node unplugged.
int readLocked(std::unique_lock<std::mutex>& lock, hid_device* d, unsigned char* data,
               size_t length, int milliseconds);

}  // namespace simmouse

// The simulated HID bus and hidapi's C functions on top of it. One mutex guards all state;
// blocking reads wait on their handle's condition variable.
#include "sim/mouse/sim_mouse.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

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
    std::array<uint8_t, kMemorySize> memory;
    std::vector<bool> writtenMap = std::vector<bool>(kMemorySize, false);
    std::vector<uint8_t> applies;
    int begins = 0;
    int ends = 0;
    int depth = 0;
    std::vector<LoggedReport> log;
    std::map<uint8_t, std::vector<uint8_t>> lastFeature;
    size_t reportIndex = 0;
    std::function<bool(size_t, const std::vector<uint8_t>&)> failWhen;
    std::optional<size_t> unplugAt;
    size_t dropped = 0;
    std::vector<std::weak_ptr<Node>> nodes;  // the bus and open handles own them
    bool plugged = false;
    State() { memory.fill(kMemoryFill); }
};

namespace {

std::string hex(const std::vector<uint8_t>& bytes, size_t limit = 16) {
    std::string out;
    char buf[4];
    for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", bytes[i]);
        if (i) {
            out += ' ';
        }
        out += buf;
    }
    if (bytes.size() > limit) {
        out += " ...";
    }
    return out;
}

std::wstring widen(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

wchar_t* wideCopy(const std::wstring& s) {
    auto* out = static_cast<wchar_t*>(std::calloc(s.size() + 1, sizeof(wchar_t)));
    std::wmemcpy(out, s.c_str(), s.size());
    return out;
}

void collectUsages(const CollectionSetup& c, std::vector<std::pair<uint16_t, uint16_t>>& out) {
    out.emplace_back(c.usagePage, c.usage);
    for (const CollectionSetup& child : c.children) {
        collectUsages(child, out);
    }
}

// Report id of the first input report of the protocol interface's first collection.
uint8_t pcReportIdOf(const DeviceSetup& setup) {
    for (const InterfaceSetup& iface : setup.interfaces) {
        if (iface.number == setup.protocolInterface && !iface.collections.empty() &&
            !iface.collections.front().inputs.empty()) {
            return iface.collections.front().inputs.front().id;
        }
    }
    return 0;
}

}  // namespace

class Bus {
public:
    static Bus& get() {
        static Bus bus;
        return bus;
    }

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

    Bus() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zarvex-sim-sysfs-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) {
            root = buf.data();
        }
    }
    ~Bus() {
        for (auto& h : handles) {
            freeInfo(h.get());
        }
        if (!root.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(root, ec);
        }
    }

    void violation(ViolationKind kind, std::string what) {
        violations.push_back({kind, std::move(what)});
    }

    bool known(hid_device* d) const {
        return std::any_of(handles.begin(), handles.end(),
                           [d](const auto& h) { return h.get() == d; });
    }

    bool initLocked() {
        if (initFails) {
            globalError = L"hid_init: simulated failure";
            return false;
        }
        counters.initialised = true;
        return true;
    }

    std::string nodeDir(int number) const {
        return root + "/class/hidraw/hidraw" + std::to_string(number);
    }

    int freeNodeNumber() const {
        for (int n = 0;; ++n) {
            if (std::none_of(nodes.begin(), nodes.end(),
                             [n](const auto& node) { return node->number == n; })) {
                return n;
            }
        }
    }

    void unplugLocked(Device& device) {
        Device::State& st = *device.state_;
        for (const auto& weak : st.nodes) {
            const auto node = weak.lock();
            if (!node) {
                continue;
            }
            node->gone = true;
            for (hid_device* h : node->handles) {
                h->wake.notify_all();
            }
            nodes.erase(std::remove(nodes.begin(), nodes.end(), node), nodes.end());
            std::error_code ec;
            std::filesystem::remove_all(nodeDir(node->number), ec);
        }
        st.plugged = false;
    }

    static Device::State& stateOf(Device& device) { return *device.state_; }

    static void freeInfo(hid_device* d) {
        freeList(d->info);
        d->info = nullptr;
    }

    static void freeList(hid_device_info* list) {
        while (list) {
            hid_device_info* next = list->next;
            std::free(list->path);
            std::free(list->serial_number);
            std::free(list->manufacturer_string);
            std::free(list->product_string);
            std::free(list);
            list = next;
        }
    }

    // The records hidapi's hidraw backend makes for one node: one per collection usage.
    static hid_device_info* recordsOf(const Node& node) {
        const DeviceSetup& setup = node.device->setup();
        auto usages = node.usages;
        if (usages.empty()) {
            usages.emplace_back(0, 0);
        }
        hid_device_info* head = nullptr;
        hid_device_info** tail = &head;
        for (const auto& [page, usage] : usages) {
            auto* r = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
            r->path = strdup(node.path.c_str());
            r->vendor_id = setup.vendorId;
            r->product_id = setup.productId;
            r->serial_number = wideCopy(setup.serial);
            r->release_number = setup.bus == HID_API_BUS_USB ? setup.release : 0;
            r->manufacturer_string = wideCopy(setup.manufacturer);
            r->product_string = wideCopy(setup.product);
            r->usage_page = page;
            r->usage = usage;
            r->interface_number = setup.bus == HID_API_BUS_USB ? node.interfaceNumber : -1;
            r->bus_type = setup.bus;
            *tail = r;
            tail = &r->next;
        }
        return head;
    }
};

namespace {

// Checks the handle of a hidapi call and records the calling thread inside it for the call's
// duration. The caller holds the bus lock for the guard's whole life.
class CallGuard {
public:
    CallGuard(Bus& bus, hid_device* d, const char* function) : bus_(bus), d_(d) {
        if (!d) {
            bus.violation(ViolationKind::NullHandle, std::string(function) + " with a null handle");
            return;
        }
        if (!bus.known(d)) {
            bus.violation(ViolationKind::UnknownHandle,
                          std::string(function) + " with a handle hid_open_path never returned");
            return;
        }
        if (d->closed) {
            bus.violation(ViolationKind::UseAfterClose,
                          std::string(function) + " on closed handle " + std::to_string(d->id));
            return;
        }
        const auto self = std::this_thread::get_id();
        if (std::any_of(d->inCall.begin(), d->inCall.end(), [&](auto t) { return t != self; })) {
            bus.violation(ViolationKind::ConcurrentUse,
                          std::string(function) + " on handle " + std::to_string(d->id) +
                              " while another thread is inside a call on it");
        }
        d->inCall.push_back(self);
        ok_ = true;
    }
    ~CallGuard() {
        if (!ok_) {
            return;
        }
        auto it = std::find(d_->inCall.begin(), d_->inCall.end(), std::this_thread::get_id());
        if (it != d_->inCall.end()) {
            d_->inCall.erase(it);
        }
        bus_.callsDone.notify_all();
    }
    CallGuard(const CallGuard&) = delete;
    CallGuard& operator=(const CallGuard&) = delete;
    bool ok() const { return ok_; }

private:
    Bus& bus_;
    hid_device* d_;
    bool ok_ = false;
};

// The mouse firmware's check of a set feature report; empty when accepted.
std::string checkFeatureReport(const std::vector<uint8_t>& r) {
    if (r.empty()) {
        return "empty feature report";
    }
    const size_t size = featureReportSize(r[0]);
    if (size == 0) {
        return "report id " + std::to_string(r[0]) + " is not a feature report of the mouse";
    }
    if (r.size() != size) {
        return "report id " + std::to_string(r[0]) + " needs " + std::to_string(size) +
               " bytes, got " + std::to_string(r.size());
    }
    auto zeroFrom = [&](size_t from) {
        return std::all_of(r.begin() + static_cast<long>(std::min(from, r.size())), r.end(),
                           [](uint8_t b) { return b == 0; });
    };
    switch (r[1]) {
        case 0xF3: {
            const size_t address = r[2] | (r[3] << 8);
            const size_t length = r[4];
            if (length == 0) {
                return "write of 0 bytes";
            }
            if (length > size - 8) {
                return "write of " + std::to_string(length) + " bytes in a report of " +
                       std::to_string(size);
            }
            if (r[5] || r[6] || r[7]) {
                return "bytes 5..7 of a write are not 0";
            }
            if (address + length > kMemorySize) {
                return "write past the end of the memory";
            }
            if (!zeroFrom(8 + length)) {
                return "bytes after the written data are not 0";
            }
            return {};
        }
        case 0xF1: {
            if (r[2] != 2) {
                return "apply with byte 2 = " + std::to_string(r[2]);
            }
            const uint8_t flag = r[3];
            if (flag != 0x01 && flag != 0x02 && flag != 0x04 && flag != 0x08 && flag != 0x10) {
                return "unknown apply flag " + std::to_string(flag);
            }
            if (!zeroFrom(4)) {
                return "apply report with bytes after the flag";
            }
            return {};
        }
        case 0xF5:
            if (r[2] > 1) {
                return "unknown batch mark " + std::to_string(r[2]);
            }
            if (!zeroFrom(3)) {
                return "batch report with bytes after the mark";
            }
            return {};
        default:
            return "unknown command " + std::to_string(r[1]);
    }
}

void applyFeatureReport(Device::State& st, const std::vector<uint8_t>& r) {
    switch (r[1]) {
        case 0xF3: {
            const size_t address = r[2] | (r[3] << 8);
            for (size_t i = 0; i < r[4]; ++i) {
                st.memory[address + i] = r[8 + i];
                st.writtenMap[address + i] = true;
            }
            break;
        }
        case 0xF1:
            st.applies.push_back(r[3]);
            break;
        case 0xF5:
            if (r[2] == 0) {
                ++st.begins;
                ++st.depth;
            } else {
                ++st.ends;
                st.depth = std::max(0, st.depth - 1);
            }
            break;
    }
    st.lastFeature[r[0]] = r;
}

int readLocked(Bus&, std::unique_lock<std::mutex>& lock, hid_device* d, unsigned char* data,
               size_t length, int milliseconds) {
    auto ready = [d] { return !d->queue.empty() || d->node->gone || d->closed; };
    ++d->readsPending;
    if (milliseconds < 0) {
        d->wake.wait(lock, ready);
    } else if (milliseconds > 0) {
        d->wake.wait_for(lock, std::chrono::milliseconds(milliseconds), ready);
    }
    --d->readsPending;
    if (d->closed) {
        return -1;
    }
    if (d->node->gone) {
        d->error = L"hid_read_timeout: unexpected poll error (device disconnected)";
        return -1;
    }
    d->error.clear();
    if (d->queue.empty()) {
        return 0;
    }
    std::vector<uint8_t> report = std::move(d->queue.front());
    d->queue.pop_front();
    const size_t n = std::min(length, report.size());
    if (n && data) {
        std::memcpy(data, report.data(), n);
    }
    return static_cast<int>(n);
}

}  // namespace

// ---- Device ----

Device::Device(DeviceSetup setup) : setup_(std::move(setup)), state_(std::make_unique<State>()) {}
Device::~Device() = default;

std::string Device::path(int interfaceNumber) const {
    std::lock_guard lock(Bus::get().m);
    for (const auto& weak : state_->nodes) {
        const auto node = weak.lock();
        if (node && node->interfaceNumber == interfaceNumber && !node->gone) {
            return node->path;
        }
    }
    return {};
}

bool Device::plugged() const {
    std::lock_guard lock(Bus::get().m);
    return state_->plugged;
}

uint8_t Device::byte(size_t address) const {
    std::lock_guard lock(Bus::get().m);
    return address < kMemorySize ? state_->memory[address] : 0;
}

uint16_t Device::word(size_t address) const {
    return static_cast<uint16_t>(byte(address) | (byte(address + 1) << 8));
}

std::vector<uint8_t> Device::bytes(size_t address, size_t length) const {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < length; ++i) {
        out.push_back(byte(address + i));
    }
    return out;
}

bool Device::written(size_t address) const {
    std::lock_guard lock(Bus::get().m);
    return address < kMemorySize && state_->writtenMap[address];
}

std::vector<uint8_t> Device::applies() const {
    std::lock_guard lock(Bus::get().m);
    return state_->applies;
}

int Device::batchBegins() const {
    std::lock_guard lock(Bus::get().m);
    return state_->begins;
}

int Device::batchEnds() const {
    std::lock_guard lock(Bus::get().m);
    return state_->ends;
}

bool Device::inBatch() const {
    std::lock_guard lock(Bus::get().m);
    return state_->depth > 0;
}

std::vector<LoggedReport> Device::log() const {
    std::lock_guard lock(Bus::get().m);
    return state_->log;
}

std::vector<LoggedReport> Device::acceptedFeatureReports() const {
    std::lock_guard lock(Bus::get().m);
    std::vector<LoggedReport> out;
    for (const LoggedReport& r : state_->log) {
        if (r.kind == ReportKind::SetFeature && r.result >= 0) {
            out.push_back(r);
        }
    }
    return out;
}

void Device::clearLog() {
    std::lock_guard lock(Bus::get().m);
    state_->log.clear();
}

void Device::sendInput(const std::vector<uint8_t>& report, int interfaceNumber) {
    std::lock_guard lock(Bus::get().m);
    for (const auto& weak : state_->nodes) {
        const auto node = weak.lock();
        if (!node || node->interfaceNumber != interfaceNumber || node->gone) {
            continue;
        }
        for (hid_device* h : node->handles) {
            if (h->queue.size() >= kInputQueueLimit) {
                ++state_->dropped;
                continue;
            }
            h->queue.push_back(report);
            h->wake.notify_all();
        }
    }
}

void Device::sendPcFunction(uint8_t function) {
    sendInput({pcReportIdOf(setup_), 0xFF, function, 0, 0, 0, 0, 0});
}

void Device::sendStatus(uint8_t kind, uint8_t b2, uint8_t b3, uint8_t b5) {
    sendInput({kStatusReportId, kind, b2, b3, 0, b5, 0, 0});
}

size_t Device::droppedInputReports() const {
    std::lock_guard lock(Bus::get().m);
    return state_->dropped;
}

void Device::failReports(std::function<bool(size_t, const std::vector<uint8_t>&)> when) {
    std::lock_guard lock(Bus::get().m);
    state_->failWhen = std::move(when);
}

void Device::failReport(size_t index) {
    failReports([index](size_t i, const std::vector<uint8_t>&) { return i == index; });
}

void Device::failReportsFrom(size_t index) {
    failReports([index](size_t i, const std::vector<uint8_t>&) { return i >= index; });
}

void Device::unplugAtReport(size_t index) {
    std::lock_guard lock(Bus::get().m);
    state_->unplugAt = index;
}

void Device::clearFailures() {
    std::lock_guard lock(Bus::get().m);
    state_->failWhen = nullptr;
    state_->unplugAt.reset();
}

// ---- bus control ----

std::shared_ptr<Device> plug(const DeviceSetup& setup) {
    auto device = std::make_shared<Device>(setup);
    Bus& bus = Bus::get();
    std::lock_guard lock(bus.m);
    Device::State& st = Bus::stateOf(*device);
    for (const InterfaceSetup& iface : setup.interfaces) {
        auto node = std::make_shared<Node>();
        node->number = bus.freeNodeNumber();
        node->path = "/dev/hidraw" + std::to_string(node->number);
        node->interfaceNumber = iface.number;
        node->device = device;
        for (const CollectionSetup& c : iface.collections) {
            collectUsages(c, node->usages);
        }
        bus.nodes.push_back(node);
        st.nodes.push_back(node);
        if (iface.writeDescriptor && !bus.root.empty()) {
            const std::string dir = bus.nodeDir(node->number) + "/device";
            std::filesystem::create_directories(dir);
            const std::vector<uint8_t> descriptor = iface.rawDescriptor
                                                        ? *iface.rawDescriptor
                                                        : buildReportDescriptor(iface.collections);
            std::ofstream(dir + "/report_descriptor", std::ios::binary)
                .write(reinterpret_cast<const char*>(descriptor.data()),
                       static_cast<std::streamsize>(descriptor.size()));
        }
    }
    st.plugged = true;
    return device;
}

std::shared_ptr<Device> plugMouse(uint16_t vendorId, uint16_t productId, uint16_t release,
                                  const MouseLayout& layout) {
    return plug(mouseSetup(vendorId, productId, release, layout));
}

void unplug(const std::shared_ptr<Device>& device) {
    if (!device) {
        return;
    }
    Bus& bus = Bus::get();
    std::lock_guard lock(bus.m);
    if (Bus::stateOf(*device).plugged) {
        bus.unplugLocked(*device);
    }
}

void reset() {
    Bus& bus = Bus::get();
    std::unique_lock lock(bus.m);
    while (!bus.nodes.empty()) {
        auto device = bus.nodes.front()->device;
        bus.unplugLocked(*device);
    }
    for (auto& h : bus.handles) {
        h->closed = true;
        h->wake.notify_all();
    }
    bus.callsDone.wait(lock, [&] {
        return std::all_of(bus.handles.begin(), bus.handles.end(),
                           [](const auto& h) { return h->inCall.empty(); });
    });
    for (auto& h : bus.handles) {
        Bus::freeInfo(h.get());
    }
    bus.handles.clear();
    bus.enumerations.clear();
    bus.violations.clear();
    bus.counters = Counters{};
    bus.initFails = false;
    bus.openFails = nullptr;
    bus.openIndex = 0;
    bus.nextHandleId = 1;
    bus.globalError.clear();
}

std::string sysfsRoot() {
    return Bus::get().root;
}

std::vector<Violation> violations() {
    std::lock_guard lock(Bus::get().m);
    return Bus::get().violations;
}

void clearViolations() {
    std::lock_guard lock(Bus::get().m);
    Bus::get().violations.clear();
}

std::string describeViolations() {
    std::string out;
    for (const Violation& v : violations()) {
        out += v.what + "\n";
    }
    return out;
}

Counters counters() {
    std::lock_guard lock(Bus::get().m);
    Counters c = Bus::get().counters;
    c.liveEnumerations = static_cast<int>(Bus::get().enumerations.size());
    return c;
}

void setInitFails(bool fails) {
    std::lock_guard lock(Bus::get().m);
    Bus::get().initFails = fails;
}

void failOpens(std::function<bool(const std::string&, int)> when) {
    std::lock_guard lock(Bus::get().m);
    Bus::get().openFails = std::move(when);
}

}  // namespace simmouse

// ---- hidapi ----

using simmouse::Bus;
using simmouse::CallGuard;
using simmouse::ViolationKind;

extern "C" {

int HID_API_EXPORT hid_init(void) {
    Bus& bus = Bus::get();
    std::lock_guard lock(bus.m);
    ++bus.counters.initCalls;
    return bus.initLocked() ? 0 : -1;
}

int HID_API_EXPORT hid_exit(void) {
    Bus& bus = Bus::get();
    std::lock_guard lock(bus.m);
    ++bus.counters.exitCalls;
    bus.counters.initialised = false;
    return 0;
}

struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_enumerate(unsigned short vendor_id,
                                                                  unsigned short product_id) {
    Bus& bus = Bus::get();
    std::lock_guard lock(bus.m);
    if (!bus.initLocked()) {
        return nullptr;
    }
    auto nodes = bus.nodes;
    std::sort(nodes.begin(), nodes.end(),
              [](const auto& a, const auto& b) { return a->number < b->number; });
    hid_device_info* head = nullptr;
    hid_device_info** tail = &head;
    for (const auto& node : nodes) {
        const simmouse::DeviceSetup& setup = node->device->setup();
        if ((vendor_id && vendor_id != setup.vendorId) ||
            (product_id && product_id != setup.productId)) {
            continue;
        }
        *tail = Bus::recordsOf(*node);
        while (*tail) {
            tail = &(*tail)->next;
        }
    }
    if (head) {
        bus.enumerations.insert(head);
    }
    return head;
}

void HID_API_EXPORT HID_API_CALL hid_free_enumeration(struct hid_device_info* devs) {
    if (!devs) {
        return;
    }
    Bus& bus = Bus::get();
    std::lock_guard lock(bus.m);
    if (bus.enumerations.erase(devs) == 0) {
        bus.violation(ViolationKind::BadEnumeration,
                      "hid_free_enumeration of a list that hid_enumerate did not return or that "
                      "was freed already");
        return;
    }
    Bus::freeList(devs);
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open_path(const char* path) {
    Bus& bus = Bus::get();
    std::lock_guard lock(bus.m);
    if (!path) {
        bus.globalError = L"hid_open_path: null path";
        return nullptr;
    }
    if (!bus.initLocked()) {
        return nullptr;
    }
    ++bus.counters.openCalls;
    const int index = bus.openIndex++;
    auto it = std::find_if(bus.nodes.begin(), bus.nodes.end(),
                           [&](const auto& node) { return node->path == path; });
    if (it == bus.nodes.end()) {
        bus.globalError = L"Failed to open a device with path '" + simmouse::widen(path) +
                          L"': No such file or directory";
        return nullptr;
    }
    if (bus.openFails && bus.openFails(path, index)) {
        bus.globalError = L"Failed to open a device with path '" + simmouse::widen(path) +
                          L"': Permission denied";
        return nullptr;
    }
    auto handle = std::make_unique<hid_device>();
    handle->id = bus.nextHandleId++;
    handle->node = *it;
    hid_device* d = handle.get();
    (*it)->handles.push_back(d);
    bus.handles.push_back(std::move(handle));
    ++bus.counters.openHandles;
    bus.globalError.clear();
    return d;
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open(unsigned short vendor_id,
                                                 unsigned short product_id,
                                                 const wchar_t* serial_number) {
    std::string path;
    {
        Bus& bus = Bus::get();
        std::lock_guard lock(bus.m);
        auto nodes = bus.nodes;
        std::sort(nodes.begin(), nodes.end(),
                  [](const auto& a, const auto& b) { return a->number < b->number; });
        for (const auto& node : nodes) {
            const simmouse::DeviceSetup& setup = node->device->setup();
            if (setup.vendorId == vendor_id && setup.productId == product_id &&
                (!serial_number || setup.serial == serial_number)) {
                path = node->path;
                break;
            }
        }
        if (path.empty()) {
            bus.globalError = L"hid_open: no matching device";
            return nullptr;
        }
    }
    return hid_open_path(path.c_str());
}

void HID_API_EXPORT HID_API_CALL hid_close(hid_device* dev) {
    if (!dev) {
        return;
    }
    Bus& bus = Bus::get();
    std::unique_lock lock(bus.m);
    if (!bus.known(dev)) {
        bus.violation(ViolationKind::UnknownHandle,
                      "hid_close with a handle hid_open_path never returned");
        return;
    }
    if (dev->closed) {
        bus.violation(ViolationKind::DoubleClose,
                      "hid_close of closed handle " + std::to_string(dev->id));
        return;
    }
    if (!dev->inCall.empty()) {
        if (dev->readsPending > 0) {
            bus.violation(ViolationKind::CloseDuringRead, "hid_close of handle " +
                                                              std::to_string(dev->id) +
                                                              " while a read is pending on it");
        } else {
            bus.violation(ViolationKind::ConcurrentUse,
                          "hid_close of handle " + std::to_string(dev->id) +
                              " while another thread is inside a call on it");
        }
    }
    dev->closed = true;
    dev->wake.notify_all();
    bus.callsDone.wait(lock, [dev] { return dev->inCall.empty(); });
    auto& handles = dev->node->handles;
    handles.erase(std::remove(handles.begin(), handles.end(), dev), handles.end());
    dev->queue.clear();
    Bus::freeInfo(dev);
    --bus.counters.openHandles;
}

int HID_API_EXPORT HID_API_CALL hid_write(hid_device* dev, const unsigned char* data,
                                          size_t length) {
    Bus& bus = Bus::get();
    std::lock_guard lock(bus.m);
    CallGuard guard(bus, dev, "hid_write");
    if (!guard.ok()) {
        return -1;
    }
    simmouse::LoggedReport entry;
    entry.time = std::chrono::steady_clock::now();
    entry.kind = simmouse::ReportKind::Output;
    entry.handle = dev->id;
    entry.thread = std::this_thread::get_id();
    if (data) {
        entry.bytes.assign(data, data + length);
    }
    entry.result = -1;
    entry.problem = "the device has no output reports";
    bus.violation(ViolationKind::Protocol,
                  "hid_write: " + simmouse::hex(entry.bytes) + ": " + entry.problem);
    Bus::stateOf(*dev->node->device).log.push_back(std::move(entry));
    dev->error = L"write: Broken pipe";
    return -1;
}

int HID_API_EXPORT HID_API_CALL hid_read_timeout(hid_device* dev, unsigned char* data,
                                                 size_t length, int milliseconds) {
    Bus& bus = Bus::get();
    std::unique_lock lock(bus.m);
    CallGuard guard(bus, dev, "hid_read_timeout");
    if (!guard.ok()) {
        return -1;
    }
    return simmouse::readLocked(bus, lock, dev, data, length, milliseconds);
}

int HID_API_EXPORT HID_API_CALL hid_read(hid_device* dev, unsigned char* data, size_t length) {
    Bus& bus = Bus::get();
    std::unique_lock lock(bus.m);
    CallGuard guard(bus, dev, "hid_read");
    if (!guard.ok()) {
        return -1;
    }
    return simmouse::readLocked(bus, lock, dev, data, length, dev->blocking ? -1 : 0);
}

int HID_API_EXPORT HID_API_CALL hid_set_nonblocking(hid_device* dev, int nonblock) {
    Bus& bus = Bus::get();
    std::lock_guard lock(bus.m);
    CallGuard guard(bus, dev, "hid_set_nonblocking");
    if (!guard.ok()) {
        return -1;
    }
    dev->blocking = !nonblock;
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_send_feature_report(hid_device* dev, const unsigned char* data,
                                                        size_t length) {
    Bus& bus = Bus::get();
    std::lock_guard lock(bus.m);
    CallGuard guard(bus, dev, "hid_send_feature_report");
    if (!guard.ok()) {
        return -1;
    }
    simmouse::Device& device = *dev->node->device;
    simmouse::Device::State& st = Bus::stateOf(device);
    simmouse::LoggedReport entry;
    entry.time = std::chrono::steady_clock::now();
    entry.kind = simmouse::ReportKind::SetFeature;
    entry.handle = dev->id;
    entry.thread = std::this_thread::get_id();
    if (data) {
        entry.bytes.assign(data, data + length);
    }
    entry.result = -1;
    auto refuse = [&](std::string problem, const wchar_t* error) {
        entry.problem = std::move(problem);
        st.log.push_back(std::move(entry));
        dev->error = error;
        return -1;
    };
    if (dev->node->gone) {
        return refuse("device unplugged", L"ioctl (SFEATURE): No such device");
    }
    const size_t index = st.reportIndex++;
    if (st.unplugAt && index >= *st.unplugAt) {
        bus.unplugLocked(device);
        return refuse("device unplugged", L"ioctl (SFEATURE): No such device");
    }
    if (st.failWhen && st.failWhen(index, entry.bytes)) {
        return refuse("injected failure", L"ioctl (SFEATURE): Broken pipe");
    }
    std::string problem =
        dev->node->interfaceNumber == device.setup().protocolInterface
            ? simmouse::checkFeatureReport(entry.bytes)
            : "interface " + std::to_string(dev->node->interfaceNumber) + " has no feature reports";
    if (!problem.empty()) {
        bus.violation(ViolationKind::Protocol,
                      "hid_send_feature_report: " + simmouse::hex(entry.bytes) + ": " + problem);
        return refuse(problem, L"ioctl (SFEATURE): Broken pipe");
    }
    simmouse::applyFeatureReport(st, entry.bytes);
    entry.result = static_cast<int>(length);
    st.log.push_back(std::move(entry));
    dev->error.clear();
    return static_cast<int>(length);
}

int HID_API_EXPORT HID_API_CALL hid_get_feature_report(hid_device* dev, unsigned char* data,
                                                       size_t length) {
    Bus& bus = Bus::get();
    std::lock_guard lock(bus.m);
    CallGuard guard(bus, dev, "hid_get_feature_report");
    if (!guard.ok()) {
        return -1;
    }
    simmouse::Device& device = *dev->node->device;
    simmouse::Device::State& st = Bus::stateOf(device);
    if (dev->node->gone) {
        dev->error = L"ioctl (GFEATURE): No such device";
        return -1;
    }
    if (!data || length == 0) {
        dev->error = L"ioctl (GFEATURE): Invalid argument";
        return -1;
    }
    const uint8_t id = data[0];
    simmouse::LoggedReport entry;
    entry.time = std::chrono::steady_clock::now();
    entry.kind = simmouse::ReportKind::GetFeature;
    entry.handle = dev->id;
    entry.thread = std::this_thread::get_id();
    entry.bytes = {id};
    const size_t size = simmouse::featureReportSize(id);
    if (size == 0 || dev->node->interfaceNumber != device.setup().protocolInterface) {
        entry.result = -1;
        entry.problem = "report id " + std::to_string(id) + " is not a feature report of the mouse";
        bus.violation(ViolationKind::Protocol, "hid_get_feature_report: " + entry.problem);
        st.log.push_back(std::move(entry));
        dev->error = L"ioctl (GFEATURE): Broken pipe";
        return -1;
    }
    // The mouse answers with the last report of that id it accepted (zeros before the first).
    std::vector<uint8_t> reply(size, 0);
    reply[0] = id;
    if (auto it = st.lastFeature.find(id); it != st.lastFeature.end()) {
        reply = it->second;
    }
    const size_t n = std::min(length, size);
    std::memcpy(data, reply.data(), n);
    entry.bytes.assign(reply.begin(), reply.begin() + static_cast<long>(n));
    entry.result = static_cast<int>(n);
    st.log.push_back(std::move(entry));
    dev->error.clear();
    return static_cast<int>(n);
}

int HID_API_EXPORT HID_API_CALL hid_get_input_report(hid_device* dev, unsigned char*, size_t) {
    Bus& bus = Bus::get();
    std::lock_guard lock(bus.m);
    CallGuard guard(bus, dev, "hid_get_input_report");
    if (!guard.ok()) {
        return -1;
    }
    dev->error = L"ioctl (GINPUT): Broken pipe";
    return -1;
}

namespace {
int copyString(hid_device* dev, const char* function, wchar_t* string, size_t maxlen,
               std::wstring simmouse::DeviceSetup::*field) {
    Bus& bus = Bus::get();
    std::lock_guard lock(bus.m);
    CallGuard guard(bus, dev, function);
    if (!guard.ok() || !string || maxlen == 0) {
        return -1;
    }
    if (dev->node->gone) {
        dev->error = L"device disconnected";
        return -1;
    }
    const std::wstring& value = dev->node->device->setup().*field;
    std::wcsncpy(string, value.c_str(), maxlen);
    string[maxlen - 1] = L'\0';
    return 0;
}
}  // namespace

int HID_API_EXPORT_CALL hid_get_manufacturer_string(hid_device* dev, wchar_t* string,
                                                    size_t maxlen) {
    return copyString(dev, "hid_get_manufacturer_string", string, maxlen,
                      &simmouse::DeviceSetup::manufacturer);
}

int HID_API_EXPORT_CALL hid_get_product_string(hid_device* dev, wchar_t* string, size_t maxlen) {
    return copyString(dev, "hid_get_product_string", string, maxlen,
                      &simmouse::DeviceSetup::product);
}

int HID_API_EXPORT_CALL hid_get_serial_number_string(hid_device* dev, wchar_t* string,
                                                     size_t maxlen) {
    return copyString(dev, "hid_get_serial_number_string", string, maxlen,
                      &simmouse::DeviceSetup::serial);
}

struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_get_device_info(hid_device* dev) {
    Bus& bus = Bus::get();
    std::lock_guard lock(bus.m);
    CallGuard guard(bus, dev, "hid_get_device_info");
    if (!guard.ok()) {
        return nullptr;
    }
    if (!dev->info) {
        if (dev->node->gone) {
            dev->error = L"hid_get_device_info: device disconnected";
            return nullptr;
        }
        dev->info = Bus::recordsOf(*dev->node);
    }
    return dev->info;
}

int HID_API_EXPORT_CALL hid_get_indexed_string(hid_device* dev, int, wchar_t*, size_t) {
    Bus& bus = Bus::get();
    std::lock_guard lock(bus.m);
    CallGuard guard(bus, dev, "hid_get_indexed_string");
    if (guard.ok()) {
        dev->error = L"hid_get_indexed_string: not supported";
    }
    return -1;
}

HID_API_EXPORT const wchar_t* HID_API_CALL hid_error(hid_device* dev) {
    Bus& bus = Bus::get();
    std::lock_guard lock(bus.m);
    if (!dev) {
        return bus.globalError.empty() ? L"Success" : bus.globalError.c_str();
    }
    CallGuard guard(bus, dev, "hid_error");
    if (!guard.ok()) {
        return L"Invalid handle";
    }
    return dev->error.empty() ? L"Success" : dev->error.c_str();
}

HID_API_EXPORT const struct hid_api_version* HID_API_CALL hid_version(void) {
    static const hid_api_version version = {HID_API_VERSION_MAJOR, HID_API_VERSION_MINOR,
                                            HID_API_VERSION_PATCH};
    return &version;
}

HID_API_EXPORT const char* HID_API_CALL hid_version_str(void) {
    return HID_API_VERSION_STR;
}

}  // extern "C"

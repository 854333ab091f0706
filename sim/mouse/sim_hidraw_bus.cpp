#include "sim/mouse/sim_hidraw_bus.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace simmouse {

namespace {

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

// ---- bus ----

Bus& Bus::get() {
    static Bus bus;
    return bus;
}

Bus::Bus() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zarvex-sim-sysfs-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) {
        root = buf.data();
    }
}
Bus::~Bus() {
    for (auto& h : handles) {
        freeInfo(h.get());
    }
    if (!root.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
}

bool Bus::known(hid_device* d) const {
    return std::any_of(handles.begin(), handles.end(), [d](const auto& h) { return h.get() == d; });
}

void Bus::waitWhileHeld(std::unique_lock<std::mutex>& lock) {
    if (!holding)
        return;
    ++heldCalls;
    holdChanged.notify_all();
    holdChanged.wait(lock, [this] { return !holding; });
    --heldCalls;
    holdChanged.notify_all();
}

bool Bus::initLocked() {
    if (initFails) {
        globalError = L"hid_init: simulated failure";
        return false;
    }
    counters.initialised = true;
    return true;
}

int Bus::freeNodeNumber() const {
    for (int n = 0;; ++n) {
        if (std::none_of(nodes.begin(), nodes.end(),
                         [n](const auto& node) { return node->number == n; })) {
            return n;
        }
    }
}

void Bus::unplugLocked(Device& device) {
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

void Bus::freeList(hid_device_info* list) {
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

CallGuard::CallGuard(Bus& bus, hid_device* d, const char* function) : bus_(bus), d_(d) {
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

CallGuard::~CallGuard() {
    if (!ok_) {
        return;
    }
    auto it = std::find(d_->inCall.begin(), d_->inCall.end(), std::this_thread::get_id());
    if (it != d_->inCall.end()) {
        d_->inCall.erase(it);
    }
    bus_.callsDone.notify_all();
}

int readLocked(std::unique_lock<std::mutex>& lock, hid_device* d, unsigned char* data,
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
    return address < kMemorySize ? state_->firmware.memory[address] : 0;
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
    return address < kMemorySize && state_->firmware.writtenMap[address];
}

std::vector<uint8_t> Device::applies() const {
    std::lock_guard lock(Bus::get().m);
    return state_->firmware.applies;
}

int Device::batchBegins() const {
    std::lock_guard lock(Bus::get().m);
    return state_->firmware.begins;
}

int Device::batchEnds() const {
    std::lock_guard lock(Bus::get().m);
    return state_->firmware.ends;
}

bool Device::inBatch() const {
    std::lock_guard lock(Bus::get().m);
    return state_->firmware.depth > 0;
}

std::vector<LoggedReport> Device::log() const {
    std::lock_guard lock(Bus::get().m);
    return state_->firmware.log;
}

std::vector<LoggedReport> Device::acceptedFeatureReports() const {
    std::lock_guard lock(Bus::get().m);
    std::vector<LoggedReport> out;
    for (const LoggedReport& r : state_->firmware.log) {
        if (r.kind == ReportKind::SetFeature && r.result >= 0) {
            out.push_back(r);
        }
    }
    return out;
}

void Device::clearLog() {
    std::lock_guard lock(Bus::get().m);
    state_->firmware.log.clear();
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
    state_->firmware.failWhen = std::move(when);
}

void Device::failReport(size_t index) {
    failReports([index](size_t i, const std::vector<uint8_t>&) { return i == index; });
}

void Device::failReportsFrom(size_t index) {
    failReports([index](size_t i, const std::vector<uint8_t>&) { return i >= index; });
}

void Device::unplugAtReport(size_t index) {
    std::lock_guard lock(Bus::get().m);
    state_->firmware.unplugAt = index;
}

void Device::clearFailures() {
    std::lock_guard lock(Bus::get().m);
    state_->firmware.failWhen = nullptr;
    state_->firmware.unplugAt.reset();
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
        node->path = bus.nodePathPrefix + std::to_string(node->number);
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
    // Held calls go on and end first, on the devices as they are.
    bus.holding = false;
    bus.holdChanged.notify_all();
    bus.holdChanged.wait(lock, [&] { return bus.heldCalls == 0; });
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
    bus.nodePathPrefix = "/dev/hidraw";
}

void setNodePathPrefix(const std::string& prefix) {
    std::lock_guard lock(Bus::get().m);
    Bus::get().nodePathPrefix = prefix;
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

void holdFeatureReports(bool hold) {
    Bus& bus = Bus::get();
    std::lock_guard lock(bus.m);
    bus.holding = hold;
    bus.holdChanged.notify_all();
}

int heldFeatureReportCalls() {
    std::lock_guard lock(Bus::get().m);
    return Bus::get().heldCalls;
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

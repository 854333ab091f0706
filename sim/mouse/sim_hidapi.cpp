// hidapi's C functions over the simulated hidraw bus, with the answers, error texts and records
// of hidapi 0.13.1's Linux hidraw backend. Every function takes the bus lock for its whole run.
#include "sim/mouse/sim_hidraw_bus.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using simmouse::Bus;
using simmouse::CallGuard;
using simmouse::DeviceSetup;
using simmouse::MouseFirmware;
using simmouse::Node;
using simmouse::readLocked;
using simmouse::ViolationKind;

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

// The records hidapi's hidraw backend makes for one node: one per collection usage.
hid_device_info* recordsOf(const Node& node) {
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

}  // namespace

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
        *tail = recordsOf(*node);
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
        bus.globalError =
            L"Failed to open a device with path '" + widen(path) + L"': No such file or directory";
        return nullptr;
    }
    if (bus.openFails && bus.openFails(path, index)) {
        bus.globalError =
            L"Failed to open a device with path '" + widen(path) + L"': Permission denied";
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
    bus.violation(ViolationKind::Protocol, "hid_write: " + hex(entry.bytes) + ": " + entry.problem);
    Bus::stateOf(*dev->node->device).firmware.log.push_back(std::move(entry));
    dev->error = L"write: Broken pipe";
    return -1;
}

int HID_API_EXPORT HID_API_CALL hid_read_timeout(hid_device* dev, unsigned char* data,
                                                 size_t length, int milliseconds) {
    Bus& bus = Bus::get();
    std::unique_lock lock(bus.m);
    ++bus.counters.readCalls;
    CallGuard guard(bus, dev, "hid_read_timeout");
    if (!guard.ok()) {
        return -1;
    }
    return readLocked(lock, dev, data, length, milliseconds);
}

int HID_API_EXPORT HID_API_CALL hid_read(hid_device* dev, unsigned char* data, size_t length) {
    Bus& bus = Bus::get();
    std::unique_lock lock(bus.m);
    ++bus.counters.readCalls;
    CallGuard guard(bus, dev, "hid_read");
    if (!guard.ok()) {
        return -1;
    }
    return readLocked(lock, dev, data, length, dev->blocking ? -1 : 0);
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
    std::unique_lock lock(bus.m);
    // Before the guard: a call held back is not yet inside the device.
    bus.waitWhileHeld(lock);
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
        st.firmware.log.push_back(std::move(entry));
        dev->error = error;
        return -1;
    };
    if (dev->node->gone) {
        return refuse("device unplugged", L"ioctl (SFEATURE): No such device");
    }
    const size_t index = st.firmware.reportIndex++;
    if (st.firmware.unplugAt && index >= *st.firmware.unplugAt) {
        bus.unplugLocked(device);
        return refuse("device unplugged", L"ioctl (SFEATURE): No such device");
    }
    if (st.firmware.failWhen && st.firmware.failWhen(index, entry.bytes)) {
        return refuse("injected failure", L"ioctl (SFEATURE): Broken pipe");
    }
    std::string problem =
        dev->node->interfaceNumber == device.setup().protocolInterface
            ? MouseFirmware::check(entry.bytes)
            : "interface " + std::to_string(dev->node->interfaceNumber) + " has no feature reports";
    if (!problem.empty()) {
        bus.violation(ViolationKind::Protocol,
                      "hid_send_feature_report: " + hex(entry.bytes) + ": " + problem);
        return refuse(problem, L"ioctl (SFEATURE): Broken pipe");
    }
    st.firmware.apply(entry.bytes);
    entry.result = static_cast<int>(length);
    st.firmware.log.push_back(std::move(entry));
    dev->error.clear();
    return static_cast<int>(length);
}

int HID_API_EXPORT HID_API_CALL hid_get_feature_report(hid_device* dev, unsigned char* data,
                                                       size_t length) {
    Bus& bus = Bus::get();
    std::unique_lock lock(bus.m);
    // Before the guard: a call held back is not yet inside the device.
    bus.waitWhileHeld(lock);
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
        st.firmware.log.push_back(std::move(entry));
        dev->error = L"ioctl (GFEATURE): Broken pipe";
        return -1;
    }
    const std::vector<uint8_t> reply = st.firmware.reply(id);
    const size_t n = std::min(length, size);
    std::memcpy(data, reply.data(), n);
    entry.bytes.assign(reply.begin(), reply.begin() + static_cast<long>(n));
    entry.result = static_cast<int>(n);
    st.firmware.log.push_back(std::move(entry));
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
        dev->info = recordsOf(*dev->node);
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

#include "sim/keyboard/sim_hid_bus.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;

bool ContainsPath(const std::vector<std::string>& list, const std::string& path) {
    for (const std::string& p : list) {
        if (HidSameTextIgnoringCase(p, path)) {
            return true;
        }
    }
    return false;
}

void SetListed(std::vector<std::string>& list, const std::string& path, bool on) {
    list.erase(
        std::remove_if(list.begin(), list.end(),
                       [&](const std::string& p) { return HidSameTextIgnoringCase(p, path); }),
        list.end());
    if (on) {
        list.push_back(path);
    }
}

}  // namespace

struct SimHidQueuedReport {
    Clock::time_point due;
    uint64_t seq = 0;
    SimHidTlc tlc;  // the collection that sent it: a handle of another one skips it
    std::vector<uint8_t> bytes;
};

struct SimHidHandleState {
    uint64_t id = 0;
    std::shared_ptr<SimHidDevice> device;
    SimHidTlc tlc;
    unsigned access = 0;
    std::string path;
    std::shared_ptr<const HidPreparsedData> pd;
    // Every input report of the handle's interface, ordered by due time, as hidraw queues every
    // report of the node for each open file.
    std::deque<SimHidQueuedReport> queue;
    std::condition_variable cv;
    int inFlight = 0;
    uint64_t cancelGeneration = 0;
    bool closed = false;
};

struct SimHidBusCore {
    std::mutex mu;
    std::vector<std::shared_ptr<SimHidDevice>> devices;       // every device ever plugged
    std::vector<std::shared_ptr<SimHidHandleState>> handles;  // open handles
    std::vector<std::string> refused;
    std::vector<std::string> detailFails;
    std::deque<SimHidReportRecord> log;
    size_t logLimit = 100000;
    uint64_t nextSeq = 1;
    uint64_t nextDeviceId = 1;
    uint64_t nextHandleId = 1;
    uint32_t nextInstance = 1;
    int failEnumerations = 0;
    int failOpens = 0;
    bool upperCase = false;
    size_t queueLimit = 63;  // as hidraw: a ring of 64 slots per open handle
    int enumerations = 0;
    int opens = 0;

    void UnplugLocked(SimHidDevice& device) {
        device.plugged_ = false;
        for (auto& h : handles) {
            if (h->device.get() == &device) {
                h->queue.clear();
                h->cv.notify_all();
            }
        }
    }

    uint64_t AppendLogLocked(SimHidDirection direction, SimHidFate fate, const SimHidDevice& dev,
                             SimHidTlc tlc, uint64_t handleId, const std::vector<uint8_t>& bytes) {
        SimHidReportRecord r;
        r.seq = nextSeq++;
        r.time = Clock::now();
        r.thread = std::this_thread::get_id();
        r.direction = direction;
        r.fate = fate;
        r.deviceId = dev.id_;
        r.tlc = tlc;
        r.handleId = handleId;
        r.bytes = bytes;
        uint64_t seq = r.seq;
        log.push_back(std::move(r));
        while (log.size() > logLimit) {
            log.pop_front();
        }
        return seq;
    }

    std::string PathLocked(const SimHidDevice& device, SimHidTlc tlc) const {
        int count = device.CollectionCount(tlc.interfaceIndex);
        if (tlc.collection < 0 || tlc.collection >= count) {
            return std::string();
        }
        char instance[32];
        std::snprintf(instance, sizeof instance, "inst%04u", device.instance_);
        const SimHidInterfaceSetup& setup = device.setup_.interfaces[size_t(tlc.interfaceIndex)];
        return HidMakeDevicePath("sim/hid", device.setup_.vendorId, device.setup_.productId,
                                 setup.interfaceNumber, tlc.collection, count, instance, upperCase);
    }

    void SendInput(SimHidDevice& device, SimHidTlc tlc, std::vector<uint8_t> report, int delayMs) {
        std::lock_guard<std::mutex> lock(mu);
        const HidPreparsedData* pd = device.Collection(tlc);
        if (!device.plugged_ || pd == nullptr || pd->caps.inputReportByteLength == 0) {
            AppendLogLocked(SimHidDirection::Input, SimHidFate::Dropped, device, tlc, 0, report);
            return;
        }
        report.resize(pd->caps.inputReportByteLength, 0);
        if (device.dropInputs_ > 0) {
            --device.dropInputs_;
            AppendLogLocked(SimHidDirection::Input, SimHidFate::Dropped, device, tlc, 0, report);
            return;
        }
        SimHidFate fate = delayMs > 0 ? SimHidFate::Delayed : SimHidFate::Queued;
        if (device.corruptInputs_ > 0) {
            --device.corruptInputs_;
            device.corrupt_(report);
            report.resize(pd->caps.inputReportByteLength, 0);
            fate = SimHidFate::Corrupted;
        }
        if (device.delayInputs_ > 0) {
            --device.delayInputs_;
            delayMs += device.delayInputsMs_;
            if (fate == SimHidFate::Queued) {
                fate = SimHidFate::Delayed;
            }
        }
        uint64_t seq = AppendLogLocked(SimHidDirection::Input, fate, device, tlc, 0, report);
        Clock::time_point due = Clock::now() + std::chrono::milliseconds(std::max(delayMs, 0));
        for (auto& h : handles) {
            if (h->device.get() != &device || h->tlc.interfaceIndex != tlc.interfaceIndex ||
                !(h->access & kHidAccessRead)) {
                continue;
            }
            if (h->queue.size() >= queueLimit) {
                continue;  // a full queue keeps what it holds and loses the new report
            }
            auto at = std::upper_bound(
                h->queue.begin(), h->queue.end(), due,
                [](Clock::time_point t, const SimHidQueuedReport& q) { return t < q.due; });
            h->queue.insert(at, SimHidQueuedReport{due, seq, tlc, report});
            h->cv.notify_all();
        }
    }
};

class SimHidHandle : public HidHandle {
public:
    SimHidHandle(std::shared_ptr<SimHidBusCore> core, std::shared_ptr<SimHidHandleState> state)
        : core_(std::move(core)), state_(std::move(state)) {}
    ~SimHidHandle() override { Close(); }

    unsigned Access() const override { return state_->access; }
    const std::string& Path() const override { return state_->path; }

    bool GetAttributes(HidAttributes* out) override {
        std::lock_guard<std::mutex> lock(core_->mu);
        const SimHidDevice& dev = *state_->device;
        if (state_->closed || !dev.plugged_ || dev.infoFails_) {
            return false;
        }
        out->vendorId = dev.setup_.vendorId;
        out->productId = dev.setup_.productId;
        out->version = dev.setup_.version;
        return true;
    }

    std::shared_ptr<const HidPreparsedData> GetPreparsedData() override {
        std::lock_guard<std::mutex> lock(core_->mu);
        const SimHidDevice& dev = *state_->device;
        if (state_->closed || !dev.plugged_ || dev.infoFails_) {
            return nullptr;
        }
        return state_->pd;
    }

    HidIoResult Read(uint8_t* buffer, size_t length, size_t* transferred, int timeoutMs) override {
        if (transferred) {
            *transferred = 0;
        }
        std::unique_lock<std::mutex> lock(core_->mu);
        SimHidHandleState& h = *state_;
        size_t reportLength = h.pd->caps.inputReportByteLength;
        if (h.closed || !(h.access & kHidAccessRead) || !h.device->plugged_ || buffer == nullptr ||
            reportLength == 0 || length < reportLength) {
            return HidIoResult::Failed;
        }
        const uint64_t generation = h.cancelGeneration;
        const bool infinite = timeoutMs < 0;
        const Clock::time_point deadline =
            infinite ? Clock::time_point::max()
                     : Clock::now() + std::chrono::milliseconds(timeoutMs);
        ++h.inFlight;
        HidIoResult result = HidIoResult::TimedOut;
        for (;;) {
            if (h.cancelGeneration != generation || h.closed) {
                result = HidIoResult::Cancelled;
                break;
            }
            if (!h.device->plugged_) {
                result = HidIoResult::Failed;
                break;
            }
            Clock::time_point now = Clock::now();
            if (!h.queue.empty() && h.queue.front().due <= now) {
                SimHidQueuedReport r = std::move(h.queue.front());
                h.queue.pop_front();
                if (!(r.tlc == h.tlc)) {
                    continue;  // another collection's report: read and dropped
                }
                std::memcpy(buffer, r.bytes.data(), reportLength);
                if (transferred) {
                    *transferred = reportLength;
                }
                core_->AppendLogLocked(SimHidDirection::InputRead, SimHidFate::Taken, *h.device,
                                       h.tlc, h.id, r.bytes);
                result = HidIoResult::Ok;
                break;
            }
            if (now >= deadline) {
                result = HidIoResult::TimedOut;
                break;
            }
            Clock::time_point wake = deadline;
            if (!h.queue.empty()) {
                wake = std::min(wake, h.queue.front().due);
            }
            if (wake == Clock::time_point::max()) {
                h.cv.wait(lock);
            } else {
                h.cv.wait_until(lock, wake);
            }
        }
        EndTransfer(h);
        return result;
    }

    HidIoResult Write(const uint8_t* report, size_t length, size_t* transferred,
                      int timeoutMs) override {
        if (transferred) {
            *transferred = 0;
        }
        std::unique_lock<std::mutex> lock(core_->mu);
        SimHidHandleState& h = *state_;
        SimHidDevice& dev = *h.device;
        size_t reportLength = h.pd->caps.outputReportByteLength;
        if (h.closed || !(h.access & kHidAccessWrite) || !dev.plugged_ || report == nullptr ||
            reportLength == 0 || length != reportLength ||
            !HidHasReportId(*h.pd, HidReportType::Output, report[0])) {
            return HidIoResult::Failed;
        }
        std::vector<uint8_t> bytes(report, report + length);
        if (dev.failWrites_ > 0) {
            --dev.failWrites_;
            core_->AppendLogLocked(SimHidDirection::Output, SimHidFate::Failed, dev, h.tlc, h.id,
                                   bytes);
            return HidIoResult::Failed;
        }
        const uint64_t generation = h.cancelGeneration;
        ++h.inFlight;
        if (dev.stallWrites_) {
            const Clock::time_point deadline =
                timeoutMs < 0 ? Clock::time_point::max()
                              : Clock::now() + std::chrono::milliseconds(timeoutMs);
            HidIoResult stalled = HidIoResult::Ok;
            for (;;) {
                if (h.cancelGeneration != generation || h.closed) {
                    stalled = HidIoResult::Cancelled;
                    break;
                }
                if (!dev.plugged_) {
                    stalled = HidIoResult::Failed;
                    break;
                }
                if (!dev.stallWrites_) {
                    break;
                }
                if (Clock::now() >= deadline) {
                    stalled = HidIoResult::TimedOut;
                    break;
                }
                if (deadline == Clock::time_point::max()) {
                    h.cv.wait(lock);
                } else {
                    h.cv.wait_until(lock, deadline);
                }
            }
            if (stalled != HidIoResult::Ok) {
                core_->AppendLogLocked(SimHidDirection::Output, SimHidFate::Failed, dev, h.tlc,
                                       h.id, bytes);
                EndTransfer(h);
                return stalled;
            }
        }
        uint64_t seq = core_->AppendLogLocked(SimHidDirection::Output, SimHidFate::Accepted, dev,
                                              h.tlc, h.id, bytes);
        std::shared_ptr<SimHidDevice> device = h.device;
        std::shared_ptr<SimHidDeviceModel> model = dev.model_;
        SimHidTlc tlc = h.tlc;
        bool accepted = true;
        if (model) {
            lock.unlock();
            accepted = model->OnOutputReport(*device, tlc, bytes);
            lock.lock();
        }
        if (!accepted) {
            for (auto it = core_->log.rbegin(); it != core_->log.rend(); ++it) {
                if (it->seq == seq) {
                    it->fate = SimHidFate::Rejected;
                    break;
                }
            }
        }
        EndTransfer(h);
        if (!accepted) {
            return HidIoResult::Failed;
        }
        if (transferred) {
            *transferred = length;
        }
        return HidIoResult::Ok;
    }

    void CancelIo() override {
        std::lock_guard<std::mutex> lock(core_->mu);
        if (state_->inFlight > 0) {
            ++state_->cancelGeneration;
            state_->cv.notify_all();
        }
    }

    void Close() override {
        std::unique_lock<std::mutex> lock(core_->mu);
        SimHidHandleState& h = *state_;
        if (!h.closed) {
            h.closed = true;
            h.queue.clear();
            h.cv.notify_all();
            auto& list = core_->handles;
            list.erase(std::remove(list.begin(), list.end(), state_), list.end());
        }
        h.cv.wait(lock, [&] { return h.inFlight == 0; });
    }

private:
    void EndTransfer(SimHidHandleState& h) {
        --h.inFlight;
        if (h.inFlight == 0) {
            h.cv.notify_all();
        }
    }

    std::shared_ptr<SimHidBusCore> core_;
    std::shared_ptr<SimHidHandleState> state_;
};

// ---- SimHidDevice ---------------------------------------------------------------------------

std::shared_ptr<SimHidBusCore> SimHidDevice::Core() const {
    return core_.lock();
}

bool SimHidDevice::IsPlugged() const {
    auto core = Core();
    if (!core) {
        return false;
    }
    std::lock_guard<std::mutex> lock(core->mu);
    return plugged_;
}

int SimHidDevice::CollectionCount(int interfaceIndex) const {
    if (interfaceIndex < 0 || size_t(interfaceIndex) >= descriptors_.size()) {
        return 0;
    }
    return int(descriptors_[size_t(interfaceIndex)].collections.size());
}

std::vector<SimHidTlc> SimHidDevice::Collections() const {
    std::vector<SimHidTlc> out;
    for (size_t i = 0; i < descriptors_.size(); ++i) {
        for (size_t c = 0; c < descriptors_[i].collections.size(); ++c) {
            out.push_back({int(i), int(c)});
        }
    }
    return out;
}

const HidPreparsedData* SimHidDevice::Collection(SimHidTlc tlc) const {
    if (tlc.collection < 0 || tlc.collection >= CollectionCount(tlc.interfaceIndex)) {
        return nullptr;
    }
    return &descriptors_[size_t(tlc.interfaceIndex)].collections[size_t(tlc.collection)];
}

std::string SimHidDevice::Path(SimHidTlc tlc) const {
    auto core = Core();
    if (!core) {
        return std::string();
    }
    std::lock_guard<std::mutex> lock(core->mu);
    return core->PathLocked(*this, tlc);
}

void SimHidDevice::SendInput(SimHidTlc tlc, std::vector<uint8_t> report, int delayMs) {
    if (auto core = Core()) {
        core->SendInput(*this, tlc, std::move(report), delayMs);
    }
}

void SimHidDevice::SendInputOnInterface(int interfaceIndex, std::vector<uint8_t> report,
                                        int delayMs) {
    auto core = Core();
    if (!core) {
        return;
    }
    uint8_t id = report.empty() ? 0 : report[0];
    for (int c = 0; c < CollectionCount(interfaceIndex); ++c) {
        const HidPreparsedData* pd = Collection({interfaceIndex, c});
        if (HidHasReportId(*pd, HidReportType::Input, id)) {
            core->SendInput(*this, {interfaceIndex, c}, std::move(report), delayMs);
            return;
        }
    }
    std::lock_guard<std::mutex> lock(core->mu);
    core->AppendLogLocked(SimHidDirection::Input, SimHidFate::Dropped, *this, {interfaceIndex, -1},
                          0, report);
}

void SimHidDevice::Unplug() {
    auto core = Core();
    if (!core) {
        return;
    }
    bool was = false;
    {
        std::lock_guard<std::mutex> lock(core->mu);
        was = plugged_;
        core->UnplugLocked(*this);
    }
    if (was && model_) {
        model_->OnUnplugged(*this);
    }
}

#define SIM_DEVICE_LOCKED(body)                 \
    auto core = Core();                         \
    if (!core) {                                \
        return;                                 \
    }                                           \
    std::lock_guard<std::mutex> lock(core->mu); \
    body

void SimHidDevice::FailNextWrites(int count) {
    SIM_DEVICE_LOCKED(failWrites_ = count;)
}

void SimHidDevice::StallWrites(bool stall) {
    SIM_DEVICE_LOCKED(stallWrites_ = stall;)
    for (auto& h : core->handles) {
        if (h->device.get() == this) {
            h->cv.notify_all();
        }
    }
}

void SimHidDevice::DropNextInputs(int count) {
    SIM_DEVICE_LOCKED(dropInputs_ = count;)
}

void SimHidDevice::DelayNextInputs(int count, int delayMs) {
    SIM_DEVICE_LOCKED(delayInputs_ = count; delayInputsMs_ = delayMs;)
}

void SimHidDevice::CorruptNextInputs(int count,
                                     std::function<void(std::vector<uint8_t>&)> corrupt) {
    SIM_DEVICE_LOCKED(corruptInputs_ = corrupt ? count : 0; corrupt_ = std::move(corrupt);)
}

void SimHidDevice::SetInfoFails(bool fails) {
    SIM_DEVICE_LOCKED(infoFails_ = fails;)
}

#undef SIM_DEVICE_LOCKED

int SimHidDevice::OpenHandleCount(SimHidTlc tlc) const {
    auto core = Core();
    if (!core) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(core->mu);
    int n = 0;
    for (const auto& h : core->handles) {
        if (h->device.get() == this && h->tlc == tlc) {
            ++n;
        }
    }
    return n;
}

size_t SimHidDevice::PendingInputCount(SimHidTlc tlc) const {
    auto core = Core();
    if (!core) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(core->mu);
    size_t n = 0;
    for (const auto& h : core->handles) {
        if (h->device.get() == this && h->tlc == tlc) {
            n += size_t(std::count_if(h->queue.begin(), h->queue.end(),
                                      [&](const SimHidQueuedReport& r) { return r.tlc == tlc; }));
        }
    }
    return n;
}

// ---- SimHidBus ------------------------------------------------------------------------------

SimHidBus::SimHidBus() : core_(std::make_shared<SimHidBusCore>()) {}

SimHidBus::~SimHidBus() {
    std::vector<std::shared_ptr<SimHidDevice>> devices;
    {
        std::lock_guard<std::mutex> lock(core_->mu);
        for (auto& d : core_->devices) {
            core_->UnplugLocked(*d);
        }
        devices.swap(core_->devices);
    }
}

std::shared_ptr<SimHidDevice> SimHidBus::Plug(const SimHidDeviceSetup& setup,
                                              std::shared_ptr<SimHidDeviceModel> model) {
    std::shared_ptr<SimHidDevice> dev(new SimHidDevice());
    dev->core_ = core_;
    dev->setup_ = setup;
    dev->model_ = std::move(model);
    for (const SimHidInterfaceSetup& i : setup.interfaces) {
        HidDescriptorInfo info;
        if (!HidParseReportDescriptor(i.reportDescriptor.data(), i.reportDescriptor.size(),
                                      &info)) {
            return nullptr;
        }
        dev->descriptors_.push_back(std::move(info));
    }
    {
        std::lock_guard<std::mutex> lock(core_->mu);
        dev->id_ = core_->nextDeviceId++;
        dev->instance_ = core_->nextInstance++;
        dev->plugged_ = true;
        core_->devices.push_back(dev);
    }
    if (dev->model_) {
        dev->model_->OnPlugged(*dev);
    }
    return dev;
}

std::shared_ptr<SimHidDevice> SimHidBus::Replug(const std::shared_ptr<SimHidDevice>& device) {
    device->Unplug();
    return Plug(device->setup_, device->model_);
}

void SimHidBus::Unplug(const std::shared_ptr<SimHidDevice>& device) {
    device->Unplug();
}

std::vector<std::shared_ptr<SimHidDevice>> SimHidBus::PluggedDevices() const {
    std::lock_guard<std::mutex> lock(core_->mu);
    std::vector<std::shared_ptr<SimHidDevice>> out;
    for (const auto& d : core_->devices) {
        if (d->plugged_) {
            out.push_back(d);
        }
    }
    return out;
}

void SimHidBus::FailNextEnumerations(int count) {
    std::lock_guard<std::mutex> lock(core_->mu);
    core_->failEnumerations = count;
}

void SimHidBus::SetItemRefused(const std::string& path, bool refused) {
    std::lock_guard<std::mutex> lock(core_->mu);
    SetListed(core_->refused, path, refused);
}

void SimHidBus::SetItemDetailFails(const std::string& path, bool fails) {
    std::lock_guard<std::mutex> lock(core_->mu);
    SetListed(core_->detailFails, path, fails);
}

void SimHidBus::FailNextOpens(int count) {
    std::lock_guard<std::mutex> lock(core_->mu);
    core_->failOpens = count;
}

void SimHidBus::SetUpperCasePaths(bool upper) {
    std::lock_guard<std::mutex> lock(core_->mu);
    core_->upperCase = upper;
}

void SimHidBus::SetInputQueueLimit(size_t limit) {
    std::lock_guard<std::mutex> lock(core_->mu);
    core_->queueLimit = limit;
}

void SimHidBus::SetLogLimit(size_t limit) {
    std::lock_guard<std::mutex> lock(core_->mu);
    core_->logLimit = std::max<size_t>(limit, 1);
    while (core_->log.size() > core_->logLimit) {
        core_->log.pop_front();
    }
}

std::vector<SimHidReportRecord> SimHidBus::Log() const {
    std::lock_guard<std::mutex> lock(core_->mu);
    return std::vector<SimHidReportRecord>(core_->log.begin(), core_->log.end());
}

std::vector<SimHidReportRecord> SimHidBus::LogSince(uint64_t seq) const {
    std::lock_guard<std::mutex> lock(core_->mu);
    std::vector<SimHidReportRecord> out;
    for (const auto& r : core_->log) {
        if (r.seq > seq) {
            out.push_back(r);
        }
    }
    return out;
}

uint64_t SimHidBus::LastSeq() const {
    std::lock_guard<std::mutex> lock(core_->mu);
    return core_->nextSeq - 1;
}

void SimHidBus::ClearLog() {
    std::lock_guard<std::mutex> lock(core_->mu);
    core_->log.clear();
}

int SimHidBus::EnumerationCount() const {
    std::lock_guard<std::mutex> lock(core_->mu);
    return core_->enumerations;
}

int SimHidBus::OpenCount() const {
    std::lock_guard<std::mutex> lock(core_->mu);
    return core_->opens;
}

std::unique_ptr<HidInterfaceSet> SimHidBus::GetInterfaces() {
    std::lock_guard<std::mutex> lock(core_->mu);
    ++core_->enumerations;
    if (core_->failEnumerations > 0) {
        --core_->failEnumerations;
        return nullptr;
    }
    std::vector<HidInterfaceList::Item> items;
    for (const auto& d : core_->devices) {
        if (!d->plugged_) {
            continue;
        }
        for (SimHidTlc tlc : d->Collections()) {
            std::string path = core_->PathLocked(*d, tlc);
            HidEnumItem state = HidEnumItem::Ok;
            if (ContainsPath(core_->detailFails, path)) {
                state = HidEnumItem::DetailFailed;
            } else if (ContainsPath(core_->refused, path)) {
                state = HidEnumItem::Refused;
            }
            items.emplace_back(state, path);
        }
    }
    return std::make_unique<HidInterfaceList>(std::move(items));
}

std::shared_ptr<HidHandle> SimHidBus::Open(const std::string& path, unsigned access) {
    std::lock_guard<std::mutex> lock(core_->mu);
    if (core_->failOpens > 0) {
        --core_->failOpens;
        return nullptr;
    }
    for (const auto& d : core_->devices) {
        if (!d->plugged_) {
            continue;
        }
        for (SimHidTlc tlc : d->Collections()) {
            if (!HidSameTextIgnoringCase(core_->PathLocked(*d, tlc), path)) {
                continue;
            }
            auto state = std::make_shared<SimHidHandleState>();
            state->id = core_->nextHandleId++;
            state->device = d;
            state->tlc = tlc;
            state->access = access & (kHidAccessRead | kHidAccessWrite);
            state->path = path;
            state->pd = std::make_shared<HidPreparsedData>(*d->Collection(tlc));
            core_->handles.push_back(state);
            ++core_->opens;
            return std::make_shared<SimHidHandle>(core_, std::move(state));
        }
    }
    return nullptr;
}

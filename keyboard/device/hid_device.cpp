#include "keyboard/device/hid_device.h"

#include <algorithm>

namespace {

// RAII holder for the optional open/close lock.
class OptionalLock {
public:
    explicit OptionalLock(std::recursive_mutex* m) : m_(m) {
        if (m_ != nullptr) {
            m_->lock();
        }
    }
    ~OptionalLock() {
        if (m_ != nullptr) {
            m_->unlock();
        }
    }
    OptionalLock(const OptionalLock&) = delete;
    OptionalLock& operator=(const OptionalLock&) = delete;

private:
    std::recursive_mutex* m_;
};

// Sets a pending flag for the duration of a transfer.
class PendingScope {
public:
    explicit PendingScope(std::atomic<int>& flag) : flag_(flag) { flag_.store(1); }
    ~PendingScope() { flag_.store(0); }
    PendingScope(const PendingScope&) = delete;
    PendingScope& operator=(const PendingScope&) = delete;

private:
    std::atomic<int>& flag_;
};

}  // namespace

CHidDevice::CHidDevice(std::recursive_mutex* openCloseLock) : openCloseLock_(openCloseLock) {}

CHidDevice::~CHidDevice() {
    CancelTransfers();
    CloseUnlocked();
    FreeDeviceList();
}

bool CHidDevice::EnumerateDevices() {
    paths_.clear();
    paths_.reserve(8);
    pathCursor_ = 0;
    std::unique_ptr<HidInterfaceSet> set = HidGetBackend().GetInterfaces();
    if (!set) {
        return false;
    }
    for (size_t index = 0;; ++index) {
        std::string path;
        HidEnumItem item = set->GetItem(index, &path);
        if (item == HidEnumItem::NoMoreItems) {
            return true;
        }
        if (item == HidEnumItem::Refused) {
            continue;
        }
        if (item == HidEnumItem::DetailFailed) {
            FreeDeviceList();
            return false;
        }
        if (paths_.size() == paths_.capacity()) {
            paths_.reserve(paths_.capacity() * 2);
        }
        paths_.push_back(std::move(path));
    }
}

const std::string* CHidDevice::NextDevicePath() {
    if (pathCursor_ >= paths_.size()) {
        return nullptr;
    }
    return &paths_[pathCursor_++];
}

void CHidDevice::FreeDeviceList() {
    paths_.clear();
    paths_.shrink_to_fit();
    pathCursor_ = 0;
}

bool CHidDevice::Open(const std::string& path, bool wantRead, bool wantWrite, bool overlapped,
                      bool exclusive) {
    // A transfer of another thread on the old handle is ended before waiting for the lock.
    if (readPending_.load() || writePending_.load()) {
        CancelTransfers();
    }
    OptionalLock lock(openCloseLock_);
    wantRead_ = wantRead;
    wantWrite_ = wantWrite;
    overlapped_ = overlapped;
    exclusive_ = exclusive;
    devicePath_ = path.substr(0, HID_MAX_DEVICE_PATH);
    CloseUnlocked();
    if (path.size() > HID_MAX_DEVICE_PATH) {
        return false;
    }
    return OpenUnlocked(path);
}

bool CHidDevice::OpenUnlocked(const std::string& path) {
    unsigned access = kHidAccessQuery;
    if (wantRead_) {
        access |= kHidAccessRead;
    }
    if (wantWrite_) {
        access |= kHidAccessWrite;
    }
    std::shared_ptr<HidHandle> handle = HidGetBackend().Open(path, access);
    if (!handle) {
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(handleMutex_);
        handle_ = std::move(handle);
    }
    if (!FillDeviceInfo()) {
        CloseUnlocked();
        return false;
    }
    return true;
}

bool CHidDevice::FillDeviceInfo() {
    std::shared_ptr<HidHandle> handle = CurrentHandle();
    if (!handle) {
        return false;
    }
    std::shared_ptr<const HidPreparsedData> pd = handle->GetPreparsedData();
    HidAttributes attributes;
    if (!pd || !handle->GetAttributes(&attributes)) {
        return false;
    }
    preparsed_ = pd;
    {
        std::lock_guard<std::mutex> guard(handleMutex_);
        attributes_ = attributes;
    }
    caps_ = pd->caps;
    inputReport_.assign(caps_.inputReportByteLength, 0);
    usageTable_ = BuildInputUsageTable(*pd);
    return true;
}

void CHidDevice::FreeReportTables() {
    preparsed_.reset();
    inputReport_.clear();
    usageTable_.clear();
}

void CHidDevice::Close() {
    if (readPending_.load() || writePending_.load()) {
        CancelTransfers();
    }
    OptionalLock lock(openCloseLock_);
    CloseUnlocked();
}

void CHidDevice::CloseUnlocked() {
    std::shared_ptr<HidHandle> handle;
    {
        std::lock_guard<std::mutex> guard(handleMutex_);
        handle.swap(handle_);
    }
    FreeReportTables();
    if (handle) {
        // Ends and waits for any transfer still running on it.
        handle->Close();
    }
}

HidAttributes CHidDevice::Attributes() const {
    std::lock_guard<std::mutex> guard(handleMutex_);
    return attributes_;
}

bool CHidDevice::IsOpen() const {
    return CurrentHandle() != nullptr;
}

std::shared_ptr<HidHandle> CHidDevice::CurrentHandle() const {
    std::lock_guard<std::mutex> guard(handleMutex_);
    return handle_;
}

void CHidDevice::CancelTransfers() {
    if (std::shared_ptr<HidHandle> handle = CurrentHandle()) {
        handle->CancelIo();
    }
}

bool CHidDevice::ReadReport(uint8_t* buffer, size_t length, size_t* count, int timeoutMs) {
    PendingScope pending(readPending_);
    if (count != nullptr) {
        *count = 0;
    }
    std::shared_ptr<HidHandle> handle = CurrentHandle();
    if (!handle || buffer == nullptr) {
        return false;
    }
    size_t moved = 0;
    HidIoResult result = handle->Read(buffer, length, &moved, timeoutMs);
    if (result != HidIoResult::Ok) {
        return false;
    }
    if (count != nullptr) {
        *count = moved;
    }
    return true;
}

bool CHidDevice::WriteReport(const uint8_t* buffer, size_t length, size_t* count, int timeoutMs) {
    PendingScope pending(writePending_);
    if (count != nullptr) {
        *count = 0;
    }
    std::shared_ptr<HidHandle> handle = CurrentHandle();
    if (!handle || buffer == nullptr) {
        return false;
    }
    size_t moved = 0;
    HidIoResult result = handle->Write(buffer, length, &moved, timeoutMs);
    if (result != HidIoResult::Ok) {
        return false;
    }
    if (count != nullptr) {
        *count = moved;
    }
    return true;
}

bool CHidDevice::ParseInputReport(const uint8_t* report, size_t length) {
    if (report == nullptr || length == 0 || !preparsed_) {
        return false;
    }
    return ParseInputUsages(*preparsed_, &usageTable_, report, length);
}

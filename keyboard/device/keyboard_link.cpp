#include "keyboard/device/keyboard_link.h"

#include "keyboard/device/keyboard_variants.h"
#include "keyboard/platform/hid/hid.h"

#include <algorithm>

namespace {

struct LinkObjects {
    CriticalSection deviceLock;
    CHidDevice cmdDevice{&deviceLock};
    CHidDevice eventDevice;
    DefaultKeyMatrix defaultMatrix;
};

// Storage whose destructor never runs: the device threads are not stopped before exit-time
// destruction unless shutdown stops them, and must never find their objects destroyed.
union ImmortalLink {
    ImmortalLink() : objects() {}
    ~ImmortalLink() {}
    LinkObjects objects;
};

ImmortalLink g_link;

}  // namespace

CriticalSection& g_csDevice = g_link.objects.deviceLock;
CHidDevice& g_cmdDevice = g_link.objects.cmdDevice;
CHidDevice& g_eventDevice = g_link.objects.eventDevice;
DefaultKeyMatrix& g_defaultMatrix = g_link.objects.defaultMatrix;
std::atomic<int32_t> g_bDeviceReady{0};
std::atomic<uint32_t> g_matrixSize{378};
std::atomic<uint32_t> g_matrixStride{378};

DefaultKeyMatrix::Bytes DefaultKeyMatrix::Get() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bytes_;
}

void DefaultKeyMatrix::Set(std::span<const uint8_t, KEY_MATRIX_BUFFER_SIZE> bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::copy(bytes.begin(), bytes.end(), bytes_.begin());
}

bool MatchKeyboardInterface(CHidDevice* device, const std::string& path, uint16_t usagePage,
                            uint16_t usage, bool wantRead, bool wantWrite, bool overlapped,
                            bool exclusive) {
    if (device == nullptr) {
        return false;
    }
    const KeyboardVariant* byPath =
        FindKeyboardVariant(HidPathVendorId(path), HidPathProductId(path));
    if (byPath == nullptr) {
        return false;
    }
    if (!device->Open(path, wantRead, wantWrite, overlapped, exclusive)) {
        return false;
    }
    // The interface must say it is the keyboard the path names, and be the wanted collection.
    const HidAttributes a = device->Attributes();
    const HidCaps& caps = device->Capabilities();
    if (FindKeyboardVariant(a.vendorId, a.productId) == byPath && caps.usagePage == usagePage &&
        caps.usage == usage) {
        return true;
    }
    device->Close();
    return false;
}

bool ConnectCommandInterface() {
    CriticalSectionLock lock(g_csDevice);
    if (!g_cmdDevice.IsOpen()) {
        return false;
    }
    const HidAttributes a = g_cmdDevice.Attributes();
    const KeyboardVariant* variant = FindKeyboardVariant(a.vendorId, a.productId);
    if (variant == nullptr) {
        return false;
    }
    g_matrixSize.store(variant->matrixSize);
    g_matrixStride.store(variant->matrixStride);
    g_bDeviceReady.store(1);
    return true;
}

void DisconnectCommandInterface() {
    CriticalSectionLock lock(g_csDevice);
    g_bDeviceReady.store(0);
    g_cmdDevice.Close();
}

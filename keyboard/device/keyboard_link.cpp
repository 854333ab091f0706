#include "keyboard/device/keyboard_link.h"

#include "keyboard/device/keyboard_variants.h"
#include "keyboard/platform/hid/hid.h"

std::recursive_mutex g_csDevice;
CHidDevice g_cmdDevice(&g_csDevice);
CHidDevice g_eventDevice;
std::atomic<int32_t> g_bDeviceReady{0};
std::atomic<uint32_t> g_matrixSize{378};
std::atomic<uint32_t> g_matrixStride{378};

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

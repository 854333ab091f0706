#include "keyboard/platform/hid/hid.h"

#include <atomic>
#include <cctype>
#include <cstdio>

namespace {

std::atomic<HidBackend*> g_installedBackend{nullptr};

// Until a program installs its backend there are no interfaces to find.
class NoBackend : public HidBackend {
public:
    std::unique_ptr<HidInterfaceSet> GetInterfaces() override { return nullptr; }
    std::shared_ptr<HidHandle> Open(const std::string&, unsigned) override { return nullptr; }
};

HidBackend& DefaultBackend() {
    // Never destroyed: device threads may still use it while the process exits.
    static HidBackend* backend = new NoBackend();
    return *backend;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string Lower(const std::string& s) {
    std::string out = s;
    for (char& c : out) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Hex number after the first marker, up to the first non-hex character; 0 when absent.
uint32_t MarkerValue(const std::string& path, const char* marker) {
    std::string lower = Lower(path);
    size_t at = lower.find(marker);
    if (at == std::string::npos) {
        return 0;
    }
    uint32_t value = 0;
    for (size_t i = at + std::char_traits<char>::length(marker); i < path.size(); ++i) {
        int d = HexDigit(path[i]);
        if (d < 0) {
            break;
        }
        if (value > 0x0FFFFFFFu) {
            return 0xFFFFFFFFu;
        }
        value = (value << 4) | uint32_t(d);
    }
    return value;
}

}  // namespace

HidBackend& HidGetBackend() {
    HidBackend* installed = g_installedBackend.load(std::memory_order_acquire);
    return installed ? *installed : DefaultBackend();
}

void HidSetBackend(HidBackend* backend) {
    g_installedBackend.store(backend, std::memory_order_release);
}

ScopedHidBackend::ScopedHidBackend(HidBackend* backend)
    : previous_(g_installedBackend.exchange(backend, std::memory_order_acq_rel)) {}

ScopedHidBackend::~ScopedHidBackend() {
    g_installedBackend.store(previous_, std::memory_order_release);
}

HidEnumItem HidInterfaceList::GetItem(size_t index, std::string* path) {
    if (index >= items_.size()) {
        return HidEnumItem::NoMoreItems;
    }
    if (items_[index].first == HidEnumItem::Ok && path != nullptr) {
        *path = items_[index].second;
    }
    return items_[index].first;
}

bool HidSameTextIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool HidEnumeratePaths(std::vector<std::string>* paths) {
    paths->clear();
    std::unique_ptr<HidInterfaceSet> set = HidGetBackend().GetInterfaces();
    if (!set) {
        return false;
    }
    for (size_t i = 0;; ++i) {
        std::string path;
        switch (set->GetItem(i, &path)) {
            case HidEnumItem::Ok:
                paths->push_back(std::move(path));
                break;
            case HidEnumItem::Refused:
                break;
            case HidEnumItem::NoMoreItems:
                return true;
            case HidEnumItem::DetailFailed:
                paths->clear();
                return false;
        }
    }
}

uint32_t HidPathVendorId(const std::string& path) {
    return MarkerValue(path, "vid_");
}

uint32_t HidPathProductId(const std::string& path) {
    return MarkerValue(path, "pid_");
}

std::string HidMakeDevicePath(const std::string& node, uint16_t vendorId, uint16_t productId,
                              int interfaceNumber, int collection, int collectionCount,
                              const std::string& instance, bool upperCase) {
    char ids[64];
    if (collectionCount > 1) {
        std::snprintf(
            ids, sizeof ids,
            upperCase ? "VID_%04X&PID_%04X&MI_%02X&COL%02X" : "vid_%04x&pid_%04x&mi_%02x&col%02x",
            vendorId, productId, unsigned(interfaceNumber) & 0xFF, unsigned(collection + 1) & 0xFF);
    } else {
        std::snprintf(ids, sizeof ids,
                      upperCase ? "VID_%04X&PID_%04X&MI_%02X" : "vid_%04x&pid_%04x&mi_%02x",
                      vendorId, productId, unsigned(interfaceNumber) & 0xFF);
    }
    return node + "#" + ids + "#" + instance;
}

bool HidParseDevicePath(const std::string& path, HidDevicePathParts* out) {
    size_t first = path.find('#');
    if (first == std::string::npos || first == 0) {
        return false;
    }
    size_t second = path.find('#', first + 1);
    if (second == std::string::npos) {
        return false;
    }
    HidDevicePathParts parts;
    parts.node = path.substr(0, first);
    std::string ids = Lower(path.substr(first + 1, second - first - 1));
    parts.instance = path.substr(second + 1);
    if (parts.instance.empty()) {
        return false;
    }
    // Fields: vid_XXXX, pid_XXXX, mi_XX, optional colXX; nothing else.
    size_t pos = 0;
    int index = 0;
    bool haveVid = false, havePid = false, haveMi = false;
    while (pos <= ids.size()) {
        size_t amp = ids.find('&', pos);
        std::string field =
            ids.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        auto hex = [](const std::string& digits, uint32_t limit, uint32_t* value) {
            if (digits.empty() || digits.size() > 4) {
                return false;
            }
            uint32_t v = 0;
            for (char c : digits) {
                int d = HexDigit(c);
                if (d < 0) {
                    return false;
                }
                v = (v << 4) | uint32_t(d);
            }
            if (v > limit) {
                return false;
            }
            *value = v;
            return true;
        };
        uint32_t v = 0;
        if (index == 0 && field.rfind("vid_", 0) == 0 && hex(field.substr(4), 0xFFFF, &v)) {
            parts.vendorId = uint16_t(v);
            haveVid = true;
        } else if (index == 1 && field.rfind("pid_", 0) == 0 && hex(field.substr(4), 0xFFFF, &v)) {
            parts.productId = uint16_t(v);
            havePid = true;
        } else if (index == 2 && field.rfind("mi_", 0) == 0 && hex(field.substr(3), 0xFF, &v)) {
            parts.interfaceNumber = int(v);
            haveMi = true;
        } else if (index == 3 && field.rfind("col", 0) == 0 && hex(field.substr(3), 0xFF, &v) &&
                   v >= 1) {
            parts.collection = int(v) - 1;
        } else {
            return false;
        }
        ++index;
        if (amp == std::string::npos) {
            break;
        }
        pos = amp + 1;
    }
    if (!haveVid || !havePid || !haveMi) {
        return false;
    }
    *out = std::move(parts);
    return true;
}

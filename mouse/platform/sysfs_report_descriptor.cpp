#include "mouse/platform/sysfs_report_descriptor.h"

#include <algorithm>
#include <fstream>

namespace sysfs {

namespace {

constexpr size_t kMaxDescriptorSize = 4096;

std::string g_root = "/sys";

}  // namespace

void setRoot(const std::string& root) {
    g_root = root;
}

std::string root() {
    return g_root;
}

std::optional<std::vector<uint8_t>> readReportDescriptor(const std::string& hidrawPath) {
    const std::string prefix = "/dev/";
    if (hidrawPath.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    const std::string name = hidrawPath.substr(prefix.size());
    if (name.size() <= 6 || name.compare(0, 6, "hidraw") != 0 ||
        !std::all_of(name.begin() + 6, name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::ifstream file(g_root + "/class/hidraw/" + name + "/device/report_descriptor",
                       std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(kMaxDescriptorSize + 1);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const auto n = static_cast<size_t>(file.gcount());
    if (n == 0 || n > kMaxDescriptorSize) {
        return std::nullopt;
    }
    bytes.resize(n);
    return bytes;
}

}  // namespace sysfs

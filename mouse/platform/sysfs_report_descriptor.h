#pragma once

// Report descriptors of hidraw nodes, read from sysfs as the kernel publishes them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sysfs {

// The report descriptor of a hidraw node ("/dev/hidrawN"):
// <root>/class/hidraw/hidrawN/device/report_descriptor. nullopt when the path is not of that
// form, or the file cannot be read, is empty or is longer than the kernel's 4096-byte limit.
std::optional<std::vector<uint8_t>> readReportDescriptor(const std::string& hidrawPath);

// The sysfs root ("/sys" until set); tests point it at a fake tree. Not synchronised: set it
// before any thread reads descriptors.
void setRoot(const std::string& root);
std::string root();

}  // namespace sysfs

// The report descriptor of a hidraw node from sysfs, on the simulated mouse's fake sysfs tree.
#include "mouse/platform/sysfs_report_descriptor.h"

#include "sim/mouse/sim_mouse.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class ReportDescriptorFile : public ::testing::Test {
protected:
    void SetUp() override {
        simmouse::reset();
        sysfs::setRoot(simmouse::sysfsRoot());
    }
    void TearDown() override { simmouse::reset(); }
};

TEST_F(ReportDescriptorFile, IsReadOnlyForHidrawNodePaths) {
    EXPECT_EQ(sysfs::root(), simmouse::sysfsRoot());
    auto mouse = simmouse::plugMouse(1, 2, 3);
    const auto bytes = sysfs::readReportDescriptor(mouse->path(2));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, simmouse::buildReportDescriptor(mouse->setup().interfaces[2].collections));
    for (const char* path : {"/dev/hidraw", "/dev/hidraw0/../hidraw0", "/dev/../dev/hidraw0",
                             "hidraw0", "/dev/hidrawX", "/dev/hidraw99", ""}) {
        EXPECT_FALSE(sysfs::readReportDescriptor(path).has_value()) << path;
    }
}

// Descriptors up to the kernel's 4096 bytes are read whole; an empty, missing or longer file
// reads as no descriptor.
TEST_F(ReportDescriptorFile, ReadsWholeDescriptorsUpToTheKernelLimit) {
    struct Case {
        const char* what;
        std::optional<Bytes> file;  // nullopt: no report_descriptor file
        bool readable;
    };
    const Case cases[] = {
        {"one byte", Bytes{0xC0}, true},          {"4096 bytes", Bytes(4096, 0x5A), true},
        {"4097 bytes", Bytes(4097, 0x5A), false}, {"empty file", Bytes{}, false},
        {"no file", std::nullopt, false},
    };
    for (const Case& c : cases) {
        simmouse::DeviceSetup setup = simmouse::mouseSetup(1, 2, 3);
        setup.interfaces[2].writeDescriptor = c.file.has_value();
        setup.interfaces[2].rawDescriptor = c.file;
        auto mouse = simmouse::plug(setup);
        const auto bytes = sysfs::readReportDescriptor(mouse->path(2));
        EXPECT_EQ(bytes.has_value(), c.readable) << c.what;
        if (c.readable && bytes) {
            EXPECT_EQ(*bytes, *c.file) << c.what;
        }
        simmouse::unplug(mouse);
    }
}

}  // namespace

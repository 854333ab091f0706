// The device layer's pauses outside its threads: the end of a configuration pauses through the
// sleeper the threads were started with, and through the system's once they are stopped.

#include "keyboard/device/device_commands.h"
#include "keyboard/platform/window/window_constants.h"
#include "tests/keyboard/device/device_threads_fixture.h"

#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr unsigned kEndConfigPauseMs = 10;

class DeviceSleeperTest : public DeviceThreadsFixture {
protected:
    size_t EndCommands() {
        size_t n = 0;
        for (const auto& e : Exchanges()) {
            n += e.command == CMD_END;
        }
        return n;
    }
};

TEST_F(DeviceSleeperTest, TheEndOfAConfigurationPausesThroughTheThreadsSleeperFirst) {
    // The end commands the keyboard had received at each of this thread's pauses. The hook
    // outlives the test body: the threads may still pause while a failed assertion ends it.
    const std::thread::id self = std::this_thread::get_id();
    auto endsAtPause = std::make_shared<std::vector<size_t>>();
    sleeper_.SetBeforePause([this, self, endsAtPause](unsigned ms) {
        if (std::this_thread::get_id() == self && ms == kEndConfigPauseMs) {
            endsAtPause->push_back(EndCommands());
        }
    });
    Plug();
    Start();
    ASSERT_TRUE(WaitForEntry(Op::Post, WM_MAIN_OPEN)) << "the keyboard was attached";

    ASSERT_EQ(DeviceBeginConfig(), 1);
    ASSERT_EQ(DeviceEndConfig(), 1);
    EXPECT_EQ(sleeper_.Count(kEndConfigPauseMs, self), 1u);
    EXPECT_EQ(*endsAtPause, std::vector<size_t>{0}) << "the pause comes before the end command";
    EXPECT_EQ(EndCommands(), 1u);

    // Without the threads the pause is the system's.
    StopDeviceThreads();
    Connect();
    ASSERT_EQ(DeviceEndConfig(), 1);
    EXPECT_EQ(EndCommands(), 2u);
    EXPECT_EQ(sleeper_.Count(kEndConfigPauseMs, self), 1u);
}

}  // namespace

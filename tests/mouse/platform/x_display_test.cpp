// The X server's pointer control and XTest key presses, on the test's own X server.
#include "mouse/platform/x_pointer_control.h"
#include "mouse/platform/xtest_key_synth.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <ostream>
#include <thread>
#include <vector>

// After gtest: Xlib defines macros (None, Bool) that gtest's names would meet.
#include <X11/Xlib.h>

namespace {

constexpr const char* kNoDisplay = ":987";

struct Control {
    int numerator = 0, denominator = 0, threshold = 0;
    bool operator==(const Control&) const = default;
};

Control pointerControl() {
    Control c;
    Display* d = XOpenDisplay(nullptr);
    EXPECT_NE(d, nullptr);
    if (d) {
        XGetPointerControl(d, &c.numerator, &c.denominator, &c.threshold);
        XCloseDisplay(d);
    }
    return c;
}

void setPointerControl(int numerator, int denominator, int threshold) {
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    XChangePointerControl(d, True, True, numerator, denominator, threshold);
    XSync(d, False);
    XCloseDisplay(d);
}

std::ostream& operator<<(std::ostream& out, const Control& c) {
    return out << c.numerator << "/" << c.denominator << " threshold " << c.threshold;
}

TEST(XPointerControl, TheSpeedReadAndWrittenBackLeavesTheControlAsItWas) {
    setPointerControl(-1, -1, -1);
    const Control serverDefault = pointerControl();
    ASSERT_EQ(serverDefault, (Control{2, 1, 4}));  // the X server's default
    XPointerControlSpeed pointer;
    EXPECT_EQ(pointer.get(), 10) << "the X default is the middle of the scale";
    // What a user or another program set: written back as read, nothing changes.
    const Control controls[] = {serverDefault, {7, 3, 6}, {1, 1, 0}, {9, 1, 2}, {1, 4, 10}};
    for (const Control& before : controls) {
        setPointerControl(before.numerator, before.denominator, before.threshold);
        const int speed = pointer.get();
        ASSERT_EQ(pointer.set(speed), 0) << before;
        EXPECT_EQ(pointerControl(), before) << "speed " << speed;
    }
    EXPECT_EQ(pointer.get(), 1);  // 1/4: slower than anything on the scale
}

TEST(XPointerControl, SpeedsMapOntoAccelerationInOrderAndTenIsTheDefault) {
    setPointerControl(-1, -1, -1);
    const Control serverDefault = pointerControl();
    XPointerControlSpeed pointer;
    double previous = 0;
    for (int speed = 1; speed <= 20; ++speed) {
        ASSERT_EQ(pointer.set(speed), 0) << speed;
        EXPECT_EQ(pointer.get(), speed);
        const Control now = pointerControl();
        const double acceleration = double(now.numerator) / now.denominator;
        EXPECT_GT(acceleration, previous) << speed;
        previous = acceleration;
        if (speed != 10) {
            EXPECT_EQ(now.threshold, serverDefault.threshold) << "the threshold stays";
        }
    }
    setPointerControl(17, 5, 1);
    ASSERT_EQ(pointer.set(10), 0);
    EXPECT_EQ(pointerControl(), serverDefault);
}

TEST(XPointerControl, RefusesSpeedsOutsideTheRangeAndMissingDisplays) {
    XPointerControlSpeed pointer;
    ASSERT_EQ(pointer.set(6), 0);
    for (int speed : {0, -3, 21})
        EXPECT_EQ(pointer.set(speed), EINVAL) << speed;
    EXPECT_EQ(pointer.get(), 6);

    XPointerControlSpeed nowhere(kNoDisplay);
    EXPECT_EQ(nowhere.set(6), ENODEV);
    EXPECT_EQ(nowhere.get(), 0);
}

// Whether the server holds the key of the keysym down now, asked on a connection of its own.
bool keyDown(std::uint32_t keysym) {
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return false;
    XSync(d, False);
    char keys[32] = {};
    XQueryKeymap(d, keys);
    const KeyCode code = XKeysymToKeycode(d, keysym);
    XCloseDisplay(d);
    return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
}

// The key code of the keysym in the server's keyboard map now; 0 for none.
unsigned codeOf(std::uint32_t keysym) {
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return 0;
    const unsigned code = XKeysymToKeycode(d, keysym);
    XCloseDisplay(d);
    return code;
}

const PcKey kAllKeys[] = {PcKey::BrowserBack,
                          PcKey::BrowserForward,
                          PcKey::BrowserStop,
                          PcKey::BrowserRefresh,
                          PcKey::BrowserFavorites,
                          PcKey::Control,
                          PcKey::F};

TEST(XTestKeySynth, PressesAndReleasesEveryKeyOnItsOwnConnection) {
    std::vector<unsigned> codesBefore;
    for (PcKey key : kAllKeys)
        codesBefore.push_back(codeOf(XTestKeySynth::keysymOf(key)));
    // The synth lives on a thread of its own, as on the reader thread.
    std::thread reader([] {
        XTestKeySynth keys;
        for (PcKey key : kAllKeys) {
            const std::uint32_t keysym = XTestKeySynth::keysymOf(key);
            SCOPED_TRACE(keysym);
            ASSERT_TRUE(keys.key(key, true));
            EXPECT_TRUE(keyDown(keysym));
            ASSERT_TRUE(keys.key(key, false));
            EXPECT_FALSE(keyDown(keysym));
        }
    });
    reader.join();
    std::vector<unsigned> codesAfter;
    for (PcKey key : kAllKeys)
        codesAfter.push_back(codeOf(XTestKeySynth::keysymOf(key)));
    EXPECT_EQ(codesAfter, codesBefore) << "key codes bound for the synth are given back";
}

TEST(XTestKeySynth, FailsWithoutADisplay) {
    XTestKeySynth keys(kNoDisplay);
    EXPECT_FALSE(keys.key(PcKey::BrowserBack, true));
    EXPECT_FALSE(keys.key(PcKey::BrowserBack, false));
}

}  // namespace

// The X server's pointer control and XTest key presses, on the X server that xvfb-run starts.
#include "mouse/platform/x_pointer_control.h"
#include "mouse/platform/xtest_key_synth.h"

#include <gtest/gtest.h>

// After gtest: Xlib defines macros (None, Bool) that gtest's names would meet.
#include <X11/Xlib.h>

#include <cerrno>
#include <thread>
#include <vector>

namespace {

constexpr const char* kNoDisplay = ":987";

TEST(XPointerControl, SpeedRoundTripsThroughTheServersAcceleration) {
    XPointerControlSpeed pointer;
    for (int speed : {1, 4, 10, 17, 20}) {
        ASSERT_EQ(pointer.set(speed), 0) << speed;
        EXPECT_EQ(pointer.get(), speed);
    }
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    int numerator = 0, denominator = 0, threshold = 0;
    XGetPointerControl(d, &numerator, &denominator, &threshold);
    XCloseDisplay(d);
    EXPECT_EQ(numerator, 20);
    EXPECT_EQ(denominator, 10);
    EXPECT_EQ(threshold, 1);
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

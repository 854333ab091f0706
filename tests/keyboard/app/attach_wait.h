#pragma once
// The in-process keyboard benchmarks' wait for the simulated keyboard's attach in the running
// main dialog.

#include "keyboard/platform/window/window.h"
#include "keyboard/program/program_state.h"
#include "tests/support/pump_until.h"
#include "tests/support/test_deadline.h"

// Handles events until the keyboard's attach is handled and the main window it opens is shown,
// for as long as the benchmark's TIMEOUT allows. What was waited for in vain; nullptr when both
// happened.
inline const char* WaitAttachedAndShown(HWND mainWindow) {
    PumpUntil([&] { return AppGlobals::bKeyboardAttached.load() && IsWindowVisible(mainWindow); },
              zarvex::test::MsBeforeTimeout(zarvex::test::kBenchmarkTimeout));
    if (!AppGlobals::bKeyboardAttached.load())
        return "waited for the keyboard's attach until near the TIMEOUT: it did not attach";
    if (!IsWindowVisible(mainWindow))
        return "waited for the main window the attach opens until near the TIMEOUT: not shown";
    return nullptr;
}

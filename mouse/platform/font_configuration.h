#pragma once

// The system's font configuration and font caches, loaded ahead of the first text a window lays
// out.

#include <thread>

// Starts loading the font configuration on a thread of its own (fontconfig's set-up is
// thread-safe: a later first use on another thread finds it loaded, or loads it itself while
// this one is still under way). The thread ends by itself; the handle waits for it when
// destroyed, and is empty where no thread could be had. Call before the QApplication, from any
// thread.
std::jthread startFontConfigurationLoad();

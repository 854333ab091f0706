#pragma once

// How many windows of each key editor are open: each editor adds one when it opens and takes
// it away when it closes. While any is above 0 the keyboard's profile is not switched. UI
// thread only.

struct EditorOpenCounts {
    static inline int keyEditor = 0;
    static inline int macroEditor = 0;
    static inline int compositeEditor = 0;

    static bool AnyOpen() { return keyEditor > 0 || macroEditor > 0 || compositeEditor > 0; }
};

#pragma once

// The check of a libFuzzer target: a failed condition ends the run, naming its line.

#include <cstdio>
#include <cstdlib>

inline void check(bool condition, int line = __builtin_LINE()) {
    if (condition)
        return;
    std::fprintf(stderr, "check failed at line %d\n", line);
    std::abort();
}

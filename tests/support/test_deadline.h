#pragma once
// How long the timing programs and the benchmarks wait for what another process or thread does:
// until shortly before CTest ends the program at the TIMEOUT of its entry. A slow start on a busy
// machine is waited for, and a wait that gives up still has the time to say what it waited for
// and to end the processes it started.

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace zarvex::test {

// The TIMEOUT of the entries of zarvex_add_benchmark (cmake/Zarvex.cmake).
inline constexpr std::chrono::seconds kBenchmarkTimeout{600};

// What a program keeps of its TIMEOUT after a wait that gave up: to report, and to end (SIGTERM,
// then SIGKILL) what it started.
inline constexpr std::chrono::seconds kTimeoutMargin{60};

// The program's start, as near as its static initialisation gets to it.
inline const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

// Milliseconds from now to `timeout` less kTimeoutMargin after the program's start; 0 once that
// has passed.
inline int MsBeforeTimeout(std::chrono::seconds timeout) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        kProgramStart + timeout - kTimeoutMargin - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Says on standard error, after `who`, that a wait gave up, how long after the program's start,
// and on what; 1, the exit status.
inline int GaveUpWaiting(const char* who, const char* what) {
    std::fprintf(
        stderr, "%s: gave up waiting %.0f s after the start for %s\n", who,
        std::chrono::duration<double>(std::chrono::steady_clock::now() - kProgramStart).count(),
        what);
    return 1;
}

}  // namespace zarvex::test

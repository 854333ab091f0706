#pragma once
// Processor time of another process as the timing programs measure it, from /proc.

#include <cstdint>

namespace zarvex::test {

// User plus system clock ticks of every thread of pid so far; -1 when they cannot be read.
long long ProcessorTicks(int64_t pid);

// The share of one core, in per cent, that pid takes over the next `seconds` (the caller waits
// that long); below 0 when its times cannot be read.
double CoreShare(int64_t pid, int seconds);

// "goal met" or "goal NOT met" for a share against a goal under which it must stay.
const char* GoalVerdict(double share, double goal);

}  // namespace zarvex::test

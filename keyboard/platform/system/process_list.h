#pragma once

// The running processes of this user, read from /proc. Callable from any thread.

#include <cstdint>
#include <string>
#include <string_view>

// The id of the first process (lowest id), other than the calling one and owned by this
// user, whose executable file name equals exeName compared without regard to case; 0 when
// there is none or /proc cannot be read. The name is the base name of the process's
// executable, or of its first argument when the executable cannot be read.
uint32_t FindProcessByExeName(std::u16string_view exeName);

// The executable file name of a process as FindProcessByExeName compares it; "" when the
// process is gone or is another user's.
std::u16string ProcessExeName(uint32_t processId);

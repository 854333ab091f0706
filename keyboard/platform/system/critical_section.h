#pragma once

// The program's re-entrant lock: a thread that holds it may take it again (a function that
// locks calls another that locks the same), and other threads wait until every hold of the
// owner is released.

#include <mutex>

using CriticalSection = std::recursive_mutex;
// Holds a CriticalSection for the lifetime of the guard.
using CriticalSectionLock = std::lock_guard<CriticalSection>;

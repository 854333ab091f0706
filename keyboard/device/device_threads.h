#pragma once

// The keyboard program's device threads: the event thread, the monitor thread and the worker
// that carries out the status-icon changes one at a time. The main dialog's initialisation
// starts them once; production never stops them before shutdown. Shutdown stops them, ends
// their pending transfers, joins them and only then closes the interfaces they use.
//
// The threads reach the main window only through the MainWindowPort given at start; what they
// share while they run is in device_thread_context.h.

#include "keyboard/platform/system/sleeper.h"
#include "keyboard/platform/system/thread.h"
#include "keyboard/platform/window/device_port.h"

// Starts the event thread, then the monitor thread, then the status-icon worker, which talk to
// port and pause through sleeper (null: the system sleeper), as the device layer's other pauses
// do until the stop; both must outlive the threads.
// False, with nothing started, when port is null or the threads were started and not stopped.
// UI thread.
bool StartDeviceThreads(MainWindowPort* port, Sleeper* sleeper = nullptr);

// Stops the three threads and joins them: each one's pending transfer or blocking read is
// cancelled until it has returned. Then, with the threads gone, clears g_bDeviceReady and
// closes both interfaces; the device layer pauses through the system sleeper again. Nothing
// happens for threads that were not started. A thread that is sending to the main window must
// be able to finish: call it after BeginPlatformShutdown (window/message.h) when called on the
// main window's thread. Never from a device thread.
void StopDeviceThreads();

// True while the thread's routine runs; each ends by itself when an enumeration fails.
bool IsDeviceMonitorRunning();
bool IsDeviceEventThreadRunning();

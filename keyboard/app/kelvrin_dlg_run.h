#pragma once

// Running the keyboard program's main dialog.

#include <cstdint>

// Runs the main dialog to its end, then stops and joins both device threads and the progress
// thread before anything they use goes away; the dialog's result. Program paths must be set. UI
// thread.
intptr_t RunMainDialog();

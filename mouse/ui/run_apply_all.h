#pragma once

// Saves `LiveSettings` and sends everything to the mouse inside the modal progress dialog,
// started by the progress thread; returns once the dialog has closed and the thread has ended.
// GUI thread only.
void runApplyAll();

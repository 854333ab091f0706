#pragma once

// Settings of Qt's platform layer that must come before the QApplication: no OpenGL integration
// (every window draws with QPainter, and an OpenGL stack of about 50 MB would load at each
// start). A value the user set in the environment is kept. The program's entries and the test
// mains call it, so a test process runs in the program's own environment.
void prepareQtPlatform();

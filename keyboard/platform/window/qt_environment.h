#pragma once

// Settings of Qt's platform layer that must come before the application object: no OpenGL
// integration (everything is drawn with QPainter; without this the xcb plugin loads an OpenGL
// stack it never uses, about 50 MB resident and a good part of the start). A value the user set
// in the environment is kept. The entry and the test mains call it, so a test process runs in
// the program's own environment.
void PrepareQtEnvironment();

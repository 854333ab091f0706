// The headers most tests include, precompiled once for every test binary with a QApplication:
// those of the tests without one, Qt Gui and the widgets most tests drive.
#pragma once

#include "tests/support/precompiled_core.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

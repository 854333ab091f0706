#pragma once
// Private to the window layer and its tests: conversions between the layer's values and
// Qt's. Any thread.

#include "keyboard/platform/window/window_types.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <string>

inline QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}
inline Rect FromQRect(const QRect& r) {
    return Rect{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}
// An opaque colour of the same red, green and blue.
QColor ToQColor(COLORREF c);
QString ToQString(const std::u16string& s);
std::u16string FromQString(const QString& s);

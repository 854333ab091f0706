// Conversions between the window layer's values and Qt's.
#include "keyboard/platform/window/qt_convert.h"

QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QString ToQString(const std::u16string& s) {
    return QString::fromUtf16(s.data(), static_cast<int>(s.size()));
}

std::u16string FromQString(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()),
                          static_cast<size_t>(s.size()));
}

// Picture files decoded with Qt's image readers.
#include "keyboard/platform/window/picture.h"

#include "keyboard/platform/window/gdi_qt.h"
#include "keyboard/platform/window/qt_convert.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cstdlib>

HBITMAP LoadPictureFromMemory(const void* data, size_t size) {
    if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX))
        return nullptr;
    QImage img;
    if (!img.loadFromData(static_cast<const uchar*>(data), static_cast<int>(size)))
        return nullptr;
    return AdoptImage(img);
}

HBITMAP LoadPictureFromFile(const std::u16string& path) {
    QString p = ToQString(path);
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QFile file(p);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    // Decoded straight from the file, without a copy of the whole file in memory; the format
    // is told from the content, as for a picture in memory.
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    QImage img;
    if (!reader.read(&img))
        return nullptr;
    return AdoptImage(img);
}

void ExitProcess(UINT code) {
    std::_Exit(static_cast<int>(code));
}

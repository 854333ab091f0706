// Picture files decoded with Qt's image readers.
#include "keyboard/platform/window/picture.h"

#include "keyboard/platform/window/gdi_qt.h"
#include "keyboard/platform/window/qt_convert.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstdlib>
#include <future>
#include <map>
#include <mutex>
#include <system_error>

HBITMAP LoadPictureFromMemory(const void* data, size_t size) {
    if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX))
        return nullptr;
    QImage img;
    if (!img.loadFromData(static_cast<const uchar*>(data), static_cast<int>(size)))
        return nullptr;
    return AdoptImage(img);
}

namespace {

QString PicturePath(const std::u16string& path) {
    QString p = ToQString(path);
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

// The file's picture as a bitmap's image would hold it; null when the file cannot be read, is
// empty or cannot be decoded. Decoded straight from the file, without a copy of the whole file
// in memory; the format is told from the content, as for a picture in memory.
QImage DecodePictureFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    QImage img;
    if (!reader.read(&img))
        return QImage();
    return img.format() == QImage::Format_RGB32 ? img : img.convertToFormat(QImage::Format_RGB32);
}

struct Prefetches {
    std::mutex mutex;
    std::map<QString, std::future<QImage>> pending;
};

Prefetches& PrefetchTable() {
    static Prefetches table;
    return table;
}

}  // namespace

HBITMAP LoadPictureFromFile(const std::u16string& path) {
    const QString p = PicturePath(path);
    std::future<QImage> prefetched;
    {
        Prefetches& table = PrefetchTable();
        std::lock_guard<std::mutex> lock(table.mutex);
        const auto it = table.pending.find(p);
        if (it != table.pending.end()) {
            prefetched = std::move(it->second);
            table.pending.erase(it);
        }
    }
    const QImage img = prefetched.valid() ? prefetched.get() : DecodePictureFile(p);
    return img.isNull() ? nullptr : AdoptImage(img);
}

void PrefetchPictureFile(const std::u16string& path) {
    const QString p = PicturePath(path);
    Prefetches& table = PrefetchTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    if (table.pending.count(p))
        return;
    try {
        table.pending.emplace(p,
                              std::async(std::launch::async, [p] { return DecodePictureFile(p); }));
    } catch (const std::system_error&) {
        // No thread to be had: the load decodes the file itself.
    }
}

void DropPicturePrefetches() {
    std::map<QString, std::future<QImage>> dropped;
    {
        Prefetches& table = PrefetchTable();
        std::lock_guard<std::mutex> lock(table.mutex);
        dropped.swap(table.pending);
    }
    for (auto& entry : dropped)
        entry.second.wait();
}

void ExitProcess(UINT code) {
    std::_Exit(static_cast<int>(code));
}

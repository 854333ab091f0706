// Icon resources from picture files, and icon copies.
#include "keyboard/platform/window/icon_qt.h"
#include "keyboard/platform/window/qt_convert.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageReader>

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

struct IconObject {
    QImage picture;                // the file's first picture
    std::vector<QImage> variants;  // every picture of the file, the first included
    bool shared = false;
};

std::mutex g_iconMutex;
std::map<UINT, std::u16string> g_iconFiles;
std::map<UINT, HICON> g_loaded;
std::unordered_map<HICON, std::unique_ptr<IconObject>> g_icons;
uintptr_t g_nextIcon = 0x20000;  // handles are never given out twice

HICON Adopt(std::vector<QImage> variants, bool shared) {
    auto object = std::make_unique<IconObject>();
    object->picture = variants.front();
    object->variants = std::move(variants);
    object->shared = shared;
    g_nextIcon += 8;
    const HICON handle = reinterpret_cast<HICON>(g_nextIcon);
    g_icons[handle] = std::move(object);
    return handle;
}

QString IconPath(const std::u16string& fileName) {
    QString name = ToQString(fileName);
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(name) || !QCoreApplication::instance())
        return name;
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

}  // namespace

void RegisterIconResource(UINT resourceId, const std::u16string& fileName) {
    std::lock_guard<std::mutex> lock(g_iconMutex);
    g_iconFiles[resourceId] = fileName;
    g_loaded.erase(resourceId);
}

HICON LoadIcon(UINT resourceId) {
    std::lock_guard<std::mutex> lock(g_iconMutex);
    auto loaded = g_loaded.find(resourceId);
    if (loaded != g_loaded.end())
        return loaded->second;
    auto file = g_iconFiles.find(resourceId);
    if (file == g_iconFiles.end())
        return nullptr;
    std::vector<QImage> variants;
    QImageReader reader(IconPath(file->second));
    do {
        const QImage picture = reader.read();
        if (picture.isNull())
            break;
        variants.push_back(picture.convertToFormat(QImage::Format_ARGB32));
    } while (reader.jumpToNextImage());
    if (variants.empty())
        return nullptr;
    const HICON icon = Adopt(std::move(variants), true);
    g_loaded[resourceId] = icon;
    return icon;
}

HICON CopyIcon(HICON icon) {
    std::lock_guard<std::mutex> lock(g_iconMutex);
    auto it = g_icons.find(icon);
    return it == g_icons.end() ? nullptr : Adopt(it->second->variants, false);
}

BOOL DestroyIcon(HICON icon) {
    std::lock_guard<std::mutex> lock(g_iconMutex);
    auto it = g_icons.find(icon);
    if (it == g_icons.end() || it->second->shared)
        return FALSE;
    g_icons.erase(it);
    return TRUE;
}

BOOL GetIconSize(HICON icon, Size* size) {
    std::lock_guard<std::mutex> lock(g_iconMutex);
    auto it = g_icons.find(icon);
    if (it == g_icons.end() || !size)
        return FALSE;
    *size = Size{it->second->picture.width(), it->second->picture.height()};
    return TRUE;
}

QImage IconPicture(HICON icon) {
    std::lock_guard<std::mutex> lock(g_iconMutex);
    auto it = g_icons.find(icon);
    return it == g_icons.end() ? QImage() : it->second->picture;
}

QImage IconPictureOfWidth(HICON icon, int width) {
    std::lock_guard<std::mutex> lock(g_iconMutex);
    auto it = g_icons.find(icon);
    if (it == g_icons.end())
        return QImage();
    for (const QImage& variant : it->second->variants) {
        if (variant.width() == width)
            return variant;
    }
    return it->second->picture;
}

#include "mouse/widgets/picture_prefetch.h"

#include <QFileInfo>
#include <QImageReader>

#include <system_error>
#include <utility>

namespace {

// The file's picture in the format a pixmap of it holds on the raster backends, so that the
// GUI thread only wraps it: a picture with an alpha channel is premultiplied here. As
// QPixmap(path), a missing file with a suffix is not looked for under other suffixes.
QImage decode(const QString& path) {
    const QFileInfo file(path);
    if (!file.completeSuffix().isEmpty() && !file.exists())
        return QImage();
    QImage image = QImageReader(path).read();
    if (image.hasAlphaChannel() && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
}

}  // namespace

PicturePrefetch::PicturePrefetch(const QString& path) : m_Path(path) {
    try {
        m_Decode = std::jthread([this] { m_Image = decode(m_Path); });
    } catch (const std::system_error&) {
    }
}

QPixmap PicturePrefetch::take() {
    if (m_Decode.joinable())
        m_Decode.join();
    else if (m_Image.isNull())
        m_Image = decode(m_Path);
    return QPixmap::fromImage(std::exchange(m_Image, QImage()));
}

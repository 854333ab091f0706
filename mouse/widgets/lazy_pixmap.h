#pragma once

// A picture file decoded on its first use: windows that build pages the user has not opened yet
// keep only the path until a paint or a size asks for the picture. GUI thread only.

#include <QPixmap>
#include <QString>

#include <optional>

class LazyPixmap {
public:
    LazyPixmap() = default;
    explicit LazyPixmap(const QString& path) : m_Path(path) {}
    // An already decoded picture (or a made one), kept as it is.
    explicit LazyPixmap(const QPixmap& pixmap) : m_Pixmap(pixmap) {}

    // The file's picture, read at the first call; a null picture when it cannot be read.
    const QPixmap& pixmap() const;
    // True once the picture is held, read or given.
    bool isDecoded() const { return m_Pixmap.has_value(); }
    const QString& path() const { return m_Path; }

private:
    QString m_Path;
    mutable std::optional<QPixmap> m_Pixmap;
};

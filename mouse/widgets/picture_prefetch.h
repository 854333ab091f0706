#pragma once

// A picture file decoded on a thread of its own while the GUI thread goes on building windows:
// the picture that a start needs first, asked for by the time the window shows.

#include <QImage>
#include <QPixmap>
#include <QString>

#include <thread>

class PicturePrefetch {
public:
    // Starts the decode; where no thread can be had, take() decodes on its caller's thread.
    // Any thread.
    explicit PicturePrefetch(const QString& path);
    // Waits for a decode still under way.
    ~PicturePrefetch() = default;
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    const QString& path() const { return m_Path; }
    // The picture as QPixmap(path) gives it (a null picture when the file cannot be read),
    // waiting for the decode if it is still under way. Once; GUI thread only.
    QPixmap take();

private:
    QString m_Path;
    QImage m_Image;
    std::jthread m_Decode;
};

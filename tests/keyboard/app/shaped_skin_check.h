#pragma once
// A skinned dialog on a real X server against its background and mask: outside the mask the
// root window shows, inside it (between the controls) the background does.

#include <QImage>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cstdlib>
#include <vector>

struct ShapedSkinCount {
    int outside = 0;  // sampled pixels outside the mask
    int inside = 0;   // sampled pixels of the plate between the controls
    int wrongOutside = 0;
    int wrongInside = 0;
    bool Matches() const { return wrongOutside == 0 && wrongInside == 0; }
};

inline bool NearColour(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
           std::abs(qBlue(a) - qBlue(b)) <= 8;
}

// Every third pixel of `shot` (the dialog's window grabbed at `origin` on the screen) against
// `root` (the screen before the dialog opened), the background `back` and the mask (white
// outside); the `controls` rectangles paint themselves and are passed over.
inline ShapedSkinCount CompareShapedSkin(const QImage& shot, const QImage& root, const QImage& back,
                                         const QImage& mask, QPoint origin,
                                         const std::vector<QRect>& controls) {
    ShapedSkinCount count;
    for (int y = 0; y < back.height(); y += 3) {
        for (int x = 0; x < back.width(); x += 3) {
            const QPoint at(x, y);
            const QPoint onScreen = at + origin;
            if (!root.rect().contains(onScreen))
                continue;
            if (mask.pixel(x, y) == qRgb(255, 255, 255)) {
                ++count.outside;
                if (shot.pixel(x, y) != root.pixel(onScreen))
                    ++count.wrongOutside;
            } else if (std::none_of(controls.begin(), controls.end(),
                                    [&](const QRect& c) { return c.contains(at); })) {
                ++count.inside;
                if (!NearColour(shot.pixel(x, y), back.pixel(x, y)))
                    ++count.wrongInside;
            }
        }
    }
    return count;
}

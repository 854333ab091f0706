#include "mouse/widgets/window_shape.h"

#include <QRect>

#include <vector>

namespace {

struct Span {
    int left, right;  // right one past the last pixel
    bool operator==(const Span&) const = default;
};

// The runs of pixels with alpha above 0 in one row of a 32-bit picture with alpha.
void rowSpans(const QRgb* row, int width, std::vector<Span>& spans) {
    spans.clear();
    int x = 0;
    while (x < width) {
        while (x < width && qAlpha(row[x]) == 0)
            ++x;
        if (x == width)
            break;
        const int left = x;
        while (x < width && qAlpha(row[x]) != 0)
            ++x;
        spans.push_back({left, x});
    }
}

}  // namespace

QRegion opaqueRegion(const QImage& picture) {
    if (picture.isNull())
        return QRegion();
    if (!picture.hasAlphaChannel())
        return QRegion(picture.rect());
    // A region built one rectangle at a time costs a merge per rectangle; a ragged shape has
    // thousands. Here each run of rows with the same spans becomes one band of rectangles, in
    // the sorted, non-overlapping form that QRegion takes as it is.
    const QImage image = picture.format() == QImage::Format_ARGB32 ||
                                 picture.format() == QImage::Format_ARGB32_Premultiplied
                             ? picture
                             : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    std::vector<QRect> rects;
    std::vector<Span> band, row;
    int bandTop = 0;
    const auto closeBand = [&](int bottom) {
        for (const Span& span : band)
            rects.emplace_back(span.left, bandTop, span.right - span.left, bottom - bandTop);
    };
    for (int y = 0; y < image.height(); ++y) {
        rowSpans(reinterpret_cast<const QRgb*>(image.constScanLine(y)), width, row);
        if (y > 0 && row == band)
            continue;
        closeBand(y);
        band.swap(row);
        bandTop = y;
    }
    closeBand(image.height());
    QRegion region;
    if (!rects.empty())
        region.setRects(rects.data(), int(rects.size()));
    return region;
}

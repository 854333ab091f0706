#include "mouse/widgets/fitted_text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QRect>
#include <QStringList>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace {

// The size of the text's lines, each as wide as it is drawn; with `flags` Qt::TextWordWrap the
// lines broken to `width`.
QSize textSize(const QFontMetrics& metrics, const QString& text, int width, int flags) {
    return metrics.boundingRect(QRect(0, 0, width, INT_MAX / 2), flags, text).size();
}

bool fitsOnItsLines(const QFontMetrics& metrics, const QString& text, const QSize& box) {
    return textSize(metrics, text, box.width(), 0).width() <= box.width();
}

bool fitsWrapped(const QFontMetrics& metrics, const QString& text, const QSize& box) {
    const QSize size = textSize(metrics, text, box.width(), Qt::TextWordWrap);
    return size.width() <= box.width() && size.height() <= box.height();
}

QString elidedLines(const QFontMetrics& metrics, const QString& text, int width) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, width);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

FittedText fitText(const QString& text, const QFont& font, const QSize& box) {
    FittedText fitted{font, text, 0, false};
    if (text.isEmpty() || box.isEmpty() || fitsOnItsLines(QFontMetrics(font), text, box))
        return fitted;
    const int wanted = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
    const int smallest = std::max(1, (wanted * 2 + 2) / 3);
    QFont smaller = font;
    for (int size = wanted; size >= smallest; --size) {
        smaller.setPixelSize(size);
        const QFontMetrics metrics(smaller);
        if (size != wanted && fitsOnItsLines(metrics, text, box)) {
            fitted.font = smaller;
            return fitted;
        }
        if (fitsWrapped(metrics, text, box)) {
            fitted.font = smaller;
            fitted.flags = Qt::TextWordWrap;
            return fitted;
        }
    }
    fitted.font = smaller;
    fitted.text = elidedLines(QFontMetrics(smaller), text, box.width());
    fitted.elided = true;
    return fitted;
}

const FittedText& FittedTextMemo::fit(const QString& text, const QFont& font, const QSize& box) {
    if (valid_ && box == box_ && text == text_ && font == font_)
        return fitted_;
    fitted_ = fitText(text, font, box);
    text_ = text;
    font_ = font;
    box_ = box;
    valid_ = true;
    return fitted_;
}

bool showWholeTextTip(QWidget* control, QEvent* event, const FittedText& fitted,
                      const QString& wholeText) {
    if (event->type() != QEvent::ToolTip || !fitted.elided || !control->toolTip().isEmpty())
        return false;
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), wholeText, control);
    return true;
}

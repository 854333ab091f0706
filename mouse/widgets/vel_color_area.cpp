#include "mouse/widgets/vel_color_area.h"

#include "mouse/device/mouse_settings.h"
#include "mouse/widgets/color_areas.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_label.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPalette>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>

namespace {

// A part of hex text as a number; 0 unless every character is a hexadecimal digit.
int hexPart(const QString& text, int from, int length) {
    int value = 0;
    for (const QChar c : text.mid(from, length)) {
        const int digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
        if (digit < 0)
            return 0;
        value = value * 16 + digit;
    }
    return value;
}

struct Rect {
    int x, y, w, h;
};

constexpr Rect kHueBarRect{346, 18, 34, 142};
constexpr Rect kSquareRect{215, 25, 128, 128};
constexpr Rect kPreviewRect{132, 21, 49, 16};
constexpr Rect kRgbRects[] = {{1, 46, 55, 18}, {67, 46, 55, 18}, {131, 46, 55, 18}};
constexpr Rect kCaptionRect{0, 21, 70, 18};

void place(QWidget* widget, double scale, const Rect& r) {
    SetScaledGeometry(widget, scale, r.x, r.y, r.w, r.h);
}

// Whether the box's text field shows its widest text (its prefix and "255") whole.
bool showsWidestText(const QSpinBox* box) {
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField |
                         QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.frame = box->hasFrame();
    const QRect field =
        box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, box);
    const QFontMetrics metrics(box->font());
    // The text field's own margins and cursor: 2 pixels each side.
    const int needed =
        metrics.horizontalAdvance(box->prefix() + QString::number(box->maximum())) + 4;
    return needed <= field.width() && metrics.height() <= box->height();
}

// The largest font, up to the application's, with which an RGB box shows its number whole.
void fitTextToBox(QSpinBox* box) {
    QFont font = QApplication::font(box);
    int pixels = QFontInfo(font).pixelSize();
    font.setPixelSize(pixels);
    box->setFont(font);
    while (pixels > 6 && !showsWidestText(box)) {
        font.setPixelSize(--pixels);
        box->setFont(font);
    }
}

}  // namespace

QString hexFormOf(const QColor& colour) {
    return QString::asprintf("%02x%02x%02x", colour.red(), colour.green(), colour.blue());
}

QColor colourOfHexText(const QString& text) {
    switch (text.size()) {
        case 1:
        case 2:
            return QColor(0, 0, hexPart(text, 0, 2));
        case 3:
            return QColor(hexPart(text, 0, 1) * 17, hexPart(text, 1, 1) * 17,
                          hexPart(text, 2, 1) * 17);
        case 4:
            return QColor(0, hexPart(text, 0, 2), hexPart(text, 2, 2));
        case 5:
            return QColor(hexPart(text, 0, 1), hexPart(text, 1, 2), hexPart(text, 3, 2));
        case 6:
            return QColor(hexPart(text, 0, 2), hexPart(text, 2, 2), hexPart(text, 4, 2));
        default:
            return QColor(0, 0, 0);
    }
}

QString finishedHexText(const QString& text) {
    if (text.size() == 3) {
        QString doubled;
        for (const QChar c : text)
            doubled += QString(2, c);
        return doubled;
    }
    if (text.size() >= 6)
        return text;
    return QString(6 - text.size(), QLatin1Char('0')) + text;
}

VelColorArea::VelColorArea(QWidget* parent, double scale) : QWidget(parent) {
    m_pHueBar = new HColorArea(this);
    m_pSquare = new SVColorArea(this);
    m_pPreview = new PreviewColorArea(this);
    const char* prefixes[] = {"R ", "G ", "B "};
    for (int i = 0; i < kSpinBoxCount; ++i) {
        QSpinBox* box = new QSpinBox(this);
        if (i < kHue) {
            box->setRange(0, 255);
            box->setPrefix(QLatin1String(prefixes[i]));
            box->setStyleSheet(QStringLiteral("color: rgb(225,225,225)"));
        } else {
            box->setRange(0, i == kHue ? 360 : 255);
            box->setGeometry(QRect());
        }
        m_SpinBoxes[size_t(i)] = box;
    }
    m_pHexField = new QLineEdit(this);
    m_pHexField->setGeometry(1, 1, 1, 1);
    m_pCaption = new VelLabel(QStringLiteral("COLOR"), this);
    QPalette palette = m_pCaption->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_pCaption->setPalette(palette);
    for (size_t i = 0; i < m_Swatches.size(); ++i)
        m_Swatches[i] = new DefaultColorArea(DefaultSwatchColors[i], this);
    layoutForScale(scale);

    connect(m_pHueBar, &HColorArea::hueChangedSignal, m_pSquare, &SVColorArea::hueChangedSlot);
    connect(m_pSquare, &SVColorArea::svChangedSignal, m_pPreview, &PreviewColorArea::svChangedSlot);
    connect(m_pPreview, &PreviewColorArea::svChangedSignal, this, &VelColorArea::updateEditData);
    connect(m_pHexField, &QLineEdit::textEdited, this, &VelColorArea::editChangedSlot);
    connect(m_pHexField, &QLineEdit::editingFinished, this, &VelColorArea::editFinishedSlot);
    void (VelColorArea::*const handlers[])(int) = {
        &VelColorArea::rValueChangedSlot, &VelColorArea::gValueChangedSlot,
        &VelColorArea::bValueChangedSlot, &VelColorArea::hValueChangedSlot,
        &VelColorArea::sValueChangedSlot, &VelColorArea::vValueChangedSlot};
    for (int i = 0; i < kSpinBoxCount; ++i)
        connect(m_SpinBoxes[size_t(i)], qOverload<int>(&QSpinBox::valueChanged), this, handlers[i]);
    connect(m_pSquare, &SVColorArea::mouseReleaseSignal, this, &VelColorArea::MouseReleaseSlot);
    connect(m_pHueBar, &HColorArea::mouseReleaseSignal, this, &VelColorArea::MouseReleaseSlot);
    for (DefaultColorArea* swatch : m_Swatches)
        connect(swatch, &DefaultColorArea::ClickedSignal, this, &VelColorArea::color_clicked);
}

bool VelColorArea::eventFilter(QObject* watched, QEvent* event) {
    return QObject::eventFilter(watched, event);
}

void VelColorArea::layoutForScale(double scale) {
    m_dScale = scale;
    place(m_pHueBar, scale, kHueBarRect);
    place(m_pSquare, scale, kSquareRect);
    place(m_pPreview, scale, kPreviewRect);
    for (int i = 0; i < 3; ++i) {
        place(m_SpinBoxes[size_t(i)], scale, kRgbRects[i]);
        fitTextToBox(m_SpinBoxes[size_t(i)]);
    }
    place(m_pCaption, scale, kCaptionRect);
    m_pCaption->m_strText = QStringLiteral("COLOR");
    m_pCaption->update();
    for (int i = 0; i < int(m_Swatches.size()); ++i)
        SetScaledGeometry(m_Swatches[size_t(i)], scale, 24 * i, 103, 23, 23);
    m_pSquare->rescale();
    m_pHueBar->rescale();
    update();
}

void VelColorArea::setColor(QColor color) {
    if (!m_bEmit)
        return;
    m_pPreview->setColor(color);
    m_bEmit = false;
    m_SpinBoxes[kRed]->setValue(color.red());
    m_SpinBoxes[kGreen]->setValue(color.green());
    m_SpinBoxes[kBlue]->setValue(color.blue());
    m_bEmit = true;
    m_pHexField->setText(hexFormOf(color));
    emit VelChangeColor(color);
}

void VelColorArea::setPanelVisible(bool hide, bool presetOnly) {
    if (hide) {
        this->hide();
        return;
    }
    show();
    m_pHueBar->setVisible(!presetOnly);
    m_pSquare->setVisible(!presetOnly);
    for (QSpinBox* box : m_SpinBoxes)
        box->setVisible(!presetOnly);
}

// The HSV side, the preview and the hex field follow an RGB colour; the spin boxes' slots
// return while busy.
void VelColorArea::showHsv(const QColor& colour) {
    m_iHue = colour.hue();
    m_iSaturation = colour.saturation();
    m_iValue = colour.value();
    m_pHueBar->setHue(m_iHue);
    m_pSquare->setHsv(m_iHue, m_iSaturation, m_iValue);
    m_pPreview->setColor(colour);
    m_SpinBoxes[kHue]->setValue(m_iHue);
    m_SpinBoxes[kSaturation]->setValue(m_iSaturation);
    m_SpinBoxes[kValue]->setValue(m_iValue);
    m_pHexField->setText(hexFormOf(colour));
}

void VelColorArea::rgbChanged(const QColor& colour) {
    if (m_bBusy)
        return;
    m_bBusy = true;
    showHsv(colour);
    m_bBusy = false;
    if (m_bEmit) {
        emit VelChangeColor(colour);
        emit ApplyColor();
    }
}

void VelColorArea::rValueChangedSlot(int value) {
    rgbChanged(QColor(value, m_SpinBoxes[kGreen]->value(), m_SpinBoxes[kBlue]->value()));
}

void VelColorArea::gValueChangedSlot(int value) {
    rgbChanged(QColor(m_SpinBoxes[kRed]->value(), value, m_SpinBoxes[kBlue]->value()));
}

void VelColorArea::bValueChangedSlot(int value) {
    rgbChanged(QColor(m_SpinBoxes[kRed]->value(), m_SpinBoxes[kGreen]->value(), value));
}

void VelColorArea::hValueChangedSlot(int value) {
    if (m_bBusy)
        return;
    m_bBusy = true;
    m_iHue = value;
    m_pHueBar->setHue(value);
    m_pSquare->setHue(value);
    setColor(QColor::fromHsv(value >= 360 ? 0 : value, m_iSaturation, m_iValue));
    m_bBusy = false;
}

void VelColorArea::sValueChangedSlot(int value) {
    if (m_bBusy)
        return;
    m_bBusy = true;
    m_iSaturation = value;
    m_pSquare->setSaturation(value);
    setColor(QColor::fromHsv(m_iHue >= 360 ? 0 : m_iHue, m_iSaturation, m_iValue));
    m_bBusy = false;
}

void VelColorArea::vValueChangedSlot(int value) {
    if (m_bBusy)
        return;
    m_bBusy = true;
    m_iValue = value;
    m_pSquare->setValue(value);
    setColor(QColor::fromHsv(m_iHue >= 360 ? 0 : m_iHue, m_iSaturation, m_iValue));
    m_bBusy = false;
}

void VelColorArea::updateEditData(int h, int s, int v) {
    m_bBusy = true;
    m_iHue = h;
    m_iSaturation = s;
    m_iValue = v;
    const int hue = h >= 360 ? 0 : h;
    const QColor colour = QColor::fromHsv(hue, s, v);
    m_SpinBoxes[kHue]->setValue(hue);
    m_SpinBoxes[kSaturation]->setValue(s);
    m_SpinBoxes[kValue]->setValue(v);
    m_SpinBoxes[kRed]->setValue(colour.red());
    m_SpinBoxes[kGreen]->setValue(colour.green());
    m_SpinBoxes[kBlue]->setValue(colour.blue());
    m_pHexField->setText(hexFormOf(colour));
    m_bBusy = false;
    emit VelChangeColor(colour);
}

void VelColorArea::editChangedSlot(const QString& text) {
    m_bBusy = true;
    const QColor colour = colourOfHexText(text);
    m_iHue = colour.hue();
    m_iSaturation = colour.saturation();
    m_iValue = colour.value();
    m_pHueBar->setHue(m_iHue);
    m_pSquare->setHsv(m_iHue, m_iSaturation, m_iValue);
    m_pPreview->setColor(colour);
    m_SpinBoxes[kHue]->setValue(m_iHue);
    m_SpinBoxes[kSaturation]->setValue(m_iSaturation);
    m_SpinBoxes[kValue]->setValue(m_iValue);
    m_SpinBoxes[kRed]->setValue(colour.red());
    m_SpinBoxes[kGreen]->setValue(colour.green());
    m_SpinBoxes[kBlue]->setValue(colour.blue());
    m_bBusy = false;
    emit VelChangeColor(colour);
}

void VelColorArea::editFinishedSlot() {
    m_pHexField->setText(finishedHexText(m_pHexField->text()));
}

void VelColorArea::color_clicked() {
    int index = -1;
    for (size_t i = 0; i < m_Swatches.size(); ++i) {
        if (sender() == m_Swatches[i])
            index = int(i);
    }
    if (index < 0)
        return;
    const QColor colour = DefaultSwatchColors[size_t(index)];
    m_bEmit = false;
    m_SpinBoxes[kRed]->setValue(colour.red());
    m_SpinBoxes[kGreen]->setValue(colour.green());
    m_bEmit = true;
    m_SpinBoxes[kBlue]->setValue(colour.blue());
    emit VelChangeColor(colour);
    emit ApplyColor();
}

void VelColorArea::MouseReleaseSlot() {
    emit ApplyColor();
}

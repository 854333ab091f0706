#pragma once

// The program's image push button: paints one of its state pictures scaled to the button and a
// centred caption in the configured font; the native button is never drawn. GUI thread only.

#include "mouse/widgets/fitted_text.h"
#include "mouse/widgets/lazy_pixmap.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QVector>

#include <array>
#include <memory>

// The look of a VelPushButton: which picture and caption colour it paints.
enum ButtonLook { kLookNormal = 0, kLookHover = 1, kLookPressed = 2, kLookDisabled = 3 };

class VelPushButton : public QPushButton {
    Q_OBJECT
public:
    // The pictures normal, hover or selected, pressed (a fourth is kept, never drawn); iconPath,
    // when not empty, gives the picture whose size is the size hint. Each file is read when it
    // is first painted or sized.
    VelPushButton(const QVector<QString>& picturePaths, QWidget* parent,
                  const QString& iconPath = QString());
    ~VelPushButton() override;

    // Replaces every picture by the files' (unreadable files give empty pictures); an empty list
    // changes nothing. The look stays.
    void setPixmaps(const QVector<QString>& picturePaths);
    // Look 0; a selectable button's look follows setSelected and not the mouse.
    void setSelectable(bool selectable);
    // The pressed flag; look 1 when set, 0 when not.
    void setSelected(bool selected);
    // Mouse handling on or off: look 0 enabled, 3 disabled, 1 for a selectable button whose
    // pressed flag is set.
    void setButtonEnabled(bool enabled);
    // The caption's pixel size before scaling; 0 takes the configured size.
    void setFontPixelSize(int pixelSize);
    // The pictures end in a drop-down arrow (their right 18 pixels): the caption keeps clear of
    // the arrow's share of the width at both ends, so that a centred caption never runs under it.
    void setDropDownPictures(bool dropDown);
    // The icon picture's size when there is one, else picture 0's (unscaled).
    QSize sizeHint() const override;

    int look() const { return m_iLook; }
    bool pressedFlag() const { return m_bPressed; }
    // The font and colour the caption is painted in now.
    QFont captionFont() const;
    QColor captionColor() const { return m_TextColors[m_iLook]; }
    // The caption as it is painted now: in captionFont() where it fits the button, else fitted
    // (fitText); an elided caption is the button's tooltip while it has none of its own.
    FittedText fittedCaption() const;
    // The width a caption may take, centred on the button.
    int captionWidth() const;
    // The picture painted for the current look: the look's own (picture 0 for look 3), or picture
    // 0 when the button lacks that picture; null when it has none.
    const QPixmap* currentPixmap() const;

    // The caption; owners assign it and call update().
    QString m_strCaption;

signals:
    // Every left press of an enabled button, before pressed() and clicked().
    void EnterSignal(VelPushButton* curIndex);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // The pictures show no focus: focus changes keep QPushButton's default-button handling but
    // do not repaint the button.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void setLook(int look);

    std::array<QColor, 4> m_TextColors;
    bool m_bSelectable = false;
    bool m_bPressed = false;
    bool m_bEnabled = true;
    bool m_bDropDown = false;
    int m_iFontPixelSize = 0;
    std::unique_ptr<LazyPixmap> m_pIconPixmap;
    QList<LazyPixmap> m_Pixmaps;
    int m_iLook = kLookNormal;
    mutable FittedTextMemo m_FittedCaption;
};

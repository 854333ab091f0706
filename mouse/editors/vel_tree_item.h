#pragma once

// The row widget of a mouse-move command in the command tree: a picture in three looks (normal,
// hover, pressed), the command's text and an edit for the move distance 1..120. Laid out at the
// program-wide ScaleFactor. GUI thread only.

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class QLineEdit;
class VelLabel;

class VelTreeItem : public QWidget {
    Q_OBJECT
public:
    VelTreeItem(const QString& normalPicture, const QString& hoverPicture,
                const QString& pressedPicture, QWidget* parent);

    // Sizes and places itself, its label and its edit again at the current ScaleFactor.
    void layoutForScale();
    void setText(const QString& text);

    std::uint8_t look() const { return m_iLook; }

    VelLabel* m_pLblText = nullptr;
    // The distance the command tree's click reads (QString::toUInt, taken as a byte).
    QLineEdit* m_pEditDistance = nullptr;

signals:
    // The mouse entered the row.
    void MouseInSignal();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setLook(std::uint8_t look);

    std::array<QPixmap, 3> m_Pixmaps;
    std::uint8_t m_iLook = 0;
};

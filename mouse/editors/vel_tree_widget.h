#pragma once

// The macro editor's tree of mouse commands, drawn from pictures with a normal, hover and
// pressed look per row: top-level rows 0 LEFT CLICK .. 4 BACKWARD (each with the child rows
// PRESS DOWN and BOUNCE UP) and 5 .. 8 the move rows, whose row widgets draw themselves.
// GUI thread only.

#include <QPixmap>
#include <QTreeWidget>

#include <array>

class VelTreeWidget : public QTreeWidget {
public:
    static constexpr int kTopRows = 9;
    static constexpr int kPictureRows = 5;

    explicit VelTreeWidget(QWidget* parent);

    // The style sheet of the current ScaleFactor: 10 px and rows of 30 at exactly 1.0, 12 and 38
    // at 1.25, 15 and 45 at 1.5, 17 and 53 at any other factor.
    void applyFontStyle();
    // Every row back to its normal look.
    void clearRowLooks();

    // Look (0 normal, 1 hover, 2 pressed) of top-level row 0..8, and of child row 0..1 (shared by
    // the children of every row).
    int rowLook(int row) const { return m_iRowLook[size_t(row)]; }
    int childLook(int child) const { return m_iChildLook[size_t(child)]; }

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

private:
    // All looks 0, then the row under the position takes the look.
    void setLookAt(const QPointF& position, int look);

    std::array<std::array<QPixmap, 3>, kPictureRows> m_Pixmaps;
    std::array<int, kTopRows> m_iRowLook{};
    std::array<int, 2> m_iChildLook{};
};

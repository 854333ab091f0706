#pragma once

// The macro page's event list: a QListWidget whose rows carry row widgets. Rows inserted
// together are laid out once, when the view next needs their places (a row made current, the
// view's own layout timer), not once for each of them; a layout places each row widget at its
// row's text rectangle, which the style is asked for once for each kind of row. A layout after
// rows were only added at the end places and repaints those rows, not the whole view. The viewport
// fills its own background when that is one opaque colour, so that a scroll moves the shown pixels
// and repaints only the rows it brings into sight. GUI thread only.

#include <QListWidget>

class MacroEventList : public QListWidget {
    Q_OBJECT
public:
    explicit MacroEventList(QWidget* parent);
    ~MacroEventList() override;

    // setItemWidget for a row widget made for a new row.
    void setRowWidget(QListWidgetItem* item, QWidget* widget);

protected:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QVector<int>& roles) override;
    void reset() override;
    void doItemsLayout() override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void updateEditorGeometries() override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class RowWidgetPlaces;
    // Marks the viewport opaque while its background is one opaque colour, which the list then
    // fills itself: a scroll then moves the shown pixels instead of repainting every row.
    void updateViewportOpacity();

    RowWidgetPlaces* m_pPlaces = nullptr;
    // True while an insertion is handled: the layout it schedules places the row widgets.
    bool m_bInserting = false;
    // True while a layout of rows added at the end runs: it places their widgets afterwards.
    bool m_bHoldingPlaces = false;
    // True while the base class handles a selection change.
    bool m_bSelecting = false;
    // The rows from m_iFirstAdded on were added at the end since the last layout, and nothing
    // else that moves rows happened; -1 when the next layout repaints the whole view.
    int m_iFirstAdded = -1;
    bool m_bLaidOut = false;
    // The model's signals that clear m_bLaidOut; cut when this part is destroyed.
    QMetaObject::Connection m_Moved[3];
};

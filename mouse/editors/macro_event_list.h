#pragma once

// The macro page's event list: a QListWidget whose rows carry row widgets. Rows inserted
// together are laid out once, when the view next needs their places (a row made current, the
// view's own layout timer), not once for each of them; a layout places each row widget at its
// row's text rectangle, which the style is asked for once for each kind of row. GUI thread only.

#include <QListWidget>

class MacroEventList : public QListWidget {
    Q_OBJECT
public:
    explicit MacroEventList(QWidget* parent);

protected:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void updateEditorGeometries() override;
    void changeEvent(QEvent* event) override;

private:
    class RowWidgetPlaces;
    RowWidgetPlaces* m_pPlaces = nullptr;
    // True while an insertion is handled: the layout it schedules places the row widgets.
    bool m_bInserting = false;
};

#pragma once

// The row widget of the macro list and the event list: a text label and, for a delay row, an
// in-place edit of the delay in milliseconds that stores 1 .. 6553 units of 10 ms (made when the
// row is first edited). Laid out at the program-wide ScaleFactor. Its text is white by a style
// sheet: its list's, or its own where the list has none. GUI thread only.

#include "mouse/device/macro_file.h"

#include <QString>
#include <QWidget>

class VelLabel;
class VelLineEdit;

class VelListItem : public QWidget {
    Q_OBJECT
public:
    explicit VelListItem(QWidget* parent);

    void setText(const QString& text);
    const QString& text() const { return m_strText; }
    // Only for a delay row (Map 6): opens the edit on the delay in milliseconds, with the focus
    // and the cursor at its end, in place of the label; false closes it unchanged.
    void setEditing(bool editing);
    bool isEditing() const;

    VelLabel* m_pLabel = nullptr;
    // Null until the row is first edited.
    VelLineEdit* m_pEdit = nullptr;
    QString m_strText;
    // The row's event; zero for the rows of the macro list.
    MacroEvent m_Event;

public slots:
    // Return in the edit: the typed milliseconds / 10, kept within 1 .. 6553 units, become the
    // row's delay and text; the edit closes and the parent takes the focus.
    void editPressSlot();
    // The edit lost the focus: it closes without taking the typed value.
    void lostFocusSlot();

private:
    void createEdit();
    void giveFocusToParent();
};

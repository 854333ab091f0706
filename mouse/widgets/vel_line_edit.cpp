#include "mouse/widgets/vel_line_edit.h"

VelLineEdit::VelLineEdit(QWidget* parent) : QLineEdit(parent) {}

void VelLineEdit::focusOutEvent(QFocusEvent*) {
    emit velLostFocus();
}

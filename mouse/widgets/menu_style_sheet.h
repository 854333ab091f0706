#pragma once

// The one look of the program's drop-down menus: dark red items with right-aligned light text,
// a red border on the selected and the pressed item. GUI thread only.

#include <QString>

extern const QString MenuStyleSheet;
// The same look without the items' padding: the report-rate and lift-off menus.
extern const QString RateMenuStyleSheet;

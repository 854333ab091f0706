#pragma once

// Which select buttons the button panel places for each product: a row of front buttons, the
// two wheel buttons after it (or not), and a row of side buttons on the same positions. Plain
// data; product names are compared exactly and case-sensitively.

#include <QRect>

#include <span>
#include <string_view>

struct PanelMarkerLayout {
    int frontCount;
    bool wheelPlaced;
    int sideCount;
    std::span<const std::string_view> products;
};

// The rows of the table, for the check against the product table.
std::span<const PanelMarkerLayout> panelMarkerLayouts();
// The row that lists the name; nullptr for any other name.
const PanelMarkerLayout* findPanelMarkerLayout(std::string_view productName);

// Base rectangles (before scaling) of the k-th button of a row and of the wheel buttons after a
// front row of `frontCount` buttons (0 up, 1 down).
QRect panelRowButtonRect(int k);
QRect panelWheelButtonRect(int frontCount, int wheel);

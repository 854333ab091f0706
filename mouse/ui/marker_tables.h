#pragma once

// Where the numbered button markers, the two wheel markers and the Front and Side view buttons
// of the main window sit for each product, in base coordinates of the 999 x 640 canvas (top-left
// corners and sizes). Plain data without Qt, so that the skin generator draws the mouse pictures
// from the same rows. Product names are compared exactly and case-sensitively.

#include <array>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

struct MarkerRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const MarkerRect&) const = default;
};

// A marker's top-left corner; a width of 0 takes the row's marker size, a height of 0 the width.
struct MarkerPoint {
    int x = 0, y = 0, w = 0, h = 0;
};

// A wheel marker of a row: not placed by the row, placed at the empty rectangle, or at `rect`.
enum class WheelPlacement { NotPlaced, Empty, At };
struct WheelMarker {
    WheelPlacement placement = WheelPlacement::NotPlaced;
    MarkerRect rect;
};
constexpr WheelMarker wheelAt(int x, int y, int w, int h = 0) {
    return {WheelPlacement::At, {x, y, w, h != 0 ? h : w}};
}
inline constexpr WheelMarker kWheelNotPlaced{};
inline constexpr WheelMarker kWheelEmpty{WheelPlacement::Empty, {}};

// The Front and Side view buttons of a row that shows them; the others get the empty rectangle.
inline constexpr MarkerRect kFrontViewButtonRect{530, 321, 96, 20};
inline constexpr MarkerRect kSideViewButtonRect{631, 321, 96, 20};
inline constexpr bool kViewsShown = true;
inline constexpr bool kViewsEmpty = false;

// What a row places besides the markers.
struct RowExtras {
    // The report-rate page at (746, 75, 199, 230) and the lift-off page at (746, 308, 199, 232).
    bool shortRatePage = false;
    // The box the logo is fitted into before scaling; 0 x 0: the row shows no logo.
    int logoWidth = 0, logoHeight = 0;
};
inline constexpr RowExtras kNoExtras{};
inline constexpr RowExtras kShortPages{true, 0, 0};
inline constexpr RowExtras kLogo220x58{false, 220, 58};
inline constexpr RowExtras kShortPagesLogo199x45{true, 199, 45};

inline constexpr MarkerRect kShortReportRatePageRect{746, 75, 199, 230};
inline constexpr MarkerRect kLiftOffPageRect{746, 308, 199, 232};
inline constexpr MarkerRect kLogoLabelRect{727, 560, 220, 58};
inline constexpr MarkerRect kLogoVersionRect{69, 568, 140, 20};

inline constexpr int kFrontMarkerCount = 20;
inline constexpr int kSideMarkerCount = 20;

// One row: the products that share every value, their front and side markers in marker order,
// the wheel markers, the view buttons and the extras.
class MarkerRow {
public:
    static constexpr int kMaxNames = 5, kMaxFront = 10, kMaxSide = 5;

    constexpr MarkerRow(std::initializer_list<std::string_view> names, int markerSize,
                        std::initializer_list<MarkerPoint> front,
                        std::initializer_list<MarkerPoint> side, WheelMarker wheelUp,
                        WheelMarker wheelDown, bool viewButtons, RowExtras extras = kNoExtras)
        : wheelUp(wheelUp), wheelDown(wheelDown), viewButtons(viewButtons), extras(extras) {
        // Going beyond a capacity stops the compilation of the table.
        if (names.size() > kMaxNames || front.size() > kMaxFront || side.size() > kMaxSide)
            throw "marker row beyond its capacity";
        for (std::string_view name : names)
            m_Names[m_NameCount++] = name;
        for (const MarkerPoint& p : front)
            m_Front[m_FrontCount++] = rectOf(p, markerSize);
        for (const MarkerPoint& p : side)
            m_Side[m_SideCount++] = rectOf(p, markerSize);
    }

    constexpr std::span<const std::string_view> names() const {
        return {m_Names.data(), size_t(m_NameCount)};
    }
    constexpr std::span<const MarkerRect> front() const {
        return {m_Front.data(), size_t(m_FrontCount)};
    }
    constexpr std::span<const MarkerRect> side() const {
        return {m_Side.data(), size_t(m_SideCount)};
    }
    constexpr bool lists(std::string_view name) const {
        for (std::string_view n : names()) {
            if (n == name)
                return true;
        }
        return false;
    }

    WheelMarker wheelUp, wheelDown;
    bool viewButtons;
    RowExtras extras;

private:
    static constexpr MarkerRect rectOf(const MarkerPoint& p, int size) {
        const int w = p.w != 0 ? p.w : size;
        return {p.x, p.y, w, p.h != 0 ? p.h : w};
    }

    std::array<std::string_view, kMaxNames> m_Names{};
    std::array<MarkerRect, kMaxFront> m_Front{};
    std::array<MarkerRect, kMaxSide> m_Side{};
    int m_NameCount = 0, m_FrontCount = 0, m_SideCount = 0;
};

// The layout pass's rows: 37 rows, 55 names.
extern const std::span<const MarkerRow> MarkerLayoutTable;

// The row of the layout table that lists the product; nullptr when none does.
const MarkerRow* findMarkerLayoutRow(std::string_view product);
// The base placement set when a product's pictures are loaded (29 names): the product's own
// base row, or its layout row for the names whose base placement equals it; nullptr when the
// product has none. Only the front markers, wheel markers and view buttons of a row count here.
const MarkerRow* findMarkerBaseRow(std::string_view product);
// The wheel markers' second picture set: for the window built with the product, and after a
// change of the current product to it. Every other product takes the first set.
bool wheelSet2AtConstruction(std::string_view product);
bool wheelSet2AfterChange(std::string_view product);

// The product names of each table above (layout rows, base rows, base-is-layout list and the two
// set-2 lists), for the check against the product table.
struct MarkerTableNames {
    std::string_view table;
    std::vector<std::string_view> names;
};
std::vector<MarkerTableNames> markerTableNames();

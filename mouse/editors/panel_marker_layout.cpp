#include "mouse/editors/panel_marker_layout.h"

#include <algorithm>

namespace {

constexpr int kRowX = 27, kRowStep = 32, kRowY = 20, kButtonSize = 25;

constexpr std::string_view kSix12[] = {"TOLVEX", "TEST xx", "6120_3389", "VELMORA", "VELMORA3"};
constexpr std::string_view kSix[] = {"PRAXEN",    "6442-1",    "6442 3389", "6442 3399",
                                     "6442 3395", "6470-A V1", "6466"};
constexpr std::string_view kSevenNoWheel[] = {"TEST"};
constexpr std::string_view kSeven16[] = {"KADRIX", "KADRIX2"};
constexpr std::string_view kSeven12[] = {"6396"};
constexpr std::string_view kSeven8[] = {"6450-A"};
constexpr std::string_view kSeven[] = {"6373-A",    "HALDOR", "EMBRAX",    "X419",     "RAVOSK",
                                       "6405 3327", "6452",   "6247 3325", "6262 3327"};
constexpr std::string_view kEight5[] = {"NORVAK2"};
constexpr std::string_view kEight[] = {
    "STRELOK",  "X404", "X404-FPS-1", "X404-FPS-2", "6241-G",  "6241-H",   "X771-RGB",
    "X535-RGB", "X418", "6253 3327",  "X426-RGB",   "LUMETH2", "6318 3327"};
constexpr std::string_view kNine[] = {"GORVANT",  "DUSKAR",   "6354",     "6354-P3333",
                                      "6390",     "X427-PRO", "X427-RGB", "X427-RGB2",
                                      "X640-RGB", "6431",     "6367"};
constexpr std::string_view kTen[] = {"ZORLAK2", "ZORLAK3", "ZORLAK4", "QUILLON"};

constexpr PanelMarkerLayout kLayouts[] = {
    {6, true, 12, kSix12},   {6, true, 0, kSix},      {7, false, 0, kSevenNoWheel},
    {7, true, 16, kSeven16}, {7, true, 12, kSeven12}, {7, true, 8, kSeven8},
    {7, true, 0, kSeven},    {8, true, 5, kEight5},   {8, true, 0, kEight},
    {9, true, 0, kNine},     {10, true, 0, kTen},
};

}  // namespace

std::span<const PanelMarkerLayout> panelMarkerLayouts() {
    return kLayouts;
}

const PanelMarkerLayout* findPanelMarkerLayout(std::string_view productName) {
    for (const PanelMarkerLayout& layout : kLayouts) {
        if (std::find(layout.products.begin(), layout.products.end(), productName) !=
            layout.products.end())
            return &layout;
    }
    return nullptr;
}

QRect panelRowButtonRect(int k) {
    return QRect(kRowX + kRowStep * k, kRowY, kButtonSize, kButtonSize);
}

QRect panelWheelButtonRect(int frontCount, int wheel) {
    return panelRowButtonRect(frontCount + wheel);
}

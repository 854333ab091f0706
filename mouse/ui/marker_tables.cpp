#include "mouse/ui/marker_tables.h"

#include <algorithm>

namespace {

// clang-format off
constexpr MarkerRow kLayoutRows[] = {
    // products, marker size, front markers, side markers, wheel up, wheel down, view buttons, extras
    {{"TEST"}, 25, {{564, 215}, {483, 191}, {555, 154}, {693, 163}, {726, 144}, {603, 104}, {634, 86}}, {}, kWheelNotPlaced, kWheelNotPlaced, kViewsShown},
    {{"STRELOK", "6318 3327"}, 25, {{568, 85}, {635, 85}, {601, 99}, {539, 115}, {538, 152}, {538, 178}, {601, 151}, {601, 178}}, {}, wheelAt(601, 73, 25), wheelAt(601, 125, 25), kViewsEmpty},
    {{"TOLVEX", "TEST xx"}, 23, {{574, 103}, {637, 103}, {604, 109}, {550, 113}, {604, 154}, {604, 177}}, {}, wheelAt(605, 88, 21), wheelAt(605, 133, 21), kViewsShown},
    {{"KADRIX", "KADRIX2"}, 23, {{576, 93}, {646, 93}, {611, 98}, {549, 99}, {612, 142, 22}, {610, 164, 22}, {609, 186, 22}}, {}, wheelAt(612, 75, 21), wheelAt(612, 121, 21), kViewsShown},
    {{"6120_3389"}, 25, {{573, 91}, {641, 91}, {606, 104}, {547, 101}, {626, 144}, {626, 169}}, {}, kWheelEmpty, kWheelEmpty, kViewsShown},
    {{"ZORLAK4", "ZORLAK3", "ZORLAK2"}, 22, {{571, 115}, {634, 115}, {603, 100}, {551, 147}, {551, 176}, {551, 205}, {551, 90}, {603, 142}, {603, 166}, {603, 188}}, {}, wheelAt(604, 80, 20), wheelAt(604, 122, 20), kViewsEmpty},
    {{"6396"}, 25, {{537, 215}, {487, 172}, {526, 166}, {576, 218}, {572, 133}, {598, 115}, {625, 101}}, {}, wheelAt(512, 193, 25), wheelAt(539, 140, 25), kViewsShown},
    {{"6373-A"}, 22, {{571, 77}, {647, 77}, {608, 102}, {545, 150}, {550, 181}, {630, 144}, {630, 167}}, {}, wheelAt(609, 81, 20), wheelAt(609, 125, 20), kViewsEmpty},
    {{"6241-G", "6241-H", "X404-FPS-2", "X404-FPS-1", "X404"}, 20, {{569, 88}, {642, 88}, {607, 96}, {549, 154}, {553, 184}, {607, 140}, {607, 160}, {607, 181}}, {}, wheelAt(607, 76, 20), wheelAt(607, 116, 20), kViewsEmpty},
    {{"VELMORA", "VELMORA3"}, 22, {{572, 104}, {633, 105}, {603, 94}, {541, 120, 23}, {603, 142}, {604, 168}}, {}, wheelAt(603, 72, 22), wheelAt(603, 116, 22), kViewsShown},
    {{"GORVANT"}, 25, {{540, 224}, {489, 166}, {526, 172}, {618, 225}, {655, 196}, {690, 171}, {570, 244}, {589, 139}, {615, 113}}, {}, wheelAt(502, 198, 25), wheelAt(548, 145, 25), kViewsEmpty},
    {{"DUSKAR"}, 21, {{566, 93}, {643, 93}, {609, 108}, {538, 130}, {543, 155}, {547, 190}, {621, 154}, {621, 175}, {621, 196}}, {}, wheelAt(609, 87, 20), wheelAt(609, 129, 20), kViewsEmpty},
    {{"X771-RGB", "X535-RGB"}, 25, {{537, 215}, {488, 168}, {525, 164}, {636, 192}, {672, 170}, {575, 133}, {600, 115}, {625, 101}}, {}, wheelAt(508, 193, 25), wheelAt(550, 142, 25), kViewsEmpty},
    {{"HALDOR"}, 25, {{558, 228}, {496, 184}, {551, 174}, {650, 195}, {682, 162}, {599, 126}, {630, 105}}, {}, wheelAt(531, 199, 25), wheelAt(576, 152, 25), kViewsEmpty},
    {{"6354", "6354-P3333", "X640-RGB"}, 23, {{572, 96}, {637, 96}, {607, 102}, {544, 106}, {536, 147}, {540, 176}, {544, 207}, {585, 145}, {585, 169}}, {}, wheelAt(608, 81, 21), wheelAt(608, 125, 21), kViewsEmpty},
    {{"6390"}, 25, {{543, 235}, {493, 190}, {528, 185}, {592, 230}, {651, 197}, {675, 170}, {578, 140}, {600, 115}, {628, 98}}, {}, wheelAt(516, 219, 25), wheelAt(553, 161, 25), kViewsEmpty},
    {{"EMBRAX"}, 23, {{573, 88}, {644, 88}, {609, 94}, {540, 147}, {540, 174}, {609, 138}, {609, 161}}, {}, wheelAt(610, 72, 21), wheelAt(610, 117, 21), kViewsEmpty},
    {{"PRAXEN"}, 25, {{564, 88}, {635, 88}, {599, 108}, {534, 159}, {544, 200}, {599, 159}}, {}, wheelAt(599, 83, 25), wheelAt(599, 133, 25), kViewsEmpty},
    {{"X418", "6253 3327"}, 23, {{572, 94}, {643, 94}, {607, 112}, {546, 121}, {545, 169}, {549, 202}, {607, 156}, {607, 179}}, {}, wheelAt(608, 91, 21), wheelAt(608, 135, 21), kViewsEmpty},
    {{"X419"}, 23, {{573, 90}, {643, 90}, {608, 104}, {544, 152}, {547, 188}, {608, 149}, {608, 172}}, {}, wheelAt(609, 83, 21), wheelAt(609, 127, 21), kViewsEmpty},
    {{"X426-RGB"}, 23, {{570, 97}, {642, 97}, {605, 108}, {540, 148}, {544, 184}, {550, 220}, {627, 152}, {627, 175}}, {}, wheelAt(606, 87, 21), wheelAt(606, 131, 21), kViewsEmpty},
    {{"QUILLON"}, 23, {{565, 99}, {643, 99}, {603, 102}, {543, 153}, {546, 192}, {666, 154}, {663, 192}, {626, 139}, {626, 162}, {626, 185}}, {}, wheelAt(604, 81, 21), wheelAt(604, 125, 21), kViewsEmpty},
    {{"X427-PRO", "X427-RGB", "X427-RGB2"}, 23, {{570, 84}, {648, 84}, {608, 99}, {543, 115}, {545, 148}, {550, 180}, {628, 143}, {628, 166}, {628, 189}}, {}, wheelAt(609, 78, 21), wheelAt(609, 122, 21), kViewsEmpty},
    {{"NORVAK2"}, 23, {{577, 81}, {647, 81}, {612, 93}, {553, 97}, {638, 110}, {633, 140}, {588, 110}, {594, 140}}, {{617, 151}, {628, 193}, {625, 232}, {585, 151}, {592, 239}}, wheelAt(613, 72, 21), wheelAt(613, 116, 21), kViewsShown},
    {{"LUMETH2"}, 23, {{513, 125}, {601, 82}, {526, 81}, {508, 188}, {521, 165}, {569, 180}, {570, 101}, {594, 107}}, {}, wheelAt(505, 94, 21), wheelAt(549, 98, 21), kViewsEmpty},
    {{"RAVOSK"}, 23, {{570, 91}, {644, 91}, {605, 101}, {544, 148}, {547, 179}, {626, 145}, {626, 168}}, {}, wheelAt(606, 80, 21), wheelAt(606, 124, 21), kViewsEmpty},
    {{"6405 3327"}, 23, {{573, 101}, {646, 101}, {609, 104}, {547, 168}, {552, 199}, {623, 148}, {622, 171}}, {}, wheelAt(610, 83, 21), wheelAt(610, 127, 21), kViewsEmpty},
    {{"6442-1", "6442 3389"}, 25, {{564, 88}, {635, 88}, {602, 105}, {541, 141}, {544, 171}, {602, 152}}, {}, wheelAt(604, 83, 21), wheelAt(604, 130, 21), kViewsEmpty},
    {{"6442 3399", "6442 3395"}, 21, {{567, 88}, {638, 88}, {604, 105}, {541, 141}, {544, 171}, {604, 152}}, {}, wheelAt(604, 83, 21), wheelAt(604, 130, 21), kViewsEmpty, kShortPages},
    {{"6470-A V1"}, 25, {{564, 196}, {508, 170}, {550, 165}, {646, 168}, {682, 152}, {597, 130}}, {}, wheelAt(533, 190, 21), wheelAt(575, 150, 21), kViewsEmpty, kLogo220x58},
    {{"6466"}, 25, {{540, 223}, {476, 180}, {522, 168}, {630, 195}, {662, 168}, {579, 126}}, {}, wheelAt(505, 199, 25), wheelAt(550, 152, 25), kViewsEmpty, kLogo220x58},
    {{"6450-A"}, 23, {{542, 226}, {498, 194}, {546, 172}, {644, 172}, {680, 142}, {587, 134}, {610, 112}}, {}, wheelAt(528, 195, 21), wheelAt(566, 151, 21), kViewsShown, kLogo220x58},
    {{"6452"}, 23, {{522, 231}, {478, 199}, {521, 180}, {624, 177}, {660, 147}, {567, 139}, {590, 117}}, {}, wheelAt(505, 207, 21), wheelAt(546, 161, 21), kViewsEmpty, kShortPagesLogo199x45},
    {{"6431"}, 23, {{580, 79}, {650, 79}, {614, 99}, {549, 98}, {546, 148}, {550, 180}, {626, 142}, {626, 165}, {626, 188}}, {}, wheelAt(615, 78, 21), wheelAt(615, 122, 21, 20), kViewsEmpty},
    {{"6367"}, 23, {{570, 77}, {647, 77}, {608, 99}, {543, 113}, {545, 148}, {550, 180}, {628, 142}, {628, 165}, {628, 188}}, {}, wheelAt(609, 78, 21), wheelAt(609, 122, 21, 20), kViewsEmpty},
    {{"6247 3325"}, 23, {{570, 90}, {640, 90}, {605, 104}, {544, 152}, {547, 188}, {605, 149}, {605, 172}}, {}, wheelAt(606, 83, 21), wheelAt(606, 127, 21), kViewsEmpty},
    {{"6262 3327"}, 23, {{568, 90}, {638, 90}, {603, 104}, {544, 152}, {547, 188}, {603, 149}, {603, 172}}, {}, wheelAt(604, 83, 21), wheelAt(604, 127, 21), kViewsEmpty},
};

// The base rows of the products whose base placement differs from their layout row.
constexpr MarkerRow kBaseRows[] = {
    {{"STRELOK"}, 25, {{568, 93}, {635, 93}, {601, 107}, {539, 123}, {538, 160}, {538, 186}, {601, 159}, {601, 186}}, {}, wheelAt(601, 81, 25), wheelAt(601, 133, 25), kViewsEmpty},
    {{"6241-G", "6241-H", "X404-FPS-2", "X404-FPS-1", "X404"}, 20, {{569, 96}, {642, 96}, {607, 108}, {549, 162}, {553, 192}, {607, 148}, {607, 168}, {607, 189}}, {}, wheelAt(607, 88, 20), wheelAt(607, 128, 20), kViewsEmpty},
    {{"DUSKAR"}, 21, {{566, 101}, {643, 101}, {604, 116}, {538, 138}, {543, 163}, {547, 198}, {621, 162}, {621, 183}, {621, 204}}, {}, wheelAt(604, 95, 20), wheelAt(604, 137, 20), kViewsEmpty},
    {{"X771-RGB", "X535-RGB"}, 25, {{537, 215}, {477, 167}, {520, 163}, {631, 202}, {672, 170}, {572, 133}, {598, 115}, {625, 101}}, {}, wheelAt(502, 190, 25), wheelAt(539, 140, 25), kViewsEmpty},
    {{"HALDOR"}, 25, {{558, 228}, {489, 181}, {543, 172}, {656, 201}, {691, 164}, {589, 116}, {620, 95}}, {}, wheelAt(526, 199, 25), wheelAt(573, 152, 25), kViewsEmpty},
    {{"6354", "6354-P3333"}, 23, {{572, 96}, {637, 96}, {603, 102}, {544, 106}, {536, 147}, {540, 176}, {544, 207}, {581, 145}, {581, 169}}, {}, wheelAt(604, 81, 21), wheelAt(604, 125, 21), kViewsEmpty},
    {{"6390"}, 25, {{543, 245}, {473, 188}, {523, 189}, {587, 239}, {651, 197}, {693, 165}, {577, 140}, {600, 112}, {628, 90}}, {}, wheelAt(500, 219, 25), wheelAt(553, 165, 25), kViewsEmpty},
    {{"6247 3325"}, 25, {{568, 93}, {635, 93}, {601, 107}, {539, 123}, {538, 160}, {538, 186}, {601, 159}}, {}, wheelAt(601, 81, 25), wheelAt(601, 133, 25), kViewsEmpty},
    {{"6262 3327"}, 25, {{568, 93}, {635, 93}, {601, 107}, {539, 123}, {538, 160}, {538, 186}, {601, 159}}, {}, wheelAt(598, 81, 25), wheelAt(598, 133, 25), kViewsEmpty},
};
// clang-format on

// The products whose base placement is their layout row.
constexpr std::string_view kBaseIsLayout[] = {
    "TEST",    "TOLVEX",  "TEST xx", "KADRIX", "KADRIX2", "6120_3389", "ZORLAK4",
    "ZORLAK3", "ZORLAK2", "6396",    "6373-A", "VELMORA", "VELMORA3",  "GORVANT"};

constexpr std::string_view kWheelSet2AtConstruction[] = {
    "ZORLAK2",   "ZORLAK3",   "ZORLAK4",   "KADRIX",     "KADRIX2",    "TOLVEX",    "TEST xx",
    "6241-G",    "6241-H",    "6373-A",    "X404-FPS-2", "X404-FPS-1", "X404",      "VELMORA",
    "VELMORA3",  "DUSKAR",    "6354",      "X640-RGB",   "6354-P3333", "EMBRAX",    "X418",
    "X419",      "X426-RGB",  "QUILLON",   "X427-PRO",   "X427-RGB",   "X427-RGB2", "NORVAK2",
    "LUMETH2",   "RAVOSK",    "6318 3327", "6253 3327",  "6405 3327",  "6442-1",    "6442 3389",
    "6442 3399", "6442 3395", "6431",      "6367",       "6247 3325",  "6262 3327", "6470-A V1",
    "6466",      "6450-A",    "6452"};

constexpr std::string_view kWheelSet2AfterChange[] = {
    "ZORLAK2",   "ZORLAK3",   "ZORLAK4",   "KADRIX",    "KADRIX2",   "TOLVEX",    "SKARN FPS",
    "SKARN",     "VELMORA",   "VELMORA3",  "DUSKAR",    "6354",      "X640-RGB",  "6354-P3333",
    "EMBRAX",    "X418",      "X419",      "X426-RGB",  "QUILLON",   "X427-PRO",  "X427-RGB",
    "X427-RGB2", "NORVAK2",   "LUMETH2",   "RAVOSK",    "6318 3327", "6253 3327", "6405 3327",
    "6442-1",    "6442 3389", "6442 3399", "6442 3395", "6431",      "6367",      "6247 3325",
    "6262 3327", "6470-A V1", "6466",      "6450-A",    "6452"};

template <size_t N>
constexpr size_t nameCount(const MarkerRow (&rows)[N]) {
    size_t count = 0;
    for (const MarkerRow& row : rows)
        count += row.names().size();
    return count;
}

static_assert(std::size(kLayoutRows) == 37 && nameCount(kLayoutRows) == 55);
static_assert(nameCount(kBaseRows) + std::size(kBaseIsLayout) == 29);
static_assert(std::size(kWheelSet2AtConstruction) == 45);
static_assert(std::size(kWheelSet2AfterChange) == 40);

template <size_t N>
const MarkerRow* findRow(const MarkerRow (&rows)[N], std::string_view product) {
    const auto row = std::find_if(std::begin(rows), std::end(rows),
                                  [product](const MarkerRow& r) { return r.lists(product); });
    return row == std::end(rows) ? nullptr : &*row;
}

template <size_t N>
bool listed(const std::string_view (&names)[N], std::string_view product) {
    return std::find(std::begin(names), std::end(names), product) != std::end(names);
}

}  // namespace

const std::span<const MarkerRow> MarkerLayoutTable{kLayoutRows};

const MarkerRow* findMarkerLayoutRow(std::string_view product) {
    return findRow(kLayoutRows, product);
}

const MarkerRow* findMarkerBaseRow(std::string_view product) {
    if (const MarkerRow* own = findRow(kBaseRows, product))
        return own;
    return listed(kBaseIsLayout, product) ? findRow(kLayoutRows, product) : nullptr;
}

bool wheelSet2AtConstruction(std::string_view product) {
    return listed(kWheelSet2AtConstruction, product);
}

bool wheelSet2AfterChange(std::string_view product) {
    return listed(kWheelSet2AfterChange, product);
}

std::vector<MarkerTableNames> markerTableNames() {
    const auto rowNames = [](std::span<const MarkerRow> rows) {
        std::vector<std::string_view> names;
        for (const MarkerRow& row : rows)
            names.insert(names.end(), row.names().begin(), row.names().end());
        return names;
    };
    const auto listNames = [](std::span<const std::string_view> list) {
        return std::vector<std::string_view>(list.begin(), list.end());
    };
    return {{"layout rows", rowNames(kLayoutRows)},
            {"base rows", rowNames(kBaseRows)},
            {"base is layout", listNames(kBaseIsLayout)},
            {"wheel set 2 at construction", listNames(kWheelSet2AtConstruction)},
            {"wheel set 2 after a change", listNames(kWheelSet2AfterChange)}};
}

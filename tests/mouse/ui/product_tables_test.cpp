// The product table against itself and against every other table of the mouse program that is
// keyed by product name: a name written into one of them must be a row of the product table.
#include "mouse/device/products.h"
#include "mouse/editors/panel_marker_layout.h"
#include "mouse/ui/marker_tables.h"
#include "mouse/ui/vel_color_window.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Names that the lighting page and the wheel pictures keep although the product table has no
// row for them (so no device table entry makes them current).
constexpr std::string_view kNamesWithoutProductRow[] = {"SKARN", "SKARN FPS"};

struct NamedTable {
    std::string table;
    std::vector<std::string_view> names;
};

std::vector<NamedTable> productKeyedTables() {
    std::vector<NamedTable> tables;
    for (const MarkerTableNames& marker : markerTableNames())
        tables.push_back({"marker table " + std::string(marker.table), marker.names});
    const auto preset = presetColourProducts();
    tables.push_back({"preset colour products", {preset.begin(), preset.end()}});
    NamedTable panel{"button panel layout", {}};
    for (const PanelMarkerLayout& row : panelMarkerLayouts())
        panel.names.insert(panel.names.end(), row.products.begin(), row.products.end());
    tables.push_back(panel);
    return tables;
}

std::string hex4(std::uint16_t value) {
    return QString::number(value, 16).toUpper().rightJustified(4, QLatin1Char('0')).toStdString();
}

bool isProduct(std::string_view name) {
    return std::any_of(std::begin(kProducts), std::end(kProducts),
                       [name](const ProductInfo& p) { return p.name == name; });
}

bool isNameWithoutRow(std::string_view name) {
    return std::find(std::begin(kNamesWithoutProductRow), std::end(kNamesWithoutProductRow),
                     name) != std::end(kNamesWithoutProductRow);
}

}  // namespace

TEST(ProductTables, EveryProductKeyedTableListsOnlyProductsOfTheProductTable) {
    std::set<std::string_view> unlistedSeen;
    for (const NamedTable& table : productKeyedTables()) {
        ASSERT_FALSE(table.names.empty()) << table.table;
        std::set<std::string_view> seen;
        for (std::string_view name : table.names) {
            EXPECT_TRUE(seen.insert(name).second)
                << table.table << " lists \"" << name << "\" twice";
            if (isNameWithoutRow(name)) {
                unlistedSeen.insert(name);
            } else {
                EXPECT_TRUE(isProduct(name))
                    << table.table << " lists \"" << name << "\", which kProducts does not";
            }
        }
    }
    // The exceptions stay exceptions: no row of their own and still listed somewhere.
    for (std::string_view name : kNamesWithoutProductRow) {
        EXPECT_FALSE(isProduct(name)) << name;
        EXPECT_TRUE(unlistedSeen.count(name)) << name << " is listed by no table";
    }
}

TEST(ProductTables, EveryProductHasItsMarkerLayoutRow) {
    for (const ProductInfo& product : kProducts) {
        EXPECT_NE(findMarkerLayoutRow(product.name), nullptr) << product.name;
        EXPECT_NE(findPanelMarkerLayout(product.name), nullptr) << product.name;
    }
}

TEST(ProductTables, IdsAndReleasesTellEveryProductApart) {
    std::map<std::uint16_t, std::vector<const ProductInfo*>> byId;
    for (const ProductInfo& product : kProducts) {
        EXPECT_NE(product.productId, 0u) << product.name;
        EXPECT_LE(product.release.min, product.release.max) << product.name;
        byId[product.productId].push_back(&product);
    }
    for (const auto& [id, products] : byId) {
        if (products.size() == 1)
            continue;
        // A shared id needs a release window on every row, and no two windows may overlap.
        for (const ProductInfo* a : products) {
            EXPECT_NE(a->release.max, 0u) << a->name << " shares its id without a release window";
            for (const ProductInfo* b : products) {
                if (a != b) {
                    EXPECT_TRUE(a->release.max < b->release.min || b->release.max < a->release.min)
                        << a->name << " and " << b->name;
                }
            }
        }
    }
}

TEST(ProductTables, DpiPageTraitsSitOnProductsOfTheirSensor) {
    for (const ProductInfo& product : kProducts) {
        if (product.traits & kShort3327DpiRange) {
            EXPECT_EQ(product.sensor, 3327) << product.name;
        }
    }
}

TEST(ProductTables, UdevRuleListsEveryProductIdOnce) {
    QFile file(QStringLiteral(MURION_DIR "/70-murion.rules"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    std::vector<std::string> lines;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            lines.push_back(line.toStdString());
    }
    std::vector<std::string> expected;
    std::set<std::uint16_t> ids;
    for (const ProductInfo& product : kProducts) {
        if (!ids.insert(product.productId).second)
            continue;
        expected.push_back("SUBSYSTEM==\"hidraw\", KERNELS==\"*:" + hex4(kProductVendorId) + ":" +
                           hex4(product.productId) + ".*\", TAG+=\"uaccess\"");
    }
    EXPECT_EQ(lines, expected);
}

// The macro page on the page fixture: a page at its base size and its event rows as the tests
// compare them.
#pragma once

#include "mouse/editors/macro_dialog.h"
#include "mouse/editors/vel_list_item.h"
#include "mouse/widgets/vel_push_button.h"
#include "tests/mouse/ui/page_fixture.h"

#include <QListWidget>
#include <QTest>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// One event row as (Map, DataH, DataL) and its text.
struct MacroRow {
    int map, dataH, dataL;
    std::string text;
    bool operator==(const MacroRow&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const MacroRow& r) {
    return out << "(" << r.map << ", " << r.dataH << ", " << r.dataL << ", \"" << r.text << "\")";
}

class MacroPageTest : public PageTest {
public:
    // A new page at 664 x 466, in place of the one before.
    MacroDialog& makePage() {
        page_ = std::make_unique<MacroDialog>(nullptr);
        page_->resize(664, 466);
        return *page_;
    }
    std::vector<MacroRow> rows() const {
        std::vector<MacroRow> all;
        for (int i = 0; i < page_->m_pEventList->count(); ++i) {
            const VelListItem* row = page_->eventRow(i);
            all.push_back({row->m_Event.Map, row->m_Event.DataH, row->m_Event.DataL,
                           row->text().toStdString()});
        }
        return all;
    }
    // A left click near the button's top-left corner.
    static void click(VelPushButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(2, 2));
    }

    std::unique_ptr<MacroDialog> page_;
};

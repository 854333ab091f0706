// The macro page's event rows: adding, replacing, moving and removing them, the command tree's
// clicks, the delay editor, and the rows of the macro list.
#include "mouse/device/config_ini.h"
#include "mouse/device/key_usage.h"
#include "mouse/editors/macro_dialog.h"
#include "mouse/editors/macro_event_codes.h"
#include "mouse/editors/vel_gun_edit_dialog.h"
#include "mouse/editors/vel_list_item.h"
#include "mouse/editors/vel_tree_item.h"
#include "mouse/editors/vel_tree_widget.h"
#include "mouse/platform/debug_log.h"
#include "mouse/widgets/ui_scale.h"

#include <QDebug>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidgetItem>

#include <algorithm>

namespace {

// What a tree click adds after each command row: no delay, 10 ms, or the default delay.
constexpr int kTreeDelayMs = 10;

// The text of a loaded key row: the key's English name, else its usage in hex.
// The text of a delay row of that many ms; a value beyond what the two bytes hold shows what is
// stored.
QString delayRowText(const MacroEvent& event, int milliseconds) {
    const int shown = milliseconds >= 0 && milliseconds / 10 == event.delayUnits()
                          ? milliseconds
                          : event.delayUnits() * 10;
    return QString::asprintf("%d ms", shown);
}

QString keyRowText(std::uint8_t usage) {
    int code = 0;
    QString name;
    if (usageToScanCode(usage, &code))
        name = keyDisplayName(code, 0);
    return name.isEmpty() ? QStringLiteral("0x%1").arg(usage, 2, 16, QLatin1Char('0')) : name;
}

}  // namespace

QIcon MacroDialog::iconOfEvent(const MacroEvent& event) const {
    switch (event.Map) {
        case kKeyDownMap:
            return m_KeyDownIcon;
        case kKeyUpMap:
            return m_KeyUpIcon;
        case MacroEvent::kDelayMap:
            return m_DelayIcon;
        default:
            return m_MouseIcon;
    }
}

QString MacroDialog::commandText(int item) const {
    return m_pTreeItems[size_t(item)]->data(0, Qt::DisplayRole).toString();
}

bool MacroDialog::insertEventRow(int index, const MacroEvent& event, const QString& text,
                                 bool evenWhenFull, bool makeCurrent) {
    if (!evenWhenFull && m_pEventList->count() >= kMaxMacroRows)
        return false;
    index = std::clamp(index, 0, m_pEventList->count());
    auto* item = new QListWidgetItem(iconOfEvent(event), QString());
    m_pEventList->insertItem(index, item);
    auto* row = new VelListItem(m_pEventList->viewport());
    row->m_Event = event;
    row->setText(text);
    m_pEventList->setRowWidget(item, row);
    if (makeCurrent)
        m_pEventList->setCurrentRow(index);
    return true;
}

bool MacroDialog::addEventRow(const MacroEvent& event, const QString& text) {
    return insertEventRow(m_pEventList->currentRow() + 1, event, text);
}

void MacroDialog::removeEventRow(int row) {
    QListWidgetItem* item = m_pEventList->item(row);
    if (!item)
        return;
    // An open delay edit closes unchanged before the rows shift under its number.
    if (m_iEditingRow >= 0) {
        if (VelListItem* editing = eventRow(m_iEditingRow))
            editing->setEditing(false);
        m_iEditingRow = -1;
    }
    // The view forgets a row widget when it is destroyed.
    delete m_pEventList->itemWidget(item);
    delete m_pEventList->takeItem(row);
}

void MacroDialog::rebuildEventRow(int from, int to) {
    const VelListItem* old = eventRow(from);
    if (!old)
        return;
    const MacroEvent event = old->m_Event;
    const QString text = old->m_strText;
    insertEventRow(to, event, text, true);
    removeEventRow(to <= from ? from + 1 : from);
}

VelListItem* MacroDialog::eventRow(int row) const {
    QListWidgetItem* item = m_pEventList->item(row);
    return item ? qobject_cast<VelListItem*>(m_pEventList->itemWidget(item)) : nullptr;
}

QVector<MacroEvent> MacroDialog::events() const {
    QVector<MacroEvent> all;
    for (int row = 0; row < m_pEventList->count(); ++row) {
        if (const VelListItem* item = eventRow(row))
            all.append(item->m_Event);
    }
    return all;
}

void MacroDialog::addMouseButtonEvent(std::uint8_t button, bool release) {
    if (button >= kMouseButtonCount)
        return;
    addEventRow(macroButtonEvent(button, release), buttonRowText(button, release));
}

QString MacroDialog::buttonRowText(int button, bool release) const {
    return commandText(button) + (release ? QStringLiteral(" UP") : QStringLiteral(" DOWN"));
}

QString MacroDialog::moveRowText(int direction, int distance) const {
    return commandText(kFirstMoveItem + direction) + QString::asprintf(" : %u", unsigned(distance));
}

void MacroDialog::addMouseMoveEvent(std::uint8_t direction, std::uint8_t distance) {
    if (direction >= m_pMoveRows.size())
        return;
    addEventRow(macroMoveEvent(direction, distance), moveRowText(direction, distance));
}

void MacroDialog::replaceMouseMoveEvent(std::uint8_t direction, std::uint8_t distance) {
    const int current = m_pEventList->currentRow();
    if (direction >= m_pMoveRows.size() || current < 0)
        return;
    insertEventRow(current + 1, macroMoveEvent(direction, distance),
                   moveRowText(direction, distance), true);
    removeEventRow(current);
    m_pEventList->setCurrentRow(current);
}

void MacroDialog::insertDelayEvent(int milliseconds) {
    const MacroEvent event = macroDelayEvent(milliseconds);
    addEventRow(event, delayRowText(event, milliseconds));
}

void MacroDialog::moveEventUp() {
    const int r = m_pEventList->currentRow();
    if (m_pEventList->count() == 0 || r <= 0 || r >= m_pEventList->count())
        return;
    rebuildEventRow(r, r - 1);
    m_pEventList->setCurrentRow(r - 1);
}

void MacroDialog::moveEventDown() {
    const int n = m_pEventList->count(), r = m_pEventList->currentRow();
    if (r < 0 || r >= n - 1)
        return;
    rebuildEventRow(r, r + 2);
    m_pEventList->setCurrentRow(r + 1);
}

// While it lives the event list is out of sight, so that a run of row moves lays the list out
// once, when it shows again, and not at every step; the list's focus stays.
class MacroDialog::HiddenEventList {
public:
    explicit HiddenEventList(QListWidget* list)
        : list_(list), wasVisible_(list->isVisible()), hadFocus_(list->hasFocus()) {
        if (wasVisible_)
            list_->hide();
    }
    ~HiddenEventList() {
        if (!wasVisible_)
            return;
        list_->show();
        if (hadFocus_)
            list_->setFocus(Qt::OtherFocusReason);
    }
    HiddenEventList(const HiddenEventList&) = delete;
    HiddenEventList& operator=(const HiddenEventList&) = delete;

private:
    QListWidget* list_;
    bool wasVisible_, hadFocus_;
};

void MacroDialog::appendLoadedEvent(const MacroEvent& event) {
    // A file holds as many events as it counts: loading adds every row, past the row limit too.
    const int end = m_pEventList->count();
    const int kind = event.Map & 0x7F;
    if (event.Map == kButtonPressMap || event.Map == kButtonReleaseMap) {
        const int button = mouseButtonOfBit(event.DataL);
        const bool release = event.Map == kButtonReleaseMap;
        if (button >= 0 && button < kMouseButtonCount)
            insertEventRow(end, macroButtonEvent(std::uint8_t(button), release),
                           buttonRowText(button, release), true);
    } else if (kind == kMoveMap) {
        const DecodedMove move = decodeMacroMove(event);
        if (move.direction >= 0 && move.direction < int(m_pMoveRows.size()))
            insertEventRow(
                end, macroMoveEvent(std::uint8_t(move.direction), std::uint8_t(move.distance)),
                moveRowText(move.direction, std::uint8_t(move.distance)), true);
    } else if (kind == MacroEvent::kDelayMap) {
        if (DelayType == 1 || DelayType == 2) {
            const MacroEvent delay = macroDelayEvent(event.delayUnits() * 10);
            insertEventRow(end, delay, delayRowText(delay, event.delayUnits() * 10), true);
        }
    } else if (kind == (kKeyUpMap & 0x7F)) {
        const bool down = (event.Map & 0x80) != 0;
        insertEventRow(end, MacroEvent{down ? kKeyDownMap : kKeyUpMap, event.DataL, 0},
                       keyRowText(event.DataL), true);
    }
    m_pEventList->setCurrentRow(m_pEventList->count() - 1);
}

void MacroDialog::appendLoadedEvents(const std::vector<MacroEvent>& events) {
    // The rows go in at the end: the list is laid out once, not for each of them.
    const HiddenEventList hidden(m_pEventList);
    for (const MacroEvent& event : events)
        appendLoadedEvent(event);
}

void MacroDialog::moveEventToTop() {
    const int r = m_pEventList->currentRow();
    if (r <= 0 || r >= m_pEventList->count())
        return;
    const HiddenEventList hidden(m_pEventList);
    for (int step = 0; step < r; ++step)
        moveEventUp();
}

void MacroDialog::moveEventToBottom() {
    const int n = m_pEventList->count(), r = m_pEventList->currentRow();
    if (r < 0 || r >= n - 1)
        return;
    const HiddenEventList hidden(m_pEventList);
    for (int step = 0; step < n - r - 1; ++step) {
        moveEventDown();
        if (const VelListItem* moved = eventRow(m_pEventList->currentRow()))
            qCDebug(murionLog) << moved->m_strText;
    }
}

void MacroDialog::deleteCurrentEvent() {
    const int r = m_pEventList->currentRow();
    if (m_pEventList->count() == 0 || r < 0)
        return;
    removeEventRow(r);
}

void MacroDialog::clearEvents() {
    if (m_pEventList->count() == 0)
        return;
    // An open delay edit closes unchanged; then the row widgets go, and the rows all at once:
    // row by row, each removal would update every remaining row's index.
    if (m_iEditingRow >= 0) {
        if (VelListItem* editing = eventRow(m_iEditingRow))
            editing->setEditing(false);
        m_iEditingRow = -1;
    }
    for (int row = m_pEventList->count() - 1; row >= 0; --row)
        delete m_pEventList->itemWidget(m_pEventList->item(row));
    m_pEventList->clear();
}

int MacroDialog::treeDelayMilliseconds() const {
    switch (DelayType) {
        case 0:
            return -1;
        case 1:
            return kTreeDelayMs;
        default:
            return m_pEditDefaultDelay->text().toInt();
    }
}

void MacroDialog::TreeitemClick(QTreeWidgetItem* item, int) {
    if (!item || m_pMacroList->count() == 0)
        return;
    const int top = m_pCommandTree->indexOfTopLevelItem(item);
    if (top >= 0 && top < kFirstMoveItem && !item->isExpanded()) {
        m_pCommandTree->collapseAll();
        m_pCommandTree->expandItem(item);
        return;
    }
    if (DelayType > 2)
        return;
    const int delay = treeDelayMilliseconds();
    const auto addDelay = [&] {
        if (delay >= 0)
            insertDelayEvent(delay);
    };
    if (top >= 0 && top < kFirstMoveItem) {
        addMouseButtonEvent(std::uint8_t(top), false);
        addDelay();
        addMouseButtonEvent(std::uint8_t(top), true);
        addDelay();
    } else if (top >= kFirstMoveItem && top < kTreeItems) {
        const int direction = top - kFirstMoveItem;
        const auto distance = static_cast<std::uint8_t>(
            m_pMoveRows[size_t(direction)]->m_pEditDistance->text().toUInt());
        addMouseMoveEvent(std::uint8_t(direction), distance);
        addDelay();
    } else if (QTreeWidgetItem* parent = item->parent()) {
        const int button = m_pCommandTree->indexOfTopLevelItem(parent);
        const int child = parent->indexOfChild(item);
        if (button < 0 || button >= kFirstMoveItem || child < 0 || child > 1)
            return;
        addMouseButtonEvent(std::uint8_t(button), child == 1);
        addDelay();
    }
}

void MacroDialog::itemDoubleClicked(const QModelIndex& index) {
    const int row = index.row();
    VelListItem* item = eventRow(row);
    if (!item)
        return;
    if (item->m_Event.isDelay()) {
        m_iEditingRow = row;
        item->setEditing(true);
        qCDebug(murionLog) << "itemDoubleClicked" << item->m_strText;
    }
    if (item->m_Event.Map != kMoveMap)
        return;
    const DecodedMove move = decodeMacroMove(item->m_Event);
    VelGunEditDialog editor(move.direction, move.distance, this, ScaleFactor(),
                            Qt::FramelessWindowHint);
    if (editor.exec() != QDialog::Accepted)
        return;
    m_pEventList->setCurrentRow(row);
    replaceMouseMoveEvent(std::uint8_t(editor.direction), std::uint8_t(editor.distance));
}

void MacroDialog::rowMacroListChanged(int iRow) {
    if (iRow < 0 || m_iEditingRow == -1)
        return;
    qCDebug(murionLog, "rowMacroListChanged into %d", m_iEditingRow);
    if (VelListItem* item = eventRow(m_iEditingRow))
        item->setEditing(false);
    m_iEditingRow = -1;
    m_pEventList->setFocus(Qt::OtherFocusReason);
}

void MacroDialog::itemClicked2(const QModelIndex&) {
    if (m_iEditingRow == -1)
        return;
    if (VelListItem* item = eventRow(m_iEditingRow))
        item->setEditing(false);
}

void MacroDialog::itemMacroListChanged(QListWidgetItem*) {
    if (m_iEditingRow < 0)
        return;
    m_iEditingRow = -1;
    m_pEventList->setFocus(Qt::OtherFocusReason);
}

void MacroDialog::mousemove_test() {
    qCDebug(murionLog, "mousemove_test\n");
    m_pCommandTree->clearRowLooks();
}

void MacroDialog::loadMacroList() {
    m_pMacroList->clear();
    for (const QString& name : macroListSlots()) {
        if (!name.isEmpty())
            appendMacroRow(name);
    }
    if (m_pMacroList->currentRow() < 0 && m_pMacroList->count() > 0)
        m_pMacroList->setCurrentRow(0);
}

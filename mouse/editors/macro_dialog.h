#pragma once

// The MACRO tab of the main window: the macro list (or the tree of mouse commands) on the left,
// the events of the chosen macro as rows in the middle, the row commands below them and the
// recording options. Laid out on its 664 x 466 base rectangle times the program-wide
// ScaleFactor. Its only way to its owner is `EnableButtonsSignal`. GUI thread only.

#include "mouse/device/macro_file.h"
#include "mouse/editors/macro_event_list.h"
#include "mouse/platform/keyboard_hook.h"

#include <QIcon>
#include <QPair>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QModelIndex;
class QTreeWidgetItem;
class VelLabel;
class VelListItem;
class VelPushButton;
class VelTreeItem;
class VelTreeWidget;

class MacroDialog;
// The page while it exists (set by its constructor, cleared by its destructor), for the macro
// recorder's key callback.
extern MacroDialog* g_pMacroDialog;

// The recorder's keyboard hook: converts the record's scan code into a `ProgramKeyCode` (written
// back into the record) and hands it with the flags to g_pMacroDialog's appendMacroEvent.
void MacroRecordHookProc(LowLevelKeyRecord* record);

class MacroDialog : public QWidget {
    Q_OBJECT
public:
    // The commands of the tree: 0..4 the mouse buttons, 5..8 the moves left, right, up, down.
    static constexpr int kTreeItems = 9;
    static constexpr int kFirstMoveItem = 5;

    explicit MacroDialog(QWidget* parent);
    ~MacroDialog() override;

    // Every text, GUN SET shown for languages 1 and 2 only, then the layout pass.
    void retranslateUi();
    // The layout pass: the configured font at ScaleFactor, every placed widget at its base
    // rectangle times ScaleFactor, the tree's and the lists' looks.
    void layoutForScale();
    // The lists' style sheets with rows of floor(26 x ScaleFactor) for the 17 scale steps; any
    // other factor leaves them as they are.
    void applyListStyles();
    // True: the command tree and its header in place of the macro list and its header.
    void showMouseActions(bool show);
    // The controls batch mode turns off (all but IMPORT, EXPORT, BATCH, INSERT DELAY, GUN SET).
    void enableEventButtons(bool enable);
    // The macro list from the 50 slots of "MACRO_LIST", in slot order: plain rows, or in batch
    // mode rows that carry a check box with the name; row 0 current when none is.
    void loadMacroList();

    // The macro files and the macro list. A name that is not a plain file name (a hand-edited
    // list) loads as a missing file; its file is never written, moved or removed.
    // Writes the options and every event row as the macro file of the name.
    void saveMacroFile(const QString& name);
    // saveMacroFile with the selected macro; nothing while the list is empty.
    void saveCurrentMacro();
    // The selected macro's file into the page: options, then a row for each of its events,
    // however many. With no macro listed only the name edit is cleared.
    void loadMacroFile();
    // The name into the lowest free slot and a row for it; the last row becomes current. False
    // (nothing stored, no row) when all 50 slots are taken.
    bool addMacroToList(const QString& name);
    // Frees the lowest slot holding the name and removes the uppermost row of it.
    void removeMacroFromList(const QString& name);
    // An empty macro named name_<n> (the lowest n without a file); 0 with a warning when 50
    // macros are listed, else 1.
    int newMacro();
    // The selected macro takes the name edit's text (a free file name, else with _2, _3 ...):
    // file first, then row and slot. A name that is no plain file name is refused with a notice;
    // a failed move changes nothing.
    void renameMacro();
    // Removes the macro file of the name when it exists.
    void deleteMacroFile(const QString& name);
    // The name of macro-list row `row` (in batch mode its check box's text); empty for none.
    QString macroNameOfRow(int row) const;
    // The name of the current row.
    QString currentMacroName() const;

    // Row operations on the event list. Each new row goes after the current row (row 0 without
    // one) and becomes current; none is added once the list holds kMaxMacroRows rows.
    // Button 0..4 of the command tree, pressed (0x81) or released (0x01).
    void addMouseButtonEvent(std::uint8_t button, bool release);
    // A move in direction 0..3 (left, right, up, down) of `distance`.
    void addMouseMoveEvent(std::uint8_t direction, std::uint8_t distance);
    // The same move row in place of the current row, which it replaces (it stays current).
    void replaceMouseMoveEvent(std::uint8_t direction, std::uint8_t distance);
    // A delay row of ms / 10 units, its text "<ms> ms".
    void insertDelayEvent(int milliseconds);
    // The row commands: TOP, BOTTOM, MOVE UP, MOVE DOWN move the current row (new row objects
    // each step); DELETE removes it; CLEAR empties the list. No row, or no current row, changes
    // nothing.
    void moveEventToTop();
    void moveEventToBottom();
    void moveEventUp();
    void moveEventDown();
    void deleteCurrentEvent();
    void clearEvents();

    // The events of the rows, in list order.
    QVector<MacroEvent> events() const;
    // The row widget of event row `row`; null for a row that does not exist.
    VelListItem* eventRow(int row) const;

    // Recording keys. The rows of one key event at the end of the list: a delay row by
    // DelayType (none for the first key of a recording), then a key down (flags 0 or 1) or key
    // up. A repeat of the last event (kept across recordings) and events beyond the row limits
    // add nothing.
    void appendMacroEvent(int code, unsigned int flags);
    // The page's controls, GUN SET among them, then EnableButtonsSignal(enable).
    void enableControls(bool enable);
    // Whether every pressed key, button or move row has a release row.
    bool allKeysReleased() const;
    // True from START until the recording ends.
    bool isRecording() const;
    // A recording in progress ends as STOP ends it (hook removed, rows saved, page and window
    // unlocked), without the notice of keys still held; nothing otherwise. For the main window,
    // before it switches the mouse.
    void endRecording();
    // The hook while recording; null otherwise.
    KeyboardHookHandle m_hHook = nullptr;
    int m_iLastKeyCode = 0;
    unsigned int m_iLastKeyFlags = 0;
    // Recording clock at the last key; 0 before the first key of a recording.
    std::int64_t m_lLastEventClock = 0;

    // Recording option: 0 no delay rows, 1 measured delays, 2 the default delay.
    std::uint8_t DelayType = 0;
    bool m_bBatchMode = false;
    bool m_bMouseActionView = false;
    // The event row whose delay editor is open; -1 for none.
    int m_iEditingRow = -1;
    // The macro last clicked in the macro list (or last deleted).
    QString m_strCurrentMacro;

    // The widgets, in creation order.
    VelLabel* m_pLblMacro = nullptr;
    QLineEdit* m_pEditName = nullptr;
    VelPushButton* m_pBtnNew = nullptr;
    VelPushButton* m_pBtnDeleteMacro = nullptr;
    VelPushButton* m_pBtnChangeName = nullptr;
    VelPushButton* m_pBtnMouseAction = nullptr;
    VelPushButton* m_pBtnStart = nullptr;
    VelPushButton* m_pBtnStop = nullptr;
    VelLabel* m_pLblListHeader = nullptr;
    VelLabel* m_pLblTreeHeader = nullptr;
    QListWidget* m_pMacroList = nullptr;
    VelTreeWidget* m_pCommandTree = nullptr;
    MacroEventList* m_pEventList = nullptr;
    VelPushButton* m_pBtnGunSet = nullptr;
    VelPushButton* m_pBtnInsertDelay = nullptr;
    VelPushButton* m_pBtnTop = nullptr;
    VelPushButton* m_pBtnBottom = nullptr;
    VelPushButton* m_pBtnMoveUp = nullptr;
    VelPushButton* m_pBtnMoveDown = nullptr;
    VelPushButton* m_pBtnDeleteEvent = nullptr;
    VelPushButton* m_pBtnClear = nullptr;
    VelPushButton* m_pBtnSave = nullptr;
    VelPushButton* m_pBtnCancel = nullptr;
    VelPushButton* m_pChkRecordDelays = nullptr;
    VelLabel* m_pLblRecordDelays = nullptr;
    VelPushButton* m_pChkDefaultDelay = nullptr;
    VelLabel* m_pLblDefaultDelay = nullptr;
    QLineEdit* m_pEditDefaultDelay = nullptr;
    VelLabel* m_pLblBatch = nullptr;
    VelPushButton* m_pChkBatch = nullptr;
    VelPushButton* m_pBtnImport = nullptr;
    VelPushButton* m_pBtnExport = nullptr;
    // LOOPS TIME(1-255), REPEAT RUN WHEN KEY DOWN, REPEAT RUN UNTIL THE KEY DOWN, and the loop
    // count: state of the macro file, never placed (empty rectangles), so never seen.
    std::array<VelPushButton*, 3> m_pChkLoops{};
    std::array<VelLabel*, 3> m_pLblLoops{};
    QLineEdit* m_pEditLoopTime = nullptr;
    // Takes the keyboard focus while keys are recorded; never placed.
    VelLabel* m_pFocusSink = nullptr;
    // The tree's top-level items, and the row widgets of the four move items.
    std::array<QTreeWidgetItem*, kTreeItems> m_pTreeItems{};
    std::array<VelTreeItem*, 4> m_pMoveRows{};

signals:
    // False while a macro is recorded: the main window locks its buttons.
    void EnableButtonsSignal(bool bEnable);

public slots:
    // A click in the command tree adds the command's rows by DelayType; a collapsed button item
    // only expands (the others collapse). Nothing while the macro list is empty.
    void TreeitemClick(QTreeWidgetItem* item, int column);
    // The macro list's clicked: the row's macro becomes the current one.
    void itemClicked(const QModelIndex& index);
    // Close the delay editor of m_iEditingRow (connected to nothing).
    void itemClicked2(const QModelIndex& index);
    // A delay row opens its editor; a move row the move-row editor, whose Yes replaces it.
    void itemDoubleClicked(const QModelIndex& index);
    // The event list's current row changed: a pending delay edit closes.
    void rowMacroListChanged(int iRow);
    // Forgets a pending delay edit and focuses the event list (connected to nothing).
    void itemMacroListChanged(QListWidgetItem* item);
    // The default-delay and loop edits' texts go to the debug log.
    void DefDelayChanged(const QString& text);
    void LoopTimeChanged(const QString& text);
    // The mouse entered a move row of the tree: every tree row back to its normal look.
    void mousemove_test();
    // The clicked handler of every button of the page.
    void onDialogButtonClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildUi();
    void buildCommandTree();
    // A VelPushButton at its base rectangle, connected to onDialogButtonClicked.
    VelPushButton* createButton(const QVector<QString>& pictures, const QRect& base);
    VelPushButton* createTabButton(const QRect& base);
    VelPushButton* createIconButton(const char* name, const QRect& base);
    VelPushButton* createCheckButton(const QRect& base);
    VelLabel* createLabel(const QRect& base);
    // Widgets that the layout pass places, with their base rectangles.
    void place(QWidget* widget, const QRect& base);

    void startRecording();
    // STOP; `warnUnreleased` shows the notice of keys still held.
    void stopRecording(bool warnUnreleased = true);
    void onRecordDelaysCheck();
    void onDefaultDelayCheck();
    void onLoopCheck(VelPushButton* check);
    void toggleBatchMode();
    // A row of the macro list for the name, in the list's current mode.
    void appendMacroRow(const QString& name);
    void deleteCurrentMacro();
    void importMacros();
    void exportMacros();
    // GUN SET: the recoil editor, its pattern saved as a new macro (name_2, _3 ... when the name
    // is taken), listed and loaded; a warning instead at 50 macros.
    void runGunSet();
    // Copies one chosen file into the macro folder and lists it; false when refused or failed.
    bool importMacroFile(const QString& path, bool batch);
    // The notice of a refused name or file.
    void showWarning(const QString& heading, const QString& text);
    // The options the page shows, as the macro file keeps them.
    void applyLoadedOptions(const MacroFileContents& contents);
    // The rows of loaded events, appended; unknown events add none, and the last row is current
    // after each.
    void appendLoadedEvent(const MacroEvent& event);
    void appendLoadedEvents(const std::vector<MacroEvent>& events);

    // A new event row at `index` (clamped to the list), current afterwards unless not
    // `makeCurrent`; false (no row) at kMaxMacroRows rows unless `evenWhenFull`.
    bool insertEventRow(int index, const MacroEvent& event, const QString& text,
                        bool evenWhenFull = false, bool makeCurrent = true);
    bool addEventRow(const MacroEvent& event, const QString& text);
    // Takes event row `row` out of the list and deletes its widget and item.
    void removeEventRow(int row);
    // The row at `from` rebuilt at `to` (an index of the list before the old row goes), the old
    // row removed.
    void rebuildEventRow(int from, int to);
    QIcon iconOfEvent(const MacroEvent& event) const;
    // The command text of tree item 0..8 in the current language.
    QString commandText(int item) const;
    // The texts of a mouse-button row and a move row.
    QString buttonRowText(int button, bool release) const;
    QString moveRowText(int direction, int distance) const;
    // The delay in ms that a tree click adds after each command row, by DelayType; -1 for none.
    int treeDelayMilliseconds() const;

    class HiddenEventList;

    QVector<QPair<QWidget*, QRect>> m_Placed;
    QIcon m_KeyDownIcon, m_KeyUpIcon, m_MouseIcon, m_DelayIcon;
};

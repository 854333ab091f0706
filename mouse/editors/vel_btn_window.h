#pragma once

// The button panel, the body of the CUSTOMIZE tab: a row of numbered select buttons per product
// (front and wheel view, or side view), the caption of the selected button that opens its
// function menu, and under it the key window of that function. It edits the 42 button records
// of one profile of `LiveSettings` in place; nothing is sent from here. GUI thread only.

#include "mouse/editors/function_menu_entries.h"
#include "mouse/editors/vel_combo_key_window.h"

#include <QWidget>

#include <array>

struct ButtonInfo;
struct MouseProfile;
class QMenu;
class VelAction;
class VelFireKeyWindow;
class VelPushButton;
class VelSingleKeyWindow;
class VelSniperWindow;

// Which set of buttons a selection belongs to: 0 front (index 0..19), 1 side (0..19), 2 wheel
// (0 up, 1 down); any other value selects the wheel records too.
using ButtonGroup = quint8;
inline constexpr ButtonGroup kFrontGroup = 0, kSideGroup = 1, kWheelGroup = 2;
// selectButton's group that keeps the current one.
inline constexpr ButtonGroup kKeepGroup = 255;
inline constexpr int kPanelButtonCount = 42;

// The record of a group's button: index plus 0, 20 or 40.
int panelRecordIndex(int index, ButtonGroup group);

class VelBtnWindow : public QWidget {
    Q_OBJECT
public:
    // Builds the panel at its own scale on the profile (not owned); front button 0 is selected.
    VelBtnWindow(MouseProfile* profile, QWidget* parent, double scale);
    ~VelBtnWindow() override;

    // Edits another profile; the selection stays, the captions follow.
    void setButtonData(MouseProfile* profile);
    // Places the select buttons of the current product (an unlisted one gets none).
    void layoutButtonMarkers();
    // Selects a button (group 255 keeps the group) and shows its key window; emits nothing.
    void selectButton(quint8 index, quint8 group);
    // The front and wheel select buttons or the side ones, then the selection and captions.
    void showFrontView(bool front, quint8 index, quint8 group);
    // Every child, menu and action placed and sized at that scale.
    void layoutForScale(double scale);
    // Texts, fonts and menus of the current language, then the captions.
    void retranslateUi();

    // The action of a table entry (FunctionEntryIndex).
    VelAction* functionAction(int entry) const { return m_FunctionActions[size_t(entry)]; }

    double m_dScale = 1.0;
    VelSingleKeyWindow* m_pSingleKeyWindow = nullptr;
    VelComboKeyWindow* m_pComboKeyWindow = nullptr;
    VelFireKeyWindow* m_pFireKeyWindow = nullptr;
    VelSniperWindow* m_pSniperWindow = nullptr;
    MouseProfile* m_pProfile = nullptr;
    quint8 m_iGroup = 0;
    quint8 m_iIndex = 0;
    // Caption and select buttons in record order: 0..19 front, 20..39 side, 40 wheel up, 41 down.
    std::array<VelPushButton*, kPanelButtonCount> m_btnCaption{};
    std::array<VelPushButton*, kPanelButtonCount> m_btnBtn{};
    // The function actions in table order; owned by the panel (they have no parent).
    std::array<VelAction*, kFunctionEntryCount> m_FunctionActions{};
    // Set by an Advance entry that changed the function; consumed by showKeyWindow.
    bool m_bFunctionChanged = false;
    QMenu* FunctionMenu = nullptr;
    std::array<QMenu*, kSubmenuCount> m_Submenus{};
    QMenu* WheelMenu = nullptr;

signals:
    // A select button was clicked: its index and group.
    void SelBtnControl(quint8 iBtn, quint8 iType);
    // The way to a tab of the main window (always 3, the MACRO tab).
    void GotoMacroTab(quint8 iBtn);
    // The change would leave no button with the Left function.
    void PopOneClickBox();

public slots:
    // The key windows' values, written into the selected record.
    void OnSingleBtnValue(quint8 iScan);
    void OnComboBtnValue(quint8* iComboKey, HotKeyPair* iHotKeyCode);
    void OnFireBtnValue(quint8 iScan, quint8 iType, quint8 iTimes, quint8 iDelay);
    void OnSniperValue(quint8 iValue);

private slots:
    void onSelectButtonClicked();
    void onFunctionActionTriggered();

private:
    void buildUi();
    // layoutForScale's placement of the key windows, captions, select buttons and menus at that
    // scale, without the key windows' own scale (at construction they keep the program's).
    void placeChildren(double scale);
    void applyMenuStyles();
    // Empties and fills both menus, replacing the root entries' actions.
    void buildFunctionMenu();
    // The caption of every record from its function; then the key window.
    void refreshCaptions();
    // The key window of the selected record's function, loaded from the record.
    void showKeyWindow();
    // "Macro Manager" (200) and "GunFile Manager" (510): the macro picker, then the chosen
    // macro's name, run mode, loop count and events into the selected record.
    void pickMacro(int id);
    // Inserts the press and release entries of a key at `pos` of the selected record.
    void insertComboKeyEvents(int pos, quint8 keyCode);

    // The selected record, or nullptr without a profile.
    ButtonInfo* selectedRecord();
    int selectedRecordIndex() const;
    // The caption a record shows for its function.
    QString captionOfRecord(int record) const;
    void setCaption(int record, const QString& text);
    // A new action for a table entry, connected, replacing (and deleting) the previous one.
    VelAction* renewAction(int entry);
    // The action with that id, nullptr for an id without entry.
    VelAction* actionOfId(int id) const;
};

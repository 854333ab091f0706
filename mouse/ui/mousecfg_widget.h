#pragma once

// The mouse program's only top-level window: frameless, translucent, drawn from the skin's
// background on a 999 x 640 base layout times the UI scale factor, with the notification-area
// icon and its menu. Its constructor runs the program's whole start-up (device table, detection,
// translation, settings, readers), its destructor the shutdown. GUI thread only.

#include "mouse/device/config_ini.h"
#include "mouse/platform/hid_device_notifier.h"
#include "mouse/ui/mousecfg_services.h"
#include "mouse/widgets/picture_prefetch.h"
#include "mouse/widgets/tray_icon.h"
#include "mouse/widgets/vel_message_box.h"

#include <QHash>
#include <QPair>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QVector>
#include <QWidget>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <thread>

class QLabel;
class QLineEdit;
class QMenu;
class QTranslator;
class QAction;
class VelAction;
class VelBtnWindow;
class VelColorWindow;
class VelDPIWindow;
class VelHidReadThread;
class VelHidReadThread2;
class VelLiftOffDistance;
class VelPointSpeed;
class VelReportRate;
class MacroDialog;
class VelLabel;
class VelPushButton;

// True while the no-mouse notice is pending or shown.
extern bool NoMouseNoticeOpen;

class MousecfgWidget : public QWidget, public DeviceConnectionSource {
    Q_OBJECT
public:
    // With the Linux services.
    explicit MousecfgWidget(QWidget* parent = nullptr);
    MousecfgWidget(MousecfgServices services, QWidget* parent);
    ~MousecfgWidget() override;

    // Shows the window; with no mouse connected it also runs the modal no-mouse notice, which
    // waits for a mouse (accepted: the window is hidden again when still no mouse is there).
    void showFromTray();
    // Recounts the connected mice: rows below the table's count with both collections present.
    void countConnectedMice();
    // Rebuilds the detected-mouse menu (its entries switch the product) and chooses the current
    // product (saved to the root Config.ini): the stored one when connected, else the first
    // connected in table order, else none (the empty name).
    void RefreshMouseList();

    // The background of each scale step; a slot is filled on first use and kept.
    const QPixmap& backgroundOfStep(int step);

    // Every text of the window in the installed translation, then the layout pass.
    void retranslateUi();
    // The layout pass: pages and controls at their base rectangles times m_dScale, the mouse
    // pictures at that scale, the markers, view buttons, pages and logo of the current product's
    // row, the fonts of the menus, the name edit and the tooltips.
    void layoutForScale();
    // Loads the current product's front and side pictures, empties every marker and gives the
    // markers of the product's base row their base rectangles (unscaled).
    void loadMouseImages();
    // Starts decoding the current product's front and side pictures on threads of their own.
    void prefetchProductPictures();
    // The picture of the file, decoded once while it is the current product's (prefetched or
    // read here); a null picture for an empty path or a file that does not load.
    QPixmap productPicture(const QString& path);
    // The wheel markers' pictures after a change of the current product.
    void applyWheelButtonSkins();
    // Refills the Mode menu with one entry per on-board profile of the current product, each
    // triggering onProfileActionTriggered.
    void rebuildModeMenu();
    // The on-board profiles of the current product: its Mode entries (3 or 5).
    int modeEntryCount() const;
    // The profile the window shows and edits: the current profile of `LiveSettings` when the
    // product has a Mode entry for it, else profile 0 (the stored index stays as read).
    int windowProfileIndex() const;
    // The text of language action `language`; "English" for an index outside 0..2.
    QString languageActionText(int language) const;

    // Tab 0 LIGHTING, 1 CUSTOMIZE, 2 DPI, 3 MACRO: its button selected, its widgets shown and
    // the others' hidden; any other number changes nothing.
    void switchTab(int tab);
    // The CUSTOMIZE page's front view (front picture, front and wheel markers) or side view.
    void showFrontView(bool front);
    // Marker `index` of group 0 front, 1 side, 2 wheel (0 up, 1 down) becomes the selected one;
    // a pair without a marker changes nothing.
    void selectButtonMarker(int index, int group);
    // Makes on-board profile `index` current (read again from its profile file when `loadFile`),
    // shows it and stores the index in the product Config.ini; an index without a Mode entry
    // changes nothing.
    void selectProfile(int index, bool loadFile);
    // Pushes the window's profile into the pages.
    void refreshSubWindows();

    // The saved-profile list of the product Config.ini into m_SavedProfiles (at most
    // kSavedProfileSlots names, as stored), and back.
    void loadProfileFileList();
    void saveProfileFileList();
    // The saved-profile menu of m_pBtnNameApply: one entry per saved name.
    void rebuildProfileFileMenu();
    // Creates the first "Profile n" file that no file, listed name or on-board profile holds, as
    // a copy of the product's default profile, and lists it; returns its name, empty (with a
    // notice shown) when the copy failed.
    QString addProfileFile();
    // Deletes the listed file of the name; the current profile takes the replacement's name.
    // False, with nothing changed, when the name is not listed, no replacement is free or the
    // file cannot be removed (the last two with a notice).
    bool deleteProfileFile(const QString& name);
    // The listed name that replaces the one at `position` (0-based): from position + 1 (or, at
    // the end, position - 1) downwards, the first that no other on-board profile uses; empty
    // when there is none.
    QString nextFreeProfileFileName(int position) const;
    // Copies what the pages edit on copies (the DPI stages) into the window's profile.
    void collectProfileFromWindows();

    bool isDeviceConnected() const override { return deviceConnected != 0; }

    // 1 once a mouse that arrived while none was connected has been opened; 0 at start and after
    // the last mouse was removed.
    int deviceConnected = 0;
    // The connected supported mice and their product names in device-table order.
    int connectedMiceCount = 0;
    QStringList m_DetectedMice;

    // Scale state: the current step's factor and index, the index seen by the previous resize
    // event, the size given at construction, the backgrounds per step.
    double m_dScale = 1.0;
    int m_iDpiVal = 0;
    int m_iLastDpiVal = 0;
    QSize m_InitialSize;
    std::array<QPixmap, 17> m_BackPixmaps;
    // The files of steps 0 to 2 not read yet (a path is cleared once read).
    std::array<QString, 3> m_BackPicturePaths;
    // The start's background under way on a thread, until a step's picture is first asked for.
    std::optional<PicturePrefetch> m_BackgroundPrefetch;
    // The current product's pictures: under way on threads from the start until first shown,
    // then held for the layout passes.
    std::map<QString, PicturePrefetch> m_ProductPicturePrefetches;
    QHash<QString, QPixmap> m_ProductPictures;

    // Dragging the frameless window with the left button.
    bool m_bDragging = false;
    QPoint m_DragStartPos;
    QPoint m_DragStartFramePos;

    // Builds the profile files' key tables while the window builds its first parts; joined
    // before the settings are read, or on the way out of a constructor that throws.
    std::jthread m_ProfileKeysPreparation;

    TrayIcon* m_pTrayIcon = nullptr;
    QMenu* m_pTrayMenu = nullptr;
    // The icon goes into the notification area once the first frame is drawn.
    bool m_bTrayIconShown = false;
    bool m_bTrayIconQueued = false;
    VelAction* m_pActLoadConfig = nullptr;
    VelAction* m_pActQuit = nullptr;
    QTranslator* m_pTranslator = nullptr;
    // Qt's own texts in the chosen language; installed while that language has them.
    QTranslator* m_pQtTranslator = nullptr;
    int m_iLanguage = 0;

    VelPushButton* m_pBtnMouseSelect = nullptr;
    QMenu* m_pMouseSelectMenu = nullptr;

    // The window's controls, in creation (stacking) order.
    VelLabel* m_pLblVersion = nullptr;
    VelPushButton* m_pBtnClose = nullptr;
    VelPushButton* m_pBtnMin = nullptr;
    VelPushButton* m_pBtnProfileSave = nullptr;
    VelPushButton* m_pBtnProfileLoad = nullptr;
    VelPushButton* m_pBtnProfileReset = nullptr;
    VelPushButton* m_pBtnProfileAdd = nullptr;
    VelPushButton* m_pBtnProfileDelete = nullptr;
    VelPushButton* m_pBtnProfileCopy = nullptr;
    VelPushButton* m_pBtnResetAll = nullptr;
    VelPushButton* m_pBtnOk = nullptr;
    VelPushButton* m_pBtnCancel = nullptr;
    VelPushButton* m_pBtnApply = nullptr;
    QMenu* m_pLanguageMenu = nullptr;
    std::array<VelAction*, 3> m_pLanguageActions{};
    VelPushButton* m_pBtnLanguage = nullptr;
    VelPushButton* m_pBtnMode = nullptr;
    // Selectable, captioned Profile 1 .. Profile 5, never placed (empty rectangles).
    std::array<VelPushButton*, 5> m_pBtnProfiles{};
    std::array<VelPushButton*, 4> m_pBtnTabs{};
    VelPushButton* m_pBtnFront = nullptr;
    VelPushButton* m_pBtnSide = nullptr;
    QLabel* m_pLblFrontPicture = nullptr;
    QLabel* m_pLblSidePicture = nullptr;
    QLabel* m_pLblLogo = nullptr;
    std::array<VelPushButton*, 20> m_pFrontMarkers{};
    std::array<VelPushButton*, 20> m_pSideMarkers{};
    VelPushButton* m_pWheelUpMarker = nullptr;
    VelPushButton* m_pWheelDownMarker = nullptr;
    QMenu* m_pModeMenu = nullptr;
    // One entry per on-board profile; slots without a profile are null.
    std::array<VelAction*, 5> m_pModeActions{};
    QMenu* m_pProfileFileMenu = nullptr;
    // The saved profile files' names in list order, and their menu entries (null beyond them).
    QStringList m_SavedProfiles;
    std::array<VelAction*, kSavedProfileSlots> m_pProfileFileActions{};
    QLineEdit* m_pEditProfileName = nullptr;
    VelPushButton* m_pBtnNameApply = nullptr;
    VelLabel* m_pLblName = nullptr;
    // Every VelPushButton of the control table, in creation order: the buttons whose clicks
    // the window's command handler takes.
    QVector<VelPushButton*> m_TableButtons;

    // The settings pages.
    VelBtnWindow* m_pBtnWindow = nullptr;
    VelDPIWindow* m_pDpiWindow = nullptr;
    VelPointSpeed* m_pPointSpeed = nullptr;
    VelReportRate* m_pReportRate = nullptr;
    VelLiftOffDistance* m_pLiftOff = nullptr;
    MacroDialog* m_pMacroDialog = nullptr;
    VelColorWindow* m_pColorWindow = nullptr;

    // Marker selection: index per button group (front, side, wheel), selected group, the group
    // the Front view returns to, front or side view.
    std::array<int, 3> m_iSelIndex{};
    int m_iSelGroup = 0;
    int m_iFrontGroup = 0;
    bool m_bFrontView = true;

    HidDeviceNotifier* m_pDeviceNotifier = nullptr;
    // The two input-report readers of the open mouse; null while stopped.
    VelHidReadThread* m_pReadThread = nullptr;
    VelHidReadThread2* m_pReadThread2 = nullptr;

public slots:
    void iconActivated(QSystemTrayIcon::ActivationReason reason);
    // Re-opens everything 200 ms after the first mouse arrived.
    void slotWarnClose();
    // The window, or with no mouse the window and the no-mouse notice.
    void slotWarning();
    // One collection arrived or was removed: the device table follows; a first mouse is opened
    // 200 ms after it is complete, the removal of the current one switches to the first
    // remaining one at once, the removal of the last closes it and shows the notice 200 ms later.
    void onHidDeviceChange(const HidInterfaceEvent& event);
    // The user picked a connected mouse in the detected-mouse menu: the window switches to that
    // product (readers stopped and handles closed first).
    void slot_show_mousename(QAction* action);
    // A Mode entry was triggered: its on-board profile becomes current in the window and on the
    // mouse, and the desktop pointer speed follows.
    void onProfileActionTriggered();
    // The mouse's own reports (second reader, queued). A value the product has no profile, stage
    // or report rate for is ignored; nothing is sent back.
    void slotRefreshProfile(quint8 iProfile);
    void slotRefreshDPIStage(quint8 iDPI);
    void slotRefreshRate(quint8 iRate);
    // The lighting report (effect byte, sub-mode byte) as an effect of the product's light class:
    // the lighting page shows it and keeps it in `LedMode`; nothing is saved or sent.
    void slotRefreshLightMode(quint8 iBuff1, quint8 iBuff2);
    // The lift-off distance 0..2 into the settings and the lift-off page (no signal reports it).
    void slotRefreshLift(quint8 iLift);
    // A language action was triggered: loads its translation, stores the language and, when
    // the file loaded, installs it and retranslates the window.
    void onLanguageAction();
    // The clicked handler of the window's buttons: the command of the sender.
    void onButtonClicked();
    // The button panel's selection: selectButtonMarker(iBtn, iType).
    void SelBtnChanged(quint8 iBtn, quint8 iType);
    // switchTab(iBtn): the button panel's way to the MACRO tab.
    void slotGotoMacro(quint8 iBtn);
    // The Mode caption and the window profile's name become the action's text (nothing connects
    // to it).
    void slot_show_profilename(QAction* action);
    // The notice that the last click function cannot go.
    void slotPopOneClickBox();
    // Does nothing (nothing connects to it).
    void OnProfileMenuCheck(QWidget* item);
    // A saved-profile menu entry was chosen: the current profile takes that file unless another
    // on-board profile uses it. Nothing is saved or sent.
    void onProfileFileAction();
    // Enter in the name edit: renames the current profile's file (the file first; a refused or
    // failed rename keeps every name as it was).
    void slotProfileNameChange();
    // The window's buttons and the name edit on or off (off while a macro is recorded); markers,
    // Front, Side and the pages stay as they are.
    void slotEnableButtons(bool bEnable);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void loadBackgrounds();
    // Starts decoding the picture that the step's background comes from, unless it is held.
    void prefetchBackgroundOfStep(int step);
    void applyWindowMask();
    void registerHidNotification();
    void createTrayActions();
    void createTrayIcon();
    // Makes the notification-area icon visible, once; later calls do nothing.
    void showTrayIcon();
    void installTranslation();
    // Qt's catalogue of the language into m_pQtTranslator, installed; none for English.
    void installQtTranslation(int language);
    // Creates the window's controls (called once, before the pages exist).
    void buildUi();
    // A VelPushButton of the control table, created at its base rectangle and placed by every
    // layout pass.
    VelPushButton* createTableButton(const char* name, const QVector<QString>& pictures,
                                     const QRect& base);
    // The Mode caption and the name edit of the window's profile.
    void showCurrentProfile();
    void createPages();
    // The command handler on every button of the window.
    void connectCommandButtons();
    // Reset and Reset All, each after its question.
    void resetCurrentProfile();
    void resetAllProfiles();
    // The pages at their base rectangles times m_dScale, each followed by its own layout pass.
    void placePages();
    void openCurrentProduct();
    // Stops what runs, then creates both readers, connects the status signals of the second and
    // only then starts the first and the second (they end at once on a null handle).
    void startHidReadThreads();
    // Stops each reader and waits until it has ended, first one then the other.
    void stopHidReadThreads();
    void resetMarkerSelection();
    // The current mouse went and others remain: the window switches to the new current product.
    void switchAfterRemoval();
    // A macro recording in progress ends as its STOP ends it: a mouse that arrives or goes, and
    // a product switch, come first to a window that is no longer locked.
    void endMacroRecording();
    // The part the three product switches share once the product is open: its pictures and
    // layout, its start settings and current profile, the default profile file, the first tab.
    void showOpenedProduct();
    // ADD, DELETE, COPY, SAVE and LOAD of the saved profile files.
    void addProfileCommand();
    void deleteProfileCommand();
    void copyProfileCommand();
    void exportProfileCommand();
    void importProfileCommand();
    // The current profile's name in `LiveSettings`, and whether an on-board profile other than
    // the current one carries the name.
    QString currentProfileName() const;
    bool isNameOfOtherProfile(const QString& name) const;
    // True when the list has room for one more name; else shows the notice.
    bool savedListHasRoom();
    // Hides the window into the notification area; where there is none, minimises it.
    void hideToTray();

    MousecfgServices m_Services;
    VelMessageBox* m_pNoMouseNotice = nullptr;
    // The controls that every layout pass places, with their base rectangles.
    QVector<QPair<QWidget*, QRect>> m_PlacedControls;
};

#pragma once

// The combined key editor (template 134): a skinned dialog that edits the assignment record
// of one drawn key of the main dialog in the keyboard's current layer, on four pages (single
// key, macro, multimedia, function), together with a private copy of the live profile's
// macro list. Apply stores both into g_profile; sending them to the keyboard is the main
// dialog's Apply, which the editor only marks as due. A member of the main dialog, shown
// modally by a key click; it reaches the main dialog through its port only. UI thread only.

#include "keyboard/app/composite_editor_port.h"
#include "keyboard/controls/base_dialog.h"
#include "keyboard/controls/png_button.h"
#include "keyboard/controls/report_ctrl.h"
#include "keyboard/device/profile_records.h"
#include "keyboard/platform/window/combo_box.h"
#include "keyboard/platform/window/edit.h"

#include <array>
#include <cstdint>
#include <string>

constexpr UINT IDD_COMPOSITE_DIALOG = 134;

enum CompositeControl : UINT {
    IDC_COMPOSITE_HIDDEN = 1008,
    IDC_COMPOSITE_APPLY = 1015,
    IDC_MACRO_ADD = 1017,
    IDC_MACRO_DELETE = 1018,
    IDC_MACRO_EVENTS = 1019,
    IDC_MACRO_RECORD = 1020,
    IDC_EVENT_DELETE = 1021,
    IDC_EVENT_CLEAR = 1022,
    IDC_EVENT_TOP = 1023,
    IDC_EVENT_UP = 1024,
    IDC_EVENT_DOWN = 1025,
    IDC_EVENT_BOTTOM = 1026,
    IDC_RECORD_DELAY = 1027,
    IDC_PAGE_SINGLE_KEY = 1028,
    IDC_PAGE_MACRO = 1029,
    IDC_PAGE_MEDIA = 1030,
    IDC_PAGE_FUNCTION = 1031,
    IDC_CLEAR_KEY = 1032,
    IDC_PAGE_PICTURE = 1033,
    IDC_LOOP_COUNT = 1125,
    IDC_MACRO_LIST = 1126,
    IDC_KEY_EDIT = 1127,
    IDC_MEDIA_LIST = 1128,
    IDC_FUNCTION_LIST = 1129,
    IDC_LOOP_COUNT_LABEL = 1130,
    IDC_TITLE_PICTURE = 1131,
    IDC_OSK = 1132,
    IDC_RECORD_DELAY_LABEL = 1133,
    IDC_KB_LABEL = 1134,
    IDC_MOU_LABEL = 1135,
    IDC_KB_CHOICE = 1185,
    IDC_MOU_CHOICE = 1186,
    IDC_MOUSE_LIST = 1187,
    IDC_EDITOR_TITLE = 1199,
    IDC_MACRO_NAME_LABEL = 1200,
    IDC_SINGLE_KEY_PROMPT = 1201,
    IDC_MEDIA_PROMPT = 1202,
    IDC_FUNCTION_PROMPT = 1203,
};

// The control id of the ninth G key, whose editor edits macros only.
constexpr UINT kMacroOnlyKeyId = 1143;

// The mouse list's key codes, entry by entry: left, right, middle, wheel up, wheel down.
inline constexpr uint16_t kMouseListCodes[5] = {369, 370, 371, 353, 354};
constexpr int kFunctionCount = 11;

// The top-left corner of an editor of size w x h beside the drawn key at key (screen
// coordinates) on a screen of W x H: centred for the macro-only key, else below right, above
// right, below left or above left of the key, the first side it fits on. When it fits on none,
// below right moved the least distance that puts it wholly inside workArea (the screen less
// its panels); an editor larger than the area keeps its top-left corner inside.
Point CompositeEditorOrigin(const Rect& key, int screenW, int screenH, int w, int h, bool centred,
                            const Rect& workArea);

// Inserts one row of the event list (what InsertEventRow does, for the list alone): below
// the first selected row when afterSelection and a row is selected, else at the end. With
// keepDelay the row shows the event's delay; otherwise (a recorded event) the first row's
// delay is 0 and a later row takes over the delay of the row before it, which takes the
// event's. The new row's index, or -1 when the list holds 4000 rows. The list owns the copy
// in the row's data word.
int InsertEventRowInto(CReportCtrl& list, const MacroKeyEvent& event, bool afterSelection,
                       bool keepDelay);

class Kelvrin_DlgComposite : public CBaseDialog {
public:
    explicit Kelvrin_DlgComposite(CompositeEditorPort& owner, CWnd* parent = nullptr);
    ~Kelvrin_DlgComposite() override;

    // What the main dialog sets before the modal run: the layer (0), the key's row index
    // (256 + n for G key n), the drawn key's control id, and macro-only for id 1143.
    void SetTarget(uint16_t layer, uint16_t keyIndex, UINT controlId);
    // The record number of the key in g_profile for the keyboard's current profile; -1
    // while no keyboard profile is known (the editor is then not opened).
    int RecordNumber() const;

    // Cancels the editor when it is open; TRUE.
    BOOL CloseIfOpen();
    // Apply is enabled exactly while the flag is set.
    void SetDirty(BOOL dirty);
    BOOL IsDirty() const { return m_bDirty; }

    // The open count (EditorOpenCounts::compositeEditor): above 0 while the editor is shown.
    static int OpenCount();
    BOOL PicturesLoaded() const { return m_bPicturesLoaded; }
    int Page() const { return m_page; }
    uint16_t CapturedKey() const { return m_capturedKey; }
    BOOL MacroOnly() const { return m_bMacroOnly; }
    int CurrentMacro() const { return m_currentMacro; }
    UINT ControlId() const { return m_controlId; }
    CReportCtrl& EventList() { return m_events; }
    CComboBox& MacroList() { return m_macroList; }
    // The image button with that id; null for another id.
    CPngButton* ImageButton(UINT id);

    // Handlers of the editor's controls.
    void OnPageSingleKey();
    void OnPageMacro();
    void OnPageMedia();
    void OnPageFunction();
    void OnClearKey();
    void OnKeyboardChoice();
    void OnMouseChoice();
    void OnOsk();
    BOOL OnHelp();
    void OnApply();
    LRESULT OnLangMessage(WPARAM tag, LPARAM l);

    // The macro list (combo 1126, each item owning a copy of its MacroRecord) and the event
    // list (1019, each row owning a copy of its MacroKeyEvent).
    // Loads g_profile's macros into the list (emptied first unless keepList), then
    // ShowMacroEvents(keepList).
    void LoadMacroList(BOOL keepList);
    // Frees every item's record and deletes the items.
    void FreeMacroList();
    // Unless keepList: the event rows and loop count of the current macro. In every case the
    // record and event buttons are enabled exactly when a macro is current.
    void ShowMacroEvents(BOOL keepList);
    // The loop count and the rows' events into the record of item index.
    void StoreMacroEvents(int index);
    // Frees every row's event and deletes the rows.
    void ClearEventRows();
    // Inserts one event row (InsertEventRowInto); highlight greys its key and action cells,
    // scrolls it into view and selects it; markDirty sets the dirty flag.
    void InsertEventRow(const MacroKeyEvent& event, BOOL highlight, BOOL markDirty,
                        BOOL afterSelection, BOOL keepDelay);
    // The record of macro item index; null for no such item.
    MacroRecord* MacroAt(int index);

    // The macro page's handlers.
    // A new macro named by "MACRO_NEW_PREFIX" and the name counter (a name that begins an
    // item's name is passed over) with the smallest free id; refused beyond 100 macros.
    void OnAddMacro();
    // The current macro goes, once ConfirmMacroDelete agrees.
    void OnDeleteMacro();
    // A macro made in this editor goes at once; one that a record of any layer plays asks,
    // and marks every profile's keys for the next Apply whatever the answer.
    BOOL ConfirmMacroDelete(const MacroRecord& macro);
    // The shown events stored into the macro left, the chosen one shown.
    void OnMacroSelChange();
    // The current item renamed to the edit text (cut to a record's name; a text that begins
    // another item's name gives the generated name); an empty list gets a first macro.
    void OnMacroNameEdit();
    // The loop count clamped to 1..255 (no number: 1) and written back.
    void OnLoopCountChange();
    void OnDeleteEvent();
    // Asks, then deletes every row.
    void OnClearEvents();
    void OnMoveEventTop();
    void OnMoveEventUp();
    void OnMoveEventDown();
    void OnMoveEventBottom();

    // Macro recording (button 1020): starts, or stops a running recording. Starting needs a
    // current macro.
    void OnRecord();
    BOOL IsRecording() const { return m_bRecording; }
    // One recorded event into the event list after the selected row; 50 ms when the
    // record-delay choice is 0. Dropped when the list holds 4000 rows.
    void AddRecordedEvent(uint32_t delay, uint16_t key, uint16_t action);
    // Check box 1027: flips the record-delay choice and stores it.
    void OnRecordDelayCheck();
    int RecordDelayChoice() const { return m_recordDelay; }
    // The event list's cell editing: the delay in the list's own text box, the key and the
    // action in the program's list-cell combo; any other column is refused.
    static BOOL EventEditBegin(HWND list, CReportCtrl* ctrl, int* extraStyle);
    static BOOL EventEditEnd(HWND list, CReportCtrl* ctrl, BOOL commit, int* result);
    // A typed delay: at most 40000 ms, rounded down to 10 ms.
    static BOOL DelayEditValidator(HWND editor, CReportCtrl* list);

    // The paint callback of the page picture 1033.
    static void PagePicturePaintCallback(HWND button, BOOL normalImageDrawn);

    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM w, LPARAM l) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) override;

private:
    void LoadPictures();
    void PlaceControls();
    void CreateListFonts();
    void FillLists();
    void ReadRecord();
    void EnterMacroOnlyMode();
    void RefreshPage(BOOL opening);
    void ShowPageControls(int shownPage);
    void PlaceBesideKey();
    void SetPageSet(int set);
    int ShowBox(const std::u16string& text, UINT type);
    // The generated name of the next macro: the prefix text and the counter, counted on.
    std::u16string NextMacroName();
    int SelectedEventRow() const;
    // The selected row to the top, one up, one down or to the bottom (by the button's id).
    void MoveEvent(UINT button);
    // Selects macro index (busy) and makes it the current one.
    void SelectMacro(int index);
    // The loop count in 1125: its number clamped to 1..255, 1 when it holds none.
    int ReadLoopCount() const;
    // Commits the list's macros into g_profile and repairs the records that play a macro the
    // list does not hold; false when the memory for the new array cannot be had.
    bool CommitMacros();
    // What every close does before the dialog ends.
    void CloseEditor();
    // The key-capture hooks of the single-key page: installed once while it is shown.
    void InstallCaptureHooks();
    void RemoveCaptureHooks();
    // Ends a running recording (OnRecord); nothing while none runs.
    void StopRecording();
    // The record-delay choice read from the application profile, shown in 1027 and written
    // back.
    void LoadRecordDelayChoice();
    // The hook procedures of key capture and macro recording (composite_capture.cpp).
    static LRESULT KeyCaptureHook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT KeyCaptureLLHook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT MacroRecordHook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT MacroRecordLLHook(int code, WPARAM wParam, LPARAM lParam);
    // Takes a captured key: the edit shows its name, the page becomes the single-key one.
    void TakeCapturedKey(uint16_t key);

    CompositeEditorPort& m_owner;
    CPngButton m_pagePicture, m_title, m_osk, m_clear;
    CPngButton m_pageKey, m_pageMacro, m_pageMedia, m_pageFunction;
    CPngButton m_ok, m_cancel, m_apply;
    CPngButton m_addMacro, m_deleteMacro, m_record, m_deleteEvent, m_clearEvents;
    CPngButton m_moveTop, m_moveUp, m_moveDown, m_moveBottom;
    CEdit m_keyEdit, m_loopEdit;
    CButton m_kbChoice, m_mouChoice, m_delayChoice, m_hidden;
    CComboBox m_mouseList, m_mediaList, m_functionList, m_macroList;
    CReportCtrl m_events;
    CFont m_keyFont, m_mediaFont, m_functionFont, m_macroFont, m_eventFont, m_labelFont;

    BOOL m_bDirty = FALSE;
    uint16_t m_layer = 0;
    uint16_t m_keyIndex = 0;
    UINT m_controlId = 0;
    BOOL m_bMacroOnly = FALSE;
    BOOL m_bPicturesLoaded = FALSE;
    BOOL m_bFontsCreated = FALSE;
    int m_recordDelay = 0;
    int m_currentMacro = -1;
    int m_nameCounter = 0;
    BOOL m_bFirstMacroVisit = FALSE;
    BOOL m_bBusy = FALSE;
    BOOL m_bRecording = FALSE;
    int m_page = 0;
    uint16_t m_capturedKey = 0;
    uint32_t m_storedValue = 0;
    // A record of a kind no page makes (1, 3, 5, 6) stays as it is, path or text included,
    // until the user chooses a page, Clear, KB/MOU or a key.
    BOOL m_bKeepRecord = FALSE;
};

// Registers template 134 (done by the first editor as well).
void RegisterCompositeDialogTemplate();

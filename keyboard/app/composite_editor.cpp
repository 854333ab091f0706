// The combined key editor: its template, opening, placement, pages, texts, colours and
// closing (Apply: composite_editor_apply.cpp; the macro list: composite_macro_list.cpp).
#include "keyboard/app/composite_editor.h"

#include "keyboard/app/composite_skin_layout.h"
#include "keyboard/app/editor_open_counts.h"
#include "keyboard/app/key_layer.h"
#include "keyboard/app/skin_pictures.h"
#include "keyboard/app/skin_placement.h"
#include "keyboard/device/device_commands.h"
#include "keyboard/device/key_names.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/shell_execute.h"
#include "keyboard/platform/window/help.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/picture.h"
#include "keyboard/program/language_texts.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>

namespace {

constexpr char16_t kFace[] = u"Arial Unicode MS";
constexpr COLORREF kLabelColour = RGB(228, 228, 228);

// The five picture sets, each normal, hover, pressed and disabled: DCs 15 to 34.
enum PictureSet { SET_KEY = 0, SET_MACRO = 1, SET_MACRO2 = 2, SET_MEDIA = 3, SET_FUNCTION = 4 };
constexpr const char16_t* kPictures[20] = {
    u"Skins\\key_normal.jpg",    u"Skins\\key_over.jpg",        u"Skins\\key_down.jpg",
    u"Skins\\key_normal.jpg",    u"Skins\\macro_normal.jpg",    u"Skins\\macro_over.jpg",
    u"Skins\\macro_down.jpg",    u"Skins\\macro_disable.jpg",   u"Skins\\macro2_normal.jpg",
    u"Skins\\macro2_over.jpg",   u"Skins\\macro2_down.jpg",     u"Skins\\macro2_disable.jpg",
    u"Skins\\media_normal.jpg",  u"Skins\\media_over.jpg",      u"Skins\\media_down.jpg",
    u"Skins\\media_normal.jpg",  u"Skins\\function_normal.jpg", u"Skins\\function_over.jpg",
    u"Skins\\function_down.jpg", u"Skins\\function_normal.jpg",
};

CDC* SetPicture(int set, int face) {
    return &g_skinDCs[kCompositeSkinDcFirst + static_cast<size_t>(set * 4 + face)];
}

void GiveSet(CPngButton& button, int set, int redraw) {
    button.SetStateImages(SetPicture(set, 0), SetPicture(set, 1), SetPicture(set, 2),
                          SetPicture(set, 3), SetPicture(set, 2), redraw);
}

// What kind of window each item of the template is.
enum class ItemKind { Image, Label, Check, Edit, DropList, EditCombo, Report, Hidden };

struct TemplateRow {
    UINT id;
    ItemKind kind;
    DWORD style;
};
// In creation order: the page picture first, so that the page's controls lie above it.
constexpr TemplateRow kTemplateRows[] = {
    {IDC_PAGE_PICTURE, ItemKind::Image, 0},
    {IDC_TITLE_PICTURE, ItemKind::Image, 0},
    {IDC_EDITOR_TITLE, ItemKind::Label, SS_CENTERIMAGE},
    {IDC_OSK, ItemKind::Image, WS_TABSTOP},
    {IDC_CLEAR_KEY, ItemKind::Image, WS_TABSTOP},
    {IDC_PAGE_SINGLE_KEY, ItemKind::Image, WS_TABSTOP},
    {IDC_PAGE_MACRO, ItemKind::Image, WS_TABSTOP},
    {IDC_PAGE_MEDIA, ItemKind::Image, WS_TABSTOP},
    {IDC_PAGE_FUNCTION, ItemKind::Image, WS_TABSTOP},
    {IDC_SINGLE_KEY_PROMPT, ItemKind::Label, 0},
    {IDC_KEY_EDIT, ItemKind::Edit, ES_READONLY | ES_CENTER | WS_BORDER},
    {IDC_KB_CHOICE, ItemKind::Check, BS_AUTOCHECKBOX | WS_TABSTOP},
    {IDC_KB_LABEL, ItemKind::Label, SS_CENTERIMAGE},
    {IDC_MOU_CHOICE, ItemKind::Check, BS_AUTOCHECKBOX | WS_TABSTOP},
    {IDC_MOU_LABEL, ItemKind::Label, SS_CENTERIMAGE},
    {IDC_MOUSE_LIST, ItemKind::DropList, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {IDC_MEDIA_PROMPT, ItemKind::Label, 0},
    {IDC_MEDIA_LIST, ItemKind::DropList, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {IDC_FUNCTION_PROMPT, ItemKind::Label, 0},
    {IDC_FUNCTION_LIST, ItemKind::DropList, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {IDC_MACRO_NAME_LABEL, ItemKind::Label, SS_CENTERIMAGE},
    {IDC_MACRO_LIST, ItemKind::EditCombo, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP},
    {IDC_MACRO_ADD, ItemKind::Image, WS_TABSTOP},
    {IDC_MACRO_DELETE, ItemKind::Image, WS_TABSTOP},
    {IDC_MACRO_EVENTS, ItemKind::Report,
     WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS},
    {IDC_MACRO_RECORD, ItemKind::Image, WS_TABSTOP},
    {IDC_EVENT_DELETE, ItemKind::Image, WS_TABSTOP},
    {IDC_EVENT_CLEAR, ItemKind::Image, WS_TABSTOP},
    {IDC_EVENT_TOP, ItemKind::Image, WS_TABSTOP},
    {IDC_EVENT_UP, ItemKind::Image, WS_TABSTOP},
    {IDC_EVENT_DOWN, ItemKind::Image, WS_TABSTOP},
    {IDC_EVENT_BOTTOM, ItemKind::Image, WS_TABSTOP},
    {IDC_RECORD_DELAY, ItemKind::Check, BS_AUTOCHECKBOX | WS_TABSTOP},
    {IDC_RECORD_DELAY_LABEL, ItemKind::Label, SS_CENTERIMAGE},
    {IDC_LOOP_COUNT_LABEL, ItemKind::Label, SS_CENTERIMAGE},
    {IDC_LOOP_COUNT, ItemKind::Edit, ES_CENTER | WS_BORDER | WS_TABSTOP},
    {IDC_COMPOSITE_APPLY, ItemKind::Image, WS_TABSTOP},
    {IDOK, ItemKind::Image, WS_TABSTOP},
    {IDCANCEL, ItemKind::Image, WS_TABSTOP},
    {IDC_COMPOSITE_HIDDEN, ItemKind::Hidden, WS_DISABLED},
};
static_assert(std::size(kTemplateRows) == kCompositeSkinItemCount);

// The controls of each page.
constexpr UINT kSingleKeyPage[] = {IDC_KEY_EDIT,  IDC_SINGLE_KEY_PROMPT, IDC_KB_LABEL,
                                   IDC_MOU_LABEL, IDC_KB_CHOICE,         IDC_MOU_CHOICE,
                                   IDC_MOUSE_LIST};
constexpr UINT kMacroPage[] = {
    IDC_MACRO_LIST,   IDC_MACRO_NAME_LABEL,   IDC_MACRO_ADD,    IDC_MACRO_DELETE,
    IDC_MACRO_EVENTS, IDC_MACRO_RECORD,       IDC_EVENT_DELETE, IDC_EVENT_CLEAR,
    IDC_EVENT_TOP,    IDC_EVENT_UP,           IDC_EVENT_DOWN,   IDC_EVENT_BOTTOM,
    IDC_RECORD_DELAY, IDC_RECORD_DELAY_LABEL, IDC_LOOP_COUNT,   IDC_LOOP_COUNT_LABEL};
constexpr UINT kMediaPage[] = {IDC_MEDIA_LIST, IDC_MEDIA_PROMPT};
constexpr UINT kFunctionPage[] = {IDC_FUNCTION_LIST, IDC_FUNCTION_PROMPT};

constexpr UINT kLabels[] = {IDC_LOOP_COUNT_LABEL,  IDC_RECORD_DELAY_LABEL, IDC_KB_LABEL,
                            IDC_MOU_LABEL,         IDC_EDITOR_TITLE,       IDC_MACRO_NAME_LABEL,
                            IDC_SINGLE_KEY_PROMPT, IDC_MEDIA_PROMPT,       IDC_FUNCTION_PROMPT};
constexpr UINT kCheckBoxes[] = {IDC_RECORD_DELAY, IDC_KB_CHOICE, IDC_MOU_CHOICE};

struct TextRow {
    UINT id;
    const char16_t* key;
};
constexpr TextRow kLabelTexts[] = {
    {IDC_LOOP_COUNT_LABEL, u"MACRO_CYCLES"},   {IDC_RECORD_DELAY_LABEL, u"RECORD_DELAY"},
    {IDC_KB_LABEL, u"IDS_MACRO_KB_KEY"},       {IDC_MOU_LABEL, u"IDS_MACRO_MOU_KEY"},
    {IDC_SINGLE_KEY_PROMPT, u"SINGLE_STATIC"}, {IDC_MACRO_NAME_LABEL, u"MACRO_NAME_SETTING"},
    {IDC_MEDIA_PROMPT, u"MEDIA_EDIT_TISHI"},   {IDC_FUNCTION_PROMPT, u"FUNCTION_TISHI"},
};
constexpr TextRow kCaptions[] = {
    {IDC_PAGE_MACRO, u"MACRO_SETTING"},
    {IDC_MACRO_RECORD, u"A_RECORD"},
    {IDOK, u"MACRO_OK"},
    {IDCANCEL, u"MACRO_CANCLE"},
    {IDC_EVENT_TOP, u"A_TOP"},
    {IDC_EVENT_UP, u"A_UP"},
    {IDC_EVENT_DOWN, u"A_DOWN"},
    {IDC_EVENT_BOTTOM, u"A_BOTTOM"},
    {IDC_EVENT_CLEAR, u"A_CLEAR"},
    {IDC_EVENT_DELETE, u"A_DELETE"},
};
constexpr TextRow kTooltips[] = {
    {IDC_PAGE_MACRO, u"MACRO_SETTING"},
    {IDC_EVENT_TOP, u"A_TOP"},
    {IDC_EVENT_UP, u"A_UP"},
    {IDC_EVENT_DOWN, u"A_DOWN"},
    {IDC_EVENT_BOTTOM, u"A_BOTTOM"},
    {IDC_EVENT_DELETE, u"A_DELETE"},
    {IDC_EVENT_CLEAR, u"A_CLEAR"},
    {IDC_CLEAR_KEY, u"COMPOSITE_PROMPT_CLEAR"},
    {IDC_OSK, u"COMPOSITE_PROMPT_OSK"},
};
constexpr const char16_t* kMouseTexts[5] = {u"IDS_KEYBOARD_MOU_LEFT", u"IDS_KEYBOARD_MOU_RIGHT",
                                            u"IDS_KEYBOARD_MOU_MIDDLE", u"IDS_KEYBOARD_ROLL_UP",
                                            u"IDS_KEYBOARD_ROLL_DOWN"};

int MouseEntryOf(uint16_t code) {
    for (int i = 0; i < 5; ++i)
        if (kMouseListCodes[i] == code)
            return i;
    return -1;
}

Kelvrin_DlgComposite* EditorOfChild(HWND child) {
    CWnd* w = CWnd::FromHandle(child);
    return w ? dynamic_cast<Kelvrin_DlgComposite*>(w->GetParent()) : nullptr;
}

bool IsIn(UINT id, const UINT* first, size_t count) {
    return std::find(first, first + count, id) != first + count;
}

}  // namespace

// ---- Template and construction --------------------------------------------------------------

void RegisterCompositeDialogTemplate() {
    DialogTemplate t;
    t.id = IDD_COMPOSITE_DIALOG;
    t.width = kCompositeSkinWidth;
    t.height = kCompositeSkinHeight;
    t.style = WS_POPUP | WS_VISIBLE;
    for (const TemplateRow& row : kTemplateRows) {
        const CompositeSkinItem* item = FindCompositeSkinItem(row.id);
        const Rect r = item ? Rect{item->rect.x, item->rect.y, item->rect.x + item->rect.w,
                                   item->rect.y + item->rect.h}
                            : Rect{};
        DialogItemKind kind = DialogItemKind::Custom;
        DWORD style = row.style | WS_VISIBLE;
        switch (row.kind) {
            case ItemKind::Image:
            case ItemKind::Check:
                kind = DialogItemKind::Button;
                break;
            case ItemKind::Hidden:
                kind = DialogItemKind::Button;
                style = row.style;
                break;
            case ItemKind::Label:
                kind = DialogItemKind::Static;
                break;
            default:
                break;
        }
        t.items.push_back({row.id, kind, r, style, u""});
    }
    RegisterDialogTemplate(t);
}

Kelvrin_DlgComposite::Kelvrin_DlgComposite(CompositeEditorPort& owner, CWnd* parent)
    : CBaseDialog(IDD_COMPOSITE_DIALOG, parent, g_compositeIniPath.c_str(),
                  g_compositeSkinFolder.c_str()),
      m_owner(owner) {
    static std::once_flag registered;
    std::call_once(registered, RegisterCompositeDialogTemplate);
}

Kelvrin_DlgComposite::~Kelvrin_DlgComposite() = default;

int Kelvrin_DlgComposite::OpenCount() {
    return EditorOpenCounts::compositeEditor;
}

void Kelvrin_DlgComposite::SetTarget(uint16_t layer, uint16_t keyIndex, UINT controlId) {
    m_layer = layer;
    m_keyIndex = keyIndex;
    m_controlId = controlId;
    m_bMacroOnly = controlId == kMacroOnlyKeyId ? TRUE : FALSE;
}

int Kelvrin_DlgComposite::RecordNumber() const {
    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    const int profile = GetDeviceProfileIndex();
    if (!CurrentLayerRecords(profile) || m_keyIndex >= kLayerRecordCount)
        return -1;
    const int record = (profile + m_layer) * kLayerRecordCount + m_keyIndex;
    return record < kAssignmentCount ? record : -1;
}

void Kelvrin_DlgComposite::DoDataExchange(CDataExchange* dx) {
    CBaseDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PAGE_PICTURE, m_pagePicture);
    DDX_Control(dx, IDC_TITLE_PICTURE, m_title);
    DDX_Control(dx, IDC_OSK, m_osk);
    DDX_Control(dx, IDC_CLEAR_KEY, m_clear);
    DDX_Control(dx, IDC_PAGE_SINGLE_KEY, m_pageKey);
    DDX_Control(dx, IDC_PAGE_MACRO, m_pageMacro);
    DDX_Control(dx, IDC_PAGE_MEDIA, m_pageMedia);
    DDX_Control(dx, IDC_PAGE_FUNCTION, m_pageFunction);
    DDX_Control(dx, IDOK, m_ok);
    DDX_Control(dx, IDCANCEL, m_cancel);
    DDX_Control(dx, IDC_COMPOSITE_APPLY, m_apply);
    DDX_Control(dx, IDC_MACRO_ADD, m_addMacro);
    DDX_Control(dx, IDC_MACRO_DELETE, m_deleteMacro);
    DDX_Control(dx, IDC_MACRO_RECORD, m_record);
    DDX_Control(dx, IDC_EVENT_DELETE, m_deleteEvent);
    DDX_Control(dx, IDC_EVENT_CLEAR, m_clearEvents);
    DDX_Control(dx, IDC_EVENT_TOP, m_moveTop);
    DDX_Control(dx, IDC_EVENT_UP, m_moveUp);
    DDX_Control(dx, IDC_EVENT_DOWN, m_moveDown);
    DDX_Control(dx, IDC_EVENT_BOTTOM, m_moveBottom);
    DDX_Control(dx, IDC_KEY_EDIT, m_keyEdit);
    DDX_Control(dx, IDC_LOOP_COUNT, m_loopEdit);
    DDX_Control(dx, IDC_KB_CHOICE, m_kbChoice);
    DDX_Control(dx, IDC_MOU_CHOICE, m_mouChoice);
    DDX_Control(dx, IDC_RECORD_DELAY, m_delayChoice);
    DDX_Control(dx, IDC_COMPOSITE_HIDDEN, m_hidden);
    DDX_Control(dx, IDC_MOUSE_LIST, m_mouseList);
    DDX_Control(dx, IDC_MEDIA_LIST, m_mediaList);
    DDX_Control(dx, IDC_FUNCTION_LIST, m_functionList);
    DDX_Control(dx, IDC_MACRO_LIST, m_macroList);
    DDX_Control(dx, IDC_MACRO_EVENTS, m_events);
}

CPngButton* Kelvrin_DlgComposite::ImageButton(UINT id) {
    CPngButton* buttons[] = {&m_pagePicture, &m_title,     &m_osk,         &m_clear,
                             &m_pageKey,     &m_pageMacro, &m_pageMedia,   &m_pageFunction,
                             &m_ok,          &m_cancel,    &m_apply,       &m_addMacro,
                             &m_deleteMacro, &m_record,    &m_deleteEvent, &m_clearEvents,
                             &m_moveTop,     &m_moveUp,    &m_moveDown,    &m_moveBottom};
    for (CPngButton* b : buttons)
        if (b->IsWindow() && b->GetDlgCtrlID() == id)
            return b;
    return nullptr;
}

void Kelvrin_DlgComposite::SetDirty(BOOL dirty) {
    m_bDirty = dirty;
    if (m_apply.IsWindow())
        m_apply.EnableWindow(dirty);
}

// ---- Opening ------------------------------------------------------------------------------

BOOL Kelvrin_DlgComposite::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    ++EditorOpenCounts::compositeEditor;
    // One reading of the language file for every text of the opening.
    LanguageTextSnapshot texts;
    const int language = GetLanguageIndex();

    m_events.InsertReportColumn(0, LoadLangText(u"MACRO_KEYS_TISHI", language).c_str(), LVCFMT_LEFT,
                                63, 0);
    m_events.InsertReportColumn(1, LoadLangText(u"MACRO_ACTION_TISHI", language).c_str(),
                                LVCFMT_LEFT, 63, 1);
    m_events.InsertReportColumn(2, LoadLangText(u"MACRO_DELAY_MS", language).c_str(), LVCFMT_LEFT,
                                63, 2);
    m_events.SetGridLines(TRUE);
    m_events.SetOwnerDialog(this);
    m_events.SetEditValidator(&DelayEditValidator);
    m_events.SetEditCallbacks(&EventEditBegin, &EventEditEnd);
    m_events.EnableCellEdit(TRUE);
    m_macroList.LimitText(kMacroNameUnits - 1);

    if (!m_bPicturesLoaded)
        LoadPictures();
    PlaceControls();
    m_pagePicture.SetPaintCallback(&PagePicturePaintCallback);

    if (!m_bFontsCreated) {
        CreateListFonts();
        m_clear.SetTooltipText(LoadLangText(u"COMPOSITE_PROMPT_CLEAR", language), TRUE);
        m_osk.SetTooltipText(LoadLangText(u"COMPOSITE_PROMPT_OSK", language), TRUE);
        m_bFontsCreated = TRUE;
    }
    m_keyEdit.SetFont(&m_keyFont);
    m_mediaList.SetFont(&m_mediaFont);
    m_mouseList.SetFont(&m_mediaFont);
    m_functionList.SetFont(&m_functionFont);
    m_macroList.SetFont(&m_macroFont);
    m_events.SetFont(&m_eventFont);

    FillLists();

    // Recording is off at every opening.
    m_bRecording = FALSE;
    m_currentMacro = -1;
    LoadMacroList(TRUE);
    SetDirty(FALSE);
    m_bFirstMacroVisit = TRUE;

    ReadRecord();
    if (m_bMacroOnly)
        EnterMacroOnlyMode();
    for (CButton* box : {&m_delayChoice, &m_kbChoice, &m_mouChoice})
        box->SetWindowText(u"");

    m_capturedKey = 0;
    RefreshPage(TRUE);
    SetDirty(FALSE);
    PlaceBesideKey();
    for (UINT id : {IDC_SINGLE_KEY_PROMPT, IDC_MACRO_NAME_LABEL, IDC_EDITOR_TITLE, IDC_MEDIA_PROMPT,
                    IDC_FUNCTION_PROMPT})
        if (CWnd* label = GetDlgItem(id))
            label->SetFont(&m_labelFont);
    SendMessage(WM_MAIN_LANG, MAIN_TAG_LANG, static_cast<LPARAM>(language));
    return TRUE;
}

void Kelvrin_DlgComposite::LoadPictures() {
    // Every picture is decoded before any is rendered; one that cannot be read ends the
    // program at once, as the other skinned dialogs do.
    std::unique_ptr<SkinBitmap> pictures[std::size(kPictures)];
    for (size_t i = 0; i < std::size(kPictures); ++i) {
        pictures[i] = LoadSkinBitmap(kPictures[i]);
        if (!pictures[i] || !pictures[i]->IsOk())
            ExitProcess(0);
    }
    CClientDC dc(this);
    for (size_t i = 0; i < std::size(kPictures); ++i)
        BitmapToMemDC(&g_skinDCs[kCompositeSkinDcFirst + i], pictures[i].get(), &dc, this);
    m_bPicturesLoaded = TRUE;
}

void Kelvrin_DlgComposite::PlaceControls() {
    for (const CompositeSkinItem& item : g_compositeSkinItems) {
        if (!item.key)
            continue;  // template position
        const std::u16string key = Utf8ToUtf16(item.key);
        CWnd* control = GetDlgItem(item.controlId);
        CPngButton* image = ImageButton(item.controlId);
        if (image) {
            const int set = item.group == CompositeSkinGroup::Macro ? SET_MACRO : SET_KEY;
            LoadSkinRectAndImages(image, g_compositeIniPath, u"BUTTONINFO", key, SetPicture(set, 0),
                                  SetPicture(set, 1), SetPicture(set, 2), SetPicture(set, 3),
                                  SetPicture(set, 2));
        } else if (control) {
            LoadSkinRect(control, g_compositeIniPath, u"BUTTONINFO", key);
        }
    }
    m_hidden.ShowWindow(SW_HIDE);
    m_hidden.EnableWindow(FALSE);
}

void Kelvrin_DlgComposite::CreateListFonts() {
    const auto make = [](CFont& font, int points) {
        font.CreateFont(-MulDiv(points, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, kFace);
    };
    make(m_keyFont, 18);
    make(m_mediaFont, 12);
    make(m_functionFont, 12);
    make(m_macroFont, 12);
    make(m_eventFont, 8);
    m_labelFont.CreatePointFont(108, kFace);
}

void Kelvrin_DlgComposite::FillLists() {
    const int language = GetLanguageIndex();
    m_mouseList.ResetContent();
    for (const char16_t* key : kMouseTexts)
        m_mouseList.AddString(LoadLangText(key, language));
    m_mediaList.ResetContent();
    for (KeyCode code : g_mediaKeyCodes) {
        char16_t name[260];
        GetKeyDisplayName(code, name, std::size(name));
        m_mediaList.AddString(name);
    }
    m_functionList.ResetContent();
    for (int i = 1; i <= kFunctionCount; ++i)
        m_functionList.AddString(LoadLangText(FormatText(u"FUNC_KEY_DESC%d", i), language));
    for (CComboBox* list : {&m_mouseList, &m_mediaList, &m_functionList})
        list->SetCurSel(0);
    m_loopEdit.SetWindowText(u"1");
}

void Kelvrin_DlgComposite::ReadRecord() {
    m_page = ASSIGN_DEFAULT;
    m_storedValue = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        const int record = RecordNumber();
        if (record >= 0) {
            const KeyAssignment& r = g_profile.image->records[static_cast<size_t>(record)];
            m_page = r.kind;
            m_storedValue = r.value;
        }
    }
    m_bKeepRecord = m_page == ASSIGN_DISABLED || m_page == ASSIGN_PROGRAM ||
                            m_page == ASSIGN_STOP_MACRO || m_page == ASSIGN_TEXT
                        ? TRUE
                        : FALSE;
}

void Kelvrin_DlgComposite::EnterMacroOnlyMode() {
    m_page = ASSIGN_MACRO;
    for (CPngButton* b : {&m_pageKey, &m_pageMedia, &m_pageFunction, &m_clear})
        b->EnableWindow(FALSE);
    for (UINT id : {IDC_SINGLE_KEY_PROMPT, IDC_MEDIA_PROMPT, IDC_FUNCTION_PROMPT})
        if (CWnd* label = GetDlgItem(id))
            label->ShowWindow(SW_HIDE);
    for (CPngButton* b : {&m_pageKey, &m_pageMedia, &m_pageFunction, &m_title, &m_clear})
        GiveSet(*b, SET_MACRO2, 1);
}

Point CompositeEditorOrigin(const Rect& key, int screenW, int screenH, int w, int h, bool centred,
                            const Rect& workArea) {
    if (centred)
        return Point{(screenW - w) / 2, (screenH - h) / 2};
    const bool right = screenW - key.right >= w;
    const bool left = key.left >= w;
    const bool below = screenH - key.bottom >= h;
    const bool above = key.top >= h;
    if (right && below)
        return Point{key.right, key.bottom};
    if (right && above)
        return Point{key.right, key.top - h};
    if (left && below)
        return Point{key.left - w, key.bottom};
    if (left && above)
        return Point{key.left - w, key.top - h};
    // Below right off the screen would put OK and Cancel out of reach.
    const auto inside = [](int at, int from, int to, int size) {
        return std::max(from, std::min(at, to - size));
    };
    return Point{inside(key.right, workArea.left, workArea.right, w),
                 inside(key.bottom, workArea.top, workArea.bottom, h)};
}

void Kelvrin_DlgComposite::PlaceBesideKey() {
    Rect key;
    if (!m_owner.KeyScreenRect(m_controlId, &key) && !m_bMacroOnly)
        return;  // no such key: the skin's centred place stays
    Rect self;
    GetWindowRect(&self);
    const Point at = CompositeEditorOrigin(
        key, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), self.Width(),
        self.Height(), m_controlId == kMacroOnlyKeyId,
        ScreenAreaAt(Point{(key.left + key.right) / 2, (key.top + key.bottom) / 2}));
    SetWindowPos(HWND_NOTOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE);
}

// ---- Pages --------------------------------------------------------------------------------

void Kelvrin_DlgComposite::SetPageSet(int set) {
    GiveSet(m_pagePicture, set, 1);
}

void Kelvrin_DlgComposite::RefreshPage(BOOL opening) {
    int shown = ASSIGN_KEY;
    switch (m_page) {
        case ASSIGN_MACRO: {
            shown = ASSIGN_MACRO;
            SetPageSet(SET_MACRO);
            RemoveCaptureHooks();
            const int count = m_macroList.GetCount();
            if (opening) {
                int index = 0;
                for (int i = 0; i < count && m_storedValue != 0; ++i) {
                    const MacroRecord* macro = MacroAt(i);
                    if (macro && macro->id == static_cast<uint16_t>(m_storedValue))
                        index = i;
                }
                if (count > 0)
                    SelectMacro(index);
                ShowMacroEvents(FALSE);
            } else if (m_bFirstMacroVisit) {
                m_bFirstMacroVisit = FALSE;
                if (m_storedValue == 0 && count > 0) {
                    SelectMacro(0);
                    ShowMacroEvents(FALSE);
                }
            }
            break;
        }
        case ASSIGN_MEDIA:
        case ASSIGN_FUNCTION: {
            const bool media = m_page == ASSIGN_MEDIA;
            shown = m_page;
            SetPageSet(media ? SET_MEDIA : SET_FUNCTION);
            RemoveCaptureHooks();
            StopRecording();
            // A stored value beyond the list leaves it on its first entry, so that Apply
            // writes only values the list holds.
            CComboBox& list = media ? m_mediaList : m_functionList;
            if (opening && m_storedValue < static_cast<uint32_t>(list.GetCount()))
                list.SetCurSel(static_cast<int>(m_storedValue));
            break;
        }
        default: {
            SetPageSet(SET_KEY);
            StopRecording();
            InstallCaptureHooks();
            // Only a single-key record holds a key: other kinds open with none.
            if (opening && m_page == ASSIGN_KEY && m_storedValue <= 0xFFFF)
                m_capturedKey = static_cast<uint16_t>(m_storedValue);
            const int mouse = m_page == ASSIGN_KEY ? MouseEntryOf(m_capturedKey) : -1;
            const bool onMouse = mouse >= 0;
            if (onMouse) {
                m_mouseList.SetCurSel(mouse);
            } else if (m_page == ASSIGN_KEY && m_capturedKey != 0) {
                char16_t name[260];
                GetKeyDisplayName(m_capturedKey, name, std::size(name));
                m_keyEdit.SetWindowText(name);
            }
            m_keyEdit.EnableWindow(onMouse ? FALSE : TRUE);
            m_mouseList.EnableWindow(onMouse ? TRUE : FALSE);
            m_kbChoice.SetCheck(onMouse ? BST_UNCHECKED : BST_CHECKED);
            m_mouChoice.SetCheck(onMouse ? BST_CHECKED : BST_UNCHECKED);
            break;
        }
    }
    ShowPageControls(shown);
}

void Kelvrin_DlgComposite::ShowPageControls(int shownPage) {
    struct PageControls {
        int page;
        const UINT* ids;
        size_t count;
        CPngButton* button;
    };
    const PageControls pages[] = {
        {ASSIGN_KEY, kSingleKeyPage, std::size(kSingleKeyPage), &m_pageKey},
        {ASSIGN_MACRO, kMacroPage, std::size(kMacroPage), &m_pageMacro},
        {ASSIGN_MEDIA, kMediaPage, std::size(kMediaPage), &m_pageMedia},
        {ASSIGN_FUNCTION, kFunctionPage, std::size(kFunctionPage), &m_pageFunction},
    };
    // Hide first, then show: no control of two pages flickers.
    for (const PageControls& p : pages)
        if (p.page != shownPage)
            for (size_t i = 0; i < p.count; ++i)
                if (CWnd* w = GetDlgItem(p.ids[i]))
                    w->ShowWindow(SW_HIDE);
    for (const PageControls& p : pages) {
        if (p.page == shownPage)
            for (size_t i = 0; i < p.count; ++i)
                if (CWnd* w = GetDlgItem(p.ids[i]))
                    w->ShowWindow(SW_SHOW);
        p.button->SetChecked(p.page == shownPage ? TRUE : FALSE, TRUE);
    }
}

void Kelvrin_DlgComposite::OnPageSingleKey() {
    if (m_page == ASSIGN_DEFAULT || m_page == ASSIGN_KEY)
        return;
    m_page = ASSIGN_KEY;
    m_bKeepRecord = FALSE;
    RefreshPage(FALSE);
    SetDirty(TRUE);
}

void Kelvrin_DlgComposite::OnPageMacro() {
    if (m_page == ASSIGN_MACRO)
        return;
    m_page = ASSIGN_MACRO;
    m_bKeepRecord = FALSE;
    RefreshPage(FALSE);
    SetDirty(TRUE);
}

void Kelvrin_DlgComposite::OnPageMedia() {
    if (m_page == ASSIGN_MEDIA)
        return;
    m_page = ASSIGN_MEDIA;
    m_bKeepRecord = FALSE;
    RefreshPage(FALSE);
    SetDirty(TRUE);
}

void Kelvrin_DlgComposite::OnPageFunction() {
    if (m_page == ASSIGN_FUNCTION)
        return;
    m_page = ASSIGN_FUNCTION;
    m_bKeepRecord = FALSE;
    RefreshPage(FALSE);
    SetDirty(TRUE);
}

void Kelvrin_DlgComposite::OnClearKey() {
    OnPageSingleKey();
    m_bKeepRecord = FALSE;
    if (m_page != ASSIGN_KEY)
        return;
    // No key: nothing captured is left for a later KB to bring back.
    m_keyEdit.SetWindowText(u"");
    m_capturedKey = 0;
    m_page = ASSIGN_DEFAULT;
    m_keyEdit.EnableWindow(TRUE);
    m_mouseList.EnableWindow(FALSE);
    m_kbChoice.SetCheck(BST_CHECKED);
    m_mouChoice.SetCheck(BST_UNCHECKED);
}

void Kelvrin_DlgComposite::OnKeyboardChoice() {
    m_keyEdit.EnableWindow(TRUE);
    m_mouseList.EnableWindow(FALSE);
    m_kbChoice.SetCheck(BST_CHECKED);
    m_mouChoice.SetCheck(BST_UNCHECKED);
    m_page = ASSIGN_KEY;
    m_bKeepRecord = FALSE;
}

void Kelvrin_DlgComposite::OnMouseChoice() {
    m_keyEdit.EnableWindow(FALSE);
    m_mouseList.EnableWindow(TRUE);
    m_kbChoice.SetCheck(BST_UNCHECKED);
    m_mouChoice.SetCheck(BST_CHECKED);
    m_page = ASSIGN_KEY;
    m_bKeepRecord = FALSE;
}

void Kelvrin_DlgComposite::OnOsk() {
    if (ShellExecute(u"open", u"osk.exe", u"", u"", SW_SHOW))
        return;
    ShowBox(LoadLangText(u"COMPOSITE_OSK_MISSING", GetLanguageIndex()), MB_OK);
}

BOOL Kelvrin_DlgComposite::OnHelp() {
    // F1 is a key like any other while a macro is recorded.
    if (!m_bRecording)
        OpenHelpPage();
    return TRUE;
}

void Kelvrin_DlgComposite::PagePicturePaintCallback(HWND button, BOOL) {
    Kelvrin_DlgComposite* editor = EditorOfChild(button);
    if (!editor)
        return;
    const auto over = [&](UINT id, bool focus) {
        CWnd* w = editor->GetDlgItem(id);
        if (!w || !w->IsWindowVisible())
            return;
        w->Invalidate(TRUE);
        if (focus)
            w->SetFocus();
    };
    switch (editor->m_page) {
        case ASSIGN_MACRO:
            for (UINT id : kMacroPage)
                over(id, false);
            break;
        case ASSIGN_MEDIA:
            for (UINT id : kMediaPage)
                over(id, id == IDC_MEDIA_LIST);
            break;
        case ASSIGN_FUNCTION:
            for (UINT id : kFunctionPage)
                over(id, id == IDC_FUNCTION_LIST);
            break;
        default:
            for (UINT id : kSingleKeyPage)
                over(id, id == IDC_KEY_EDIT);
            break;
    }
}

// ---- Texts and colours --------------------------------------------------------------------

LRESULT Kelvrin_DlgComposite::OnLangMessage(WPARAM tag, LPARAM l) {
    if (!MainMessageTagMatches(WM_MAIN_LANG, tag))
        return 0;
    const int language = static_cast<int>(l);
    LanguageTextSnapshot texts;
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    const auto style = [&](CPngButton& b, int points) {
        b.SetCaptionStyle(TRUE, points, kFace, RGB(255, 255, 255), RGB(255, 130, 0),
                          RGB(255, 155, 4), RGB(127, 127, 127), RGB(255, 255, 255), format);
    };
    for (CPngButton* b :
         {&m_pageKey, &m_pageMacro, &m_pageMedia, &m_pageFunction, &m_moveTop, &m_moveUp,
          &m_moveDown, &m_moveBottom, &m_deleteEvent, &m_clearEvents, &m_ok, &m_cancel})
        style(*b, 9);
    style(m_record, 8);

    m_labelFont.CreatePointFont(108, kFace);
    for (UINT id : {IDC_SINGLE_KEY_PROMPT, IDC_MACRO_NAME_LABEL, IDC_EDITOR_TITLE, IDC_MEDIA_PROMPT,
                    IDC_FUNCTION_PROMPT, IDC_KB_LABEL, IDC_MOU_LABEL})
        if (CWnd* label = GetDlgItem(id))
            label->SetFont(&m_labelFont);
    for (const TextRow& row : kLabelTexts)
        if (CWnd* label = GetDlgItem(row.id))
            label->SetWindowText(LoadLangText(row.key, language));

    CWnd* title = GetDlgItem(IDC_EDITOR_TITLE);
    if (m_bMacroOnly) {
        if (title)
            title->SetWindowText(LoadLangText(u"MACRO_EDIT_TISHI", language));
        for (CPngButton* b : {&m_pageKey, &m_pageMedia, &m_pageFunction})
            b->SetWindowText(u"");
    } else {
        if (title)
            title->SetWindowText(LoadLangText(u"KEY_SETTING_TISHI", language));
        const TextRow pages[] = {{IDC_PAGE_SINGLE_KEY, u"SINGLE_KEY"},
                                 {IDC_PAGE_MEDIA, u"MULTI_MEDIA"},
                                 {IDC_PAGE_FUNCTION, u"FUNCTION_KEY"}};
        for (const TextRow& row : pages) {
            CPngButton* b = ImageButton(row.id);
            b->SetWindowText(LoadLangText(row.key, language));
            style(*b, 10);
        }
    }
    for (const TextRow& row : kCaptions)
        if (CPngButton* b = ImageButton(row.id))
            b->SetWindowText(LoadLangText(row.key, language));
    for (const TextRow& row : kTooltips)
        if (CPngButton* b = ImageButton(row.id)) {
            b->DestroyTooltip();
            b->SetTooltipText(LoadLangText(row.key, language), TRUE);
        }
    if (m_bRecording)
        m_record.SetWindowText(LoadLangText(u"MACRO_ACTION_STOP_RECORD", language));
    // The choice is kept under the language's own value name.
    LoadRecordDelayChoice();
    return 0;
}

HBRUSH Kelvrin_DlgComposite::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    const UINT id = wnd ? wnd->GetDlgCtrlID() : 0;
    const bool label = IsIn(id, kLabels, std::size(kLabels));
    const bool box = IsIn(id, kCheckBoxes, std::size(kCheckBoxes));
    if (!wnd || (!label && !box))
        return CBaseDialog::OnCtlColor(dc, wnd, kind);
    if (box) {
        // The skin under the box, so that it shows the background.
        Rect r;
        wnd->GetWindowRect(&r);
        ScreenToClient(&r);
        CWindowDC under(this);
        dc->BitBlt(0, 0, r.Width(), r.Height(), &under, r.left, r.top, SRCCOPY);
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(kLabelColour);
    return reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

// ---- Messages and closing -----------------------------------------------------------------

BOOL Kelvrin_DlgComposite::PreTranslateMessage(MSG* msg) {
    if ((msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) &&
        (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return TRUE;
    return CBaseDialog::PreTranslateMessage(msg);
}

BOOL Kelvrin_DlgComposite::OnCommand(WPARAM w, LPARAM l) {
    const UINT code = HIWORD(w);
    if (LOWORD(w) == IDC_MACRO_LIST && code == CBN_SELCHANGE) {
        OnMacroSelChange();
        return TRUE;
    }
    if (LOWORD(w) == IDC_MACRO_LIST && code == CBN_EDITCHANGE) {
        OnMacroNameEdit();
        return TRUE;
    }
    if (LOWORD(w) == IDC_LOOP_COUNT && code == EN_CHANGE) {
        OnLoopCountChange();
        return TRUE;
    }
    if (code != BN_CLICKED)
        return CBaseDialog::OnCommand(w, l);
    switch (LOWORD(w)) {
        case IDC_MACRO_ADD:
            OnAddMacro();
            return TRUE;
        case IDC_MACRO_DELETE:
            OnDeleteMacro();
            return TRUE;
        case IDC_EVENT_DELETE:
            OnDeleteEvent();
            return TRUE;
        case IDC_EVENT_CLEAR:
            OnClearEvents();
            return TRUE;
        case IDC_EVENT_TOP:
            OnMoveEventTop();
            return TRUE;
        case IDC_EVENT_UP:
            OnMoveEventUp();
            return TRUE;
        case IDC_EVENT_DOWN:
            OnMoveEventDown();
            return TRUE;
        case IDC_EVENT_BOTTOM:
            OnMoveEventBottom();
            return TRUE;
        case IDC_PAGE_SINGLE_KEY:
            OnPageSingleKey();
            return TRUE;
        case IDC_PAGE_MACRO:
            OnPageMacro();
            return TRUE;
        case IDC_PAGE_MEDIA:
            OnPageMedia();
            return TRUE;
        case IDC_PAGE_FUNCTION:
            OnPageFunction();
            return TRUE;
        case IDC_CLEAR_KEY:
            OnClearKey();
            return TRUE;
        case IDC_KB_CHOICE:
            OnKeyboardChoice();
            return TRUE;
        case IDC_MOU_CHOICE:
            OnMouseChoice();
            return TRUE;
        case IDC_OSK:
            OnOsk();
            return TRUE;
        case IDC_COMPOSITE_APPLY:
            OnApply();
            return TRUE;
        case IDC_MACRO_RECORD:
            OnRecord();
            return TRUE;
        case IDC_RECORD_DELAY:
            OnRecordDelayCheck();
            return TRUE;
        default:
            return CBaseDialog::OnCommand(w, l);
    }
}

LRESULT Kelvrin_DlgComposite::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
        case WM_MAIN_LANG:
            return OnLangMessage(w, l);
        case WM_HELP:
            return OnHelp();
        case WM_DESTROY:
            // A window that ends without OK or Cancel (its owner went) closes too.
            CloseEditor();
            return CBaseDialog::WindowProc(msg, w, l);
        default:
            return CBaseDialog::WindowProc(msg, w, l);
    }
}

void Kelvrin_DlgComposite::CloseEditor() {
    if (EditorOpenCounts::compositeEditor <= 0)
        return;
    RemoveCaptureHooks();
    StopRecording();
    ClearEventRows();
    FreeMacroList();
    SetDirty(FALSE);
    --EditorOpenCounts::compositeEditor;
    m_owner.RestoreKeyFacesOf(m_controlId);
}

void Kelvrin_DlgComposite::OnOK() {
    OnApply();
    CloseEditor();
    CBaseDialog::OnOK();
}

void Kelvrin_DlgComposite::OnCancel() {
    CloseEditor();
    CBaseDialog::OnCancel();
}

BOOL Kelvrin_DlgComposite::CloseIfOpen() {
    if (OpenCount() > 0 && IsWindow())
        OnCancel();
    return TRUE;
}

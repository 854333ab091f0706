// The colour-picker button and its Qt popup of swatches.
#include "keyboard/platform/window/colour_button.h"

#include "keyboard/platform/window/input_state.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_qt.h"

#include <QColorDialog>
#include <QEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <atomic>

namespace {

// Swatches and the "other" entry in a frameless popup that closes on a click outside.
class QtColorPopup : public ColorPopupService {
public:
    BOOL Choose(const ColorPopupRequest& request, COLORREF* chosen) override;
};

// Ends a nested loop when the watched widget hides.
class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop* loop) : loop_(loop) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide)
            loop_->quit();
        return false;
    }

private:
    QEventLoop* loop_;
};

BOOL QtColorPopup::Choose(const ColorPopupRequest& request, COLORREF* chosen) {
    QWidget popup(nullptr, Qt::Popup);
    auto* grid = new QGridLayout(&popup);
    grid->setSpacing(2);
    grid->setContentsMargins(4, 4, 4, 4);
    enum class Pick { None, Colour, Other } pick = Pick::None;
    COLORREF picked = kNoColour;
    const int columns = std::max(1, request.columns);
    int row = 0;
    if (request.automaticEnabled) {
        auto* automatic = new QPushButton(ToQString(request.automaticLabel), &popup);
        QObject::connect(automatic, &QPushButton::clicked, [&] {
            pick = Pick::Colour;
            picked = kNoColour;
            popup.close();
        });
        grid->addWidget(automatic, row++, 0, 1, columns);
    }
    for (size_t i = 0; i < request.colours.size(); ++i) {
        const COLORREF c = request.colours[i];
        auto* swatch = new QToolButton(&popup);
        swatch->setFixedSize(18, 18);
        swatch->setAutoRaise(true);
        swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                                  .arg(ToQColor(c).name()));
        QObject::connect(swatch, &QToolButton::clicked, [&, c] {
            pick = Pick::Colour;
            picked = c;
            popup.close();
        });
        grid->addWidget(swatch, row + static_cast<int>(i) / columns, static_cast<int>(i) % columns);
    }
    row += (static_cast<int>(request.colours.size()) + columns - 1) / columns;
    if (request.otherEnabled) {
        auto* other = new QPushButton(ToQString(request.otherLabel), &popup);
        QObject::connect(other, &QPushButton::clicked, [&] {
            pick = Pick::Other;
            popup.close();
        });
        grid->addWidget(other, row, 0, 1, columns);
    }
    popup.move(request.buttonRect.left, request.buttonRect.bottom);
    QEventLoop loop;
    HideWatcher watcher(&loop);
    popup.installEventFilter(&watcher);
    popup.show();
    if (popup.isVisible())
        loop.exec();
    popup.removeEventFilter(&watcher);
    if (pick == Pick::Other) {
        const QColor initial =
            request.current == kNoColour ? QColor(Qt::white) : ToQColor(request.current);
        const QColor c = QColorDialog::getColor(initial, WidgetOf(request.button));
        if (!c.isValid())
            return FALSE;
        *chosen = RGB(c.red(), c.green(), c.blue());
        return TRUE;
    }
    if (pick != Pick::Colour)
        return FALSE;
    *chosen = picked;
    return TRUE;
}

QtColorPopup g_qtPopup;
std::atomic<ColorPopupService*> g_popup{&g_qtPopup};

// A dotted frame one pixel wide, every other pixel set.
void DrawDottedFrame(CDC* dc, const Rect& r) {
    if (r.IsEmpty())
        return;
    const COLORREF c = RGB(0, 0, 0);
    for (int x = r.left; x < r.right; x += 2) {
        dc->SetPixel(x, r.top, c);
        dc->SetPixel(x, r.bottom - 1, c);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        dc->SetPixel(r.left, y, c);
        dc->SetPixel(r.right - 1, y, c);
    }
}

}  // namespace

ColorPopupService* SetColorPopupService(ColorPopupService* service) {
    return g_popup.exchange(service ? service : &g_qtPopup);
}

ColorPopupService* GetColorPopupService() {
    return g_popup.load();
}

const std::vector<COLORREF>& DefaultSwatchColours() {
    static const std::vector<COLORREF> colours = {
        RGB(0, 0, 0),       RGB(153, 51, 0),    RGB(51, 51, 0),     RGB(0, 51, 0),
        RGB(0, 51, 102),    RGB(0, 0, 128),     RGB(51, 51, 153),   RGB(51, 51, 51),
        RGB(128, 0, 0),     RGB(255, 102, 0),   RGB(128, 128, 0),   RGB(0, 128, 0),
        RGB(0, 128, 128),   RGB(0, 0, 255),     RGB(102, 102, 153), RGB(128, 128, 128),
        RGB(255, 0, 0),     RGB(255, 153, 0),   RGB(153, 204, 0),   RGB(51, 153, 102),
        RGB(51, 204, 204),  RGB(51, 102, 255),  RGB(128, 0, 128),   RGB(153, 153, 153),
        RGB(255, 0, 255),   RGB(255, 204, 0),   RGB(255, 255, 0),   RGB(0, 255, 0),
        RGB(0, 255, 255),   RGB(0, 204, 255),   RGB(153, 51, 102),  RGB(192, 192, 192),
        RGB(255, 153, 204), RGB(255, 204, 153), RGB(255, 255, 153), RGB(204, 255, 204),
        RGB(204, 255, 255), RGB(153, 204, 255), RGB(204, 153, 255), RGB(255, 255, 255),
    };
    return colours;
}

CMFCColorButton::CMFCColorButton() : m_Colors(DefaultSwatchColours()) {}

CMFCColorButton::~CMFCColorButton() = default;

void CMFCColorButton::Repaint() {
    if (!IsWindow())
        return;
    Invalidate(TRUE);
    UpdateWindow();
}

void CMFCColorButton::SetColor(COLORREF colour) {
    m_Color = colour;
    Repaint();
}

void CMFCColorButton::EnableAutomaticButton(const char16_t* label, COLORREF automatic,
                                            BOOL enable) {
    m_strAutomaticLabel = label ? label : u"";
    m_ColorAutomatic = automatic;
    m_bAutomaticButton = enable;
    Repaint();
}

void CMFCColorButton::EnableOtherButton(const char16_t* label, BOOL, BOOL enable) {
    m_strOtherLabel = label ? label : u"";
    m_bOtherButton = enable;
}

void CMFCColorButton::SetColumnsNumber(int columns) {
    m_nColumns = std::max(1, columns);
}

void CMFCColorButton::SetColors(const std::vector<COLORREF>& colours) {
    m_Colors = colours;
    m_Palette.DeleteObject();
}

void CMFCColorButton::RebuildPalette(CDC*) {
    m_Palette.DeleteObject();
    m_Palette.CreatePalette(m_Colors.empty() ? DefaultSwatchColours() : m_Colors);
}

void CMFCColorButton::OnDrawBorder(CDC* dc, Rect& rect, UINT state) {
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
    const bool pushed = state & ODS_SELECTED;
    dc->Draw3dRect(rect, pushed ? dark : light, pushed ? light : dark);
    const Rect inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    const COLORREF face =
        m_bHighlighted ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNFACE);
    dc->Draw3dRect(inner, face, face);
    rect = Rect{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
}

void CMFCColorButton::OnDrawFocusRect(CDC* dc, const Rect& rect) {
    DrawDottedFrame(dc, rect);
}

void CMFCColorButton::OnDraw(CDC* dc, const Rect& rect, UINT state) {
    const COLORREF colour = m_Color == kNoColour ? m_ColorAutomatic : m_Color;
    if (colour != kNoColour && !(state & ODS_DISABLED))
        dc->FillSolidRect(rect, colour);
}

void CMFCColorButton::OnPaint() {
    CPaintDC dc(this);
    Rect rc;
    GetClientRect(&rc);
    const bool focused = GetFocus() == this;
    const UINT state = (m_bPushed ? ODS_SELECTED : 0) | (IsWindowEnabled() ? 0 : ODS_DISABLED) |
                       (focused ? ODS_FOCUS : 0);
    dc.FillSolidRect(rc, GetSysColor(COLOR_BTNFACE));
    OnDrawBorder(&dc, rc, state);
    OnDraw(&dc, rc, state);
    if (focused)
        OnDrawFocusRect(&dc, Rect{rc.left + 2, rc.top + 2, rc.right - 2, rc.bottom - 2});
}

void CMFCColorButton::OnShowColorPopup() {
    ColorPopupRequest request;
    request.button = m_hWnd;
    GetWindowRect(&request.buttonRect);
    request.colours = m_Colors;
    request.columns = m_nColumns;
    request.current = m_Color;
    request.automaticEnabled = m_bAutomaticButton;
    request.automaticLabel = m_strAutomaticLabel;
    request.automatic = m_ColorAutomatic;
    request.otherEnabled = m_bOtherButton;
    request.otherLabel = m_strOtherLabel;
    const HWND self = m_hWnd;
    COLORREF chosen = kNoColour;
    if (!GetColorPopupService()->Choose(request, &chosen) || !::IsWindow(self))
        return;
    SetColor(chosen);
    if (CWnd* parent = GetParent()) {
        ::SendMessage(parent->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED),
                      reinterpret_cast<LPARAM>(self));
    }
}

void CMFCColorButton::OnLButtonDown(UINT, Point) {
    SetFocus();
    m_bPushed = TRUE;
    m_bClickedInside = TRUE;
    m_bCaptured = TRUE;
    SetCapture(m_hWnd);
    Repaint();
}

void CMFCColorButton::OnLButtonDblClk(UINT flags, Point p) {
    OnLButtonDown(flags, p);
}

void CMFCColorButton::OnLButtonUp(UINT, Point p) {
    Rect rc;
    GetClientRect(&rc);
    const bool click = m_bPushed && m_bClickedInside && rc.Contains(p);
    m_bPushed = FALSE;
    m_bClickedInside = FALSE;
    m_bCaptured = FALSE;
    if (GetCapture() == m_hWnd)
        ReleaseCapture();
    m_bHighlighted = rc.Contains(p);
    m_bHover = m_bHighlighted;
    Repaint();
    if (click)
        OnShowColorPopup();
}

void CMFCColorButton::OnMouseMove(UINT, Point p) {
    Rect rc;
    GetClientRect(&rc);
    const bool inside = rc.Contains(p);
    if (m_bClickedInside) {
        if (m_bPushed != static_cast<BOOL>(inside)) {
            m_bPushed = inside;
            Repaint();
        }
        return;
    }
    if (inside && !m_bHighlighted) {
        // The hover holds the button until the pointer leaves (a flag only: the pointer
        // stays free for the other windows).
        m_bHighlighted = TRUE;
        m_bHover = TRUE;
        m_bCaptured = TRUE;
        TrackMouseEvent(m_hWnd, TME_LEAVE, 0);
        Repaint();
    }
}

void CMFCColorButton::OnKeyDown(UINT vk, UINT, UINT) {
    if (vk == VK_SPACE && !m_bPushed) {
        m_bPushed = TRUE;
        Repaint();
    }
}

void CMFCColorButton::OnKeyUp(UINT vk, UINT, UINT) {
    if (vk != VK_SPACE || !m_bPushed)
        return;
    m_bPushed = FALSE;
    Repaint();
    OnShowColorPopup();
}

LRESULT CMFCColorButton::DefWindowProc(UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) {
        // The focus rectangle comes and goes.
        Invalidate(FALSE);
        return 0;
    }
    if (msg == WM_MOUSELEAVE && !m_bClickedInside) {
        const bool lit = m_bHighlighted || m_bHover;
        m_bHighlighted = FALSE;
        m_bHover = FALSE;
        m_bCaptured = FALSE;
        if (lit)
            Repaint();
        return 0;
    }
    return CButton::DefWindowProc(msg, w, l);
}

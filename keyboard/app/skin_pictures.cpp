#include "keyboard/app/skin_pictures.h"

#include "keyboard/app/my_mem_dc.h"
#include "keyboard/platform/window/picture.h"
#include "keyboard/platform/window/window.h"
#include "keyboard/program/program_paths.h"

#include <new>
#include <vector>

MainSkinDCs g_skinDCs;

const char16_t* const g_mainSkinPictureNames[kMainSkinDcCount] = {
    u"Skins\\main_normal.jpg",  u"Skins\\main_over.jpg",    u"Skins\\main_down.jpg",
    u"Skins\\main_disable.jpg", u"Skins\\main_normal.jpg",  u"Skins\\main_over.jpg",
    u"Skins\\main_down.jpg",    u"Skins\\main_disable.jpg", u"Skins\\Arrow.jpg",
    u"Skins\\main_color0.jpg",  u"Skins\\main_color1.jpg",
};

namespace {

// The bitmaps that the DCs of g_skinDCs hold (one per DC at most).
std::array<HBITMAP, kSkinDcCount> g_skinBitmaps{};
// Bitmaps rendered into DCs of other owners; freed with the others.
std::vector<HBITMAP> g_otherBitmaps;

// The slot of a DC of g_skinDCs, or -1 for another DC.
int SkinDcSlot(const CDC* dc) {
    for (size_t i = 0; i < kSkinDcCount; ++i)
        if (&g_skinDCs.dc[i] == dc)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

SkinBitmap::~SkinBitmap() {
    if (m_bitmap)
        DeleteObject(m_bitmap);
}

int SkinBitmap::Width() const {
    BITMAP bm;
    return GetBitmapInfo(m_bitmap, &bm) ? bm.bmWidth : 0;
}

int SkinBitmap::Height() const {
    BITMAP bm;
    return GetBitmapInfo(m_bitmap, &bm) ? bm.bmHeight : 0;
}

BOOL SkinBitmap::DrawTo(CDC* dc, int x, int y) const {
    BITMAP bm;
    if (!dc || !GetBitmapInfo(m_bitmap, &bm))
        return FALSE;
    return dc->DrawBitmap(x, y, m_bitmap, 0, 0, bm.bmWidth, bm.bmHeight);
}

std::unique_ptr<SkinBitmap> LoadSkinBitmap(const std::u16string& relativeName) {
    const std::u16string path = g_programDrive + g_programDir + relativeName;
    return std::unique_ptr<SkinBitmap>(new (std::nothrow) SkinBitmap(LoadPictureFromFile(path)));
}

namespace {

// Makes target a memory DC that holds held (taken over) and remembers it for FreeSkinDCs.
void KeepInDc(CDC* target, HBITMAP held) {
    target->CreateCompatibleDC(nullptr);
    HBITMAP previous = target->SelectObject(held);
    const int slot = SkinDcSlot(target);
    if (slot < 0) {
        g_otherBitmaps.push_back(held);
        return;
    }
    HBITMAP& kept = g_skinBitmaps[static_cast<size_t>(slot)];
    if (previous && previous == kept)
        DeleteObject(previous);
    kept = held;
}

}  // namespace

void BitmapToMemDC(CDC* target, const SkinBitmap* bitmap, CClientDC* dialogDC, CWnd* dialog) {
    if (!target || !dialogDC || !dialog)
        return;
    Rect rc;
    dialog->GetClientRect(&rc);
    rc.right += 100;
    rc.bottom += 100;
    CMyMemDC buffer(dialogDC, rc, FALSE);
    if (bitmap)
        bitmap->DrawTo(&buffer, 0, 0);
    // The target's bitmap is a copy of the buffer; its pixels are shared, never drawn on.
    HBITMAP held = DuplicateBitmap(buffer.GetBitmap());
    if (!held) {
        held = CreateBitmap32(rc.Width(), rc.Height());
        KeepInDc(target, held);
        target->BitBlt(0, 0, rc.Width(), rc.Height(), &buffer, rc.left, rc.top, SRCCOPY);
        return;
    }
    KeepInDc(target, held);
}

void CopySkinDC(CDC* target, CDC* source) {
    const int from = SkinDcSlot(source);
    if (!target || from < 0)
        return;
    if (HBITMAP held = DuplicateBitmap(g_skinBitmaps[static_cast<size_t>(from)]))
        KeepInDc(target, held);
}

void FreeSkinDCs() {
    for (size_t i = 0; i < kSkinDcCount; ++i) {
        g_skinDCs.dc[i].SelectObject(static_cast<HBITMAP>(nullptr));
        g_skinDCs.dc[i].DeleteDC();
        if (g_skinBitmaps[i])
            DeleteObject(g_skinBitmaps[i]);
        g_skinBitmaps[i] = nullptr;
    }
    for (HBITMAP bitmap : g_otherBitmaps)
        DeleteObject(bitmap);
    g_otherBitmaps.clear();
}

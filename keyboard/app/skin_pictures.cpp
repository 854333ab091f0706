#include "keyboard/app/skin_pictures.h"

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

void PrefetchSkinBitmap(const std::u16string& relativeName) {
    PrefetchPictureFile(g_programDrive + g_programDir + relativeName);
}

namespace {

// Takes held over as the bitmap of target (kept until FreeSkinDCs); the one target kept before
// goes.
void KeepForDc(const CDC* target, HBITMAP held) {
    const int slot = SkinDcSlot(target);
    if (slot < 0) {
        g_otherBitmaps.push_back(held);
        return;
    }
    HBITMAP& kept = g_skinBitmaps[static_cast<size_t>(slot)];
    if (kept && kept != held)
        DeleteObject(kept);
    kept = held;
}

// Makes target a memory DC that holds held (taken over).
void KeepInDc(CDC* target, HBITMAP held) {
    target->CreateCompatibleDC(nullptr);
    target->SelectObject(held);
    KeepForDc(target, held);
}

// The frame of a skin picture: the dialog's client rectangle enlarged by 100 pixels to the
// right and bottom.
Size SkinFrame(CWnd* dialog) {
    Rect rc;
    dialog->GetClientRect(&rc);
    return Size{rc.Width() + 100, rc.Height() + 100};
}

// A bitmap of the frame with the picture at (0, 0), black elsewhere.
HBITMAP FramedPicture(const SkinBitmap* bitmap, Size frame) {
    HBITMAP held = bitmap && bitmap->IsOk()
                       ? FrameBitmap(bitmap->GetSafeHandle(), frame.cx, frame.cy)
                       : nullptr;
    return held ? held : CreateBitmap32(frame.cx, frame.cy);
}

}  // namespace

void BitmapToMemDC(CDC* target, const SkinBitmap* bitmap, CClientDC* dialogDC, CWnd* dialog) {
    if (!target || !dialogDC || !dialog)
        return;
    const Size frame = SkinFrame(dialog);
    KeepInDc(target, FramedPicture(bitmap, frame));
    dialogDC->BitBlt(0, 0, frame.cx, frame.cy, target, 0, 0, SRCCOPY);
}

void BitmapToMemDCOnFirstUse(CDC* target, const char16_t* relativeName, CWnd* dialog) {
    if (!target || !relativeName || !dialog)
        return;
    const Size frame = SkinFrame(dialog);
    target->SelectBitmapOnFirstUse([target, name = std::u16string(relativeName), frame] {
        const std::unique_ptr<SkinBitmap> picture = LoadSkinBitmap(name);
        if (!picture)
            ExitProcess(0);
        HBITMAP held = FramedPicture(picture.get(), frame);
        KeepForDc(target, held);
        return held;
    });
}

void CopySkinDC(CDC* target, CDC* source) {
    if (!target || SkinDcSlot(source) < 0)
        return;
    target->SelectBitmapOnFirstUse([target, source] {
        HBITMAP held = DuplicateBitmap(source->GetCurrentBitmap());
        if (held)
            KeepForDc(target, held);
        return held;
    });
}

void ReleaseMainSkinPictures() {
    for (size_t i = 0; i < kMainSkinDcCount; ++i) {
        const HBITMAP made = g_skinDCs.dc[i].ReturnToFirstUse();
        if (!made)
            continue;
        if (g_skinBitmaps[i] == made)
            g_skinBitmaps[i] = nullptr;
        DeleteObject(made);
    }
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

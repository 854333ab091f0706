#pragma once

// The memory DCs that hold whole-dialog state pictures (g_skinDCs) and the functions that
// fill them: a picture object that remembers whether its file could be decoded, and its
// rendering into a memory DC. UI thread.

#include "keyboard/platform/window/gdi.h"
#include "keyboard/platform/window/window_dc.h"

#include <array>
#include <memory>
#include <string>

// A decoded picture, or the failure to decode one: an object whose file could not be read
// has no pixels and draws nothing.
class SkinBitmap {
public:
    explicit SkinBitmap(HBITMAP bitmap) : m_bitmap(bitmap) {}
    ~SkinBitmap();
    SkinBitmap(const SkinBitmap&) = delete;
    SkinBitmap& operator=(const SkinBitmap&) = delete;

    bool IsOk() const { return m_bitmap != nullptr; }
    // The decoded bitmap (it stays the object's); null when the file could not be read.
    HBITMAP GetSafeHandle() const { return m_bitmap; }
    int Width() const;
    int Height() const;
    // Draws the picture unscaled with its top-left corner at (x, y); FALSE when there is
    // nothing to draw.
    BOOL DrawTo(CDC* dc, int x, int y) const;

private:
    HBITMAP m_bitmap;
};

// The memory DCs: 0 to 10 of the main dialog, 11 to 14 of the profile dialog, 15 to 34 of
// the composite editor. Each keeps the bitmap selected into it until FreeSkinDCs.
constexpr size_t kMainSkinDcCount = 11;
constexpr size_t kProfileSkinDcFirst = 11;
constexpr size_t kCompositeSkinDcFirst = 15;
constexpr size_t kSkinDcCount = 35;

// Indexes of the main dialog's pictures.
enum MainSkinDc : size_t {
    DC_NORMAL = 0,
    DC_OVER = 1,
    DC_DOWN = 2,
    DC_DISABLE = 3,
    DC_FLIP_NORMAL = 4,  // 4 to 7: the same four pictures again
    DC_ARROW = 8,
    DC_SWITCH_OFF = 9,
    DC_SWITCH_ON = 10,
};

struct MainSkinDCs {
    std::array<CDC, kSkinDcCount> dc;
    CDC& operator[](size_t i) { return dc[i]; }
};
extern MainSkinDCs g_skinDCs;

// The relative file names of the main dialog's eleven pictures, in DC order.
extern const char16_t* const g_mainSkinPictureNames[kMainSkinDcCount];

// The picture of a file relative to the program folder (backslashes are folder separators).
// Null only when the object cannot be allocated; a missing or unreadable file gives an object
// that draws nothing.
std::unique_ptr<SkinBitmap> LoadSkinBitmap(const std::u16string& relativeName);
// Starts decoding the file that LoadSkinBitmap(relativeName) will load (PrefetchPictureFile).
void PrefetchSkinBitmap(const std::u16string& relativeName);

// Renders the picture into target: target becomes a memory DC holding a bitmap of the owning
// window's client rectangle enlarged by 100 pixels to the right and bottom, with the picture
// at (0, 0) and black elsewhere, and that bitmap is copied onto the window as well. The bitmap
// shares the picture's pixels (the picture object may go at once). A picture that draws
// nothing leaves a black bitmap.
void BitmapToMemDC(CDC* target, const SkinBitmap* bitmap, CClientDC* dialogDC, CWnd* dialog);

// The same for a DC of g_skinDCs, with the frame of the dialog's client rectangle now, done
// the first time the DC is drawn or read: the file is decoded then, and nothing is copied
// onto the window. When the picture object cannot be made then, the program ends.
void BitmapToMemDCOnFirstUse(CDC* target, const char16_t* relativeName, CWnd* dialog);

// Makes target (a DC of g_skinDCs) hold the same pixels as source, another of them, from the
// first time target is drawn or read (source is made then if it is not yet).
void CopySkinDC(CDC* target, CDC* source);

// The main dialog's pictures (DCs 0 to 10) that were decoded on first use and not drawn on
// since are deleted; each is decoded again when a window next draws or reads its DC. For a
// hidden dialog, which draws none of them.
void ReleaseMainSkinPictures();

// Deletes every bitmap held by g_skinDCs and turns the DCs back into DCs that draw nowhere.
// At exit, once no window uses them.
void FreeSkinDCs();

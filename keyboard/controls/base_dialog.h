#pragma once
// The skinned dialog base: the background picture named in the skin INI is the whole
// client area and fixes the window's size; the mask picture's non-white pixels shape the
// window; a press anywhere on the dialog drags it.

#include "keyboard/controls/ini_reader.h"
#include "keyboard/platform/window/dialog.h"

#include <string>
#include <vector>

class CBaseDialog : public CDialog {
public:
    // skinIniPath and skinFolder are kept, not copied: they must outlive the dialog.
    CBaseDialog(UINT templateId, CWnd* parent, const char16_t* skinIniPath,
                const char16_t* skinFolder);
    ~CBaseDialog() override;

    // Loads the background and mask named in section "SCREEN" (keys "Main" and "Mask",
    // "Mask" defaulting to the "Main" name), sizes the window to the background (hidden;
    // the loop or the owner shows it), centres it on the pointer's screen
    // (CenterOnPointerScreen) and shapes it from the mask. A picture that cannot be
    // read ends the process (LoadPictureFile).
    void LoadSkin();
    // Starts decoding the background and mask that LoadSkin will load, each on a thread of
    // its own (PrefetchPictureFile), so that they are ready or nearly so when it does.
    void PrefetchSkin();
    // Deletes both skin bitmaps (each only when held) and clears the handles.
    void FreeSkinBitmaps();
    // For a hidden dialog, which draws neither: deletes both skin bitmaps, and the next paint
    // decodes the background again (one that cannot be read then draws nothing). The shape
    // made from the mask stays; only LoadSkin reads the mask again.
    void ReleaseSkinBitmapsWhileHidden();

    HBITMAP GetBackgroundBitmap() const { return m_hBackground; }
    HBITMAP GetMaskBitmap() const { return m_hMask; }

protected:
    struct SkinPaths {
        std::u16string background;
        std::u16string mask;
    };
    // The paths of the background and mask named in the skin INI.
    SkinPaths ReadSkinPaths();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* dx) override;
    int OnCreate() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, Point p) override;
    void OnPaint() override;
    void OnNcPaint() override;

    HBITMAP m_hBackground = nullptr;
    HBITMAP m_hMask = nullptr;
    const char16_t* m_skinIniPath;
    const char16_t* m_skinFolder;
    CIniFile m_ini;

private:
    std::u16string m_backgroundPath;    // the background's file, from LoadSkin
    bool m_backgroundReleased = false;  // released while hidden: the next paint decodes it
};

// Decodes a picture file into *bitmap (owned by the caller) and returns TRUE. Every
// failure (no file, unreadable, empty, not a picture, null arguments) ends the process
// at once with exit code 0 and no message.
BOOL LoadPictureFile(const char16_t* path, HBITMAP* bitmap);

// The runs of pixels that do not match the key colour, row by row from the top: for each
// row the rectangles (x0, y, x1, y + 1) of consecutive non-matching pixels. A pixel
// matches when each of its bytes 0..2 in memory order lies in [key byte i, key byte i +
// tolerance byte i] (capped at 255).
std::vector<Rect> MaskRunsFromBitmap(HBITMAP bitmap, COLORREF key, COLORREF tolerance);

// The region of the non-matching pixels, built in batches of 2000 runs united into one;
// null for a null or dead bitmap. The caller owns the region.
HRGN RegionFromBitmap(HBITMAP bitmap, COLORREF key, COLORREF tolerance);

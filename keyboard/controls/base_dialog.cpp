#include "keyboard/controls/base_dialog.h"

#include "keyboard/platform/window/gdi.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/picture.h"

#include <algorithm>
#include <string>

namespace {

constexpr size_t kPathSize = 260;
constexpr size_t kBatch = 2000;

// folder + name, with a backslash between them when the folder is not empty and ends in
// neither separator; a null name adds nothing. An empty result stands for a path that
// does not fit the 260-character buffer.
std::u16string ComposePicturePath(const char16_t* folder, const char16_t* name) {
    std::u16string path = folder ? folder : u"";
    if (name) {
        if (!path.empty() && path.back() != u'\\' && path.back() != u'/')
            path += u'\\';
        path += name;
    }
    if (path.size() > kPathSize - 1)
        return {};
    return path;
}

}  // namespace

CBaseDialog::CBaseDialog(UINT templateId, CWnd* parent, const char16_t* skinIniPath,
                         const char16_t* skinFolder)
    : CDialog(templateId, parent), m_skinIniPath(skinIniPath), m_skinFolder(skinFolder) {}

CBaseDialog::~CBaseDialog() {
    FreeSkinBitmaps();
}

BOOL CBaseDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    LoadSkin();
    return TRUE;
}

void CBaseDialog::LoadSkin() {
    // A showing that ended without FreeSkinBitmaps must not leak the previous pictures.
    FreeSkinBitmaps();
    const SkinPaths paths = ReadSkinPaths();
    LoadPictureFile(paths.background.c_str(), &m_hBackground);
    m_backgroundPath = paths.background;
    LoadPictureFile(paths.mask.c_str(), &m_hMask);

    BITMAP bm;
    GetBitmapInfo(m_hBackground, &bm);
    Rect wr;
    GetWindowRect(&wr);
    SetWindowPos(HWND_TOP, wr.left, wr.top, bm.bmWidth, bm.bmHeight, SWP_HIDEWINDOW);
    // Placed at the size the skin gives, not the template's.
    CenterOnPointerScreen();

    if (HRGN region = RegionFromBitmap(m_hMask, RGB(255, 255, 255), 0))
        SetWindowRgn(region, TRUE);
}

void CBaseDialog::ReleaseSkinBitmapsWhileHidden() {
    if (IsWindowVisible() || !m_hBackground || m_backgroundPath.empty())
        return;
    FreeSkinBitmaps();
    m_backgroundReleased = true;
}

CBaseDialog::SkinPaths CBaseDialog::ReadSkinPaths() {
    m_ini.SetPath(m_skinIniPath);
    IniString mainName = m_ini.GetString(u"SCREEN", u"Main", u"");
    IniString maskName = m_ini.GetString(u"SCREEN", u"Mask", mainName.get());
    return SkinPaths{ComposePicturePath(m_skinFolder, mainName.get()),
                     ComposePicturePath(m_skinFolder, maskName.get())};
}

void CBaseDialog::PrefetchSkin() {
    const SkinPaths paths = ReadSkinPaths();
    for (const std::u16string* path : {&paths.background, &paths.mask})
        if (!path->empty())
            PrefetchPictureFile(*path);
}

void CBaseDialog::FreeSkinBitmaps() {
    m_backgroundReleased = false;
    if (m_hBackground)
        DeleteObject(m_hBackground);
    if (m_hMask)
        DeleteObject(m_hMask);
    m_hBackground = nullptr;
    m_hMask = nullptr;
}

void CBaseDialog::OnOK() {
    FreeSkinBitmaps();
    CDialog::OnOK();
}

void CBaseDialog::OnCancel() {
    FreeSkinBitmaps();
    CDialog::OnCancel();
}

void CBaseDialog::DoDataExchange(CDataExchange*) {}

int CBaseDialog::OnCreate() {
    return CDialog::OnCreate() == -1 ? -1 : 0;
}

BOOL CBaseDialog::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CBaseDialog::OnLButtonDown(UINT, Point) {
    SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, 2);
    UpdateWindow();
    Default();
}

void CBaseDialog::OnPaint() {
    CPaintDC dc(this);
    if (m_backgroundReleased) {
        m_backgroundReleased = false;
        m_hBackground = LoadPictureFromFile(m_backgroundPath);
    }
    if (!m_hBackground)
        return;
    BITMAP bm;
    if (!GetBitmapInfo(m_hBackground, &bm))
        return;
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    HBITMAP old = mem.SelectObject(m_hBackground);
    dc.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
}

void CBaseDialog::OnNcPaint() {}

BOOL LoadPictureFile(const char16_t* path, HBITMAP* bitmap) {
    HBITMAP decoded = (path && *path && bitmap) ? LoadPictureFromFile(path) : nullptr;
    if (!decoded)
        ExitProcess(0);
    *bitmap = decoded;
    return TRUE;
}

std::vector<Rect> MaskRunsFromBitmap(HBITMAP bitmap, COLORREF key, COLORREF tolerance) {
    std::vector<Rect> runs;
    uint32_t low[3], high[3];
    for (int i = 0; i < 3; ++i) {
        low[i] = (key >> (8 * i)) & 0xFF;
        high[i] = std::min<uint32_t>(low[i] + ((tolerance >> (8 * i)) & 0xFF), 255);
    }
    auto transparent = [&](uint32_t px) {
        for (int i = 0; i < 3; ++i) {
            const uint32_t b = (px >> (8 * i)) & 0xFF;  // byte i of the pixel in memory
            if (b < low[i] || b > high[i])
                return false;
        }
        return true;
    };
    // Row by row: a whole copy of a window-sized mask would cost as much as the scan.
    int w = 0, h = 0;
    ForEachBitmapRow(bitmap, &w, &h, [&](int y, const uint32_t* row) {
        for (int x = 0; x < w; ++x) {
            const int x0 = x;
            while (x < w && !transparent(row[x]))
                ++x;
            if (x > x0)
                runs.push_back(Rect{x0, y, x, y + 1});
        }
    });
    return runs;
}

HRGN RegionFromBitmap(HBITMAP bitmap, COLORREF key, COLORREF tolerance) {
    BITMAP bm;
    if (!GetBitmapInfo(bitmap, &bm))
        return nullptr;
    const std::vector<Rect> runs = MaskRunsFromBitmap(bitmap, key, tolerance);
    HRGN result = nullptr;
    size_t start = 0;
    do {
        const size_t count = std::min(kBatch, runs.size() - start);
        HRGN batch = CreateRegionFromRects(runs.data() + start, count);
        if (!result) {
            result = batch;
        } else {
            CombineRgn(result, result, batch, RGN_OR);
            DeleteObject(batch);
        }
        start += count;
    } while (start < runs.size());
    return result;
}

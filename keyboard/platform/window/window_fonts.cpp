#include "keyboard/platform/window/window_fonts.h"

#include "keyboard/platform/window/gdi.h"

HFONT GetStockFont(int id) {
    switch (id) {
        case DEFAULT_GUI_FONT:
            return GetDefaultGuiFont();
        case ANSI_VAR_FONT: {
            static CFont font;
            LOGFONT lf;
            if (!font.GetLogFont(&lf)) {
                lf = LOGFONT{};
                lf.lfHeight = -13;
                lf.lfCharSet = ANSI_CHARSET;
                lf.lfPitchAndFamily = FF_SWISS;
                lf.lfFaceName = u"MS Sans Serif";
                font.CreateFontIndirect(lf);
            }
            return font.GetSafeHandle();
        }
        default:
            return nullptr;
    }
}

// The lighting preview on the main dialog's key buttons: the model's colours become the keys'
// border colours.
#include "keyboard/app/kelvrin_dlg.h"
#include "keyboard/platform/window/window_dc.h"

namespace {

constexpr unsigned kPreviewBorderLevel = 50;

class KeyBorderSink final : public PreviewKeySink {
public:
    explicit KeyBorderSink(CKelvrinDlg& dlg) : dlg_(dlg) {}
    void PaintKey(UINT id, COLORREF colour) override {
        if (CPngButton* button = dlg_.FindImageButton(id))
            button->SetBorder(colour, kPreviewBorderLevel, TRUE);
    }
    void ClearKeys() override { dlg_.ResetKeyColors(); }

private:
    CKelvrinDlg& dlg_;
};

}  // namespace

void CKelvrinDlg::PreviewStep() {
    PreviewSettings settings;
    settings.effect = m_lighting.effect;
    settings.multicolor = m_lighting.multicolor;
    settings.direction = m_lighting.direction;
    settings.colour = m_lighting.effectColor;
    KeyBorderSink sink(*this);
    // The keys' new frames reach the screen together, in one paint at the end of the step.
    CPaintBatch batch;
    m_preview.Step(settings, sink);
}

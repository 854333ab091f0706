#include "mouse/widgets/vel_action.h"

#include "mouse/widgets/configured_font.h"
#include "mouse/widgets/ui_scale.h"

VelAction::VelAction(QObject*) : QAction(nullptr) {
    ApplyFont();
}

VelAction::VelAction(const QString& text, QObject* parent) : VelAction(parent) {
    setText(text);
    ApplyFont();
}

void VelAction::ApplyFont() {
    const ConfiguredFontInfo configured = configuredFont();
    setFont(fontWithPixelSize(configured.family,
                              scaledLength(int(configured.pixelSize), ScaleFactor())));
}

void VelAction::SetText(const QString& text) {
    setText(text);
    ApplyFont();
}

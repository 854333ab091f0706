// Draws the keyboard program's skins and icons from the layout tables into its program folder:
// Skins/Main.ini with the main dialog's background, mask and whole-dialog state pictures,
// Skins/Arrow.jpg, the lighting panel's pictures (Skins/*.bmp), Skins/Profile.ini with the profile
// dialog's pictures, Skins/Composite.ini with the key editor's five picture sets, the icons
// Icons/128.ico, Icons/141.ico and Icons/142.ico, and the program's icon for the desktop as
// Icons/klavion-16.png, -32.png and -48.png. Every noise source has a fixed seed. A button copies
// its face from (x - 1, y - 1) of a state picture, so every state picture is the drawn scene moved
// one pixel up and left; the background is the scene itself.
// Usage: klavion_skin <program folder>

#include "tools/generators/klavion_skin_draw.h"

#include <QDir>
#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
#define KLAVION_SKIN_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KLAVION_SKIN_LSAN 1
#endif
#endif
#ifdef KLAVION_SKIN_LSAN
#include <sanitizer/lsan_interface.h>
#endif

using namespace klavion_skin;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::optional<QGuiApplication> app;
    {
#ifdef KLAVION_SKIN_LSAN
        // Qt's platform plugin keeps its screens until exit; the drawing is what a leak check
        // should see.
        __lsan::ScopedDisabler qtStartup;
#endif
        app.emplace(argc, argv);
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + '/';
    const QString skins = folder + "Skins/";
    const QString icons = folder + "Icons/";
    if (!QDir().mkpath(skins) || !QDir().mkpath(icons)) {
        std::fprintf(stderr, "klavion_skin: cannot make the folders in %s\n", argv[1]);
        return 1;
    }
    bool ok = writeMainSkin(skins);
    ok = writeProfileSkin(skins) && ok;
    ok = writeCompositeSkin(skins) && ok;
    ok = writeIcons(icons) && ok;
    ok = writeDesktopIcons(icons) && ok;
    return ok ? 0 : 1;
}

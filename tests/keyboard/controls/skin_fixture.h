#pragma once
// Skin fixtures made in the test: pictures written with QImage and a skin INI, in a
// folder under the test's own HOME.

#include "keyboard/platform/window/dialog.h"
#include "keyboard/platform/window/window_qt.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <functional>
#include <string>

struct SkinFixture {
    QString folder;  // ends in '/'
    std::u16string iniPath;
    std::u16string folderPath;

    SkinFixture() {
        folder = QDir::homePath() + "/Skins/";
        QDir().mkpath(folder);
        folderPath = FromQString(folder);
    }

    void WriteIni(const QString& name, const QString& text) {
        QFile f(folder + name);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text.toUtf8());
        f.close();
        iniPath = FromQString(folder + name);
    }

    static QImage Image(int w, int h, const std::function<QColor(int, int)>& colour) {
        QImage img(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixelColor(x, y, colour(x, y));
        return img;
    }

    void WritePicture(const QString& name, const QImage& img) const {
        img.save(folder + name, "BMP");
    }
};

// A popup dialog template with one owner-drawn button item.
inline void RegisterSkinTemplate(UINT id, UINT buttonId, const Rect& buttonRect) {
    DialogTemplate t;
    t.id = id;
    t.width = 300;
    t.height = 200;
    t.style = WS_POPUP | WS_VISIBLE;
    t.items = {{buttonId, DialogItemKind::Button, buttonRect, WS_VISIBLE, u"Apply"}};
    RegisterDialogTemplate(t);
}

#include "keyboard/platform/system/desktop_opener.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>

namespace {

class XdgOpener : public DesktopOpener {
public:
    bool Start(const std::u16string& argument) override {
        return QProcess::startDetached(QStringLiteral("xdg-open"),
                                       QStringList{QString::fromStdU16String(argument)});
    }
};

XdgOpener g_xdgOpener;
std::atomic<DesktopOpener*> g_opener{&g_xdgOpener};

}  // namespace

DesktopOpener* SetDesktopOpener(DesktopOpener* opener) {
    return g_opener.exchange(opener ? opener : &g_xdgOpener);
}

DesktopOpener* GetDesktopOpener() {
    return g_opener.load();
}

bool IsWebAddress(std::u16string_view address) {
    for (char16_t c : address) {
        if (c <= 0x20 || c == 0x7F || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200B))
            return false;
    }
    const QUrl url(QString::fromStdU16String(std::u16string(address)), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

#include "keyboard/platform/system/shell_open.h"

#include "keyboard/platform/system/files.h"
#include "keyboard/platform/system/format.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace {

bool StartOpener(const QString& argument) {
    return QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{argument});
}

}  // namespace

bool OpenWebAddress(std::u16string_view address) {
    for (char16_t c : address) {
        if (c < 0x20 || c == 0x7F)
            return false;
    }
    const QString text = QString::fromStdU16String(std::u16string(address)).trimmed();
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    return StartOpener(url.toString(QUrl::FullyEncoded));
}

bool OpenDocument(std::u16string_view folder, std::u16string_view file) {
    const std::u16string path = JoinPath(folder, file);
    if (!FileExists(path))
        return false;
    const QUrl url = QUrl::fromLocalFile(QString::fromStdU16String(path));
    return StartOpener(url.toString(QUrl::FullyEncoded));
}

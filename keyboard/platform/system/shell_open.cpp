#include "keyboard/platform/system/shell_open.h"

#include "keyboard/platform/system/desktop_opener.h"
#include "keyboard/platform/system/files.h"
#include "keyboard/platform/system/format.h"

#include <QString>
#include <QUrl>

namespace {

bool StartOpener(const QString& argument) {
    return GetDesktopOpener()->Start(argument.toStdU16String());
}

}  // namespace

bool OpenWebAddress(std::u16string_view address) {
    const QString text = QString::fromStdU16String(std::u16string(address)).trimmed();
    if (!IsWebAddress(text.toStdU16String()))
        return false;
    const QUrl url(text, QUrl::StrictMode);
    return StartOpener(url.toString(QUrl::FullyEncoded));
}

bool OpenDocument(std::u16string_view folder, std::u16string_view file) {
    const std::u16string path = JoinPath(folder, file);
    if (!FileExists(path))
        return false;
    const QUrl url = QUrl::fromLocalFile(QString::fromStdU16String(path));
    return StartOpener(url.toString(QUrl::FullyEncoded));
}

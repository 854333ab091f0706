#include "keyboard/platform/system/shell_execute.h"

#include "keyboard/platform/system/format.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

std::vector<std::u16string> SplitParameters(std::u16string_view parameters) {
    std::vector<std::u16string> arguments;
    std::u16string current;
    bool inArgument = false;
    bool quoted = false;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const char16_t c = parameters[i];
        if (c == u'\\' && i + 1 < parameters.size() && parameters[i + 1] == u'"') {
            current += u'"';
            inArgument = true;
            ++i;
        } else if (c == u'"') {
            quoted = !quoted;
            inArgument = true;
        } else if ((c == u' ' || c == u'\t') && !quoted) {
            if (inArgument)
                arguments.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.push_back(current);
    return arguments;
}

std::u16string FindOnScreenKeyboard() {
    for (const char16_t* name : kOnScreenKeyboards) {
        const QString path = QStandardPaths::findExecutable(QString::fromUtf16(name));
        if (!path.isEmpty())
            return path.toStdU16String();
    }
    return {};
}

bool ShellExecute(std::u16string_view verb, std::u16string_view file,
                  std::u16string_view parameters, std::u16string_view folder, int /*show*/) {
    if (!verb.empty() && verb != u"open")
        return false;
    if (QString::fromUtf16(file.data(), static_cast<int>(file.size()))
            .compare(QStringLiteral("osk.exe"), Qt::CaseInsensitive) == 0) {
        const std::u16string keyboard = FindOnScreenKeyboard();
        return !keyboard.empty() && QProcess::startDetached(QString::fromStdU16String(keyboard),
                                                            QStringList(), QString());
    }
    const std::string path = Utf16ToUtf8(file);
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        ::access(path.c_str(), X_OK) != 0)
        return false;
    // A bare name is the file in the current folder, never a program looked up in PATH.
    std::u16string program(file);
    if (program.find(u'/') == std::u16string::npos)
        program = u"./" + program;
    QStringList arguments;
    for (const std::u16string& argument : SplitParameters(parameters))
        arguments << QString::fromStdU16String(argument);
    return QProcess::startDetached(QString::fromStdU16String(program), arguments,
                                   QString::fromStdU16String(std::u16string(folder)));
}

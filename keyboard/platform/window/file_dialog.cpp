// File dialogs on Qt's own file dialog.
#include "keyboard/platform/window/file_dialog.h"

#include "keyboard/platform/window/window_constants.h"
#include "keyboard/platform/window/window_qt.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <atomic>

namespace {

std::u16string WithSlashes(std::u16string text) {
    std::replace(text.begin(), text.end(), u'\\', u'/');
    return text;
}

bool IsWildcard(std::u16string_view name) {
    return name.find_first_of(u"*?") != std::u16string_view::npos;
}

// A pattern as Qt matches it: the platform's "*.*" means every file, also one without a dot.
QString QtPattern(const std::u16string& pattern) {
    return pattern == u"*.*" ? QStringLiteral("*") : ToQString(pattern);
}

// "text (pattern pattern)", the form Qt takes its filters in.
QString QtFilter(const FileDialogFilter& filter) {
    QStringList patterns;
    for (const std::u16string& p : filter.patterns)
        patterns << QtPattern(p);
    return QStringLiteral("%1 (%2)").arg(ToQString(filter.description), patterns.join(u' '));
}

// The folder of the last file chosen; the user's home before the first. GUI thread.
QString g_lastFolder;

class QtFileDialogService : public FileDialogService {
public:
    std::optional<std::u16string> Choose(const FileDialogRequest& r) override {
        if (!qApp)
            return std::nullopt;
        QWidget* parent = nullptr;
        if (QWidget* w = WidgetOf(r.owner)) {
            if (w->window()->isVisible())
                parent = w->window();
        }
        // The owner's window may be destroyed inside the dialog's loop, and the dialog with it.
        QPointer<QFileDialog> dialog(new QFileDialog(parent));
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
        dialog->setAcceptMode(r.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog->setFileMode(r.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog->setOption(QFileDialog::DontConfirmOverwrite, !r.overwritePrompt);
        if (!r.defaultExtension.empty())
            dialog->setDefaultSuffix(ToQString(r.defaultExtension));

        QStringList filters;
        int selected = -1;
        // Descriptions that show their patterns already ("(*.kvx)") are shown alone.
        bool described = !r.filters.empty();
        for (const FileDialogFilter& f : r.filters) {
            described = described && !f.description.empty() && f.description.back() == u')';
            if (selected < 0 && !r.pattern.empty() &&
                std::find(f.patterns.begin(), f.patterns.end(), r.pattern) != f.patterns.end())
                selected = static_cast<int>(filters.size());
            filters << QtFilter(f);
        }
        if (!r.pattern.empty() && selected < 0) {
            filters.prepend(QtFilter(FileDialogFilter{r.pattern, {r.pattern}}));
            selected = 0;
        }
        dialog->setOption(QFileDialog::HideNameFilterDetails, described);
        if (!filters.isEmpty()) {
            dialog->setNameFilters(filters);
            dialog->selectNameFilter(filters[std::max(selected, 0)]);
        }
        if (!r.folder.empty())
            dialog->setDirectory(ToQString(r.folder));
        else
            dialog->setDirectory(g_lastFolder.isEmpty() ? QDir::homePath() : g_lastFolder);
        if (!r.fileName.empty())
            dialog->selectFile(ToQString(r.fileName));

        const int result = dialog->exec();
        if (!dialog)
            return std::nullopt;
        std::optional<std::u16string> chosen;
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty() && !files.first().isEmpty()) {
            chosen = FromQString(files.first());
            g_lastFolder = QFileInfo(files.first()).absolutePath();
        }
        delete dialog;
        return chosen;
    }
};

QtFileDialogService g_qtService;
std::atomic<FileDialogService*> g_fileDialogService{nullptr};

}  // namespace

FileDialogService* SetFileDialogService(FileDialogService* service) {
    FileDialogService* old = g_fileDialogService.exchange(service);
    return old ? old : &g_qtService;
}

FileDialogService* GetFileDialogService() {
    FileDialogService* s = g_fileDialogService.load();
    return s ? s : &g_qtService;
}

std::vector<FileDialogFilter> ParseFileDialogFilter(std::u16string_view filter) {
    std::vector<std::u16string_view> parts;
    size_t start = 0;
    while (start <= filter.size()) {
        const size_t bar = filter.find(u'|', start);
        const size_t end = bar == std::u16string_view::npos ? filter.size() : bar;
        const std::u16string_view part = filter.substr(start, end - start);
        if (part.empty())
            break;  // "||" or the end closes the list
        parts.push_back(part);
        start = end + 1;
    }
    std::vector<FileDialogFilter> filters;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        FileDialogFilter f;
        f.description = std::u16string(parts[i]);
        const std::u16string_view patterns = parts[i + 1];
        size_t at = 0;
        while (at <= patterns.size()) {
            const size_t semi = patterns.find(u';', at);
            const size_t end = semi == std::u16string_view::npos ? patterns.size() : semi;
            if (end > at)
                f.patterns.emplace_back(patterns.substr(at, end - at));
            at = end + 1;
        }
        if (!f.patterns.empty())
            filters.push_back(std::move(f));
    }
    return filters;
}

CFileDialog::CFileDialog(BOOL openFileDialog, const char16_t* defaultExt, const char16_t* fileName,
                         DWORD flags, const char16_t* filter, CWnd* parent)
    : m_pParent(parent) {
    m_request.open = openFileDialog;
    if (defaultExt) {
        std::u16string_view ext(defaultExt);
        if (!ext.empty() && ext.front() == u'.')
            ext.remove_prefix(1);
        m_request.defaultExtension = std::u16string(ext);
    }
    if (fileName) {
        const std::u16string name = WithSlashes(fileName);
        const size_t slash = name.rfind(u'/');
        std::u16string leaf = name;
        if (slash != std::u16string::npos) {
            m_request.folder = slash == 0 ? u"/" : name.substr(0, slash);
            leaf = name.substr(slash + 1);
        }
        if (IsWildcard(leaf))
            m_request.pattern = leaf;
        else
            m_request.fileName = leaf;
    }
    if (filter)
        m_request.filters = ParseFileDialogFilter(filter);
    m_request.overwritePrompt = !openFileDialog && (flags & OFN_OVERWRITEPROMPT);
    m_request.hideReadOnly = flags & OFN_HIDEREADONLY;
}

intptr_t CFileDialog::DoModal() {
    m_request.owner = m_pParent ? m_pParent->GetSafeHwnd() : nullptr;
    m_path.clear();
    const std::optional<std::u16string> chosen = GetFileDialogService()->Choose(m_request);
    if (!chosen || chosen->empty())
        return IDCANCEL;
    m_path = WithSlashes(*chosen);
    return IDOK;
}

std::u16string CFileDialog::GetFileName() const {
    const size_t slash = m_path.rfind(u'/');
    return slash == std::u16string::npos ? m_path : m_path.substr(slash + 1);
}

std::u16string CFileDialog::GetFileTitle() const {
    const std::u16string name = GetFileName();
    const size_t dot = name.rfind(u'.');
    return dot == std::u16string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::u16string CFileDialog::GetFileExt() const {
    const std::u16string name = GetFileName();
    const size_t dot = name.rfind(u'.');
    return dot == std::u16string::npos || dot == 0 ? u"" : name.substr(dot + 1);
}

std::u16string CFileDialog::GetFolderPath() const {
    const size_t slash = m_path.rfind(u'/');
    return slash == std::u16string::npos ? u"" : m_path.substr(0, slash + 1);
}

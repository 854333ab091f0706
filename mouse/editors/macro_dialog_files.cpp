// The macro page's macro files and macro list: saving, loading, new macros, new names, deleting,
// import and export.
#include "mouse/device/config_ini.h"
#include "mouse/device/settings_files.h"
#include "mouse/device/settings_paths.h"
#include "mouse/editors/macro_dialog.h"
#include "mouse/editors/macro_event_codes.h"
#include "mouse/editors/vel_gunset_dialog.h"
#include "mouse/editors/vel_list_item.h"
#include "mouse/platform/debug_log.h"
#include "mouse/widgets/file_dialogs.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_message_box.h"
#include "mouse/widgets/vel_push_button.h"

#include <QCheckBox>
#include <QDebug>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>

namespace {

const QString kMacroExtension = QStringLiteral(".MSMACRO");

// A decimal number in an edit; 0 when it holds none.
int editNumber(const QLineEdit* edit) {
    bool ok = false;
    const int value = edit->text().toInt(&ok);
    return ok ? value : 0;
}

bool macroFileExists(const QString& name) {
    const QString path = macroFilePath(name);
    return !path.isEmpty() && fileExists(path);
}

bool isListed(const QString& name) {
    const auto listed = macroListSlots();
    return std::find(listed.begin(), listed.end(), name) != listed.end();
}

}  // namespace

QString MacroDialog::macroNameOfRow(int row) const {
    QListWidgetItem* item = m_pMacroList->item(row);
    if (!item)
        return {};
    if (const auto* check = qobject_cast<const QCheckBox*>(m_pMacroList->itemWidget(item)))
        return check->text();
    return item->text();
}

QString MacroDialog::currentMacroName() const {
    return macroNameOfRow(m_pMacroList->currentRow());
}

void MacroDialog::appendMacroRow(const QString& name) {
    if (!m_bBatchMode) {
        m_pMacroList->addItem(name);
        return;
    }
    auto* item = new QListWidgetItem(m_pMacroList);
    auto* check = new QCheckBox(name, m_pMacroList);
    check->setStyleSheet(QStringLiteral("QCheckBox{color:rgb(255,255,255)}"));
    m_pMacroList->setItemWidget(item, check);
}

void MacroDialog::showWarning(const QString& heading, const QString& text) {
    VelMessageBox box(kMessageBoxNotice, QString(), heading, text, this, false);
    box.exec();
}

void MacroDialog::saveMacroFile(const QString& name) {
    MacroFileOptions options;
    options.defaultDelay = editNumber(m_pEditDefaultDelay);
    options.delayType = DelayType;
    for (size_t i = 0; i < m_pChkLoops.size() && options.loopType == 0; ++i) {
        if (m_pChkLoops[i]->pressedFlag())
            options.loopType = int(i) + 1;
    }
    options.loopTime = editNumber(m_pEditLoopTime);
    const QVector<MacroEvent> rows = events();
    if (!writeMacroFile(name, options, std::vector<MacroEvent>(rows.begin(), rows.end())))
        qCDebug(murionLog) << "Macro" << name << "not saved";
}

void MacroDialog::saveCurrentMacro() {
    if (m_pMacroList->count() > 0)
        saveMacroFile(currentMacroName());
}

void MacroDialog::applyLoadedOptions(const MacroFileContents& contents) {
    DelayType = static_cast<std::uint8_t>(contents.delayType);
    if (contents.delayType >= 0 && contents.delayType <= 2) {
        m_pChkRecordDelays->setSelected(contents.delayType == 1);
        m_pChkDefaultDelay->setSelected(contents.delayType == 2);
    }
    m_pEditDefaultDelay->setText(contents.defaultDelay);
    m_pEditLoopTime->setText(contents.loopTime);
    if (contents.loopType >= 0 && contents.loopType <= 3) {
        for (size_t i = 0; i < m_pChkLoops.size(); ++i)
            m_pChkLoops[i]->setSelected(contents.loopType == std::int64_t(i) + 1);
    }
}

void MacroDialog::loadMacroFile() {
    if (m_pMacroList->count() == 0) {
        m_pEditName->setText(QString());
        return;
    }
    const QString name = currentMacroName();
    m_pEditName->setText(name);
    const MacroFileContents contents = readMacroFileContents(name);
    applyLoadedOptions(contents);
    clearEvents();
    appendLoadedEvents(contents.events);
}

bool MacroDialog::addMacroToList(const QString& name) {
    const auto listed = macroListSlots();
    const auto freeSlot = std::find(listed.begin(), listed.end(), QString());
    const bool stored = freeSlot != listed.end();
    if (stored) {
        saveMacroListSlot(int(freeSlot - listed.begin()), name);
        appendMacroRow(name);
    }
    m_pMacroList->setCurrentRow(m_pMacroList->count() - 1);
    return stored;
}

void MacroDialog::removeMacroFromList(const QString& name) {
    const auto listed = macroListSlots();
    const auto held = std::find(listed.begin(), listed.end(), name);
    if (held == listed.end())
        return;
    for (int row = 0; row < m_pMacroList->count(); ++row) {
        if (macroNameOfRow(row) != name)
            continue;
        QListWidgetItem* item = m_pMacroList->item(row);
        delete m_pMacroList->itemWidget(item);
        delete m_pMacroList->takeItem(row);
        break;
    }
    m_pMacroList->update();
    saveMacroListSlot(int(held - listed.begin()), QString());
}

void MacroDialog::deleteMacroFile(const QString& name) {
    const QString path = macroFilePath(name);
    if (!path.isEmpty() && fileExists(path) && removeSettingsFile(path) != FileOperation::Done)
        qCDebug(murionLog) << "Could not remove" << path;
}

int MacroDialog::newMacro() {
    if (macroListCount() >= kMacroListSlots) {
        VelMessageBox box(kMessageBoxQuestion, QString(), QObject::tr("WARNING"),
                          QObject::tr("TOO MANY MACROS TO BE CREATE!"), this, false);
        box.exec();
        return 0;
    }
    QString name;
    for (int n = 1; name.isEmpty() || macroFileExists(name); ++n)
        name = QStringLiteral("name_%1").arg(n);
    qCDebug(murionLog) << macroFilePath(name);
    m_pChkRecordDelays->setSelected(false);
    m_pChkDefaultDelay->setSelected(false);
    for (VelPushButton* loop : m_pChkLoops)
        loop->setSelected(false);
    DelayType = 0;
    clearEvents();
    m_pEditDefaultDelay->setText(QStringLiteral("10"));
    m_pEditLoopTime->setText(QStringLiteral("1"));
    saveMacroFile(name);
    addMacroToList(name);
    m_pEditName->setText(name);
    return 1;
}

void MacroDialog::runGunSet() {
    if (macroListCount() >= kMacroListSlots) {
        VelMessageBox box(kMessageBoxQuestion, QString(), QObject::tr("WARNING"),
                          QObject::tr("TOO MANY MACROS TO BE CREATE!"), this, false);
        box.exec();
        return;
    }
    VelGunsetDialog editor(this, ScaleFactor(), Qt::FramelessWindowHint);
    if (editor.exec() != QDialog::Accepted)
        return;
    const QString wanted = editor.gunFileName;
    QString name = wanted;
    for (int n = 2; macroFileExists(name); ++n)
        name = wanted + QStringLiteral("_%1").arg(n);
    qCDebug(murionLog) << macroFilePath(name);
    m_pChkRecordDelays->setSelected(true);
    m_pChkDefaultDelay->setSelected(false);
    for (VelPushButton* loop : m_pChkLoops)
        loop->setSelected(false);
    DelayType = 1;
    clearEvents();
    m_pEditDefaultDelay->setText(QStringLiteral("10"));
    m_pEditLoopTime->setText(QStringLiteral("1"));
    m_pEditName->setText(name);
    editor.SaveMacroFile(name);
    addMacroToList(name);
    loadMacroFile();
}

void MacroDialog::renameMacro() {
    const int row = m_pMacroList->currentRow();
    if (row < 0)
        return;
    const QString wanted = m_pEditName->text();
    const QString old = macroNameOfRow(row);
    if (!isSafeFileName(wanted)) {
        showWarning(QObject::tr("Warning"), QObject::tr("THE NAME CAN NOT BE A FILE NAME!"));
        return;
    }
    QString name = wanted;
    for (int n = 2; macroFileExists(name); ++n)
        name = wanted + QStringLiteral("_%1").arg(n);
    if (macroFileExists(old) &&
        renameSettingsFile(macroFilePath(old), macroFilePath(name)) != FileOperation::Done) {
        qCDebug(murionLog) << "Could not rename" << macroFilePath(old);
        showWarning(QObject::tr("Warning"), QObject::tr("THE MACRO FILE CAN NOT BE RENAMED!"));
        return;
    }
    QListWidgetItem* item = m_pMacroList->item(row);
    if (auto* check = qobject_cast<QCheckBox*>(m_pMacroList->itemWidget(item)))
        check->setText(name);
    else
        item->setText(name);
    const auto listed = macroListSlots();
    if (const auto held = std::find(listed.begin(), listed.end(), old); held != listed.end())
        saveMacroListSlot(int(held - listed.begin()), name);
    m_pEditName->setText(name);
}

void MacroDialog::deleteCurrentMacro() {
    const int rows = m_pMacroList->count();
    if (rows == 0)
        return;
    const QString name = currentMacroName();
    m_strCurrentMacro = name;
    if (name.isEmpty())
        return;
    removeMacroFromList(name);
    deleteMacroFile(name);
    loadMacroFile();
    if (rows == 1)
        clearEvents();
}

bool MacroDialog::importMacroFile(const QString& path, bool batch) {
    QString name = QFileInfo(path).fileName();
    if (name.endsWith(kMacroExtension, Qt::CaseInsensitive))
        name.chop(kMacroExtension.size());
    qCDebug(murionLog) << "import" << name;
    if (!isSafeFileName(name)) {
        showWarning(QObject::tr("Warning"), QObject::tr("THE NAME CAN NOT BE A FILE NAME!"));
        return false;
    }
    if (macroFileExists(name) || isListed(name)) {
        if (!batch)
            showWarning(QObject::tr("Warning"), QObject::tr("Macro Exist!"));
        return false;
    }
    if (macroListCount() >= kMacroListSlots) {
        VelMessageBox box(kMessageBoxQuestion, QString(), QObject::tr("WARNING"),
                          QObject::tr("TOO MANY MACROS TO BE CREATE!"), this, false);
        box.exec();
        return false;
    }
    const QString target = macroFilePath(name);
    if (copySettingsFile(path, target, false, true) != FileOperation::Done) {
        qCDebug(murionLog) << "Could not copy" << path;
        return false;
    }
    return addMacroToList(name);
}

void MacroDialog::importMacros() {
    const QString caption = tr("Load Macro File"), filter = tr("Macro File(*.MSMACRO)");
    if (!m_bBatchMode) {
        const QString path = fileDialogs().openFileName(this, caption, QString(), filter);
        if (path.isEmpty() || !importMacroFile(path, false))
            return;
        m_pEditName->setText(currentMacroName());
        loadMacroFile();
        return;
    }
    for (const QString& path : fileDialogs().openFileNames(this, caption, QString(), filter)) {
        // A full list takes no more.
        if (macroListCount() >= kMacroListSlots)
            break;
        importMacroFile(path, true);
    }
}

void MacroDialog::exportMacros() {
    if (m_pMacroList->count() == 0)
        return;
    const QString caption = tr("Save Macro File");
    if (!m_bBatchMode) {
        const QString name = currentMacroName();
        const QString target =
            fileDialogs().saveFileName(this, caption, name, tr("Macro File(*.MSMACRO)"));
        const QString source = macroFilePath(name);
        if (target.isEmpty() || source.isEmpty() || !fileExists(source))
            return;
        // The dialog has confirmed replacing a file there; the macro's own file stays.
        if (copySettingsFile(source, target, true) != FileOperation::Done)
            qCDebug(murionLog) << "Could not copy" << source << "to" << target;
        return;
    }
    const QString folder = fileDialogs().existingFolder(this, caption, QStringLiteral("./"));
    if (folder.isEmpty())
        return;
    for (int row = 0; row < m_pMacroList->count(); ++row) {
        const auto* check =
            qobject_cast<const QCheckBox*>(m_pMacroList->itemWidget(m_pMacroList->item(row)));
        if (!check || !check->isChecked())
            continue;
        const QString source = macroFilePath(check->text());
        if (!source.isEmpty() &&
            copySettingsFile(source, folder + QLatin1Char('/') + check->text() + kMacroExtension,
                             false) != FileOperation::Done)
            qCDebug(murionLog) << "Could not copy" << source << "to" << folder;
    }
}

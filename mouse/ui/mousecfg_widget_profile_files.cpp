// The main window's saved profile files: the list of the product Config.ini, its menu, and ADD,
// DELETE, COPY, rename, SAVE (export) and LOAD (import). Every file operation runs before any
// list or name changes, so that a failure leaves every name naming the file it named.
#include "mouse/device/config_ini.h"
#include "mouse/device/mouse_settings.h"
#include "mouse/device/profile_file.h"
#include "mouse/device/settings_files.h"
#include "mouse/device/settings_paths.h"
#include "mouse/platform/debug_log.h"
#include "mouse/ui/mousecfg_widget.h"
#include "mouse/ui/profile_file_names.h"
#include "mouse/ui/vel_process_dialog.h"
#include "mouse/widgets/file_dialogs.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_message_box.h"
#include "mouse/widgets/vel_push_button.h"

#include <QDebug>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>

namespace {

// The menu's width, the same at every scale.
constexpr int kProfileFileMenuWidth = 152;

void notice(QWidget* parent, const QString& text) {
    VelMessageBox box(kMessageBoxNotice, QString(), QObject::tr("Warning"), text, parent, false);
    box.exec();
}

bool askYesNo(QWidget* parent, const QString& question) {
    VelMessageBox box(kMessageBoxQuestion, QString(), QObject::tr("Warning"), question, parent,
                      false);
    return box.exec() == 1;
}

}  // namespace

void MousecfgWidget::loadProfileFileList() {
    m_SavedProfiles = loadSavedProfileList(kSavedProfileSlots);
}

void MousecfgWidget::saveProfileFileList() {
    saveSavedProfileList(m_SavedProfiles);
}

void MousecfgWidget::rebuildProfileFileMenu() {
    m_pProfileFileMenu->clear();
    for (VelAction*& entry : m_pProfileFileActions) {
        delete entry;
        entry = nullptr;
    }
    for (int i = 0; i < m_SavedProfiles.size() && i < kSavedProfileSlots; ++i) {
        auto* entry = new VelAction(m_pProfileFileMenu);
        m_pProfileFileActions[size_t(i)] = entry;
        entry->setText(m_SavedProfiles[i]);
        m_pProfileFileMenu->addAction(entry);
        connect(entry, &QAction::triggered, this, &MousecfgWidget::onProfileFileAction);
    }
    if (!m_SavedProfiles.isEmpty())
        m_pProfileFileMenu->setFixedWidth(kProfileFileMenuWidth);
    m_pBtnNameApply->setMenu(m_pProfileFileMenu);
}

QString MousecfgWidget::currentProfileName() const {
    return LiveSettings.profileNames[size_t(windowProfileIndex())];
}

bool MousecfgWidget::isNameOfOtherProfile(const QString& name) const {
    const int current = windowProfileIndex();
    for (int i = 0; i < kProfileCount; ++i) {
        if (i != current && LiveSettings.profileNames[size_t(i)] == name)
            return true;
    }
    return false;
}

bool MousecfgWidget::savedListHasRoom() {
    if (m_SavedProfiles.size() < kSavedProfileSlots)
        return true;
    notice(this, QObject::tr("THE PROFILE LIST IS FULL."));
    return false;
}

void MousecfgWidget::onProfileFileAction() {
    const auto found =
        std::find(m_pProfileFileActions.begin(), m_pProfileFileActions.end(), sender());
    if (!sender() || found == m_pProfileFileActions.end())
        return;
    const QString name = (*found)->text();
    if (isNameOfOtherProfile(name)) {
        notice(this, QObject::tr("Profile is Already Used!"));
        return;
    }
    if (!isSafeFileName(name)) {
        notice(this, QObject::tr("THE NAME CAN NOT BE A FILE NAME!"));
        return;
    }
    const int current = windowProfileIndex();
    m_pEditProfileName->setText(name);
    LiveSettings.profileNames[size_t(current)] = name;
    MouseProfile& profile = LiveSettings.profiles[size_t(current)];
    loadProfileFile(&profile, name);
    profile.ProfileName = name;
    refreshSubWindows();
}

QString MousecfgWidget::addProfileFile() {
    const auto onBoard = [](const QString& name) {
        return std::find(LiveSettings.profileNames.begin(), LiveSettings.profileNames.end(),
                         name) != LiveSettings.profileNames.end();
    };
    QString name;
    for (int n = 1;; ++n) {
        name = QStringLiteral("Profile %1").arg(n);
        if (!fileExists(profileFilePath(name)) && !m_SavedProfiles.contains(name) && !onBoard(name))
            break;
    }
    if (copySettingsFile(defaultProfileFilePath(), profileFilePath(name), false) !=
        FileOperation::Done) {
        qCDebug(murionLog) << "Cannot copy the default profile to" << profileFilePath(name);
        notice(this, QObject::tr("THE PROFILE FILE CAN NOT BE WRITTEN!"));
        return {};
    }
    m_SavedProfiles.append(name);
    saveProfileFileList();
    return name;
}

void MousecfgWidget::addProfileCommand() {
    if (!savedListHasRoom())
        return;
    const QString name = addProfileFile();
    if (name.isEmpty())
        return;
    const int current = windowProfileIndex();
    m_pEditProfileName->setText(name);
    LiveSettings.profileNames[size_t(current)] = name;
    rebuildProfileFileMenu();
    loadProfileFile(&LiveSettings.profiles[size_t(current)], name);
    refreshSubWindows();
}

QString MousecfgWidget::nextFreeProfileFileName(int position) const {
    if (position < 0 || position >= m_SavedProfiles.size())
        return {};
    const QString deleted = m_SavedProfiles[position];
    const int first = position + 1 < m_SavedProfiles.size() ? position + 1 : position - 1;
    for (int candidate = first; candidate >= 0; --candidate) {
        const QString& name = m_SavedProfiles[candidate];
        if (candidate == position || name == deleted || !isSafeFileName(name) ||
            isNameOfOtherProfile(name))
            continue;
        return name;
    }
    return {};
}

bool MousecfgWidget::deleteProfileFile(const QString& name) {
    const int position = int(m_SavedProfiles.indexOf(name));
    if (position < 0) {
        qCDebug(murionLog) << "deleteProfileFile:" << name << "is not listed";
        return false;
    }
    const QString replacement = nextFreeProfileFileName(position);
    if (replacement.isEmpty()) {
        notice(this, QObject::tr("NO OTHER PROFILE CAN TAKE THE PLACE OF THIS ONE."));
        return false;
    }
    const QString path = profileFilePath(name);
    if (fileExists(path) && removeSettingsFile(path) != FileOperation::Done) {
        qCDebug(murionLog) << "Cannot remove" << path;
        notice(this, QObject::tr("THE PROFILE FILE CAN NOT BE DELETED!"));
        return false;
    }
    m_SavedProfiles.removeAt(position);
    m_pEditProfileName->setText(replacement);
    LiveSettings.profileNames[size_t(windowProfileIndex())] = replacement;
    saveProfileFileList();
    // The stored name of the current profile must not name the removed file.
    saveProfileNames(LiveSettings);
    return true;
}

void MousecfgWidget::deleteProfileCommand() {
    const QString name = currentProfileName();
    if (m_SavedProfiles.size() < 2) {
        notice(this, QObject::tr("AT LEAST ONE PROFILE TO BE RETAINED."));
        return;
    }
    if (isDefaultProfileName(name)) {
        notice(this, QObject::tr("The default Profile cannot be deleted or renamed."));
        return;
    }
    if (isNameOfOtherProfile(name)) {
        notice(this, QObject::tr("Profile is Already Used!"));
        return;
    }
    if (!askYesNo(this, QObject::tr("Are you sure you want delete this profile?")))
        return;
    if (!deleteProfileFile(name))
        return;
    rebuildProfileFileMenu();
    loadProfileFile(&LiveSettings.profiles[size_t(windowProfileIndex())], currentProfileName());
    refreshSubWindows();
}

void MousecfgWidget::copyProfileCommand() {
    if (!savedListHasRoom())
        return;
    const QString current = currentProfileName();
    if (!isSafeFileName(current)) {
        notice(this, QObject::tr("THE NAME CAN NOT BE A FILE NAME!"));
        return;
    }
    const auto taken = [this](const QString& name) {
        return fileExists(profileFilePath(name)) || m_SavedProfiles.contains(name) ||
               isNameOfOtherProfile(name);
    };
    QString target = current + QStringLiteral(" copy");
    for (int n = 2; taken(target); ++n)
        target = current + QStringLiteral(" copy %1").arg(n);
    if (!profileNameFits(target)) {
        notice(this, QObject::tr("THE NAME CAN NOT BE A FILE NAME!"));
        return;
    }
    const QString source = profileFilePath(current);
    if (copySettingsFile(source, profileFilePath(target), false) != FileOperation::Done) {
        qCDebug(murionLog) << "Cannot copy" << source << "to" << profileFilePath(target);
        notice(this, QObject::tr("THE PROFILE FILE CAN NOT BE WRITTEN!"));
        return;
    }
    m_SavedProfiles.append(target);
    LiveSettings.profileNames[size_t(windowProfileIndex())] = target;
    m_pEditProfileName->setText(target);
    saveProfileFileList();
    rebuildProfileFileMenu();
}

void MousecfgWidget::exportProfileCommand() {
    const QString path = fileDialogs().saveFileName(this, tr("Save Profile File"), QString(),
                                                    tr("Profile File(*.prof)"));
    if (path.isEmpty())
        return;
    const QString source = profileFilePath(currentProfileName());
    if (fileExists(source))
        saveMouseName(currentProductName(), source);
    // The save dialog has confirmed replacing a file that exists.
    if (copySettingsFile(source, path, true) != FileOperation::Done) {
        qCDebug(murionLog) << "Cannot export" << source << "to" << path;
        notice(this, QObject::tr("THE PROFILE FILE CAN NOT BE WRITTEN!"));
    }
}

void MousecfgWidget::importProfileCommand() {
    if (!savedListHasRoom())
        return;
    const QString path = fileDialogs().openFileName(this, tr("Load Profile File"), QString(),
                                                    tr("Profile File(*.prof)"));
    if (path.isEmpty())
        return;
    const QString name = importedProfileName(path);
    qCDebug(murionLog) << name;
    if (loadMouseName(path) != currentProductName()) {
        notice(this, QObject::tr("The file is not match current mouse!"));
        return;
    }
    if (!isSafeFileName(name) || !profileNameFits(name)) {
        notice(this, QObject::tr("THE NAME CAN NOT BE A FILE NAME!"));
        return;
    }
    const QString target = profileFilePath(name);
    if (fileExists(target)) {
        notice(this, QObject::tr("Profile Exist!"));
        return;
    }
    if (isNameOfOtherProfile(name)) {
        notice(this, QObject::tr("Profile is Already Used!"));
        return;
    }
    if (copySettingsFile(path, target, false) != FileOperation::Done) {
        qCDebug(murionLog) << "Cannot copy" << path << "to" << target;
        notice(this, QObject::tr("THE PROFILE FILE CAN NOT BE WRITTEN!"));
        return;
    }
    if (!m_SavedProfiles.contains(name))
        m_SavedProfiles.append(name);
    saveProfileFileList();
    rebuildProfileFileMenu();
    const int current = windowProfileIndex();
    loadProfileFile(&LiveSettings.profiles[size_t(current)], name);
    refreshSubWindows();
    LiveSettings.profileNames[size_t(current)] = name;
    m_pEditProfileName->setText(name);

    VelProcessDialog progress;
    progress.ScheduleUpdate();
    progress.exec();
}

void MousecfgWidget::slotProfileNameChange() {
    const int current = windowProfileIndex();
    const QString old = currentProfileName();
    if (isDefaultProfileName(old)) {
        notice(this, QObject::tr("The default Profile cannot be deleted or renamed."));
        m_pEditProfileName->setText(old);
        return;
    }
    const QString wanted = m_pEditProfileName->text();
    if (!isSafeFileName(wanted) || !profileNameFits(wanted)) {
        notice(this, QObject::tr("THE NAME CAN NOT BE A FILE NAME!"));
        return;
    }
    if (fileExists(profileFilePath(wanted)) || m_SavedProfiles.contains(wanted)) {
        notice(this, QObject::tr("Profile Exist!"));
        return;
    }
    if (isNameOfOtherProfile(wanted)) {
        notice(this, QObject::tr("Profile is Already Used!"));
        return;
    }
    if (renameSettingsFile(profileFilePath(old), profileFilePath(wanted)) != FileOperation::Done) {
        qCDebug(murionLog) << "Cannot rename" << profileFilePath(old) << "to" << wanted;
        notice(this, QObject::tr("THE PROFILE FILE CAN NOT BE RENAMED!"));
        m_pEditProfileName->setText(old);
        return;
    }
    const int listed = int(m_SavedProfiles.indexOf(old));
    if (listed >= 0)
        m_SavedProfiles[listed] = wanted;
    LiveSettings.profileNames[size_t(current)] = wanted;
    LiveSettings.profiles[size_t(current)].ProfileName = wanted;
    rebuildProfileFileMenu();
    saveProfileFileList();
    saveProfileNames(LiveSettings);
}

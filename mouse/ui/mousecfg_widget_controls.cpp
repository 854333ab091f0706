// The main window's own controls, their texts and the language switch.
#include "mouse/device/config_ini.h"
#include "mouse/device/mouse_settings.h"
#include "mouse/device/product_protocol.h"
#include "mouse/device/settings_paths.h"
#include "mouse/editors/macro_dialog.h"
#include "mouse/editors/vel_btn_window.h"
#include "mouse/platform/debug_log.h"
#include "mouse/ui/languages.h"
#include "mouse/ui/marker_tables.h"
#include "mouse/ui/mousecfg_widget.h"
#include "mouse/ui/skin_pictures.h"
#include "mouse/ui/vel_color_window.h"
#include "mouse/ui/vel_dpi_window.h"
#include "mouse/ui/vel_lift_off_distance.h"
#include "mouse/ui/vel_point_speed.h"
#include "mouse/ui/vel_report_rate.h"
#include "mouse/widgets/configured_font.h"
#include "mouse/widgets/menu_style_sheet.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QTranslator>

namespace {

constexpr int kProfileNameMaxLength = 100;
constexpr int kLanguageMenuWidth = 105;
constexpr int kModeMenuWidth = 152;

QVector<QString> tabButtonPictures() {
    return skinPictures({"tabbutton-1", "tabbutton-3", "tabbutton-2"});
}

QPalette whiteTextPalette() {
    QPalette palette;
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(Qt::white));
    return palette;
}

// "<tr text> <n>", the caption of profile buttons and Mode entries.
QString numbered(const char* text, int n) {
    return QObject::tr(text) + QStringLiteral(" %1").arg(n);
}

void setCaption(VelPushButton* button, const QString& caption) {
    button->m_strCaption = caption;
    button->update();
}

void setText(VelLabel* label, const QString& text) {
    label->m_strText = text;
    label->update();
}

}  // namespace

VelPushButton* MousecfgWidget::createTableButton(const char* name, const QVector<QString>& pictures,
                                                 const QRect& base) {
    auto* button = new VelPushButton(pictures, this);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(base);
    m_PlacedControls.append({button, base});
    m_TableButtons.append(button);
    return button;
}

void MousecfgWidget::buildUi() {
    // 1. White text for the labels on the dark skin.
    const QPalette white = whiteTextPalette();

    // 2. The controls at their base rectangles; the layout pass places them at the scale.
    m_pLblVersion = new VelLabel(this);
    m_pLblVersion->setObjectName(QStringLiteral("m_pLblVersion"));
    m_pLblVersion->setPalette(white);
    m_pLblVersion->m_iAlignment = Qt::AlignLeft;
    m_pLblVersion->setGeometry(807, 594, 140, 20);
    m_PlacedControls.append({m_pLblVersion, QRect(807, 594, 140, 20)});

    m_pBtnClose = createTableButton("m_pBtnClose", skinPictures({"close-1", "close-2", "close-3"}),
                                    QRect(924, 33, 19, 19));
    SetScaledGeometry(m_pBtnClose, m_dScale, 924, 33, 19, 19);
    m_pBtnMin = createTableButton("m_pBtnMin", skinPictures({"min-1", "min-2", "min-3"}),
                                  QRect(903, 33, 19, 19));
    m_pBtnProfileSave =
        createTableButton("m_pBtnProfileSave",
                          skinPictures({"profile_import1", "profile_import2", "profile_import2"}),
                          QRect(143, 180, 31, 24));
    m_pBtnProfileLoad =
        createTableButton("m_pBtnProfileLoad",
                          skinPictures({"profile_export1", "profile_export1", "profile_export1"}),
                          QRect(112, 180, 31, 24));
    m_pBtnProfileReset = createTableButton(
        "m_pBtnProfileReset", skinPictures({"profile_reset1", "profile_reset2", "profile_reset2"}),
        QRect(205, 180, 31, 24));
    m_pBtnProfileAdd = createTableButton(
        "m_pBtnProfileAdd", skinPictures({"profile_add1", "profile_add2", "profile_add2"}),
        QRect(50, 180, 31, 24));
    m_pBtnProfileDelete = createTableButton(
        "m_pBtnProfileDelete", skinPictures({"profile_del1", "profile_del2", "profile_del2"}),
        QRect(81, 180, 31, 24));
    m_pBtnProfileCopy = createTableButton(
        "m_pBtnProfileCopy", skinPictures({"profile_copy1", "profile_copy2", "profile_copy2"}),
        QRect(174, 180, 31, 24));
    m_pBtnResetAll =
        createTableButton("m_pBtnResetAll", tabButtonPictures(), QRect(308, 563, 128, 30));
    m_pBtnOk = createTableButton("m_pBtnOk", tabButtonPictures(), QRect(439, 563, 76, 30));
    m_pBtnCancel = createTableButton("m_pBtnCancel", tabButtonPictures(), QRect(518, 563, 76, 30));
    m_pBtnApply = createTableButton("m_pBtnApply", tabButtonPictures(), QRect(597, 563, 76, 30));

    m_pLanguageMenu = new QMenu(this);
    m_pLanguageMenu->setObjectName(QStringLiteral("m_pLanguageMenu"));
    m_pLanguageMenu->setFixedWidth(scaledLength(kLanguageMenuWidth, m_dScale));
    m_pLanguageMenu->setStyleSheet(MenuStyleSheet);
    for (int i = 0; i < kLanguageCount; ++i) {
        m_pLanguageActions[i] = new VelAction(languageName(i), this);
        m_pLanguageMenu->addAction(m_pLanguageActions[i]);
        connect(m_pLanguageActions[i], &QAction::triggered, this,
                &MousecfgWidget::onLanguageAction);
    }
    m_pBtnLanguage = createTableButton("m_pBtnLanguage", skinPictures({"lang", "lang", "lang"}),
                                       QRect(774, 33, 105, 20));
    m_pBtnLanguage->setMenu(m_pLanguageMenu);
    m_pBtnMode =
        createTableButton("m_pBtnMode", skinPictures({"profilesel", "profilesel", "profilesel"}),
                          QRect(68, 213, 150, 29));
    for (VelPushButton* button : {m_pBtnLanguage, m_pBtnMode})
        button->setDropDownPictures(true);

    for (int i = 0; i < int(m_pBtnProfiles.size()); ++i) {
        auto* button = new VelPushButton(
            skinPictures({"ProfileButton-1", "ProfileButton-2", "ProfileButton-3"}), this);
        button->setObjectName(QStringLiteral("m_pBtnProfiles%1").arg(i));
        button->setGeometry(0, 0, 0, 0);
        button->setSelectable(true);
        m_TableButtons.append(button);
        m_pBtnProfiles[i] = button;
    }
    for (int i = 0; i < int(m_pBtnTabs.size()); ++i) {
        m_pBtnTabs[i] = createTableButton(qPrintable(QStringLiteral("m_pBtnTabs%1").arg(i)),
                                          tabButtonPictures(), QRect(69, 268 + 34 * i, 154, 29));
        m_pBtnTabs[i]->setSelectable(true);
    }
    m_pBtnFront = createTableButton("m_pBtnFront", tabButtonPictures(), QRect(500, 321, 96, 20));
    m_pBtnFront->setSelectable(true);
    m_pBtnSide = createTableButton("m_pBtnSide", tabButtonPictures(), QRect(631, 321, 96, 20));
    m_pBtnSide->setSelectable(true);

    const auto pictureLabel = [this](const char* name, const QRect& base) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        label->setGeometry(base);
        m_PlacedControls.append({label, base});
        return label;
    };
    m_pLblFrontPicture = pictureLabel("m_pLblFrontPicture", QRect(287, 56, 661, 262));
    m_pLblSidePicture = pictureLabel("m_pLblSidePicture", QRect(287, 56, 661, 262));
    m_pLblSidePicture->hide();
    m_pLblLogo = pictureLabel("m_pLblLogo", QRect(727, 560, 220, 58));
    m_pLblLogo->hide();

    // 3. Markers, placed per product; their captions are their numbers.
    const auto marker = [this](const QString& name, const QVector<QString>& pictures) {
        auto* button = new VelPushButton(pictures, this);
        button->setObjectName(name);
        button->setGeometry(0, 0, 0, 0);
        button->setSelectable(true);
        m_TableButtons.append(button);
        return button;
    };
    for (int i = 0; i < kFrontMarkerCount; ++i) {
        m_pFrontMarkers[i] = marker(QStringLiteral("m_pFrontMarkers%1").arg(i),
                                    skinPictures({"btn_2", "btn_1", "btn_1"}));
        m_pFrontMarkers[i]->m_strCaption = QString::number(i + 1);
    }
    for (int i = 0; i < kSideMarkerCount; ++i) {
        m_pSideMarkers[i] = marker(QStringLiteral("m_pSideMarkers%1").arg(i),
                                   skinPictures({"btn_2", "btn_1", "btn_1"}));
        m_pSideMarkers[i]->m_strCaption = QString::number(i + 1);
    }
    const bool set2 = wheelSet2AtConstruction(currentProductName().toStdString());
    m_pWheelUpMarker = marker(QStringLiteral("m_pWheelUpMarker"), wheelUpPictures(set2));
    m_pWheelDownMarker = marker(QStringLiteral("m_pWheelDownMarker"), wheelDownPictures(set2));

    // 4. The product's pictures and base marker places; front marker 0 selected.
    loadMouseImages();
    selectButtonMarker(0, 0);

    // 5. The Mode button's menu of the on-board profiles.
    m_pModeMenu = new QMenu(this);
    m_pModeMenu->setObjectName(QStringLiteral("m_pModeMenu"));
    m_pModeMenu->setFixedWidth(scaledLength(kModeMenuWidth, m_dScale));
    m_pModeMenu->setStyleSheet(MenuStyleSheet);
    rebuildModeMenu();
    m_pBtnMode->setMenu(m_pModeMenu);

    // 6. The menu of the saved profile files; its entries come with the list.
    m_pProfileFileMenu = new QMenu(this);
    m_pProfileFileMenu->setObjectName(QStringLiteral("m_pProfileFileMenu"));
    m_pProfileFileMenu->setFixedWidth(scaledLength(kModeMenuWidth, m_dScale));
    m_pProfileFileMenu->setStyleSheet(MenuStyleSheet);

    // 7. The profile-name edit, dark like the window, with black tooltips in light text.
    m_pEditProfileName = new QLineEdit(this);
    m_pEditProfileName->setObjectName(QStringLiteral("m_pEditProfileName"));
    m_pEditProfileName->setGeometry(68, 479, 134, 22);
    m_PlacedControls.append({m_pEditProfileName, QRect(68, 479, 134, 22)});
    m_pEditProfileName->setMaxLength(kProfileNameMaxLength);
    m_pEditProfileName->setAlignment(Qt::AlignCenter);
    m_pEditProfileName->setStyleSheet(
        QStringLiteral("QLineEdit{border-width:2px;background-color:rgb(30,30,30);color:white}"
                       "QToolTip{background-color:black;color:white}"));
    connect(m_pEditProfileName, &QLineEdit::returnPressed, this,
            &MousecfgWidget::slotProfileNameChange);
    m_pBtnNameApply = createTableButton(
        "m_pBtnNameApply", skinPictures({"profile_apply1", "profile_apply1", "profile_apply1"}),
        QRect(202, 479, 16, 22));
    m_pLblName = new VelLabel(this);
    m_pLblName->setObjectName(QStringLiteral("m_pLblName"));
    m_pLblName->setPalette(white);
    m_pLblName->setGeometry(69, 458, 150, 18);
    m_PlacedControls.append({m_pLblName, QRect(69, 458, 150, 18)});
}

int MousecfgWidget::modeEntryCount() const {
    return protocolOfModel().threeProfiles ? 3 : int(m_pModeActions.size());
}

int MousecfgWidget::windowProfileIndex() const {
    return validIndex(currentProfileIndex(LiveSettings), modeEntryCount());
}

void MousecfgWidget::rebuildModeMenu() {
    m_pModeMenu->clear();
    const int entries = modeEntryCount();
    for (int i = 1; i <= int(m_pModeActions.size()); ++i) {
        delete m_pModeActions[i - 1];
        m_pModeActions[i - 1] = nullptr;
        if (i > entries)
            continue;
        auto* action = new VelAction(this);
        action->setObjectName(QStringLiteral("m_pModeActions%1").arg(i - 1));
        m_pModeMenu->addAction(action);
        action->setText(numbered("Mode", i));
        connect(action, &QAction::triggered, this, &MousecfgWidget::onProfileActionTriggered);
        m_pModeActions[i - 1] = action;
    }
}

QString MousecfgWidget::languageActionText(int language) const {
    const VelAction* action = isLanguageIndex(language) ? m_pLanguageActions[language] : nullptr;
    if (!action)
        action = m_pLanguageActions[0];
    return action ? action->text() : languageName(0);
}

void MousecfgWidget::retranslateUi() {
    // 1 - 3. The version, the name edit's tooltip and the NAME label.
    setText(m_pLblVersion, QObject::tr("Version") + QStringLiteral(" : 1.0.56"));
    m_pEditProfileName->setToolTip(QObject::tr("Press Enter To Apply"));
    setText(m_pLblName, QObject::tr("NAME"));

    // 4, 5. The profile-file buttons' tooltips, the command buttons' and tabs' captions.
    m_pBtnProfileSave->setToolTip(QObject::tr("SAVE"));
    m_pBtnProfileLoad->setToolTip(QObject::tr("LOAD"));
    m_pBtnProfileReset->setToolTip(QObject::tr("RESET"));
    m_pBtnProfileAdd->setToolTip(QObject::tr("ADD"));
    m_pBtnProfileDelete->setToolTip(QObject::tr("DELETE"));
    m_pBtnProfileCopy->setToolTip(QObject::tr("COPY"));
    setCaption(m_pBtnResetAll, QObject::tr("Reset All"));
    setCaption(m_pBtnOk, QObject::tr("OK"));
    setCaption(m_pBtnCancel, QObject::tr("Cancel"));
    setCaption(m_pBtnApply, QObject::tr("Apply"));
    setCaption(m_pBtnTabs[0], QObject::tr("LIGHTING"));
    setCaption(m_pBtnTabs[1], QObject::tr("CUSTOMIZE"));
    setCaption(m_pBtnTabs[2], QObject::tr("DPI"));
    setCaption(m_pBtnTabs[3], QObject::tr("MACRO"));

    // 6. The language names stay untranslated.
    for (int i = 0; i < kLanguageCount; ++i)
        m_pLanguageActions[i]->setText(languageName(i));
    setCaption(m_pBtnLanguage, languageActionText(m_iLanguage));

    // 7, 8. The view buttons, the Profile buttons and the Mode menu's entries.
    setCaption(m_pBtnFront, QObject::tr("Front"));
    setCaption(m_pBtnSide, QObject::tr("Side"));
    for (int i = 1; i <= int(m_pBtnProfiles.size()); ++i) {
        setCaption(m_pBtnProfiles[i - 1], numbered("Profile", i));
        if (m_pModeActions[i - 1])
            m_pModeActions[i - 1]->setText(numbered("Mode", i));
    }

    // 9. A stored profile without a Mode entry shows as the first.
    if (const VelAction* mode = m_pModeActions[windowProfileIndex()])
        setCaption(m_pBtnMode, mode->text());

    // 10. The pages' own texts.
    if (m_pBtnWindow)
        m_pBtnWindow->retranslateUi();
    if (m_pDpiWindow)
        m_pDpiWindow->retranslateUi();
    if (m_pPointSpeed)
        m_pPointSpeed->retranslateUi();
    if (m_pReportRate)
        m_pReportRate->retranslateUi();
    if (m_pLiftOff)
        m_pLiftOff->Retranslate();
    if (m_pColorWindow)
        m_pColorWindow->retranslateUi();
    if (m_pMacroDialog)
        m_pMacroDialog->retranslateUi();

    // 11. Everything placed and sized again at the scale, the new texts included.
    layoutForScale();
}

void MousecfgWidget::installTranslation() {
    CurrentLanguageId = m_iLanguage = loadLanguageId();
    m_pTranslator = new QTranslator;
    m_pQtTranslator = new QTranslator;
    // Any other stored value installs nothing and stays stored as it is.
    if (!isLanguageIndex(m_iLanguage))
        return;
    installQtTranslation(m_iLanguage);
    const QString file = languageFilePath(m_iLanguage);
    if (m_pTranslator->load(file))
        QCoreApplication::installTranslator(m_pTranslator);
    else
        qCDebug(murionLog) << "Cannot load the translation" << file;
}

void MousecfgWidget::onLanguageAction() {
    // 1. The chosen language and its translation file.
    const auto* action = qobject_cast<QAction*>(sender());
    bool loaded = false;
    for (int i = 0; i < kLanguageCount; ++i) {
        if (action == nullptr || action != m_pLanguageActions[i])
            continue;
        m_iLanguage = i;
        loaded = m_pTranslator->load(languageFilePath(i));
        CurrentLanguageId = i;
        if (!loaded)
            qCDebug(murionLog) << "Cannot load the translation" << languageFilePath(i);
    }
    // 2, 3. The choice is kept even when its file did not load, so the next start tries again.
    setCaption(m_pBtnLanguage, languageActionText(m_iLanguage));
    saveLanguageId(m_iLanguage);
    // 4. The one translator stays in the application's list once.
    if (loaded) {
        installQtTranslation(m_iLanguage);
        QCoreApplication::removeTranslator(m_pTranslator);
        QCoreApplication::installTranslator(m_pTranslator);
        retranslateUi();
    }
}

void MousecfgWidget::installQtTranslation(int language) {
    QCoreApplication::removeTranslator(m_pQtTranslator);
    const QString file = qtTranslationFilePath(language);
    if (file.isEmpty())
        return;
    if (m_pQtTranslator->load(file))
        QCoreApplication::installTranslator(m_pQtTranslator);
    else
        qCDebug(murionLog) << "Cannot load Qt's translation" << file;
}

void MousecfgWidget::showCurrentProfile() {
    const int profile = windowProfileIndex();
    // The text the profile's Mode entry carries, also while the menu is still the previous
    // product's (the switches rebuild it last).
    setCaption(m_pBtnMode, numbered("Mode", profile + 1));
    m_pEditProfileName->setText(LiveSettings.profileNames[profile]);
}

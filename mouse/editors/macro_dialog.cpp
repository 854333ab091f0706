#include "mouse/editors/macro_dialog.h"

#include "mouse/editors/key_window_parts.h"
#include "mouse/editors/vel_tree_item.h"
#include "mouse/editors/vel_tree_widget.h"
#include "mouse/platform/debug_log.h"
#include "mouse/widgets/configured_font.h"
#include "mouse/widgets/program_folder.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"

#include <QDebug>
#include <QIntValidator>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cmath>

MacroDialog* g_pMacroDialog = nullptr;

namespace {

// Texts of the tree's top-level items, before translation.
constexpr std::array<const char*, MacroDialog::kTreeItems> kTreeTexts = {
    QT_TRANSLATE_NOOP("QObject", "LEFT CLICK"),  QT_TRANSLATE_NOOP("QObject", "MIDDLE CLICK"),
    QT_TRANSLATE_NOOP("QObject", "RIGHT CLICK"), QT_TRANSLATE_NOOP("QObject", "FORWARD"),
    QT_TRANSLATE_NOOP("QObject", "BACKWARD"),    QT_TRANSLATE_NOOP("QObject", "MOVE LEFT"),
    QT_TRANSLATE_NOOP("QObject", "MOVE RIGHT"),  QT_TRANSLATE_NOOP("QObject", "MOVE UP"),
    QT_TRANSLATE_NOOP("QObject", "MOVE DOWN")};
// The pictures of the move rows, relative to the working directory.
constexpr std::array<const char*, 4> kMoveRowPictures = {"./skin/left", "./skin/right", "./skin/up",
                                                         "./skin/down"};

const QString kEventListStyle = QStringLiteral(
    "QListWidget{background-color: rgb(30,30,30); }QListWidget{border:1px solid gray; "
    "color:white; }QListWidget::Item{height:%1;}QListWidget::Item:hover{background:rgb(29,28,29);"
    "}QListWidget::item:selected{background:red; color:white;}QListWidget::item:selected:!active{"
    "border-width:0px; background:red; color:white;}VelListItem,VelListItem *{color:white;}");
const QString kMacroListStyle = QStringLiteral(
    "QListWidget{background-color:rgb(30,30,30);outline:0;}QListWidget{border:1px solid gray; "
    "color:white; }QListWidget::Item{height:%1;border:0.5px solid gray;}QListWidget::Item:hover{"
    "background:rgb(29,28,29);}QListWidget::item:selected{border-width:0px; background:red; "
    "color:white;}QListWidget::item:selected:!active{border-width:0px; background:red;}");
const QString kScrollBarStyle = QStringLiteral("QScrollBar{width:10px;background:rgb(30,30,30);}");

void setCaption(VelPushButton* button, const QString& text) {
    button->m_strCaption = text;
    button->update();
}

}  // namespace

MacroDialog::MacroDialog(QWidget* parent) : QWidget(parent) {
    DelayType = 0;
    m_iEditingRow = -1;
    g_pMacroDialog = this;
    m_strCurrentMacro.clear();
    const QString skin = applicationFolderPath() + QStringLiteral("/skin/");
    m_KeyDownIcon = QIcon(skin + QStringLiteral("iconstart11.png"));
    m_KeyUpIcon = QIcon(skin + QStringLiteral("iconstart21.png"));
    m_MouseIcon = QIcon(skin + QStringLiteral("mouse_move.png"));
    m_DelayIcon = QIcon(skin + QStringLiteral("icondelay.png"));
    buildUi();
    loadMacroList();
    // Its layout pass loads the selected macro.
    retranslateUi();
}

MacroDialog::~MacroDialog() {
    // No key may reach a destroyed page.
    if (m_hHook)
        removeKeyboardHook(m_hHook);
    m_hHook = nullptr;
    if (g_pMacroDialog == this)
        g_pMacroDialog = nullptr;
}

void MacroDialog::place(QWidget* widget, const QRect& base) {
    m_Placed.append({widget, base});
    const double s = ScaleFactor();
    widget->setGeometry(scaledLength(base.x(), s), scaledLength(base.y(), s),
                        scaledLength(base.width(), s), scaledLength(base.height(), s));
}

VelPushButton* MacroDialog::createButton(const QVector<QString>& pictures, const QRect& base) {
    auto* button = new VelPushButton(pictures, this);
    if (base.isValid())
        place(button, base);
    else
        button->setGeometry(QRect());
    connect(button, &QPushButton::clicked, this, &MacroDialog::onDialogButtonClicked);
    return button;
}

VelPushButton* MacroDialog::createTabButton(const QRect& base) {
    const QString skin = applicationFolderPath() + QStringLiteral("/skin/");
    return createButton({skin + "tabbutton-1.png", skin + "tabbutton-3.png",
                         skin + "tabbutton-2.png", skin + "tabbutton-1.png"},
                        base);
}

VelPushButton* MacroDialog::createIconButton(const char* name, const QRect& base) {
    QVector<QString> pictures;
    for (int look = 1; look <= 4; ++look)
        pictures.append(skinPicturePath(QLatin1String(name) + QString::number(look) + ".png"));
    return createButton(pictures, base);
}

VelPushButton* MacroDialog::createCheckButton(const QRect& base) {
    VelPushButton* check = createButton({skinPicturePath(QStringLiteral("checkbox2-1.png")),
                                         skinPicturePath(QStringLiteral("checkbox2-2.png")),
                                         skinPicturePath(QStringLiteral("checkbox2-2.png"))},
                                        base);
    check->setSelectable(true);
    return check;
}

VelLabel* MacroDialog::createLabel(const QRect& base) {
    auto* label = new VelLabel(this);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(30, 30, 30));
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    if (base.isValid())
        place(label, base);
    else
        label->setGeometry(QRect());
    return label;
}

void MacroDialog::buildUi() {
    m_pLblMacro = createLabel(QRect(152, 3, 43, 33));
    m_pLblMacro->setWordWrap(true);
    m_pEditName = new QLineEdit(this);
    m_pEditName->setMaxLength(20);
    m_pEditName->setStyleSheet(QStringLiteral("border:1px;background:rgb(30,30,30);color:white"));
    m_pEditName->setAlignment(Qt::AlignCenter);
    place(m_pEditName, QRect(196, 3, 133, 33));
    m_pBtnNew = createIconButton("add", QRect(332, 4, 31, 31));
    m_pBtnDeleteMacro = createIconButton("add", QRect(364, 4, 31, 31));
    m_pBtnChangeName = createTabButton(QRect(398, 3, 94, 33));
    m_pBtnMouseAction = createTabButton(QRect(496, 3, 92, 33));
    m_pBtnMouseAction->setSelectable(true);
    m_pBtnStart = createTabButton(QRect(592, 3, 72, 33));
    m_pBtnStop = createTabButton(QRect(592, 3, 72, 33));
    m_pBtnStop->hide();

    m_pLblListHeader = createLabel(QRect(0, 0, 148, 32));
    m_pLblListHeader->setDarkBackground();
    m_pLblTreeHeader = createLabel(QRect(0, 0, 148, 32));
    m_pLblTreeHeader->setDarkBackground();
    m_pLblTreeHeader->hide();
    m_pMacroList = new QListWidget(this);
    m_pMacroList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    place(m_pMacroList, QRect(0, 32, 148, 434));
    m_pCommandTree = new VelTreeWidget(this);
    place(m_pCommandTree, QRect(0, 32, 148, 434));
    m_pCommandTree->hide();
    buildCommandTree();

    m_pEventList = new MacroEventList(this);
    m_pEventList->setViewMode(QListView::ListMode);
    m_pEventList->setMovement(QListView::Static);
    m_pEventList->setFlow(QListView::TopToBottom);
    m_pEventList->setSpacing(1);
    m_pEventList->setIconSize(QSize(20, 20));
    // Every row has the style sheet's height: the view measures one row, not all of them at
    // every insertion.
    m_pEventList->setUniformItemSizes(true);
    place(m_pEventList, QRect(159, 72, 505, 276));
    m_pEventList->setStyleSheet(kEventListStyle.arg(26));
    m_pMacroList->setStyleSheet(kMacroListStyle.arg(26));
    m_pEventList->verticalScrollBar()->setStyleSheet(kScrollBarStyle);
    m_pMacroList->verticalScrollBar()->setStyleSheet(kScrollBarStyle);

    m_pBtnGunSet = createTabButton(QRect(194, 352, 100, 30));
    m_pBtnInsertDelay = createTabButton(QRect(297, 352, 100, 30));
    m_pBtnTop = createIconButton("top", QRect(399, 352, 26, 30));
    m_pBtnBottom = createIconButton("bottom", QRect(427, 352, 26, 30));
    m_pBtnMoveUp = createIconButton("moveup", QRect(455, 352, 26, 30));
    m_pBtnMoveDown = createIconButton("movedown", QRect(483, 352, 26, 30));
    m_pBtnDeleteEvent = createIconButton("delete", QRect(511, 352, 26, 30));
    m_pBtnClear = createIconButton("clear", QRect(538, 352, 26, 30));
    m_pBtnSave = createTabButton(QRect(566, 352, 47, 30));
    m_pBtnCancel = createTabButton(QRect(614, 352, 47, 30));

    m_pChkRecordDelays = createCheckButton(QRect(162, 385, 11, 11));
    m_pLblRecordDelays = createLabel(QRect(178, 382, 285, 20));
    m_pChkDefaultDelay = createCheckButton(QRect(162, 406, 11, 11));
    m_pLblDefaultDelay = createLabel(QRect(178, 403, 285, 20));
    m_pEditDefaultDelay = new QLineEdit(this);
    m_pEditDefaultDelay->setMaxLength(5);
    m_pEditDefaultDelay->setValidator(new QIntValidator(0, 65535, m_pEditDefaultDelay));
    place(m_pEditDefaultDelay, QRect(178, 424, 48, 20));
    m_pLblBatch = createLabel(QRect(513, 400, 47, 30));
    m_pChkBatch = createCheckButton(QRect(500, 410, 11, 11));
    m_pBtnImport = createTabButton(QRect(566, 400, 47, 30));
    m_pBtnExport = createTabButton(QRect(614, 400, 47, 30));

    for (size_t i = 0; i < m_pChkLoops.size(); ++i) {
        m_pChkLoops[i] = createCheckButton(QRect());
        m_pLblLoops[i] = createLabel(QRect());
    }
    m_pEditLoopTime = new QLineEdit(this);
    m_pEditLoopTime->setMaxLength(3);
    m_pEditLoopTime->setValidator(new QIntValidator(1, 255, m_pEditLoopTime));
    m_pEditLoopTime->setGeometry(QRect());
    m_pFocusSink = new VelLabel(this);
    m_pFocusSink->setGeometry(QRect());

    connect(m_pCommandTree, &QTreeWidget::itemClicked, this, &MacroDialog::TreeitemClick);
    connect(m_pMacroList, &QListWidget::clicked, this, &MacroDialog::itemClicked);
    connect(m_pEventList, &QListWidget::doubleClicked, this, &MacroDialog::itemDoubleClicked);
    connect(m_pEventList, &QListWidget::currentRowChanged, this, &MacroDialog::rowMacroListChanged);
    connect(m_pEditDefaultDelay, &QLineEdit::textChanged, this, &MacroDialog::DefDelayChanged);
    connect(m_pEditLoopTime, &QLineEdit::textChanged, this, &MacroDialog::LoopTimeChanged);

    showMouseActions(false);
}

void MacroDialog::buildCommandTree() {
    for (int i = 0; i < kTreeItems; ++i) {
        auto* item = new QTreeWidgetItem(m_pCommandTree);
        item->setTextAlignment(0, Qt::AlignCenter);
        item->setForeground(0, Qt::white);
        m_pTreeItems[size_t(i)] = item;
        if (i < kFirstMoveItem) {
            for (int child = 0; child < 2; ++child)
                (new QTreeWidgetItem(item))->setTextAlignment(0, Qt::AlignCenter);
        }
    }
    for (size_t direction = 0; direction < m_pMoveRows.size(); ++direction) {
        const QString base = QLatin1String(kMoveRowPictures[direction]);
        auto* row = new VelTreeItem(base + "1.png", base + "2.png", base + "3.png", nullptr);
        m_pMoveRows[direction] = row;
        m_pCommandTree->setItemWidget(m_pTreeItems[kFirstMoveItem + direction], 0, row);
        connect(row, &VelTreeItem::MouseInSignal, this, &MacroDialog::mousemove_test);
    }
}

void MacroDialog::retranslateUi() {
    m_pBtnGunSet->setVisible(CurrentLanguageId == 1 || CurrentLanguageId == 2);
    setLabelText(m_pLblMacro, QObject::tr("MACRO"));
    setCaption(m_pBtnNew, QStringLiteral("+"));
    m_pBtnNew->setToolTip(QObject::tr("NEW"));
    setCaption(m_pBtnDeleteMacro, QStringLiteral("-"));
    m_pBtnDeleteMacro->setToolTip(QObject::tr("DELETE"));
    setCaption(m_pBtnChangeName, QObject::tr("CHANGE NAME"));
    setCaption(m_pBtnMouseAction, QObject::tr("MOUSE ACTION"));
    setCaption(m_pBtnStart, QObject::tr("START"));
    setCaption(m_pBtnStop, QObject::tr("STOP"));
    setLabelText(m_pLblListHeader, QObject::tr("MACRO NAME"));
    setLabelText(m_pLblTreeHeader, QObject::tr("MOUSE ACTION"));
    setCaption(m_pBtnGunSet, QObject::tr("GUN SET"));
    setCaption(m_pBtnInsertDelay, QObject::tr("INSERT DELAY"));
    m_pBtnTop->setToolTip(QObject::tr("TOP"));
    m_pBtnBottom->setToolTip(QObject::tr("BOTTOM"));
    m_pBtnMoveUp->setToolTip(QObject::tr("MOVE UP"));
    m_pBtnMoveDown->setToolTip(QObject::tr("MOVE DOWN"));
    m_pBtnDeleteEvent->setToolTip(QObject::tr("DELETE"));
    m_pBtnClear->setToolTip(QObject::tr("CLEAR"));
    setCaption(m_pBtnSave, QObject::tr("SAVE"));
    setCaption(m_pBtnCancel, QObject::tr("CANCEL"));
    setLabelText(m_pLblRecordDelays, QObject::tr("RECORD DELAYS BETWEEN ACTION"));
    setLabelText(m_pLblDefaultDelay, QObject::tr("INSERT DEFAULT DELAY"));
    setLabelText(m_pLblBatch, QObject::tr("BATCH"));
    setCaption(m_pBtnImport, QObject::tr("IMPORT MACRO"));
    setCaption(m_pBtnExport, QObject::tr("EXPORT MACRO"));
    setLabelText(m_pLblLoops[0], QObject::tr("LOOPS TIME(1-255)"));
    setLabelText(m_pLblLoops[1], QObject::tr("REPEAT RUN WHEN KEY DOWN"));
    setLabelText(m_pLblLoops[2], QObject::tr("REPEAT RUN UNTIL THE KEY DOWN"));

    m_pCommandTree->setHeaderLabel(QObject::tr("MOUSE COMMAND"));
    for (int i = 0; i < kTreeItems; ++i) {
        QTreeWidgetItem* item = m_pTreeItems[size_t(i)];
        item->setData(0, Qt::DisplayRole, QObject::tr(kTreeTexts[size_t(i)]));
        if (i >= kFirstMoveItem) {
            m_pMoveRows[size_t(i - kFirstMoveItem)]->setText(QObject::tr(kTreeTexts[size_t(i)]));
        } else {
            item->child(0)->setText(0, QObject::tr("PRESS DOWN"));
            item->child(1)->setText(0, QObject::tr("BOUNCE UP"));
        }
    }
    layoutForScale();
}

void MacroDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutForScale();
}

void MacroDialog::layoutForScale() {
    const double s = ScaleFactor();
    const ConfiguredFontInfo configured = configuredFont();
    const QFont font =
        fontWithPixelSize(configured.family, scaledLength(int(configured.pixelSize), s));

    for (const auto& [widget, base] : m_Placed) {
        widget->setGeometry(scaledLength(base.x(), s), scaledLength(base.y(), s),
                            scaledLength(base.width(), s), scaledLength(base.height(), s));
    }
    m_pEventList->setIconSize(QSize(scaledLength(20, s), scaledLength(20, s)));

    m_pEditName->setFont(font);
    for (QTreeWidgetItem* item : m_pTreeItems) {
        item->setData(0, Qt::FontRole, font);
        for (int child = 0; child < item->childCount(); ++child)
            item->child(child)->setData(0, Qt::FontRole, font);
    }
    for (VelTreeItem* row : m_pMoveRows)
        row->layoutForScale();
    m_pCommandTree->applyFontStyle();
    m_pLblRecordDelays->setFont(font);
    m_pLblDefaultDelay->setFont(font);
    m_pMacroList->setFont(font);
    m_pEventList->setFont(font);
    m_pEditDefaultDelay->setFont(font);
    m_pEditLoopTime->setFont(font);

    applyListStyles();
    loadMacroFile();
}

void MacroDialog::applyListStyles() {
    const double s = ScaleFactor();
    for (int step = 0; step < kUiScaleStepCount; ++step) {
        if (s != uiScaleFactorOfStep(step))
            continue;
        const int height = int(std::floor(26 * s));
        m_pEventList->setStyleSheet(kEventListStyle.arg(height));
        m_pMacroList->setStyleSheet(kMacroListStyle.arg(height));
        m_pEventList->verticalScrollBar()->setStyleSheet(kScrollBarStyle);
        m_pMacroList->verticalScrollBar()->setStyleSheet(kScrollBarStyle);
        return;
    }
}

void MacroDialog::showMouseActions(bool show) {
    m_pCommandTree->setVisible(show);
    m_pLblTreeHeader->setVisible(show);
    m_pMacroList->setVisible(!show);
    m_pLblListHeader->setVisible(!show);
}

void MacroDialog::enableEventButtons(bool enable) {
    for (VelPushButton* button :
         {m_pBtnNew, m_pBtnDeleteMacro, m_pChkRecordDelays, m_pChkDefaultDelay, m_pChkLoops[0],
          m_pChkLoops[1], m_pChkLoops[2], m_pBtnDeleteEvent, m_pBtnMoveUp, m_pBtnMoveDown,
          m_pBtnMouseAction, m_pBtnSave, m_pBtnCancel, m_pBtnTop, m_pBtnBottom, m_pBtnClear,
          m_pBtnChangeName, m_pBtnStart, m_pBtnStop})
        button->setButtonEnabled(enable);
    for (QLineEdit* edit : {m_pEditDefaultDelay, m_pEditLoopTime, m_pEditName})
        edit->setEnabled(enable);
}

void MacroDialog::onDialogButtonClicked() {
    auto* button = qobject_cast<VelPushButton*>(sender());
    if (!button)
        return;
    if (button == m_pBtnStart)
        startRecording();
    else if (button == m_pBtnStop)
        stopRecording();
    else if (button == m_pBtnSave) {
        if (m_pMacroList->count() > 0)
            saveMacroFile(currentMacroName());
    } else if (button == m_pBtnCancel)
        loadMacroFile();
    else if (button == m_pBtnNew)
        newMacro();
    else if (button == m_pBtnChangeName) {
        if (m_pMacroList->count() > 0)
            renameMacro();
    } else if (button == m_pBtnDeleteMacro)
        deleteCurrentMacro();
    else if (button == m_pBtnImport)
        importMacros();
    else if (button == m_pBtnExport)
        exportMacros();
    else if (button == m_pBtnGunSet)
        runGunSet();
    else if (button == m_pBtnTop)
        moveEventToTop();
    else if (button == m_pBtnBottom)
        moveEventToBottom();
    else if (button == m_pBtnMoveUp)
        moveEventUp();
    else if (button == m_pBtnMoveDown)
        moveEventDown();
    else if (button == m_pBtnDeleteEvent)
        deleteCurrentEvent();
    else if (button == m_pBtnClear)
        clearEvents();
    else if (button == m_pBtnInsertDelay) {
        if (m_pMacroList->count() > 0)
            insertDelayEvent(10);
    } else if (button == m_pChkBatch)
        toggleBatchMode();
    else if (button == m_pBtnMouseAction) {
        m_bMouseActionView = m_pBtnMouseAction->pressedFlag();
        showMouseActions(m_bMouseActionView);
    } else if (button == m_pChkRecordDelays)
        onRecordDelaysCheck();
    else if (button == m_pChkDefaultDelay)
        onDefaultDelayCheck();
    else if (std::find(m_pChkLoops.begin(), m_pChkLoops.end(), button) != m_pChkLoops.end())
        onLoopCheck(button);
}

void MacroDialog::onRecordDelaysCheck() {
    if (m_pChkRecordDelays->pressedFlag()) {
        DelayType = 1;
    } else {
        DelayType = 0;
        m_pChkDefaultDelay->setSelected(false);
    }
}

void MacroDialog::onDefaultDelayCheck() {
    if (m_pChkDefaultDelay->pressedFlag()) {
        DelayType = 2;
        m_pChkRecordDelays->setSelected(true);
    } else {
        DelayType = m_pChkRecordDelays->pressedFlag() ? 1 : 0;
    }
}

void MacroDialog::onLoopCheck(VelPushButton* check) {
    if (!check->pressedFlag())
        return;
    for (VelPushButton* other : m_pChkLoops) {
        if (other != check)
            other->setSelected(false);
    }
}

void MacroDialog::toggleBatchMode() {
    enableEventButtons(m_bBatchMode);
    m_bBatchMode = !m_bBatchMode;
    loadMacroList();
}

void MacroDialog::itemClicked(const QModelIndex& index) {
    const QString name = macroNameOfRow(index.row());
    qCDebug(murionLog) << "itemClicked" << name;
    m_strCurrentMacro = name;
    loadMacroFile();
}

void MacroDialog::DefDelayChanged(const QString& text) {
    qCDebug(murionLog) << "DefDelayChanged" << text;
}

void MacroDialog::LoopTimeChanged(const QString& text) {
    qCDebug(murionLog) << "LoopTimeChanged" << text;
}

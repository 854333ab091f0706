// The macro page's macro files and macro list: save and load, the loader's rules, NEW, CHANGE
// NAME, DELETE, import and export, and names that are no plain file name.
#include "mouse/device/macro_file.h"
#include "mouse/device/settings_files.h"
#include "mouse/device/settings_paths.h"
#include "mouse/editors/macro_dialog.h"
#include "mouse/editors/macro_event_codes.h"
#include "mouse/editors/vel_list_item.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_message_box.h"
#include "mouse/widgets/vel_push_button.h"
#include "tests/mouse/ui/macro_page_fixture.h"
#include "tests/support/mouse/scripted_file_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Row = MacroRow;

QString macroFolder() {
    return settingsRootPath() + QStringLiteral("/MacroDB");
}

QString macroPath(const QString& name) {
    return macroFolder() + QLatin1Char('/') + name + QStringLiteral(".MSMACRO");
}

void writeSlots(const std::vector<std::pair<int, QString>>& entries) {
    QSettings root(rootConfigPath(), QSettings::IniFormat);
    for (const auto& [slot, name] : entries)
        root.setValue(QStringLiteral("MACRO_LIST/%1").arg(slot), name);
}

std::map<int, QString> slotsOnDisk() {
    std::map<int, QString> listed;
    const auto names = macroListSlots();
    for (int i = 0; i < int(names.size()); ++i) {
        if (!names[size_t(i)].isEmpty())
            listed[i] = names[size_t(i)];
    }
    return listed;
}

// A macro file of the given keys below [Setting].
void writeMacroText(const QString& name, const QByteArray& keys) {
    QDir().mkpath(macroFolder());
    QFile file(macroPath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Setting]\n" + keys);
}

QByteArray eventKeys(const std::vector<MacroEvent>& events) {
    QByteArray text = "Count=" + QByteArray::number(int(events.size())) + "\n";
    for (size_t i = 0; i < events.size(); ++i) {
        const QByteArray n = QByteArray::number(int(i));
        text += "Map_" + n + "=" + QByteArray::number(events[i].Map) + "\nDataH_" + n + "=" +
                QByteArray::number(events[i].DataH) + "\nDataL_" + n + "=" +
                QByteArray::number(events[i].DataL) + "\n";
    }
    return text;
}

QString labelText(QWidget* box, const char* name) {
    const auto* label = box->findChild<VelLabel*>(QLatin1String(name));
    return label ? label->m_strText : QString();
}

struct SeenBox {
    QString heading, text;
    bool operator==(const SeenBox&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SeenBox& b) {
    return out << "[" << b.heading.toStdString() << ": " << b.text.toStdString() << "]";
}

// Runs the action; each message box it opens is recorded and closed with Yes / Ok.
std::vector<SeenBox> answeringBoxes(const std::function<void()>& action) {
    std::vector<SeenBox> seen;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&seen] {
        auto* box = qobject_cast<VelMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        seen.push_back({labelText(box, "msgBoxInfoLabel1"), labelText(box, "msgBoxInfoLabel2")});
        box->accept();
    });
    timer.start();
    action();
    return seen;
}

// Every file below the settings root with its contents.
std::map<QString, QByteArray> filesUnder(const QString& folder) {
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files[path] = file.readAll();
    }
    return files;
}

class MacroFilesTest : public MacroPageTest {
public:
    QStringList listRows() const {
        QStringList names;
        for (int i = 0; i < page_->m_pMacroList->count(); ++i)
            names << page_->macroNameOfRow(i);
        return names;
    }
    void select(int row) {
        page_->m_pMacroList->setCurrentRow(row);
        page_->itemClicked(page_->m_pMacroList->model()->index(row, 0));
    }
    std::vector<SeenBox> clickAnswering(VelPushButton* button) {
        return answeringBoxes([button] { click(button); });
    }
    void rename(const QString& to) {
        page_->m_pEditName->setText(to);
        click(page_->m_pBtnChangeName);
    }

    ScriptedFileDialogs dialogs;
};

TEST_F(MacroFilesTest, EveryRowKindAndTheLoopOptionSurviveSaveAndLoad) {
    // Key rows come from recording, or from a file.
    writeSlots({{0, QStringLiteral("m")}});
    writeMacroText(QStringLiteral("m"), eventKeys({{kKeyDownMap, 0x04, 0}, {kKeyUpMap, 0x04, 0}}));
    MacroDialog& page = makePage();
    ASSERT_EQ(rows().size(), 2u);
    click(page.m_pChkDefaultDelay);
    ASSERT_EQ(page.DelayType, 2);
    page.m_pEditDefaultDelay->setText(QStringLiteral("30"));
    page.m_pChkLoops[2]->setSelected(true);
    page.m_pEditLoopTime->setText(QStringLiteral("7"));
    page.addMouseButtonEvent(3, false);
    page.addMouseButtonEvent(3, true);
    page.addMouseMoveEvent(kMoveLeft, 5);
    page.addMouseMoveEvent(kMoveRight, 120);
    page.addMouseMoveEvent(kMoveUp, 56);
    page.addMouseMoveEvent(kMoveDown, 1);
    page.insertDelayEvent(2560);
    const std::vector<Row> made = rows();
    ASSERT_EQ(made.size(), 9u);
    click(page.m_pBtnSave);

    const QSettings file(macroPath(QStringLiteral("m")), QSettings::IniFormat);
    EXPECT_EQ(file.value("Setting/MacroFilePath").toString(), macroPath(QStringLiteral("m")));
    EXPECT_EQ(file.value("Setting/DefaultDelay").toString(), "30");
    EXPECT_EQ(file.value("Setting/DelayType").toString(), "2");
    EXPECT_EQ(file.value("Setting/LoopType").toString(), "3");
    EXPECT_EQ(file.value("Setting/LoopTime").toString(), "7");
    EXPECT_EQ(file.value("Setting/Count").toString(), "9");
    EXPECT_EQ(file.value("Setting/Map_2").toString(), "129");
    EXPECT_EQ(file.value("Setting/DataL_2").toString(), "8");
    EXPECT_EQ(file.value("Setting/DataH_2").toString(), "0");
    EXPECT_EQ(file.value("Setting/Map_3").toString(), "1");
    const std::vector<MacroEvent> expected = {{0x84, 4, 0},   {0x04, 4, 0},   {0x81, 8, 0},
                                              {0x01, 8, 0},   {0x02, 251, 0}, {0x02, 120, 0},
                                              {0x02, 0, 200}, {0x02, 0, 1},   {0x06, 0, 1}};
    EXPECT_EQ(readMacroFile(QStringLiteral("m")), expected);

    // Another state on the page, then CANCEL loads the file back.
    page.clearEvents();
    page.m_pChkLoops[0]->setSelected(true);
    page.m_pChkLoops[2]->setSelected(false);
    click(page.m_pChkRecordDelays);
    page.m_pEditLoopTime->setText(QStringLiteral("1"));
    click(page.m_pBtnCancel);
    EXPECT_EQ(rows(), made);
    EXPECT_EQ(page.DelayType, 2);
    EXPECT_TRUE(page.m_pChkDefaultDelay->pressedFlag());
    EXPECT_FALSE(page.m_pChkRecordDelays->pressedFlag());
    EXPECT_FALSE(page.m_pChkLoops[0]->pressedFlag());
    EXPECT_TRUE(page.m_pChkLoops[2]->pressedFlag());
    EXPECT_EQ(page.m_pEditLoopTime->text(), "7");
    EXPECT_EQ(page.m_pEditDefaultDelay->text(), "30");
    EXPECT_EQ(page.m_pEditName->text(), "m");
    EXPECT_EQ(rows()[0].text, "A");
    EXPECT_EQ(rows()[2].text, "FORWARD DOWN");
    EXPECT_EQ(rows()[3].text, "FORWARD UP");
    EXPECT_EQ(page.m_pEventList->currentRow(), 8);
}

TEST_F(MacroFilesTest, TheLoaderKeepsWhatItKnows) {
    struct Case {
        const char* what;
        int delayType;  // of the file
        std::vector<MacroEvent> events;
        std::vector<Row> rows;
        std::vector<MacroEvent> savedBack;
    };
    const std::vector<MacroEvent> withDelay = {{0x84, 4, 0}, {0x06, 44, 1}, {0x04, 4, 0}};
    const Case cases[] = {
        {"delay type 0 drops delays",
         0,
         withDelay,
         {{0x84, 0, 4, "A"}, {0x04, 0, 4, "A"}},
         {{0x84, 4, 0}, {0x04, 4, 0}}},
        {"delay type 1 keeps them",
         1,
         withDelay,
         {{0x84, 0, 4, "A"}, {6, 1, 44, "3000 ms"}, {0x04, 0, 4, "A"}},
         withDelay},
        {"delay type 7 drops them",
         7,
         withDelay,
         {{0x84, 0, 4, "A"}, {0x04, 0, 4, "A"}},
         {{0x84, 4, 0}, {0x04, 4, 0}}},
        {"moves",
         0,
         {{0x02, 120, 0}, {0x02, 121, 0}, {0x02, 0, 200}, {0x02, 5, 5}, {0x82, 0, 3}},
         {{2, 0, 120, "MOVE RIGHT : 120"},
          {2, 0, 121, "MOVE LEFT : 135"},
          {2, 200, 0, "MOVE UP : 56"},
          {2, 0, 0, "MOVE LEFT : 0"},
          {2, 3, 0, "MOVE DOWN : 3"}},
         {{0x02, 120, 0}, {0x02, 121, 0}, {0x02, 0, 200}, {0x02, 0, 0}, {0x02, 0, 3}}},
        {"keys: DataH dropped, unknown kinds and usages",
         0,
         {{0x84, 4, 9}, {0x85, 4, 0}, {0x03, 4, 0}, {0x04, 0x68, 0}},
         {{0x84, 0, 4, "A"}, {0x04, 0, 0x68, "0x68"}},
         {{0x84, 4, 0}, {0x04, 0x68, 0}}},
        {"buttons: one bit only",
         0,
         {{0x81, 3, 0}, {0x81, 16, 0}, {0x01, 2, 0}, {0x01, 0, 0}},
         {{0x81, 0, 16, "BACKWARD DOWN"}, {0x01, 0, 2, "RIGHT CLICK UP"}},
         {{0x81, 16, 0}, {0x01, 2, 0}}},
    };
    writeSlots({{0, QStringLiteral("m")}});
    MacroDialog& page = makePage();
    for (const Case& c : cases) {
        writeMacroText(QStringLiteral("m"),
                       "DelayType=" + QByteArray::number(c.delayType) + "\n" + eventKeys(c.events));
        // The buttons as a delay type outside 0..2 leaves them.
        page.m_pChkRecordDelays->setSelected(true);
        page.m_pChkDefaultDelay->setSelected(true);
        click(page.m_pBtnCancel);
        EXPECT_EQ(rows(), c.rows) << c.what;
        EXPECT_EQ(page.DelayType, c.delayType) << c.what;
        EXPECT_EQ(page.m_pChkRecordDelays->pressedFlag(), c.delayType != 0) << c.what;
        EXPECT_EQ(page.m_pChkDefaultDelay->pressedFlag(), c.delayType == 7) << c.what;
        click(page.m_pBtnSave);
        EXPECT_EQ(readMacroFile(QStringLiteral("m")), c.savedBack) << c.what;
    }
}

TEST_F(MacroFilesTest, MissingFilesLoadEmptyAndHugeCountsStopAtTheStoredEvents) {
    writeSlots({{0, QStringLiteral("missing")},
                {1, QStringLiteral("huge")},
                {2, QStringLiteral("../outside")}});
    std::vector<MacroEvent> many(70, MacroEvent{0x84, 4, 0});
    writeMacroText(QStringLiteral("huge"), eventKeys(many).replace("Count=70", "Count=2000000000"));
    QDir().mkpath(settingsRootPath());
    QFile outside(settingsRootPath() + QStringLiteral("/outside.MSMACRO"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("[Setting]\nDelayType=1\nCount=1\nMap_0=132\nDataL_0=4\n");
    outside.close();

    MacroDialog& page = makePage();
    EXPECT_EQ(page.m_pEditName->text(), "missing") << "the constructor loads row 0";
    page.m_pChkRecordDelays->setSelected(true);
    page.m_pChkLoops[1]->setSelected(true);
    page.addMouseButtonEvent(0, false);
    click(page.m_pBtnCancel);
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(page.m_pChkRecordDelays->pressedFlag());
    EXPECT_FALSE(page.m_pChkLoops[1]->pressedFlag());
    EXPECT_EQ(page.m_pEditDefaultDelay->text(), "0");
    EXPECT_EQ(page.m_pEditLoopTime->text(), "0");

    select(1);
    EXPECT_EQ(page.m_pEventList->count(), 70);
    select(2);
    EXPECT_TRUE(rows().empty()) << "a listed name that is no file name loads as missing";
    click(page.m_pBtnSave);
    QFile check(outside.fileName());
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "[Setting]\nDelayType=1\nCount=1\nMap_0=132\nDataL_0=4\n");
}

TEST_F(MacroFilesTest, AFileWithMoreEventsThanTheRecorderTakesLoadsAndSavesWhole) {
    writeSlots({{0, QStringLiteral("long")}});
    std::vector<MacroEvent> events;
    for (int i = 0; i < 40; ++i) {
        events.push_back({kKeyDownMap, std::uint8_t(4 + i % 26), 0});
        events.push_back({MacroEvent::kDelayMap, std::uint8_t(i + 1), 0});
        events.push_back({0x81, 1, 0});
    }
    writeMacroText(QStringLiteral("long"), "DelayType=1\n" + eventKeys(events));
    MacroDialog& page = makePage();
    ASSERT_EQ(page.m_pEventList->count(), 120);
    EXPECT_EQ(page.events(), QVector<MacroEvent>(events.begin(), events.end()));
    EXPECT_EQ(page.m_pEventList->currentRow(), 119);
    click(page.m_pBtnSave);
    EXPECT_EQ(readMacroFile(QStringLiteral("long")).size(), std::size_t(kMacroBlockEvents));
    EXPECT_EQ(readMacroFileContents(QStringLiteral("long")).events, events);
    // Rows added by the page itself keep their limit.
    page.addMouseButtonEvent(0, false);
    EXPECT_EQ(page.m_pEventList->count(), 120);
}

TEST_F(MacroFilesTest, AnEmptyListOnlyClearsTheNameEdit) {
    MacroDialog& page = makePage();
    page.m_pEditName->setText(QStringLiteral("typed"));
    page.addMouseButtonEvent(0, false);
    page.m_pChkLoops[0]->setSelected(true);
    page.m_pEditLoopTime->setText(QStringLiteral("9"));
    page.loadMacroFile();
    EXPECT_EQ(page.m_pEditName->text(), "");
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_TRUE(page.m_pChkLoops[0]->pressedFlag());
    EXPECT_EQ(page.m_pEditLoopTime->text(), "9");
    page.saveCurrentMacro();
    EXPECT_FALSE(QDir(macroFolder()).exists());
}

TEST_F(MacroFilesTest, NewMakesTheFiftiethMacroAndWarnsAtFifty) {
    std::vector<std::pair<int, QString>> listed;
    for (int i = 0; i < 49; ++i)
        listed.emplace_back(i, QStringLiteral("m%1").arg(i));
    writeSlots(listed);
    MacroDialog& page = makePage();
    page.addMouseButtonEvent(0, false);
    page.m_pChkLoops[0]->setSelected(true);
    EXPECT_TRUE(clickAnswering(page.m_pBtnNew).empty());
    EXPECT_EQ(macroListCount(), 50);
    EXPECT_EQ(slotsOnDisk().at(49), "name_1");
    EXPECT_EQ(listRows().last(), "name_1");
    EXPECT_EQ(page.m_pMacroList->currentRow(), 49);
    EXPECT_EQ(page.m_pEditName->text(), "name_1");
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(page.m_pChkLoops[0]->pressedFlag());
    const QSettings made(macroPath(QStringLiteral("name_1")), QSettings::IniFormat);
    for (const auto& [key, value] :
         std::vector<std::pair<const char*, const char*>>{{"DefaultDelay", "10"},
                                                          {"DelayType", "0"},
                                                          {"LoopType", "0"},
                                                          {"LoopTime", "1"},
                                                          {"Count", "0"}})
        EXPECT_EQ(made.value(QStringLiteral("Setting/") + key).toString(), value) << key;

    EXPECT_EQ(clickAnswering(page.m_pBtnNew),
              (std::vector<SeenBox>{{"WARNING", "TOO MANY MACROS TO BE CREATE!"}}));
    int refused = -1;
    answeringBoxes([&] { refused = page.newMacro(); });
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(macroListCount(), 50);
    EXPECT_FALSE(QFile::exists(macroPath(QStringLiteral("name_2"))));
}

TEST_F(MacroFilesTest, NewNamesFillTheFirstFileGapAndTheLowestSlot) {
    writeMacroText(QStringLiteral("name_1"), "Count=0\n");
    writeMacroText(QStringLiteral("name_3"), "Count=0\n");
    std::vector<std::pair<int, QString>> listed;
    for (int i = 0; i < 10; ++i)
        listed.emplace_back(i, QStringLiteral("m%1").arg(i));
    listed.emplace_back(10, QStringLiteral("name_2"));
    writeSlots(listed);
    MacroDialog& page = makePage();

    // name_2 is listed but has no file: the new macro takes the name all the same.
    select(3);
    click(page.m_pBtnDeleteMacro);
    EXPECT_EQ(slotsOnDisk().count(3), 0u);
    click(page.m_pBtnNew);
    EXPECT_EQ(slotsOnDisk().at(3), "name_2") << "the freed slot";
    EXPECT_EQ(listRows().last(), "name_2") << "the row goes at the end";
    page.loadMacroList();
    EXPECT_EQ(listRows().at(3), "name_2") << "and stands at its slot after a listing";
    click(page.m_pBtnNew);
    EXPECT_EQ(slotsOnDisk().at(11), "name_4");
}

TEST_F(MacroFilesTest, RenamesAddTheFirstFreeSuffixToTheWantedName) {
    writeSlots({{0, QStringLiteral("a")}, {1, QStringLiteral("c")}});
    writeMacroText(QStringLiteral("a"), eventKeys({{0x84, 4, 0}}));
    writeMacroText(QStringLiteral("c"), "Count=0\n");
    writeMacroText(QStringLiteral("b"), "Count=0\n");
    MacroDialog& page = makePage();

    rename(QStringLiteral("b"));
    EXPECT_EQ(listRows(), (QStringList{"b_2", "c"}));
    EXPECT_EQ(slotsOnDisk().at(0), "b_2");
    EXPECT_FALSE(QFile::exists(macroPath(QStringLiteral("a"))));
    EXPECT_EQ(readMacroFile(QStringLiteral("b_2")), (std::vector<MacroEvent>{{0x84, 4, 0}}));

    select(1);
    rename(QStringLiteral("b"));
    EXPECT_EQ(slotsOnDisk().at(1), "b_3");
    rename(QStringLiteral("b_3"));
    EXPECT_EQ(slotsOnDisk().at(1), "b_3_2") << "its own file exists";
    writeSlots({{2, QStringLiteral("a")}});
    writeMacroText(QStringLiteral("a"), "Count=0\n");
    page.loadMacroList();
    select(2);
    rename(QStringLiteral("a"));
    EXPECT_EQ(slotsOnDisk().at(2), "a_2");
    EXPECT_TRUE(QFile::exists(macroPath(QStringLiteral("a_2"))));
}

TEST_F(MacroFilesTest, ARenameWithTheOldFileMissingStillRenamesRowAndSlot) {
    writeSlots({{4, QStringLiteral("gone")}});
    makePage();
    rename(QStringLiteral("here"));
    EXPECT_EQ(listRows(), QStringList{"here"});
    EXPECT_EQ(slotsOnDisk(), (std::map<int, QString>{{4, "here"}}));
    EXPECT_FALSE(QFile::exists(macroPath(QStringLiteral("here"))));
}

TEST_F(MacroFilesTest, AFailedMoveKeepsRowAndSlot) {
    writeSlots({{0, QStringLiteral("a")}});
    writeMacroText(QStringLiteral("a"), "Count=0\n");
    MacroDialog& page = makePage();
    // The new name's place holds a link into a folder that does not exist: no file is there
    // to take the name's number, and the move cannot land.
    ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent-zarvex-folder/b"),
                            macroFolder() + QStringLiteral("/b.MSMACRO")));
    page.m_pEditName->setText(QStringLiteral("b"));
    const std::vector<SeenBox> boxes = clickAnswering(page.m_pBtnChangeName);
    EXPECT_EQ(boxes, (std::vector<SeenBox>{{"Warning", "THE MACRO FILE CAN NOT BE RENAMED!"}}));
    EXPECT_EQ(listRows(), QStringList{"a"});
    EXPECT_EQ(slotsOnDisk().at(0), "a");
}

TEST_F(MacroFilesTest, RemovingANameOfTwoSlotsFreesTheLowerSlotAndTheUppermostRow) {
    writeSlots({{2, QStringLiteral("x")}, {5, QStringLiteral("y")}, {7, QStringLiteral("x")}});
    MacroDialog& page = makePage();
    page.removeMacroFromList(QStringLiteral("x"));
    EXPECT_EQ(slotsOnDisk(), (std::map<int, QString>{{5, "y"}, {7, "x"}}));
    EXPECT_EQ(listRows(), (QStringList{"y", "x"}));
    page.removeMacroFromList(QStringLiteral("z"));
    EXPECT_EQ(listRows(), (QStringList{"y", "x"}));
}

TEST_F(MacroFilesTest, DeletingTheOnlyMacroClearsTheEvents) {
    writeSlots({{0, QStringLiteral("only")}});
    writeMacroText(QStringLiteral("only"), eventKeys({{0x84, 4, 0}}));
    MacroDialog& page = makePage();
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_TRUE(clickAnswering(page.m_pBtnDeleteMacro).empty()) << "no question";
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(page.m_pMacroList->count(), 0);
    EXPECT_TRUE(slotsOnDisk().empty());
    EXPECT_FALSE(QFile::exists(macroPath(QStringLiteral("only"))));
    EXPECT_EQ(page.m_strCurrentMacro, "only");
}

TEST_F(MacroFilesTest, ALanguageChangeAndEveryLayoutPassReloadTheMacro) {
    writeSlots({{0, QStringLiteral("m")}});
    writeMacroText(QStringLiteral("m"), eventKeys({{0x84, 4, 0}}));
    MacroDialog& page = makePage();
    page.show();
    page.addMouseButtonEvent(0, false);
    CurrentLanguageId = 1;
    page.retranslateUi();
    EXPECT_EQ(rows(), (std::vector<Row>{{0x84, 0, 4, "A"}}));
    page.addMouseButtonEvent(0, false);
    page.resize(700, 500);
    QApplication::processEvents();
    EXPECT_EQ(rows().size(), 1u);
    CurrentLanguageId = 0;
}

TEST_F(MacroFilesTest, BatchModeTakesTheNamesOfTheCheckBoxes) {
    writeSlots({{0, QStringLiteral("a")}, {1, QStringLiteral("b")}});
    writeMacroText(QStringLiteral("b"), eventKeys({{0x84, 5, 0}}));
    MacroDialog& page = makePage();
    click(page.m_pChkBatch);
    ASSERT_TRUE(page.m_bBatchMode);
    select(1);
    EXPECT_EQ(page.m_pEditName->text(), "b");
    EXPECT_EQ(rows().size(), 1u);
    page.m_pEditName->setText(QStringLiteral("c"));
    page.renameMacro();
    EXPECT_EQ(slotsOnDisk().at(1), "c");
    EXPECT_EQ(listRows(), (QStringList{"a", "c"}));
    page.saveCurrentMacro();
    EXPECT_EQ(readMacroFile(QStringLiteral("c")), (std::vector<MacroEvent>{{0x84, 5, 0}}));
}

TEST_F(MacroFilesTest, ImportTakesTheNameWithoutItsLastExtension) {
    const QString outside = settingsRootPath() + QStringLiteral("/picked");
    QDir().mkpath(outside);
    const auto source = [&](const QString& file, const QByteArray& keys) {
        QFile f(outside + QLatin1Char('/') + file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Setting]\n" + keys);
        return f.fileName();
    };
    writeSlots({{0, QStringLiteral("old")}});
    writeMacroText(QStringLiteral("old"), "Count=0\n");
    MacroDialog& page = makePage();

    dialogs.queue(source(QStringLiteral("v1.2.MSMACRO"), eventKeys({{0x84, 6, 0}})));
    EXPECT_TRUE(clickAnswering(page.m_pBtnImport).empty());
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(dialogs.requests()[0].kind, ScriptedFileDialogs::Kind::Open);
    EXPECT_EQ(dialogs.requests()[0].caption, "Load Macro File");
    EXPECT_EQ(dialogs.requests()[0].filter, "Macro File(*.MSMACRO)");
    EXPECT_EQ(slotsOnDisk().at(1), "v1.2");
    EXPECT_EQ(page.m_pEditName->text(), "v1.2");
    EXPECT_EQ(rows(), (std::vector<Row>{{0x84, 0, 6, "C"}}));
    EXPECT_TRUE(QFile::exists(macroPath(QStringLiteral("v1.2"))));

    dialogs.queue(source(QStringLiteral("plain"), eventKeys({})));
    clickAnswering(page.m_pBtnImport);
    EXPECT_EQ(slotsOnDisk().at(2), "plain");
    EXPECT_TRUE(QFile::exists(macroPath(QStringLiteral("plain"))));

    dialogs.queue(source(QStringLiteral("old.MSMACRO"), eventKeys({{0x84, 7, 0}})));
    EXPECT_EQ(clickAnswering(page.m_pBtnImport),
              (std::vector<SeenBox>{{"Warning", "Macro Exist!"}}));
    EXPECT_EQ(readMacroFile(QStringLiteral("old")), std::vector<MacroEvent>{});
    EXPECT_EQ(macroListCount(), 3);

    // Cancelled.
    clickAnswering(page.m_pBtnImport);
    EXPECT_EQ(macroListCount(), 3);
}

TEST_F(MacroFilesTest, BatchImportSkipsListedNamesAndStopsWhenTheListIsFull) {
    const QString outside = settingsRootPath() + QStringLiteral("/picked");
    QDir().mkpath(outside);
    QStringList picked;
    for (const char* name : {"m0", "new1", "new2", "new3"}) {
        QFile f(outside + QLatin1Char('/') + name + QStringLiteral(".MSMACRO"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Setting]\nCount=0\n");
        picked << f.fileName();
    }
    std::vector<std::pair<int, QString>> listed;
    for (int i = 0; i < 48; ++i)
        listed.emplace_back(i, QStringLiteral("m%1").arg(i));
    writeSlots(listed);
    MacroDialog& page = makePage();
    click(page.m_pChkBatch);
    dialogs.queue(picked);
    EXPECT_TRUE(clickAnswering(page.m_pBtnImport).empty());
    EXPECT_EQ(dialogs.requests().at(0).kind, ScriptedFileDialogs::Kind::OpenSeveral);
    const auto names = slotsOnDisk();
    EXPECT_EQ(names.size(), 50u);
    EXPECT_EQ(names.at(48), "new1");
    EXPECT_EQ(names.at(49), "new2");
    EXPECT_FALSE(QFile::exists(macroPath(QStringLiteral("new3")))) << "nothing copied past full";
    EXPECT_FALSE(QFile::exists(macroPath(QStringLiteral("m0")))) << "a listed name is skipped";
    EXPECT_EQ(page.m_pMacroList->count(), 50);
}

TEST_F(MacroFilesTest, ExportReplacesAConfirmedFileAndBatchExportCopiesTheCheckedOnes) {
    writeSlots({{0, QStringLiteral("a")}, {1, QStringLiteral("b")}});
    writeMacroText(QStringLiteral("a"), eventKeys({{0x84, 4, 0}}));
    writeMacroText(QStringLiteral("b"), eventKeys({{0x84, 5, 0}}));
    MacroDialog& page = makePage();
    const QString out = settingsRootPath() + QStringLiteral("/out");
    QDir().mkpath(out);
    const QString target = out + QStringLiteral("/a.MSMACRO");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    dialogs.queue(target);
    click(page.m_pBtnExport);
    EXPECT_EQ(dialogs.requests().at(0).kind, ScriptedFileDialogs::Kind::Save);
    EXPECT_EQ(dialogs.requests().at(0).start, QDir::homePath() + QStringLiteral("/a"));
    EXPECT_EQ(dialogs.requests().at(0).caption, "Save Macro File");
    QFile exported(target);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    QFile own(macroPath(QStringLiteral("a")));
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(exported.readAll(), own.readAll());

    // Onto its own file: it stays.
    dialogs.queue(macroPath(QStringLiteral("a")));
    click(page.m_pBtnExport);
    EXPECT_EQ(readMacroFile(QStringLiteral("a")), (std::vector<MacroEvent>{{0x84, 4, 0}}));

    click(page.m_pChkBatch);
    qobject_cast<QCheckBox*>(page.m_pMacroList->itemWidget(page.m_pMacroList->item(1)))
        ->setChecked(true);
    const QString folder = settingsRootPath() + QStringLiteral("/batch");
    QDir().mkpath(folder);
    dialogs.queue(folder);
    click(page.m_pBtnExport);
    EXPECT_EQ(dialogs.requests().back().kind, ScriptedFileDialogs::Kind::Folder);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"b.MSMACRO"});
}

// A FIFO, a folder, a link to a device node or a huge file chosen to import, or standing where
// an export goes: never opened, nothing copied, and it stays as it was.
TEST_F(MacroFilesTest, ImportAndExportRefuseWhatIsNoRegularFileOrTooLarge) {
    const auto native = [](const QString& p) { return QFile::encodeName(p); };
    const std::function<bool(const QString&)> plants[] = {
        [&](const QString& p) { return ::mkfifo(native(p).constData(), 0600) == 0; },
        [](const QString& p) { return QDir().mkpath(p); },
        [&](const QString& p) { return ::symlink("/dev/null", native(p).constData()) == 0; },
        [](const QString& p) {
            QFile f(p);
            return f.open(QIODevice::WriteOnly) && f.resize(kMaxSettingsFileBytes + 1);
        },
    };
    const auto kindOf = [&](const QString& p) {
        struct stat st;
        return ::lstat(native(p).constData(), &st) == 0 ? int(st.st_mode & S_IFMT) : 0;
    };
    writeSlots({{0, QStringLiteral("a")}});
    writeMacroText(QStringLiteral("a"), eventKeys({{0x84, 4, 0}}));
    MacroDialog& page = makePage();
    const QString outside = settingsRootPath() + QStringLiteral("/picked");
    QDir().mkpath(outside);
    for (size_t k = 0; k < std::size(plants); ++k) {
        SCOPED_TRACE(k);
        const QString chosen = outside + QStringLiteral("/odd%1.MSMACRO").arg(k);
        const QString target = outside + QStringLiteral("/a%1.MSMACRO").arg(k);
        ASSERT_TRUE(plants[k](chosen));
        ASSERT_TRUE(plants[k](target));
        const int kind = kindOf(chosen);
        const auto before = filesUnder(macroFolder());
        dialogs.queue(chosen);
        clickAnswering(page.m_pBtnImport);
        EXPECT_EQ(listRows(), QStringList{"a"});
        EXPECT_EQ(filesUnder(macroFolder()), before);
        EXPECT_FALSE(QFileInfo::exists(macroPath(QStringLiteral("odd%1").arg(k))));
        dialogs.queue(target);
        clickAnswering(page.m_pBtnExport);
        EXPECT_EQ(kindOf(chosen), kind);
        EXPECT_EQ(kindOf(target), kind);
        // A regular file there is the one the dialog confirmed replacing.
        if (kind == S_IFREG) {
            EXPECT_EQ(filesUnder(outside).at(target), before.at(macroPath(QStringLiteral("a"))));
        }
    }
}

TEST_F(MacroFilesTest, NamesThatAreNoPlainFileNameAreRefused) {
    writeSlots({{0, QStringLiteral("a")}});
    writeMacroText(QStringLiteral("a"), eventKeys({{0x84, 4, 0}}));
    QDir().mkpath(settingsRootPath() + QStringLiteral("/a"));
    MacroDialog& page = makePage();
    const auto before = filesUnder(settingsRootPath());
    for (const QString& name :
         {QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral(".."), QString()}) {
        page.m_pEditName->setText(name);
        EXPECT_EQ(clickAnswering(page.m_pBtnChangeName),
                  (std::vector<SeenBox>{{"Warning", "THE NAME CAN NOT BE A FILE NAME!"}}))
            << name.toStdString();
        EXPECT_EQ(listRows(), QStringList{"a"});
        EXPECT_EQ(slotsOnDisk().at(0), "a");
    }
    // A picked file named only by the extension.
    const QString bare = settingsRootPath() + QStringLiteral("/.MSMACRO");
    QFile f(bare);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Setting]\nCount=0\n");
    f.close();
    dialogs.queue(bare);
    EXPECT_EQ(clickAnswering(page.m_pBtnImport),
              (std::vector<SeenBox>{{"Warning", "THE NAME CAN NOT BE A FILE NAME!"}}));
    QFile::remove(bare);
    EXPECT_EQ(filesUnder(settingsRootPath()), before);
}

}  // namespace

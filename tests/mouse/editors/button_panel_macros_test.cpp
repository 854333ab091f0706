// The button panel's "Macro Manager" and "GunFile Manager": the way to the MACRO tab, the
// picker's preselection, the record after Yes and after No, the macro file's events, and the
// refused recoil file on front button 0.
#include "mouse/device/settings_paths.h"
#include "mouse/editors/vel_macro_select.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_message_box.h"
#include "tests/mouse/editors/button_panel_fixture.h"
#include "tests/support/mouse/modal_answers.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

void writeSlots(const std::vector<std::pair<int, QString>>& entries) {
    QSettings root(rootConfigPath(), QSettings::IniFormat);
    for (const auto& [slot, name] : entries)
        root.setValue(QStringLiteral("MACRO_LIST/%1").arg(slot), name);
}

// A macro file of `count` stored events of which `written` are in the file: key down of usage
// 4 + i.
void writeMacro(const QString& name, const QByteArray& count, int written) {
    const QString folder = settingsRootPath() + QStringLiteral("/MacroDB");
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".MSMACRO"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray text = "[Setting]\nCount=" + count + "\n";
    for (int i = 0; i < written; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "Map_" + n + "=132\nDataH_" + n + "=" + QByteArray::number(i % 3) + "\nDataL_" + n +
                "=" + QByteArray::number(4 + i) + "\n";
    }
    file.write(text);
}

struct Picked {
    QString name;  // empty: no menu choice
    int mode = 0;
    QString loops;
    bool yes = true;
};

// What the picker showed when it opened.
struct Shown {
    QString caption, name, loops;
    int mode = -1;
};

class ButtonPanelMacroTest : public ButtonPanelTest {
protected:
    void SetUp() override {
        ButtonPanelTest::SetUp();
        fillProfile();
        record(40).Fun = 1;  // a second Left, so that record 0 may change
    }
    // Chooses the entry and answers the picker as told; false when no picker opened.
    bool pick(int entry, const Picked& picked) {
        const int answered = answerModals<VelMacroSelect>(
            [&] { choose(entry); },
            [&](VelMacroSelect& d) {
                shown = {d.m_pCaptionLabel->m_strText, d.MacroName(), d.m_pLoopEdit->text(),
                         d.RunMode()};
                for (VelAction* action : d.m_pMacroActions) {
                    if (action && action->text() == picked.name)
                        action->trigger();
                }
                d.checkRunMode(picked.mode);
                d.m_pLoopEdit->setText(picked.loops);
                QTest::mouseClick(
                    d.findChild<QToolButton*>(picked.yes ? "msgBoxYesBtn" : "msgBoxNoBtn"),
                    Qt::LeftButton);
            });
        return answered == 1;
    }
    Shown shown;
};

TEST_F(ButtonPanelMacroTest, WithNoMacroTheEntriesLeadToTheMacroTab) {
    build(QStringLiteral("ZORLAK2"));
    p().selectButton(1, kFrontGroup);
    QSignalSpy tab(&p(), &VelBtnWindow::GotoMacroTab);
    const ButtonInfo before = record(1);
    EXPECT_FALSE(pick(kEntryMacroManager, {}));
    EXPECT_FALSE(pick(kEntryGunFileManager, {}));
    ASSERT_EQ(tab.count(), 2);
    EXPECT_EQ(tab.at(0).at(0).toInt(), 3);
    EXPECT_EQ(record(1), before);
}

TEST_F(ButtonPanelMacroTest, YesStoresTheChoiceAndUpTo63EventsOfTheFile) {
    writeSlots({{3, QStringLiteral("three")}, {7, QStringLiteral("long")}});
    writeMacro(QStringLiteral("long"), "70", 70);
    writeMacro(QStringLiteral("three"), "3", 3);
    build(QStringLiteral("ZORLAK2"));
    p().selectButton(4, kSideGroup);
    record(24).KeyInfo.fill(KeyInfo{9, 9, 9});

    ASSERT_TRUE(pick(kEntryMacroManager, {QStringLiteral("long"), 1, QStringLiteral("12")}));
    EXPECT_EQ(shown.caption, "MACRO SELECT");
    const ButtonInfo& r = record(24);
    EXPECT_EQ(r.Fun, 200);
    EXPECT_EQ(r.macroname, "long");
    EXPECT_EQ(r.Res1, 1);
    EXPECT_EQ(r.LoopNumber, 12);
    EXPECT_EQ(r.KeyNumber, 70);
    for (int j = 0; j < kKeyInfoCount; ++j)
        EXPECT_EQ(r.KeyInfo[size_t(j)], (KeyInfo{132, std::uint8_t(4 + j), std::uint8_t(j % 3)}))
            << j;
    EXPECT_EQ(captionOf(24), "long");

    // The same function again: the picker starts from the record; a shorter file keeps the
    // entries from its count on.
    ASSERT_TRUE(pick(kEntryMacroManager, {QStringLiteral("three"), 2, QStringLiteral("")}));
    EXPECT_EQ(shown.name, "long");
    EXPECT_EQ(shown.loops, "12");
    EXPECT_EQ(shown.mode, 1);
    EXPECT_EQ(r.macroname, "three");
    EXPECT_EQ(r.KeyNumber, 3);
    EXPECT_EQ(r.LoopNumber, 0) << "an empty loop field";
    EXPECT_EQ(r.Res1, 2);
    EXPECT_EQ(r.KeyInfo[2], (KeyInfo{132, 6, 2}));
    EXPECT_EQ(r.KeyInfo[3], (KeyInfo{132, 7, 0})) << "from the longer file";
}

TEST_F(ButtonPanelMacroTest, AnotherFunctionStartsEmptyAndNoLeavesTheButton) {
    writeSlots({{0, QStringLiteral("a")}});
    writeMacro(QStringLiteral("a"), "1", 1);
    record(0).macroname = QStringLiteral("kept");
    record(0).LoopNumber = 4;
    record(0).Res1 = 2;
    build(QStringLiteral("ZORLAK2"));
    const ButtonInfo before = record(0);
    ASSERT_TRUE(pick(kEntryMacroManager, {QStringLiteral("a"), 1, QStringLiteral("5"), false}));
    EXPECT_EQ(shown.name, "");
    EXPECT_EQ(shown.loops, "1");
    EXPECT_EQ(shown.mode, 0);
    EXPECT_EQ(record(0), before) << "a Left stays a Left";
    EXPECT_EQ(captionOf(0), "Left");
}

TEST_F(ButtonPanelMacroTest, NegativeAndMissingCountsCopyNoEvents) {
    writeSlots({{0, QStringLiteral("neg")}, {1, QStringLiteral("gone")}});
    writeMacro(QStringLiteral("neg"), "-5", 3);
    build(QStringLiteral("ZORLAK2"));
    p().selectButton(2, kFrontGroup);
    record(2).KeyInfo.fill(KeyInfo{1, 2, 3});
    ASSERT_TRUE(pick(kEntryMacroManager, {QStringLiteral("neg"), 0, QStringLiteral("1")}));
    EXPECT_EQ(record(2).KeyNumber, -5);
    EXPECT_EQ(record(2).KeyInfo[0], (KeyInfo{1, 2, 3}));
    ASSERT_TRUE(pick(kEntryMacroManager, {QStringLiteral("gone"), 0, QStringLiteral("1")}));
    EXPECT_EQ(record(2).KeyNumber, 0);
    EXPECT_EQ(record(2).macroname, "gone");
    EXPECT_EQ(record(2).KeyInfo[0], (KeyInfo{1, 2, 3}));
}

TEST_F(ButtonPanelMacroTest, GunFilesAreRefusedOnFrontButtonOneOnly) {
    writeSlots({{0, QStringLiteral("gun")}});
    writeMacro(QStringLiteral("gun"), "2", 2);
    build(QStringLiteral("ZORLAK2"));
    const ButtonInfo before = record(0);
    std::vector<std::pair<QString, QString>> notices;
    const int boxes = answerModals<VelMessageBox>(
        [&] { choose(kEntryGunFileManager); },
        [&](VelMessageBox& box) {
            notices.emplace_back(box.findChild<VelLabel*>("msgBoxInfoLabel1")->m_strText,
                                 box.findChild<VelLabel*>("msgBoxInfoLabel2")->m_strText);
            box.accept();
        });
    EXPECT_EQ(boxes, 1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].first, "Warning");
    EXPECT_EQ(notices[0].second, "Left Button Can not be Gun Function.");
    EXPECT_EQ(record(0), before);

    for (const auto& [index, group, r] :
         {std::tuple{1, kFrontGroup, 1}, std::tuple{0, kSideGroup, 20}}) {
        p().selectButton(quint8(index), group);
        ASSERT_TRUE(pick(kEntryGunFileManager, {QStringLiteral("gun"), 0, QStringLiteral("3")}))
            << r;
        EXPECT_EQ(shown.caption, "GUNFILE SELECT");
        EXPECT_EQ(record(r).Fun, 510) << r;
        EXPECT_EQ(record(r).KeyNumber, 2) << r;
        EXPECT_EQ(record(r).macroname, "gun") << r;
    }
}

}  // namespace

// The key editor end to end: a key click opens it beside the key, a multimedia entry and a key
// taken from the keyboard reach the keyboard's matrix through OK and the main window's Apply;
// the macro button opens it centred on the macro page, where a recorded macro reaches the
// keyboard's macro area and G9's matrix entry; an unplug closes it; Enter and Esc do not.
#include "keyboard/app/main_skin_layout.h"
#include "keyboard/device/key_codes.h"
#include "keyboard/device/key_matrix.h"
#include "keyboard/device/macro_image.h"
#include "tests/keyboard/e2e/klavion_e2e_fixture.h"
#include "tests/support/pump_until.h"

#include <QElapsedTimer>

#include <vector>

namespace {

constexpr KeyCode kKeyA = 0x1E;
constexpr KeyCode kKeyB = 0x30;
constexpr KeyCode kKeyG9 = 520;  // the ninth extra key: assignment record 264
constexpr int kProfileByte = 10;
constexpr int kEnd = 2;  // the command that ends an upload

// X key codes (evdev code + 8).
constexpr unsigned kXKeyA = 38;
constexpr unsigned kXKeyB = 56;
constexpr unsigned kXKeyDown = 116;
constexpr unsigned kXKeyMute = 121;
constexpr unsigned kXKeyReturn = 36;
constexpr unsigned kXKeyEscape = 9;
constexpr unsigned kXKeyKeypadEnter = 104;
constexpr unsigned kXDigitKeys[10] = {19, 10, 11, 12, 13, 14, 15, 16, 17, 18};

int Distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

QString Hex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' '));
}

class KeyEditorE2e : public KlavionE2e {
protected:
    // Starts the program with the keyboard, shows the main window and keeps the factory
    // matrix of the keyboard's current profile.
    void ShowMain() {
        caption_ = LangText(QStringLiteral("MAIN_CAPTION"));
        ASSERT_TRUE(Start(true));
        main_ = WaitForMainWindow(caption_);
        ASSERT_TRUE(main_);
        WaitDrawn(*main_);
        ASSERT_TRUE(WaitForTrayIcon(TrayIconKind::Attached, QStringLiteral("attached")));
        const QByteArray settings = Memory(QStringLiteral("settings"));
        ASSERT_GT(settings.size(), kProfileByte);
        profile_ = settings[kProfileByte];
        factory_ = Matrix();
        ASSERT_GE(factory_.size(), KEY_MATRIX_ENCODED_BYTES);
        applyRect_ = SkinRect(QStringLiteral("CONTROL2_APPLY")).translated(main_->rect.topLeft());
        applyDisabled_ = grabScreen(applyRect_);
    }

    QByteArray Matrix() { return Memory(QStringLiteral("matrix %1").arg(profile_)); }

    // The position whose factory entry names the key; -1 when none does.
    int Position(KeyCode key) const {
        const auto* bytes = reinterpret_cast<const uint8_t*>(factory_.constData());
        const std::span<const uint8_t> matrix(bytes, static_cast<size_t>(factory_.size()));
        for (int p = 0; p < KEY_MATRIX_ENCODED_ENTRIES; ++p)
            if (KeyCodeFromDeviceEntry(MatrixEntryAt(matrix, p)) == key)
                return p;
        return -1;
    }
    static QByteArray EntryAt(const QByteArray& matrix, int position) {
        return position < 0 ? QByteArray() : matrix.mid(position * 3, 3);
    }

    // Clicks the main window's item and waits for the editor to be shown and drawn.
    std::optional<XTopLevel> OpenEditor(const QString& item) {
        const std::vector<XTopLevel> before = xTopLevels();
        ClickItem(*main_, item);
        std::optional<XTopLevel> editor = WaitForNewWindow(before);
        if (!editor)
            return editor;
        const QImage back(ProgramFolder() + QStringLiteral("Skins/Composite_back.jpg"));
        // A point of the plate between the page and the OK button.
        const QRect ok = EditorSkinRect(QStringLiteral("CONTROL_OK"));
        const QPoint plate(ok.left() - 4, ok.top() - 8);
        const bool drawn = WaitUntil([&] {
            const QImage shot = Shot(*editor);
            return shot.size() == back.size() &&
                   Distance(shot.pixel(plate), back.pixel(plate)) < 40;
        });
        EXPECT_TRUE(drawn) << "the editor was not drawn";
        return editor;
    }
    QRect EditorArea(const XTopLevel& editor, const QString& key) const {
        return EditorSkinRect(key).translated(editor.rect.topLeft());
    }
    // Hovers the editor's Cancel button and leaves it, waiting for its faces: the input sent
    // before has been handled and the editor drawn by then.
    bool EditorBarrier(const XTopLevel& editor) {
        const QRect cancel = EditorArea(editor, QStringLiteral("CONTROL_CANCEL"));
        const QImage before = grabScreen(cancel);
        const QPoint off = cancel.topLeft() + QPoint(-4, -8);
        xTestMove(cancel.center().x(), cancel.center().y());
        if (!WaitUntil([&] { return grabScreen(cancel) != before || !Running(); }) || !Running())
            return false;
        xTestMove(off.x(), off.y());
        return WaitUntil([&] { return grabScreen(cancel) == before || !Running(); }) && Running();
    }
    bool WaitAreaChanged(const QRect& area, const QImage& before) {
        return WaitUntil([&] { return grabScreen(area) != before || !Running(); }) && Running();
    }
    // Clicks OK and waits for the editor to go.
    bool CloseWithOk(const XTopLevel& editor) {
        ClickEditorItem(editor, QStringLiteral("CONTROL_OK"));
        return WaitWindowGone(editor.id);
    }
    // The main window's Apply: waits for the upload's end and Apply disabled again.
    bool ApplyMain() {
        if (!WaitUntil([&] { return grabScreen(applyRect_) != applyDisabled_; })) {
            ADD_FAILURE() << "Apply was not enabled";
            return false;
        }
        const uint64_t mark = Exchanges();
        ClickItem(*main_, QStringLiteral("CONTROL2_APPLY"));
        const std::optional<SimExchange> end =
            WaitForExchange(mark, [](const SimExchange& e) { return e.command == kEnd; });
        if (!end) {
            ADD_FAILURE() << "the Apply wrote nothing";
            return false;
        }
        for (const SimExchange& e : LogSince(mark))
            EXPECT_EQ(e.status, 0) << "command " << e.command;
        const bool disabled = WaitUntil([&] { return grabScreen(applyRect_) == applyDisabled_; });
        EXPECT_TRUE(disabled) << "Apply stayed enabled";
        return disabled;
    }
    // Takes the multimedia page and its second entry: one wheel step down over the list.
    void ChooseSecondMediaEntry(const XTopLevel& editor) {
        const QRect list = EditorArea(editor, QStringLiteral("FUNC_MEDIA_SELECT"));
        ClickEditorItem(editor, QStringLiteral("CONTROL_MEDIA"));
        ASSERT_TRUE(EditorBarrier(editor));
        const QImage first = grabScreen(list);
        const QPoint at = list.topLeft() + QPoint(list.width() / 3, 12);
        Note(QStringLiteral("# wheel down at %1,%2").arg(at.x()).arg(at.y()));
        xTestWheel(at.x(), at.y(), 1);
        ASSERT_TRUE(WaitAreaChanged(list, first)) << "the multimedia list did not move";
    }
    QByteArray MediaEntry(int index) const {
        const uint16_t usage = g_mediaUsages[index];
        const char bytes[3] = {char(ENTRY_CONSUMER), char(usage & 0xFF), char(usage >> 8)};
        return QByteArray(bytes, 3);
    }

    QString caption_;
    std::optional<XTopLevel> main_;
    int profile_ = 0;
    QByteArray factory_;
    QRect applyRect_;
    QImage applyDisabled_;
};

// Where the editor of a key at `key` (screen) goes on a screen of `screen`: right of and below
// the key, else right and above, left and below, left and above, else right and below.
QPoint ExpectedOrigin(const QRect& key, const QSize& screen, const QSize& editor) {
    const int right = key.x() + key.width(), bottom = key.y() + key.height();
    const bool fitsRight = screen.width() - right >= editor.width();
    const bool fitsLeft = key.x() >= editor.width();
    const bool fitsBelow = screen.height() - bottom >= editor.height();
    const bool fitsAbove = key.y() >= editor.height();
    if (fitsRight && fitsBelow)
        return {right, bottom};
    if (fitsRight && fitsAbove)
        return {right, key.y() - editor.height()};
    if (fitsLeft && fitsBelow)
        return {key.x() - editor.width(), bottom};
    if (fitsLeft && fitsAbove)
        return {key.x() - editor.width(), key.y() - editor.height()};
    return {right, bottom};
}

}  // namespace

TEST_F(KeyEditorE2e, KeyAssignment) {
    ASSERT_NO_FATAL_FAILURE(ShowMain());
    const int a = Position(kKeyA), b = Position(kKeyB);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    const QString keyA = QString::fromStdString(MainSkinKeyName(kKeyA));

    // A's editor beside A; the multimedia page's second entry, OK, Apply.
    std::optional<XTopLevel> editor = OpenEditor(keyA);
    ASSERT_TRUE(editor);
    const QRect keyRect = SkinRect(keyA).translated(main_->rect.topLeft());
    EXPECT_EQ(editor->rect.topLeft(),
              ExpectedOrigin(keyRect, grabScreen().size(), editor->rect.size()));
    ASSERT_NO_FATAL_FAILURE(ChooseSecondMediaEntry(*editor));
    Keep(QStringLiteral("1-media-entry"), Shot(*editor));
    ASSERT_TRUE(CloseWithOk(*editor)) << "OK did not close the editor";
    ASSERT_TRUE(ApplyMain());
    QByteArray matrix = Matrix();
    EXPECT_EQ(Hex(EntryAt(matrix, a)), Hex(MediaEntry(1)));
    EXPECT_EQ(Hex(EntryAt(matrix, b)), Hex(EntryAt(factory_, b)));
    Keep(QStringLiteral("2-applied"), Shot(*main_));

    // The single-key page takes B from the keyboard; Mute after it changes nothing.
    editor = OpenEditor(keyA);
    ASSERT_TRUE(editor);
    const QRect edit = EditorArea(*editor, QStringLiteral("FUNC_KEY_INPUT"));
    ClickEditorItem(*editor, QStringLiteral("CONTROL_KEY"));
    ASSERT_TRUE(WaitUntil([&] { return xKeysGoTo(editor->id); })) << "the editor has no focus";
    ASSERT_TRUE(EditorBarrier(*editor));
    const QImage empty = grabScreen(edit);
    Keep(QStringLiteral("3-single-key"), Shot(*editor));
    PressKey(kXKeyB);
    ASSERT_TRUE(WaitAreaChanged(edit, empty)) << "B's name was not shown";
    ASSERT_TRUE(EditorBarrier(*editor));
    const QImage withB = grabScreen(edit);
    Keep(QStringLiteral("4-key-b"), Shot(*editor));
    PressKey(kXKeyMute);
    ASSERT_TRUE(EditorBarrier(*editor));
    EXPECT_EQ(grabScreen(edit), withB) << "Mute changed the taken key";
    ASSERT_TRUE(CloseWithOk(*editor)) << "OK did not close the editor";
    ASSERT_TRUE(ApplyMain());
    matrix = Matrix();
    EXPECT_EQ(Hex(EntryAt(matrix, a)), Hex(EntryAt(factory_, b)));
    Keep(QStringLiteral("5-applied"), Shot(*main_));
}

TEST_F(KeyEditorE2e, Macro) {
    ASSERT_NO_FATAL_FAILURE(ShowMain());
    const int g9 = Position(kKeyG9);
    ASSERT_GE(g9, 0);

    // The macro button: the editor centred on the screen, on the macro page.
    std::optional<XTopLevel> editor = OpenEditor(QStringLiteral("FUNC_MACRO"));
    ASSERT_TRUE(editor);
    const QSize screen = grabScreen().size();
    EXPECT_EQ(editor->rect.topLeft(), QPoint((screen.width() - editor->rect.width()) / 2,
                                             (screen.height() - editor->rect.height()) / 2));
    Keep(QStringLiteral("1-macro-page"), Shot(*editor));

    // Add, Record, "ab", Stop.
    const QRect record = EditorArea(*editor, QStringLiteral("FUNC_MACRO_RECORD"));
    const QImage recordDisabled = grabScreen(record);
    ClickEditorItem(*editor, QStringLiteral("FUNC_MACRO_ADD"));
    ASSERT_TRUE(EditorBarrier(*editor));
    const QImage recordEnabled = grabScreen(record);
    ASSERT_NE(recordEnabled, recordDisabled) << "Add left Record disabled";
    ClickEditorItem(*editor, QStringLiteral("FUNC_MACRO_RECORD"));
    ASSERT_TRUE(EditorBarrier(*editor));
    ASSERT_NE(grabScreen(record), recordEnabled) << "Record did not start";
    ASSERT_TRUE(WaitUntil([&] { return xKeysGoTo(editor->id); })) << "the editor has no focus";
    PressKey(kXKeyA);
    PressKey(kXKeyB);
    ClickEditorItem(*editor, QStringLiteral("FUNC_MACRO_RECORD"));
    ASSERT_TRUE(EditorBarrier(*editor));
    EXPECT_EQ(grabScreen(record), recordEnabled) << "Record did not stop";
    const QRect list = EditorArea(*editor, QStringLiteral("FUNC_MACRO_LIST2"));
    Keep(QStringLiteral("2-recorded"), Shot(*editor));

    // The rows' key and action cells are grey: the first grey run down the key column is the
    // first row, and the delay column lies right of the grey cells. Two separate clicks on its
    // delay cell (select, then edit), 12345 and Enter.
    const QColor kGreyCell(109, 109, 109);
    const QImage rows = grabScreen(list);
    const QRect grey = boundsOfColour(rows, rows.rect(), kGreyCell.rgb());
    ASSERT_FALSE(grey.isEmpty()) << "no event rows";
    const int column0 = grey.left() + 3;
    int top = -1, bottom = -1;
    for (int y = grey.top(); y <= grey.bottom(); ++y) {
        const bool isGrey = rows.pixel(column0, y) == kGreyCell.rgb();
        if (isGrey && top < 0)
            top = y;
        if (!isGrey && top >= 0 && y - top >= 8) {
            bottom = y;
            break;
        }
        if (!isGrey)
            top = -1;
    }
    ASSERT_GE(top, 0) << "no first row";
    ASSERT_GT(bottom, top) << "no first row";
    const QPoint delayCell = list.topLeft() + QPoint(grey.right() + 30, (top + bottom) / 2);
    ClickAt(delayCell, QStringLiteral("first delay cell"));
    ClickAt(delayCell, QStringLiteral("first delay cell"));
    ASSERT_TRUE(EditorBarrier(*editor));
    for (unsigned digit : {1, 2, 3, 4, 5})
        PressKey(kXDigitKeys[digit]);
    PressKey(kXKeyReturn);
    ASSERT_TRUE(EditorBarrier(*editor));
    Keep(QStringLiteral("3-delay-edited"), Shot(*editor));

    // OK and Apply: the keyboard's macro area holds the macro, G9 plays it.
    ASSERT_TRUE(CloseWithOk(*editor)) << "OK did not close the editor";
    ASSERT_TRUE(ApplyMain());
    const QByteArray image = Memory(QStringLiteral("macros"));
    ASSERT_GE(image.size(), 2);
    EXPECT_EQ(uint8_t(image[0]) | uint8_t(image[1]) << 8, MACRO_IMAGE_MAGIC);
    std::vector<MacroRecord> macros(2);
    const int count = DecodeMacroImage(
        macros, std::span(reinterpret_cast<const uint8_t*>(image.constData()), image.size()), u"M");
    ASSERT_EQ(count, 1);
    struct Row {
        uint32_t delay;
        KeyCode key;
        uint16_t action;
    };
    const Row expected[] = {{12340, kKeyA, 0}, {50, kKeyA, 1}, {50, kKeyB, 0}, {0, kKeyB, 1}};
    ASSERT_EQ(macros[0].eventCount, std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const MacroKeyEvent& e = macros[0].events[i];
        EXPECT_EQ(e.delay, expected[i].delay) << "row " << i;
        EXPECT_EQ(e.keyCode, expected[i].key) << "row " << i;
        EXPECT_EQ(e.action, expected[i].action) << "row " << i;
    }
    const char playFirst[3] = {char(ENTRY_FUNCTION), char(ENTRY_FUNCTION_PLAY_MACRO), 0};
    EXPECT_EQ(Hex(EntryAt(Matrix(), g9)), Hex(QByteArray(playFirst, 3)));
}

TEST_F(KeyEditorE2e, HotPlug) {
    ASSERT_NO_FATAL_FAILURE(ShowMain());
    const int a = Position(kKeyA), b = Position(kKeyB);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    const QString keyA = QString::fromStdString(MainSkinKeyName(kKeyA));
    const QString keyB = QString::fromStdString(MainSkinKeyName(kKeyB));

    // An unplug with the editor open closes it and hides the window.
    std::optional<XTopLevel> editor = OpenEditor(keyA);
    ASSERT_TRUE(editor);
    QElapsedTimer unplugged;
    unplugged.start();
    ASSERT_EQ(Command(QStringLiteral("unplug")), QStringLiteral("unplugged"));
    EXPECT_TRUE(WaitWindowGone(editor->id)) << "the unplug left the editor open";
    const qint64 editorGone = unplugged.elapsed();
    EXPECT_TRUE(WaitMainHidden(caption_)) << "the unplug did not hide the window";
    Note(QStringLiteral("# editor gone %1 ms, window hidden %2 ms after the unplug command")
             .arg(editorGone)
             .arg(unplugged.elapsed()));
    ASSERT_TRUE(WaitForTrayIcon(TrayIconKind::NoKeyboard, QStringLiteral("1-unplugged")));

    // Replugged: A gets a multimedia entry that the keyboard keeps.
    ASSERT_EQ(Command(QStringLiteral("replug")), QStringLiteral("replugged"));
    ASSERT_TRUE(WaitForTrayIcon(TrayIconKind::Attached, QStringLiteral("2-replugged")));
    QPoint icon = TrayIconCentre();
    xTestDoubleClick(icon.x(), icon.y());
    main_ = WaitForMainWindow(caption_);
    ASSERT_TRUE(main_);
    WaitDrawn(*main_);
    const QRect faceB = SkinRect(keyB).translated(main_->rect.topLeft());
    const QImage plainB = grabScreen(faceB);
    editor = OpenEditor(keyA);
    ASSERT_TRUE(editor);
    ASSERT_NO_FATAL_FAILURE(ChooseSecondMediaEntry(*editor));
    ASSERT_TRUE(CloseWithOk(*editor)) << "OK did not close the editor";
    ASSERT_TRUE(ApplyMain());
    ASSERT_EQ(Hex(EntryAt(Matrix(), a)), Hex(MediaEntry(1)));
    const QRect faceA = SkinRect(keyA).translated(main_->rect.topLeft());
    ASSERT_TRUE(Barrier(*main_));
    const QImage assignedA = grabScreen(faceA);

    // B's assignment, and the keyboard gone at the first exchange of its Apply: nothing of it
    // reaches the keyboard, the window hides, the program runs on.
    editor = OpenEditor(keyB);
    ASSERT_TRUE(editor);
    ASSERT_NO_FATAL_FAILURE(ChooseSecondMediaEntry(*editor));
    ASSERT_TRUE(CloseWithOk(*editor)) << "OK did not close the editor";
    ASSERT_TRUE(WaitUntil([&] { return grabScreen(applyRect_) != applyDisabled_; }))
        << "Apply was not enabled";
    const QString at = Command(QStringLiteral("unplug-at 1"));
    ASSERT_TRUE(at.startsWith(QStringLiteral("unplug-at "))) << qPrintable(at);
    ClickItem(*main_, QStringLiteral("CONTROL2_APPLY"));
    EXPECT_TRUE(WaitMainHidden(caption_)) << "the unplug in Apply did not hide the window";
    EXPECT_TRUE(WaitForTrayIcon(TrayIconKind::NoKeyboard, QStringLiteral("3-unplugged-in-apply")));
    ASSERT_TRUE(Running());

    // Replugged: the keyboard holds A, not B; the program keeps B's change, says that the
    // keyboard went before the settings were written, and shows B assigned.
    const std::vector<XTopLevel> before = xTopLevels();
    ASSERT_EQ(Command(QStringLiteral("replug")), QStringLiteral("replugged"));
    ASSERT_TRUE(WaitForTrayIcon(TrayIconKind::Attached, QStringLiteral("4-replugged")));
    const QByteArray held = Matrix();
    EXPECT_EQ(Hex(EntryAt(held, a)), Hex(MediaEntry(1)));
    EXPECT_EQ(Hex(EntryAt(held, b)), Hex(EntryAt(factory_, b)));
    const std::optional<XTopLevel> notice = WaitForNewWindow(before);
    ASSERT_TRUE(notice) << "nothing said that the settings were not written";
    Keep(QStringLiteral("5-not-written"), grabScreen());
    xTestMove(notice->rect.center().x(), notice->rect.center().y());
    PressKey(36);  // Return
    ASSERT_TRUE(WaitWindowGone(notice->id)) << "Return did not close the box";
    icon = TrayIconCentre();
    xTestDoubleClick(icon.x(), icon.y());
    main_ = WaitForMainWindow(caption_);
    ASSERT_TRUE(main_);
    Keep(QStringLiteral("6-shown-again"), WaitDrawn(*main_));
    ASSERT_TRUE(Barrier(*main_));
    EXPECT_EQ(grabScreen(faceA), assignedA) << "A is not shown assigned";
    EXPECT_NE(grabScreen(faceB), plainB) << "B's change was lost";

    // One click on Apply, still enabled, writes it: B's multimedia entry reaches the keyboard.
    ASSERT_TRUE(ApplyMain());
    const QByteArray matrix = Matrix();
    EXPECT_EQ(Hex(EntryAt(matrix, a)), Hex(MediaEntry(1)));
    EXPECT_EQ(Hex(EntryAt(matrix, b)), Hex(MediaEntry(1)));
    Keep(QStringLiteral("7-applied"), Shot(*main_));
    EXPECT_TRUE(Running());
}

TEST_F(KeyEditorE2e, WindowRules) {
    ASSERT_NO_FATAL_FAILURE(ShowMain());
    const QString keyA = QString::fromStdString(MainSkinKeyName(kKeyA));

    const QRect faceA = SkinRect(keyA).translated(main_->rect.topLeft());
    const QImage plainA = grabScreen(faceA);

    // Enter, keypad Enter and Esc on the multimedia page leave the editor open.
    std::optional<XTopLevel> editor = OpenEditor(keyA);
    ASSERT_TRUE(editor);
    ClickEditorItem(*editor, QStringLiteral("CONTROL_MEDIA"));
    ASSERT_TRUE(WaitUntil([&] { return xKeysGoTo(editor->id); })) << "the editor has no focus";
    ASSERT_TRUE(EditorBarrier(*editor));
    for (unsigned key : {kXKeyReturn, kXKeyKeypadEnter, kXKeyEscape})
        PressKey(key);
    ASSERT_TRUE(EditorBarrier(*editor)) << "a key closed the editor";
    const std::vector<XTopLevel> shown = xTopLevels();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const XTopLevel& w) {
        return w.id == editor->id;
    })) << "a key closed the editor";
    Keep(QStringLiteral("1-after-keys"), grabScreen());

    // A window manager's close request on the editor cancels it: nothing is stored, and the
    // main window stays.
    ASSERT_TRUE(xRequestClose(editor->id));
    EXPECT_TRUE(WaitWindowGone(editor->id)) << "the close request left the editor open";
    EXPECT_TRUE(MainWindow(caption_));
    EXPECT_TRUE(WaitUntil([&] { return grabScreen(faceA) == plainA; }, kLongWaitMs))
        << "the key kept its selected face";
    Keep(QStringLiteral("1b-after-close"), grabScreen());

    // And on the main window afterwards: hidden, the program stays.
    ASSERT_TRUE(xRequestClose(main_->id));
    EXPECT_TRUE(WaitMainHidden(caption_)) << "the close request did not hide the window";
    EXPECT_TRUE(Running());
    EXPECT_TRUE(WaitForTrayIcon(TrayIconKind::Attached, QStringLiteral("2-hidden")));

    // Shown again: the cancelled editor stored nothing, Apply is disabled.
    const QPoint icon = TrayIconCentre();
    xTestDoubleClick(icon.x(), icon.y());
    main_ = WaitForMainWindow(caption_);
    ASSERT_TRUE(main_);
    WaitDrawn(*main_);
    EXPECT_EQ(grabScreen(applyRect_), applyDisabled_) << "the close request stored the change";
    Keep(QStringLiteral("3-shown-again"), Shot(*main_));
}

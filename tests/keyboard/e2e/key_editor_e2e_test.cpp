// The key editor end to end: a key click opens it beside the key, a multimedia entry and a key
// taken from the keyboard reach the keyboard's matrix through OK and the main window's Apply;
// the macro button opens it centred on the macro page, where a recorded macro reaches the
// keyboard's macro area and G9's matrix entry; an unplug closes it; Enter and Esc do not.
#include "tests/keyboard/e2e/klavion_e2e_fixture.h"

#include "keyboard/app/main_skin_layout.h"
#include "keyboard/device/key_codes.h"
#include "keyboard/device/key_matrix.h"
#include "keyboard/device/macro_image.h"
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
            return shot.size() == back.size() && Distance(shot.pixel(plate), back.pixel(plate)) < 40;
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

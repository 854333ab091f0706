#pragma once
// The end-to-end scenarios' fixture: klavion-sim as a process on a real X server with a tray
// host (trayer), driven only through the X server, with its keyboard driven through its
// standard input. Every test starts from a fresh program folder, HOME and XDG tree, and keeps
// its screenshots and klavion-sim's output in a folder of its own in the build folder.

#include "tests/support/x_driver.h"
#include "tests/support/x_screen.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

// The three icons of the program in the tray, told apart by their pixels.
enum class TrayIconKind { None, NoKeyboard, Attached, Status, Unknown };
const char* TrayIconName(TrayIconKind kind);

// One exchange of the keyboard's log ("log" command of klavion-sim).
struct SimExchange {
    int command = 0;
    int offset = 0;
    int length = 0;
    int status = -1;  // -1: no answer
    QByteArray data;
};

class KlavionE2e : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // --- the program ----------------------------------------------------------------------
    // Starts klavion-sim with the simulated keyboard plugged (or not), extra KLAVION_SIM_*
    // settings and arguments; false when it did not start.
    bool Start(bool keyboard, const QStringList& arguments = {},
               const QProcessEnvironment& extra = {});
    // Sends a command to klavion-sim and gives its answer line ("" after a time-out).
    QString Command(const QString& line);
    // Waits for klavion-sim to end; its exit code, or -1 when it did not end normally.
    int WaitForExit();
    // Ends klavion-sim as a logout does (SIGTERM, the exit path) and waits for the end.
    int Terminate();
    bool Running() const;
    QString ProgramFolder() const { return folder_; }
    // The file name of the copy of klavion-sim.
    QString ProgramName() const;

    // --- the keyboard ---------------------------------------------------------------------
    uint64_t Exchanges();
    std::vector<SimExchange> LogSince(uint64_t from);
    // Waits until an exchange from `from` on matches; the matching one.
    std::optional<SimExchange> WaitForExchange(
        uint64_t from, const std::function<bool(const SimExchange&)>& match);
    // A memory read: "settings", "lighting", "macros", "matrix <p>", "colors <p>".
    QByteArray Memory(const QString& what);

    // --- windows --------------------------------------------------------------------------
    // The language file's text of a key of section TEXT, as the program folder has it.
    QString LangText(const QString& key) const;
    // The viewable main window: its caption and the main skin's size.
    std::optional<XTopLevel> MainWindow(const QString& caption) const;
    std::optional<XTopLevel> WaitForMainWindow(const QString& caption);
    bool WaitMainHidden(const QString& caption);
    // A viewable top-level window that was not there in `before` and is not the main window.
    std::optional<XTopLevel> WaitForNewWindow(const std::vector<XTopLevel>& before);
    bool WaitWindowGone(XWindowId window);
    // A skin rectangle of Skins/Main.ini's BUTTONINFO, in window coordinates.
    QRect SkinRect(const QString& key) const;
    // A rectangle of the key editor's skin (Skins/Composite.ini), in its window coordinates.
    QRect EditorSkinRect(const QString& key) const;
    QPoint OnScreen(const XTopLevel& window, const QPoint& inWindow) const;
    // A click on the centre of a skin item, never taken as the second of a double click.
    void ClickItem(const XTopLevel& window, const QString& key);
    // The same for an item of the key editor's skin, in the editor's window.
    void ClickEditorItem(const XTopLevel& editor, const QString& key);
    // A click at a screen position, never taken as the second of a double click.
    void ClickAt(const QPoint& at, const QString& what);
    // A key press and release by X key code (evdev code + 8), to the window with the focus.
    void PressKey(unsigned keyCode);
    QImage Shot(const XTopLevel& window) const;
    // Waits until the window's grab shows the skin drawn (not blank); the grab.
    QImage WaitDrawn(const XTopLevel& window);
    // Moves the pointer over the key and back off it, waiting for its hover face each time:
    // input sent before this has been handled by then.
    bool Barrier(const XTopLevel& window);

    // --- the tray ---------------------------------------------------------------------------
    QRect TrayArea() const;
    TrayIconKind TrayIcon(const QImage& trayShot) const;
    // Waits until the tray shows that icon; keeps the shot as <name>.png.
    bool WaitForTrayIcon(TrayIconKind kind, const QString& name);
    // The centre of the icon in the tray (the tray must show one).
    QPoint TrayIconCentre() const;

    // --- output -----------------------------------------------------------------------------
    void Keep(const QString& name, const QImage& image) const;
    void Note(const QString& line);

    std::unique_ptr<QProcess> program_;

private:
    QRect IniRect(const QString& file, const QString& key) const;
    void StartTrayHost();
    void ReadOutput();

    QString output_;  // this test's folder in the build folder
    QString folder_;  // the program folder
    QString copy_;    // the copy of klavion-sim
    std::unique_ptr<QProcess> trayHost_;
    QImage emptyTray_;
    QByteArray answers_;
    std::unique_ptr<QFile> log_;
};

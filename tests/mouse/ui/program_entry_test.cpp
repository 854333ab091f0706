// The program's start: the root Config.ini template, the single instance, the window shown
// when a mouse is there.
#include "mouse/device/config_ini.h"
#include "mouse/device/hid_discovery.h"
#include "mouse/device/products.h"
#include "mouse/platform/quit_signals.h"
#include "tests/mouse/ui/ui_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <set>
#include <string>
#include <tuple>

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

MousecfgWidget* shownMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<MousecfgWidget*>(w))
            return window;
    }
    return nullptr;
}

class ProgramEntryTest : public MainWindowTest {
protected:
    void SetUp() override {
        simmouse::reset();
        sysfs::setRoot(simmouse::sysfsRoot());
        LiveSettings = MouseSettings{};
        DeviceSettings = MouseSettings{};
        NoMouseNoticeOpen = false;
        startedIn_ = QDir::currentPath();
        quitOnLastWindowClosed_ = QApplication::quitOnLastWindowClosed();
    }
    // The start changes the process: its working directory, the quit rule and the quit signals.
    void TearDown() override {
        routeQuitSignals(nullptr);
        QApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed_);
        QDir::setCurrent(startedIn_);
        MainWindowTest::TearDown();
    }

private:
    QString startedIn_;
    bool quitOnLastWindowClosed_ = true;
};

TEST_F(ProgramEntryTest, RootConfigTemplateIsCopiedOnlyWhenMissing) {
    EXPECT_FALSE(fileExists(rootConfigPath()));
    ASSERT_TRUE(installRootConfig(kProgramFolder));
    EXPECT_EQ(contents(rootConfigPath()), contents(kProgramFolder + "/Config.ini"));
    EXPECT_TRUE(QFileInfo(rootConfigPath()).isWritable());

    saveLanguageId(2);
    ASSERT_TRUE(installRootConfig(kProgramFolder));
    EXPECT_EQ(loadLanguageId(), 2);

    QFile::remove(rootConfigPath());
    EXPECT_FALSE(installRootConfig(settingsRootPath() + "/no program here"));
    EXPECT_FALSE(fileExists(rootConfigPath()));
}

TEST_F(ProgramEntryTest, TemplateHoldsTheDeviceTableAndFonts) {
    ASSERT_TRUE(installRootConfig(kProgramFolder));
    LoadMouseList();
    ASSERT_EQ(MouseDeviceTable.count, 55u);
    std::set<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>> identities;
    std::set<std::string> names;
    ASSERT_EQ(MouseDeviceTable.count, std::size(kProducts));
    for (std::uint32_t i = 0; i < MouseDeviceTable.count; ++i) {
        const MouseDeviceEntry& row = MouseDeviceTable.rows[i];
        EXPECT_EQ(row.VID, 0x5A58u) << i;
        EXPECT_NE(row.PID, 0u) << i;
        EXPECT_NE(row.USAGEPAGE_0, row.USAGEPAGE_1) << i;
        identities.insert({row.VID, row.PID, row.VER_MIN, row.VER_MAX});
        names.insert(row.PRODUCT_NAME);
        // The product table's row, in its order.
        const ProductInfo& product = kProducts[i];
        EXPECT_EQ(row.PRODUCT_NAME, product.name) << i;
        EXPECT_EQ(row.PID, product.productId) << row.PRODUCT_NAME;
        EXPECT_EQ(row.VER_MIN, product.release.min) << row.PRODUCT_NAME;
        EXPECT_EQ(row.VER_MAX, product.release.max) << row.PRODUCT_NAME;
    }
    EXPECT_EQ(identities.size(), 55u);
    EXPECT_EQ(names.size(), 55u);
    CurrentLanguageId = 0;
    EXPECT_EQ(configuredFont().family, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(configuredFont().pixelSize, 12u);
    EXPECT_EQ(currentProductName(), QString());
    EXPECT_EQ(loadLanguageId(), 0);
}

TEST_F(ProgramEntryTest, AnotherInstanceEndsTheStartWithOneAndNoWindow) {
    FakeInstanceGuard held(true);
    EXPECT_EQ(runMurion(held, services()), 1);
    EXPECT_EQ(held.calls(), 1);
    EXPECT_EQ(shownMainWindow(), nullptr);
    EXPECT_FALSE(fileExists(rootConfigPath()));
}

TEST_F(ProgramEntryTest, WithAMouseTheWindowIsShownBeforeTheLoopRunsAndQuitReturnsZero) {
    ASSERT_TRUE(installRootConfig(kProgramFolder));
    auto mouse = plugProduct("X418");
    FakeInstanceGuard free(false);
    bool shown = false;
    QString title, workingFolder;
    const QString startedIn = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QDir::rootPath()));  // started from elsewhere
    QTimer::singleShot(0, [&] {
        // The first turn of the loop: the 200 ms timer of the window has not run yet.
        MousecfgWidget* w = shownMainWindow();
        shown = w && w->isVisible();
        title = w ? w->windowTitle() : QString();
        workingFolder = QDir::currentPath();
        QCoreApplication::quit();
    });
    EXPECT_EQ(runMurion(free, services()), 0);
    QDir::setCurrent(startedIn);
    EXPECT_TRUE(shown);
    EXPECT_EQ(QFileInfo(workingFolder).canonicalFilePath(),
              QFileInfo(kProgramFolder).canonicalFilePath());
    EXPECT_EQ(title, QStringLiteral("ZARVEX Gaming Mouse Config"));
    EXPECT_EQ(shownMainWindow(), nullptr);
    EXPECT_EQ(InputDeviceHandle, nullptr);  // the window's end closed the mouse
}

TEST_F(ProgramEntryTest, WithoutAMouseTheWindowStaysHiddenAtFirst) {
    FakeInstanceGuard free(false);
    bool hidden = false;
    QTimer::singleShot(0, [&] {
        MousecfgWidget* w = shownMainWindow();
        hidden = w && !w->isVisible();
        QCoreApplication::quit();
    });
    EXPECT_EQ(runMurion(free, services()), 0);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(fileExists(rootConfigPath()));
}

}  // namespace

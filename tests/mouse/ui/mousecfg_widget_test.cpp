// The main window's start-up, notice, notification-area icon, dragging, scale and hot-plug of
// the first mouse, against the simulated mouse.
#include "mouse/device/config_ini.h"
#include "mouse/device/hid_collections.h"
#include "mouse/device/hid_discovery.h"
#include "mouse/device/hid_read_threads.h"
#include "mouse/device/pc_functions.h"
#include "mouse/platform/hid_device_notifier.h"
#include "mouse/ui/vel_color_window.h"
#include "mouse/ui/vel_lift_off_distance.h"
#include "mouse/ui/vel_point_speed.h"
#include "mouse/ui/vel_report_rate.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_message_box.h"
#include "mouse/widgets/vel_push_button.h"
#include "tests/mouse/ui/ui_fixture.h"
#include "tests/support/pump_until.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMap>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <sys/stat.h>

namespace {

QString productFile(const QString& product, const QString& relative) {
    return settingsRootPath() + QLatin1Char('/') + product + QLatin1Char('/') + relative;
}

QSize expectedSize() {
    const double factor = uiScaleFactorOfStep(
        uiScaleStepForDpi(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
    return QSize(scaledLength(999, factor), scaledLength(640, factor));
}

void clickNoticeButton(VelMessageBox* box) {
    QTest::mouseClick(box->findChild<QToolButton*>(QStringLiteral("msgBoxYesBtn")), Qt::LeftButton);
}

TEST_F(MainWindowTest, StartWithAMouseOpensItLoadsItsSettingsAndSendsNothing) {
    auto mouse = plugProduct("X418");
    MousecfgWidget& w = makeWindow();

    EXPECT_EQ(w.connectedMiceCount, 1);
    EXPECT_EQ(w.m_DetectedMice, QStringList{QStringLiteral("X418")});
    EXPECT_EQ(currentProductName(), QStringLiteral("X418"));
    EXPECT_NE(InputDeviceHandle, nullptr);
    EXPECT_NE(FeatureDeviceHandle, nullptr);
    EXPECT_TRUE(mouse->log().empty());
    EXPECT_FALSE(w.m_pBtnMouseSelect->isVisible());
    EXPECT_TRUE(notifier_->started());

    // The window: frameless, translucent, of the scaled size, centred, shaped by its background.
    EXPECT_EQ(w.objectName(), QStringLiteral("MousecfgWidget"));
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(w.size(), expectedSize());
    EXPECT_EQ(w.minimumSize(), QSize(999, 640));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(w.pos(),
              QPoint((screen.width() - w.width()) / 2, (screen.height() - w.height()) / 2));
    const QPixmap background(kProgramFolder + QStringLiteral("/skin/cfgMainback.png"));
    ASSERT_FALSE(background.isNull());
    if (w.size() == QSize(999, 640)) {
        EXPECT_EQ(w.mask(), QRegion(background.mask()));
        EXPECT_FALSE(w.mask().contains(QPoint(0, 0)));
        EXPECT_TRUE(w.mask().contains(QPoint(500, 320)));
    }
    EXPECT_EQ(w.m_pColorWindow->geometry(),
              QRect(scaledLength(285, w.m_dScale), scaledLength(342, w.m_dScale),
                    scaledLength(664, w.m_dScale), scaledLength(199, w.m_dScale)));
    EXPECT_TRUE(w.m_pLiftOff->geometry().isEmpty());

    // The notification-area icon.
    EXPECT_EQ(tray_->toolTip(), QStringLiteral("ZARVEX Gaming Mouse"));
    // Docked once the event loop runs (below).
    EXPECT_FALSE(tray_->visible());
    EXPECT_FALSE(tray_->icon().isNull());
    EXPECT_FALSE(w.windowIcon().isNull());
    EXPECT_EQ(tray_->menuTexts(), (QStringList{"&Load Config", "&Quit"}));

    // Settings: the first start of the product gave it its five default profile files.
    for (int i = 0; i < kProfileCount; ++i) {
        EXPECT_EQ(LiveSettings.profileNames[i], QStringLiteral("Profile %1").arg(i + 1));
        EXPECT_TRUE(
            fileExists(productFile("X418", QStringLiteral("Profile/Profile %1.prof").arg(i + 1))));
    }
    EXPECT_TRUE(fileExists(productFile("X418", "Profile/DefaultProfile.prof")));

    // Hidden until main shows it; the start-up timer shows it 200 ms later, with no notice.
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(runSteps({{[&] { return w.isVisible(); }, nullptr}}));
    EXPECT_TRUE(tray_->visible());
    QTest::qWait(150);
    EXPECT_EQ(openMessageBox(), nullptr);
    EXPECT_EQ(w.deviceConnected, 0);
}

// Counts a widget's paints and notes whether the tray icon was docked at the first, and when
// the first came on a clock started before it was watched.
class FirstPaintWatcher : public QObject {
public:
    explicit FirstPaintWatcher(const FakeTrayIcon* tray) : tray_(tray) { clock_.start(); }
    int paints = 0;
    bool trayDockedAtFirstPaint = false;
    qint64 firstPaintAfterMs = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && paints++ == 0) {
            trayDockedAtFirstPaint = tray_->visible();
            firstPaintAfterMs = clock_.elapsed();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const FakeTrayIcon* tray_;
    QElapsedTimer clock_;
};

TEST_F(MainWindowTest, AShownWindowDocksItsTrayIconAfterItsFirstPaint) {
    auto mouse = plugProduct("X418");
    MousecfgWidget& w = makeWindow();
    // The constructor's last step started the 200 ms start-up timer, which docks the icon too:
    // a first paint later than that (a slow machine) may rightly find it docked.
    FirstPaintWatcher watcher(tray_);
    w.installEventFilter(&watcher);
    w.show();
    ASSERT_TRUE(PumpUntil([&] { return tray_->visible(); }));
    EXPECT_GE(watcher.paints, 1);
    if (watcher.firstPaintAfterMs < 200) {
        EXPECT_FALSE(watcher.trayDockedAtFirstPaint) << watcher.firstPaintAfterMs << " ms";
    }
    EXPECT_EQ(tray_->toolTip(), QStringLiteral("ZARVEX Gaming Mouse"));
    w.removeEventFilter(&watcher);
}

TEST_F(MainWindowTest, StartWithoutAMouseShowsTheNoticeWhichClosesWhenOneIsPlugged) {
    MousecfgWidget& w = makeWindow();
    EXPECT_EQ(w.connectedMiceCount, 0);
    EXPECT_EQ(currentProductName(), QString());
    EXPECT_EQ(InputDeviceHandle, nullptr);
    EXPECT_FALSE(w.isVisible());

    QElapsedTimer clock;
    clock.start();
    qint64 shownAfter = 0, arrivedAt = 0, closedAfter = 0;
    std::shared_ptr<simmouse::Device> mouse;
    const bool done = runSteps({
        {[] { return openMessageBox() != nullptr; },
         [&] {
             shownAfter = clock.elapsed();
             VelMessageBox* box = openMessageBox();
             EXPECT_TRUE(w.isVisible());
             EXPECT_TRUE(NoMouseNoticeOpen);
             EXPECT_EQ(box->parentWidget(), &w);
             EXPECT_EQ(box->findChild<VelLabel*>("msgBoxInfoLabel1")->m_strText, "Warning");
             EXPECT_EQ(box->findChild<VelLabel*>("msgBoxInfoLabel2")->m_strText,
                       "NO MOUSE DETECTED!");
             mouse = plugProduct("KADRIX");
             arrivedAt = clock.elapsed();
             for (const HidCollectionRecord& r : mouseRecords(*mouse))
                 notifier_->arrive(r);
             EXPECT_EQ(w.connectedMiceCount, 1);
             EXPECT_EQ(w.deviceConnected, 0);
         }},
        {[] { return openMessageBox() == nullptr; },
         [&] { closedAfter = clock.elapsed() - arrivedAt; }},
    });
    ASSERT_TRUE(done);
    EXPECT_GE(shownAfter, 190);
    EXPECT_GE(closedAfter, 190);  // re-opened 200 ms after the arrival, then the next poll
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(NoMouseNoticeOpen);
    EXPECT_EQ(w.deviceConnected, 1);
    EXPECT_EQ(currentProductName(), QStringLiteral("KADRIX"));
    EXPECT_NE(InputDeviceHandle, nullptr);
    EXPECT_NE(FeatureDeviceHandle, nullptr);
    EXPECT_EQ(LiveSettings.profileNames[0], QStringLiteral("Profile 1"));
    EXPECT_TRUE(fileExists(productFile("KADRIX", "Profile/DefaultProfile.prof")));
}

TEST_F(MainWindowTest, TheFirstMouseIsSeenThroughThePollerOfTheEnumeration) {
    MousecfgServices s = services();
    s.deviceNotifier = [] {
        return std::make_unique<PollingHidNotifier>(enumerateHidCollections, 50);
    };
    MousecfgWidget& w = makeWindow(std::move(s));
    std::shared_ptr<simmouse::Device> mouse;
    ASSERT_TRUE(runSteps({
        {[] { return openMessageBox() != nullptr; }, [&] { mouse = plugProduct("6442 3399"); }},
        {[] { return openMessageBox() == nullptr; }, nullptr},
    }));
    EXPECT_EQ(w.deviceConnected, 1);
    EXPECT_EQ(currentProductName(), QStringLiteral("6442 3399"));
    EXPECT_NE(FeatureDeviceHandle, nullptr);
}

TEST_F(MainWindowTest, ArrivalsThatMakeNoMouseChangeNothing) {
    MousecfgWidget& w = makeWindow();
    auto mouse = plugProduct("6442 3399", 0x0400);  // outside every row's release window
    for (const HidCollectionRecord& r : mouseRecords(*mouse))
        notifier_->arrive(r);
    HidCollectionRecord foreign{"/dev/hidraw9", 0, 0, 0, 1, 2};
    notifier_->arrive(foreign);
    auto kadrix = plugProduct("KADRIX");
    notifier_->arrive(mouseRecords(*kadrix)[0]);  // only one of its two collections
    EXPECT_EQ(w.connectedMiceCount, 0);
    for (std::uint32_t i = 0; i < MouseDeviceTable.count; ++i) {
        EXPECT_EQ(MouseDeviceTable.rows[i].found1, 0) << i;
    }
    // No re-open follows; the start-up notice does, and nothing is opened.
    ASSERT_TRUE(runSteps({{[] { return openMessageBox() != nullptr; },
                           [] { QTest::keyClick(openMessageBox(), Qt::Key_Escape); }},
                          {[] { return openMessageBox() == nullptr; }, nullptr}}));
    EXPECT_EQ(InputDeviceHandle, nullptr);
    EXPECT_EQ(w.deviceConnected, 0);
}

TEST_F(MainWindowTest, OkOnTheNoticeWithoutAMouseHidesTheWindowIntoTheTray) {
    MousecfgWidget& w = makeWindow();
    ASSERT_TRUE(runSteps(
        {{[] { return openMessageBox() != nullptr; }, [] { clickNoticeButton(openMessageBox()); }},
         {[] { return openMessageBox() == nullptr; }, nullptr}}));
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(NoMouseNoticeOpen);
    // A click on the icon shows the window and the notice again.
    ASSERT_TRUE(runSteps(
        {{[] { return true; }, [&] { tray_->activate(QSystemTrayIcon::Trigger); }},
         {[] { return openMessageBox() != nullptr; }, [] { clickNoticeButton(openMessageBox()); }},
         {[] { return openMessageBox() == nullptr; }, nullptr}}));
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowTest, WithoutANotificationAreaTheWindowIsMinimisedNotHidden) {
    MousecfgWidget& w = makeWindow(services(false));
    ASSERT_TRUE(runSteps(
        {{[] { return openMessageBox() != nullptr; }, [] { clickNoticeButton(openMessageBox()); }},
         {[] { return openMessageBox() == nullptr; }, nullptr}}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isMinimized());
}

TEST_F(MainWindowTest, EscapeOnTheNoticeLeavesTheWindowShownAndClearsTheNoticeFlag) {
    MousecfgWidget& w = makeWindow();
    ASSERT_TRUE(runSteps({{[] { return openMessageBox() != nullptr; },
                           [] { QTest::keyClick(openMessageBox(), Qt::Key_Escape); }},
                          {[] { return openMessageBox() == nullptr; }, nullptr}}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(NoMouseNoticeOpen);
    tray_->activate(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowTest, TrayClicksToggleTheWindowAndItsMenuShowsOrQuits) {
    auto mouse = plugProduct("X418");
    MousecfgWidget& w = makeWindow();
    struct Case {
        const char* what;
        QSystemTrayIcon::ActivationReason reason;
        bool noticeFlag;
        bool visibleBefore, visibleAfter;
    };
    const Case cases[] = {
        {"click on a hidden window", QSystemTrayIcon::Trigger, false, false, true},
        {"click on a shown window", QSystemTrayIcon::Trigger, false, true, false},
        {"double click on a hidden window", QSystemTrayIcon::DoubleClick, false, false, true},
        {"double click on a shown window", QSystemTrayIcon::DoubleClick, false, true, false},
        {"context click", QSystemTrayIcon::Context, false, true, true},
        {"middle click", QSystemTrayIcon::MiddleClick, false, false, false},
        {"click while a notice is pending", QSystemTrayIcon::Trigger, true, true, true},
    };
    for (const Case& c : cases) {
        w.setVisible(c.visibleBefore);
        NoMouseNoticeOpen = c.noticeFlag;
        tray_->activate(c.reason);
        EXPECT_EQ(w.isVisible(), c.visibleAfter) << c.what;
    }
    NoMouseNoticeOpen = false;

    w.hide();
    tray_->contextMenu()->actions().at(0)->trigger();  // "&Load Config"
    EXPECT_TRUE(w.isVisible());

    // "&Quit" ends the program's event loop.
    // The time-out dies with the test: fired later, outside an application loop, it would leave
    // every later event loop of the process returning at once.
    QTimer timeOut;
    timeOut.setSingleShot(true);
    QObject::connect(&timeOut, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    timeOut.start(kLongWaitMs);
    QTimer::singleShot(0, tray_, [this] { tray_->contextMenu()->actions().at(1)->trigger(); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST_F(MainWindowTest, DraggingFollowsThePointerOnceItIsFivePixelsAway) {
    auto mouse = plugProduct("X418");
    MousecfgWidget& w = makeWindow();
    w.show();
    const QPoint start = w.pos();
    const QPoint press(400, 300);
    auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton button,
                    Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(w.mapFromGlobal(global)), QPointF(global), button, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(&w, &e);
    };
    auto moveTo = [&](QPoint offset) {
        send(QEvent::MouseMove, press + offset, Qt::NoButton, Qt::LeftButton);
    };
    send(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(w.m_bDragging);
    moveTo({4, 0});
    EXPECT_EQ(w.pos(), start);
    moveTo({-2, 2});
    EXPECT_EQ(w.pos(), start);
    moveTo({3, 2});
    EXPECT_EQ(w.pos(), start + QPoint(3, 2));
    moveTo({1, 1});  // back within the distance: the window stays where it was
    EXPECT_EQ(w.pos(), start + QPoint(3, 2));
    moveTo({-30, 12});
    EXPECT_EQ(w.pos(), start + QPoint(-30, 12));
    send(QEvent::MouseButtonRelease, press + QPoint(-30, 12), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(w.m_bDragging);
    moveTo({40, 40});
    EXPECT_EQ(w.pos(), start + QPoint(-30, 12));

    send(QEvent::MouseButtonPress, press, Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(w.m_bDragging);
}

TEST_F(MainWindowTest, RemovingTheLastMouseClosesItAndShowsTheNotice) {
    MousecfgWidget& w = makeWindow();
    auto mouse = plugProduct("X419");
    ASSERT_TRUE(runSteps({
        {[] { return openMessageBox() != nullptr; },
         [&] {
             for (const HidCollectionRecord& r : mouseRecords(*mouse))
                 notifier_->arrive(r);
         }},
        {[] { return openMessageBox() == nullptr; }, nullptr},
    }));
    ASSERT_NE(InputDeviceHandle, nullptr);
    ASSERT_EQ(w.deviceConnected, 1);

    const std::vector<HidCollectionRecord> records = mouseRecords(*mouse);
    notifier_->remove(records[0]);
    EXPECT_EQ(w.connectedMiceCount, 1);  // the second collection is the one that counts
    EXPECT_NE(InputDeviceHandle, nullptr);
    simmouse::unplug(mouse);
    notifier_->remove(records[1]);
    EXPECT_EQ(w.connectedMiceCount, 0);
    EXPECT_EQ(InputDeviceHandle, nullptr);
    EXPECT_EQ(FeatureDeviceHandle, nullptr);
    EXPECT_EQ(w.deviceConnected, 0);
    EXPECT_TRUE(NoMouseNoticeOpen);
    ASSERT_TRUE(runSteps(
        {{[] { return openMessageBox() != nullptr; }, [] { clickNoticeButton(openMessageBox()); }},
         {[] { return openMessageBox() == nullptr; }, nullptr}}));
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowTest, TheStoredLanguageIsInstalledFromTheProgramFolder) {
    struct Case {
        int language;
        const char* warning;
        const char* notice;
        const char* yes;
    };
    const Case cases[] = {
        {0, "Warning", "NO MOUSE DETECTED!", "Yes"},
        {1, "警告", "未检测到鼠标！", "是"},
        {2, "警告", "未偵測到滑鼠！", "是"},
        {7, "Warning", "NO MOUSE DETECTED!", "Yes"},
    };
    for (const Case& c : cases) {
        saveLanguageId(c.language);
        auto w = std::make_unique<MousecfgWidget>(services(), nullptr);
        EXPECT_EQ(CurrentLanguageId, c.language);
        EXPECT_EQ(w->m_iLanguage, c.language);
        EXPECT_EQ(QCoreApplication::translate("QObject", "Warning"), QString::fromUtf8(c.warning))
            << c.language;
        EXPECT_EQ(QCoreApplication::translate("QObject", "NO MOUSE DETECTED!"),
                  QString::fromUtf8(c.notice))
            << c.language;
        EXPECT_EQ(QCoreApplication::translate("VelMessageBox", "Yes"), QString::fromUtf8(c.yes))
            << c.language;
        w.reset();
        EXPECT_EQ(QCoreApplication::translate("QObject", "Warning"), QStringLiteral("Warning"));
    }
    // A program folder without the translation: the texts stay as they are.
    saveLanguageId(1);
    const QString folder = settingsRootPath() + QStringLiteral("/program");
    QDir().mkpath(folder + QStringLiteral("/skin"));
    MousecfgServices s = services();
    s.programFolder = folder;
    MousecfgWidget w(std::move(s), nullptr);
    EXPECT_EQ(QCoreApplication::translate("QObject", "Warning"), QStringLiteral("Warning"));
}

TEST_F(MainWindowTest, BackgroundsOfOtherStepsAreScaledOnceFromTheFirst) {
    MousecfgWidget& w = makeWindow();
    // The start reads only the shown step's picture; the others wait for their first use.
    ASSERT_EQ(w.m_iDpiVal, 0) << "the offscreen screen is expected at 96 dpi";
    EXPECT_FALSE(w.m_BackPixmaps[0].isNull());
    EXPECT_TRUE(w.m_BackPixmaps[1].isNull());
    EXPECT_TRUE(w.m_BackPixmaps[2].isNull());
    EXPECT_EQ(w.backgroundOfStep(0).size(), QSize(999, 640));
    EXPECT_EQ(w.backgroundOfStep(1).size(), QSize(1248, 800));  // its own picture
    EXPECT_EQ(w.backgroundOfStep(2).size(), QSize(1498, 960));
    EXPECT_TRUE(w.m_BackPixmaps[5].isNull());
    const QPixmap& step5 = w.backgroundOfStep(5);
    EXPECT_EQ(step5.size(), QSize(2247, 1440));
    const qint64 key = step5.cacheKey();
    EXPECT_EQ(w.backgroundOfStep(5).cacheKey(), key);
    const QImage small = w.backgroundOfStep(0).toImage(), big = step5.toImage();
    EXPECT_EQ(big.pixelColor(1124, 720), small.pixelColor(500, 320));
    EXPECT_EQ(big.pixelColor(0, 0).alpha(), 0);
}

TEST_F(MainWindowTest, TheStartShowsThePicturesOfItsFilesDecodedOnce) {
    // Decoded on threads while the window builds: the same pixels as the files' pixmaps.
    auto mouse = plugProduct("X418");
    MousecfgWidget& w = makeWindow();
    ASSERT_EQ(currentProductName(), QStringLiteral("X418"));
    const QString skin = kProgramFolder + QStringLiteral("/skin/");
    EXPECT_EQ(w.m_BackPixmaps[0].toImage(),
              QPixmap(skin + QStringLiteral("cfgMainback.png")).toImage());
    const QString front = skin + QStringLiteral("mouse/X418.png");
    const int side = scaledLength(300, w.m_dScale);
    const QImage shown = w.m_pLblFrontPicture->pixmap(Qt::ReturnByValue).toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(
        shown,
        QPixmap(front).scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage());
    // The layout pass at the show takes the picture held, not a new decode of the file.
    const qint64 held = w.productPicture(front).cacheKey();
    w.layoutForScale();
    EXPECT_EQ(w.productPicture(front).cacheKey(), held);
    EXPECT_EQ(w.m_pLblFrontPicture->pixmap(Qt::ReturnByValue).toImage(), shown);
}

// Every file below the settings folder but lock files, with its inode number and bytes: a
// rewrite of a file gives it a new inode even when its bytes stay.
QMap<QString, QPair<quint64, QByteArray>> settingsFiles() {
    QMap<QString, QPair<quint64, QByteArray>> files;
    QDirIterator it(settingsRootPath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QStringLiteral(".lock")))
            continue;
        struct stat status {};
        QFile file(path);
        if (::stat(QFile::encodeName(path).constData(), &status) != 0 ||
            !file.open(QIODevice::ReadOnly))
            ADD_FAILURE() << "cannot read " << path.toStdString();
        files.insert(path, {quint64(status.st_ino), file.readAll()});
    }
    return files;
}

TEST_F(MainWindowTest, AStartWithNothingChangedWritesNoFile) {
    auto mouse = plugProduct("X418");
    makeWindow();
    window_.reset();
    LiveSettings = MouseSettings{};
    const auto before = settingsFiles();
    // The five profile files and the product's factory profile are among them.
    EXPECT_GE(before.keys().filter(QStringLiteral(".prof")).size(), 6);

    makeWindow();
    const auto after = settingsFiles();
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.begin(); it != before.end(); ++it) {
        EXPECT_EQ(after.value(it.key()).first, it.value().first) << it.key().toStdString();
        EXPECT_TRUE(after.value(it.key()).second == it.value().second) << it.key().toStdString();
    }
}

TEST_F(MainWindowTest, AResizeAtTheStartSizeLaysTheWindowOutAgainAtItsFactor) {
    MousecfgWidget& w = makeWindow();
    ASSERT_EQ(w.m_iDpiVal, 0) << "the offscreen screen is expected at 96 dpi";
    SetScaleFactor(2.0);
    w.m_pColorWindow->setGeometry(1, 2, 3, 4);
    QResizeEvent same(w.size(), w.size());
    QApplication::sendEvent(&w, &same);
    EXPECT_EQ(ScaleFactor(), 1.0);
    EXPECT_EQ(w.m_pColorWindow->geometry(), QRect(285, 342, 664, 199));
    EXPECT_EQ(w.m_iLastDpiVal, 0);

    // At another size and the same step nothing is laid out again.
    w.resize(1100, 700);
    w.m_pColorWindow->setGeometry(1, 2, 3, 4);
    SetScaleFactor(2.0);
    QResizeEvent other(QSize(1100, 700), QSize(999, 640));
    QApplication::sendEvent(&w, &other);
    EXPECT_EQ(ScaleFactor(), 2.0);
    EXPECT_EQ(w.m_pColorWindow->geometry(), QRect(1, 2, 3, 4));
}

TEST_F(MainWindowTest, ReadersRunOnTheOpenMouseAndEndBeforeItsHandlesClose) {
    auto mouse = plugProduct("X418");
    MousecfgWidget& w = makeWindow();
    ASSERT_NE(w.m_pReadThread, nullptr);
    ASSERT_NE(w.m_pReadThread2, nullptr);
    EXPECT_TRUE(w.m_pReadThread->isRunning());
    EXPECT_TRUE(w.m_pReadThread2->isRunning());

    // The first reader carries out what the mouse asks on its collection.
    mouse->sendPcFunction(kPressBrowserRefresh);
    ASSERT_TRUE(runSteps({{[&] { return desktop_.log.texts().size() >= 2; }, nullptr}}, 5000));
    EXPECT_EQ(desktop_.log.texts(),
              (std::vector<std::string>{"down BrowserRefresh", "up BrowserRefresh"}));

    // Ending the window at any moment of the readers' passes: the simulated mouse reports a
    // handle closed while a read waits on it.
    window_.reset();
    EXPECT_EQ(InputDeviceHandle, nullptr);
    for (int delay : {0, 40, 90, 130, 170, 230}) {
        makeWindow();
        QTest::qWait(delay);
        window_.reset();
        EXPECT_TRUE(simmouse::violations().empty())
            << "after " << delay << " ms: " << simmouse::describeViolations();
    }
}

TEST_F(MainWindowTest, ReadersOfAnArrivedMouseStartWhenItIsOpened) {
    MousecfgWidget& w = makeWindow();
    ASSERT_NE(w.m_pReadThread, nullptr);
    EXPECT_TRUE(w.m_pReadThread->wait(2000)) << "a reader without a handle ends at once";
    auto mouse = plugProduct("X419");
    ASSERT_TRUE(runSteps({
        {[] { return openMessageBox() != nullptr; },
         [&] {
             for (const HidCollectionRecord& r : mouseRecords(*mouse))
                 notifier_->arrive(r);
         }},
        {[] { return openMessageBox() == nullptr; }, nullptr},
    }));
    ASSERT_NE(w.m_pReadThread, nullptr);
    EXPECT_TRUE(w.m_pReadThread->isRunning());
    EXPECT_TRUE(w.m_pReadThread2->isRunning());
    const std::vector<HidCollectionRecord> records = mouseRecords(*mouse);
    simmouse::unplug(mouse);
    notifier_->remove(records[0]);
    notifier_->remove(records[1]);
    EXPECT_EQ(w.m_pReadThread, nullptr);
    EXPECT_EQ(w.m_pReadThread2, nullptr);
    EXPECT_EQ(InputDeviceHandle, nullptr);
    ASSERT_TRUE(runSteps({{[] { return openMessageBox() != nullptr; },
                           [] { QTest::keyClick(openMessageBox(), Qt::Key_Escape); }},
                          {[] { return openMessageBox() == nullptr; }, nullptr}}));
}

TEST_F(MainWindowTest, TheDesktopPointerSpeedReplacesTheStoredOneOnlyWhenItHasOne) {
    auto mouse = plugProduct("X418");
    { MousecfgWidget first(services(), nullptr); }
    MouseSettings stored;
    loadAllSettings(&stored);
    const int storedSpeed = currentProfile(stored).mousespeed;
    ASSERT_NE(storedSpeed, 7);

    desktop_.pointer.set(7);
    {
        MousecfgWidget w(services(), nullptr);
        EXPECT_EQ(currentProfile(LiveSettings).mousespeed, 7);
    }
    testdesktop::EventLog log;
    testdesktop::RecordingPointerSpeed none(log, 0);
    PointerSpeedSetting* before = installPointerSpeedSetting(&none);
    {
        MousecfgWidget w(services(), nullptr);
        EXPECT_EQ(currentProfile(LiveSettings).mousespeed, storedSpeed);
    }
    installPointerSpeedSetting(before);
}

}  // namespace

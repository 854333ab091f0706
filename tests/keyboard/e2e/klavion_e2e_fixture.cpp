#include "tests/keyboard/e2e/klavion_e2e_fixture.h"

#include "keyboard/app/main_skin_layout.h"
#include "tests/support/keyboard/klavion_sim_start.h"
#include "tests/support/pump_until.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>

namespace {

const QString kBuilt = QStringLiteral(KLAVION_DIR "/");

// The tray host's strip: the top left corner of the screen.
const QRect kTrayStrip(0, 0, 120, 32);

int Distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

// The generator's colours of the icons: an orange rim (the status icon is orange all over),
// and the attached icon's green light.
const QRgb kIconOrange = qRgb(255, 130, 0);
const QRgb kIconGreen = qRgb(40, 210, 80);

}  // namespace

const char* TrayIconName(TrayIconKind kind) {
    switch (kind) {
        case TrayIconKind::None:
            return "none";
        case TrayIconKind::NoKeyboard:
            return "no keyboard (128)";
        case TrayIconKind::Attached:
            return "attached (141)";
        case TrayIconKind::Status:
            return "status (142)";
        case TrayIconKind::Unknown:
            break;
    }
    return "unknown";
}

void KlavionE2e::SetUp() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    output_ =
        QStringLiteral(KB_E2E_OUTPUT_DIR "/%1.%2/")
            .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()));
    QDir(output_).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(output_));
    log_ = std::make_unique<QFile>(output_ + QStringLiteral("klavion-sim.log"));
    ASSERT_TRUE(log_->open(QIODevice::WriteOnly | QIODevice::Truncate));

    RemoveLeftoverEvents();
    folder_ = QDir::homePath() + QStringLiteral("/Klavion E2E/");
    copy_ = CopyKlavionProgramFolder(kBuilt, folder_);
    ASSERT_FALSE(copy_.isEmpty());
    StartTrayHost();
}

void KlavionE2e::TearDown() {
    if (program_ && program_->state() != QProcess::NotRunning) {
        Keep(QStringLiteral("at-end"), grabScreen());
        program_->kill();
        program_->waitForFinished(10000);
    }
    ReadOutput();
    if (trayHost_ && trayHost_->state() != QProcess::NotRunning) {
        trayHost_->kill();
        trayHost_->waitForFinished(10000);
    }
    RemoveLeftoverEvents();
}

void KlavionE2e::StartTrayHost() {
    const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    ASSERT_FALSE(trayer.isEmpty())
        << "trayer (an XEmbed tray host) is not installed: tools/bootstrap.sh installs it";
    const std::vector<XTopLevel> before = xTopLevels();
    trayHost_ = std::make_unique<QProcess>();
    trayHost_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    trayHost_->start(
        trayer, {"--edge",        "top",   "--align",       "left",
                 "--widthtype",   "pixel", "--width",       QString::number(kTrayStrip.width()),
                 "--heighttype",  "pixel", "--height",      QString::number(kTrayStrip.height()),
                 "--transparent", "false", "--tint",        "0x000000",
                 "--expand",      "false", "--SetDockType", "false"});
    ASSERT_TRUE(trayHost_->waitForStarted(10000));
    // Docked icons need its strip on the screen and its selection taken.
    ASSERT_TRUE(WaitUntil([&] {
        return xSystemTrayOwned() && xTopLevels().size() > before.size();
    })) << "trayer did not come up";
    ASSERT_TRUE(WaitUntil([&] {
        emptyTray_ = grabScreen(TrayArea());
        return !emptyTray_.isNull();
    }));
    Keep(QStringLiteral("tray-empty"), emptyTray_);
}

bool KlavionE2e::Start(bool keyboard, const QStringList& arguments,
                       const QProcessEnvironment& extra) {
    if (program_ && program_->state() != QProcess::NotRunning)
        return false;
    ReadOutput();
    answers_.clear();
    program_ = std::make_unique<QProcess>();
    QProcessEnvironment env =
        KlavionSimEnvironment(keyboard ? QStringLiteral("5004") : QStringLiteral("none"));
    for (const QString& name : extra.keys())
        env.insert(name, extra.value(name));
    program_->setProcessEnvironment(env);
    program_->setProcessChannelMode(QProcess::SeparateChannels);
    program_->setWorkingDirectory(folder_);
    Note(QStringLiteral("# start %1 %2").arg(copy_, arguments.join(QLatin1Char(' '))));
    program_->start(copy_, arguments);
    return program_->waitForStarted(10000);
}

void KlavionE2e::ReadOutput() {
    if (!program_)
        return;
    answers_.append(program_->readAllStandardOutput());
    const QByteArray errors = program_->readAllStandardError();
    if (!errors.isEmpty() && log_) {
        log_->write(errors);
        log_->flush();
    }
}

void KlavionE2e::Note(const QString& line) {
    if (!log_)
        return;
    log_->write(line.toUtf8() + '\n');
    log_->flush();
}

QString KlavionE2e::Command(const QString& line) {
    if (!program_ || program_->state() != QProcess::Running)
        return QString();
    Note(QStringLiteral("> ") + line);
    program_->write(line.toUtf8() + '\n');
    program_->waitForBytesWritten(5000);
    QString answer;
    WaitUntil([&] {
        ReadOutput();
        const int end = answers_.indexOf('\n');
        if (end < 0)
            return program_->state() != QProcess::Running;
        answer = QString::fromUtf8(answers_.left(end));
        answers_.remove(0, end + 1);
        return true;
    });
    Note(QStringLiteral("< ") + (answer.size() > 200 ? answer.left(200) + "..." : answer));
    return answer;
}

int KlavionE2e::WaitForExit() {
    if (!program_)
        return -1;
    WaitUntil([&] {
        ReadOutput();
        return program_->state() == QProcess::NotRunning;
    });
    ReadOutput();
    if (program_->state() != QProcess::NotRunning || program_->exitStatus() != QProcess::NormalExit)
        return -1;
    Note(QStringLiteral("# ended with %1").arg(program_->exitCode()));
    return program_->exitCode();
}

int KlavionE2e::Terminate() {
    if (!program_ || program_->state() == QProcess::NotRunning)
        return -1;
    program_->terminate();
    return WaitForExit();
}

bool KlavionE2e::Running() const {
    return program_ && program_->state() == QProcess::Running;
}

QString KlavionE2e::ProgramName() const {
    return QFileInfo(copy_).fileName();
}

uint64_t KlavionE2e::Exchanges() {
    const QString answer = Command(QStringLiteral("exchanges"));
    EXPECT_TRUE(answer.startsWith(QStringLiteral("exchanges "))) << qPrintable(answer);
    return answer.mid(10).toULongLong();
}

std::vector<SimExchange> KlavionE2e::LogSince(uint64_t from) {
    std::vector<SimExchange> log;
    const QString answer = Command(QStringLiteral("log %1").arg(from));
    const QStringList words = answer.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty() || words.front() != QLatin1String("log")) {
        ADD_FAILURE() << "no log: " << qPrintable(answer);
        return log;
    }
    for (int i = 1; i < words.size(); ++i) {
        const QStringList f = words[i].split(QLatin1Char(':'));
        if (f.size() != 5)
            continue;
        SimExchange e;
        e.command = f[0].toInt(nullptr, 16);
        e.offset = f[1].toInt(nullptr, 16);
        e.length = f[2].toInt(nullptr, 16);
        e.status = f[3] == QLatin1String("-") ? -1 : f[3].toInt(nullptr, 16);
        e.data = QByteArray::fromHex(f[4].toLatin1());
        log.push_back(e);
    }
    return log;
}

std::optional<SimExchange> KlavionE2e::WaitForExchange(
    uint64_t from, const std::function<bool(const SimExchange&)>& match) {
    std::optional<SimExchange> found;
    WaitUntil([&] {
        for (const SimExchange& e : LogSince(from))
            if (match(e)) {
                found = e;
                return true;
            }
        return !Running();
    });
    return found;
}

QByteArray KlavionE2e::Memory(const QString& what) {
    const QString answer = Command(what);
    if (!answer.startsWith(what + QLatin1Char(' '))) {
        ADD_FAILURE() << "no memory read: " << qPrintable(answer);
        return {};
    }
    return QByteArray::fromHex(answer.mid(what.size() + 1).toLatin1());
}

QString KlavionE2e::LangText(const QString& key) const {
    QFile file(folder_ + QStringLiteral("Lang0416.ini"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    bool inText = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inText = line.compare(QStringLiteral("[TEXT]"), Qt::CaseInsensitive) == 0;
        else if (inText && line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return QString();
}

std::optional<XTopLevel> KlavionE2e::MainWindow(const QString& caption) const {
    for (const XTopLevel& w : xTopLevelsTitled(caption))
        if (w.rect.size() == QSize(kMainSkinWidth, kMainSkinHeight))
            return w;
    return std::nullopt;
}

std::optional<XTopLevel> KlavionE2e::WaitForMainWindow(const QString& caption) {
    std::optional<XTopLevel> main;
    WaitUntil([&] {
        main = MainWindow(caption);
        return main.has_value() || !Running();
    });
    return main;
}

bool KlavionE2e::WaitMainHidden(const QString& caption) {
    return WaitUntil([&] { return !MainWindow(caption); });
}

std::optional<XTopLevel> KlavionE2e::WaitForNewWindow(const std::vector<XTopLevel>& before) {
    std::optional<XTopLevel> found;
    WaitUntil([&] {
        for (const XTopLevel& w : xTopLevels()) {
            const bool old = std::any_of(before.begin(), before.end(),
                                         [&](const XTopLevel& b) { return b.id == w.id; });
            if (!old && w.rect.size() != QSize(kMainSkinWidth, kMainSkinHeight) &&
                w.rect.width() > 1 && w.rect.height() > 1) {
                found = w;
                return true;
            }
        }
        return !Running();
    });
    return found;
}

bool KlavionE2e::WaitWindowGone(XWindowId window) {
    return WaitUntil([&] {
        const std::vector<XTopLevel> all = xTopLevels();
        return std::none_of(all.begin(), all.end(),
                            [&](const XTopLevel& w) { return w.id == window; });
    });
}

QRect KlavionE2e::SkinRect(const QString& key) const {
    return IniRect(QStringLiteral("Main.ini"), key);
}

QRect KlavionE2e::EditorSkinRect(const QString& key) const {
    return IniRect(QStringLiteral("Composite.ini"), key);
}

QRect KlavionE2e::IniRect(const QString& file, const QString& key) const {
    QFile ini(folder_ + QStringLiteral("Skins/") + file);
    if (!ini.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : ini.readAll().split('\n')) {
        if (!line.startsWith(key.toLatin1() + '='))
            continue;
        const QList<QByteArray> n = line.mid(key.size() + 1).trimmed().split(',');
        if (n.size() >= 4)
            return QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
    }
    ADD_FAILURE() << qPrintable(file) << " has no " << qPrintable(key);
    return {};
}

QPoint KlavionE2e::OnScreen(const XTopLevel& window, const QPoint& inWindow) const {
    return window.rect.topLeft() + inWindow;
}

void KlavionE2e::ClickItem(const XTopLevel& window, const QString& key) {
    ClickAt(OnScreen(window, SkinRect(key).center()), key);
}

void KlavionE2e::ClickEditorItem(const XTopLevel& editor, const QString& key) {
    ClickAt(OnScreen(editor, EditorSkinRect(key).center()), key);
}

void KlavionE2e::ClickAt(const QPoint& at, const QString& what) {
    Note(QStringLiteral("# click %1 at %2,%3").arg(what).arg(at.x()).arg(at.y()));
    // A second click at the same place within the double-click time is a double click, as for
    // a user. Moving away between them does not separate them on a loaded machine, where the
    // program may take the queued moves as one; so the second click comes after that time.
    static QElapsedTimer lastClick;
    static QPoint lastAt;
    constexpr int kSeparateClicksMs = 400 + 300;  // Qt's double-click time and a margin
    if (lastClick.isValid() && lastAt == at)
        PumpUntil([] { return lastClick.elapsed() >= kSeparateClicksMs; }, kSeparateClicksMs + 100);
    xTestMove(at.x() + 40, at.y() + 40);
    xTestClick(at.x(), at.y());
    lastClick.start();
    lastAt = at;
}

void KlavionE2e::PressKey(unsigned keyCode) {
    Note(QStringLiteral("# key %1").arg(keyCode));
    xTestKey(keyCode, true);
    xTestKey(keyCode, false);
}

QImage KlavionE2e::Shot(const XTopLevel& window) const {
    return grabScreen(window.rect);
}

QImage KlavionE2e::WaitDrawn(const XTopLevel& window) {
    const QImage background(folder_ + QStringLiteral("Skins/main_back.jpg"));
    const QRect probe = SkinRect(QStringLiteral("FUNC_PROFILES"));
    QImage shot;
    WaitUntil([&] {
        shot = Shot(window);
        if (shot.size() != background.size())
            return false;
        // A point of the plate beside the profile button: the skin's own pixel.
        const QPoint p(probe.left() - 4, probe.center().y());
        return Distance(shot.pixel(p), background.pixel(p)) < 40;
    });
    return shot;
}

bool KlavionE2e::Barrier(const XTopLevel& window) {
    const QRect key = SkinRect(QString::fromStdString(MainSkinKeyName(0x1E)));
    const QRect off = SkinRect(QStringLiteral("FUNC_PROFILES"));
    const QRect onScreen = key.translated(window.rect.topLeft());
    const QImage before = grabScreen(onScreen);
    const QPoint in = OnScreen(window, key.center());
    const QPoint out = OnScreen(window, QPoint(off.left() - 4, off.center().y()));
    xTestMove(in.x(), in.y());
    if (!WaitUntil([&] { return grabScreen(onScreen) != before || !Running(); }) || !Running())
        return false;
    xTestMove(out.x(), out.y());
    return WaitUntil([&] { return grabScreen(onScreen) == before || !Running(); }) && Running();
}

QRect KlavionE2e::TrayArea() const {
    return kTrayStrip;
}

TrayIconKind KlavionE2e::TrayIcon(const QImage& trayShot) const {
    if (trayShot.size() != emptyTray_.size())
        return TrayIconKind::Unknown;
    int changed = 0, orange = 0, green = 0;
    for (int y = 0; y < trayShot.height(); ++y)
        for (int x = 0; x < trayShot.width(); ++x) {
            const QRgb c = trayShot.pixel(x, y);
            if (Distance(c, emptyTray_.pixel(x, y)) < 30)
                continue;
            ++changed;
            orange += Distance(c, kIconOrange) < 90;
            green += Distance(c, kIconGreen) < 90;
        }
    if (changed < 20)
        return TrayIconKind::None;
    if (orange * 3 > changed)
        return TrayIconKind::Status;
    if (green * 12 > changed)
        return TrayIconKind::Attached;
    if (green == 0 && orange > 0)
        return TrayIconKind::NoKeyboard;
    return TrayIconKind::Unknown;
}

bool KlavionE2e::WaitForTrayIcon(TrayIconKind kind, const QString& name) {
    QImage shot;
    const bool shown = WaitUntil([&] {
        shot = grabScreen(TrayArea());
        return TrayIcon(shot) == kind;
    });
    Keep(name, shot);
    if (!shown)
        ADD_FAILURE() << "the tray shows " << TrayIconName(TrayIcon(shot)) << ", not "
                      << TrayIconName(kind);
    return shown;
}

QPoint KlavionE2e::TrayIconCentre() const {
    const QImage shot = grabScreen(TrayArea());
    QRect icon;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.size() == emptyTray_.size() &&
                Distance(shot.pixel(x, y), emptyTray_.pixel(x, y)) >= 30)
                icon = icon.united(QRect(x, y, 1, 1));
    return TrayArea().topLeft() + icon.center();
}

void KlavionE2e::Keep(const QString& name, const QImage& image) const {
    image.save(output_ + name + QStringLiteral(".png"), "PNG");
}

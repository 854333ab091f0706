#include "mouse/platform/gsettings_pointer_speed.h"

#include "mouse/platform/debug_log.h"

#include <QDebug>
#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <utility>

namespace {

const QString kSchema = QStringLiteral("org.gnome.desktop.peripherals.mouse");
const QString kKey = QStringLiteral("speed");
constexpr int kRunTimeoutMs = 5000;

}  // namespace

GSettingsPointerSpeed::GSettingsPointerSpeed(QString program) : program_(std::move(program)) {}

double GSettingsPointerSpeed::keyValue(int speed) {
    return (speed - 10) / 10.0;
}

int GSettingsPointerSpeed::speedOf(double keyValue) {
    const double speed =
        std::clamp(keyValue * 10.0 + 10.0, double(kMinPointerSpeed), double(kMaxPointerSpeed));
    return static_cast<int>(std::lround(speed));
}

GSettingsPointerSpeed::Run GSettingsPointerSpeed::run(const QStringList& arguments) const {
    Run result;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program_, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(kRunTimeoutMs))
        return result;
    result.started = true;
    if (!process.waitForFinished(kRunTimeoutMs)) {
        process.kill();
        process.waitForFinished(kRunTimeoutMs);
        return result;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    const QByteArray errors = process.readAllStandardError().trimmed();
    if (!errors.isEmpty())
        qCDebug(murionLog).noquote() << program_ << "said:" << QString::fromLocal8Bit(errors);
    return result;
}

int GSettingsPointerSpeed::set(int speed) {
    if (speed < kMinPointerSpeed || speed > kMaxPointerSpeed)
        return EINVAL;
    const QString value = QString::number(keyValue(speed), 'f', 1);
    const Run r = run({QStringLiteral("set"), kSchema, kKey, value});
    if (!r.started)
        return ENODEV;
    return r.exitCode == 0 ? 0 : EIO;
}

int GSettingsPointerSpeed::get() {
    const Run r = run({QStringLiteral("get"), kSchema, kKey});
    if (!r.started || r.exitCode != 0)
        return 0;
    bool ok = false;
    const double value = r.output.toDouble(&ok);
    return ok && std::isfinite(value) ? speedOf(value) : 0;
}

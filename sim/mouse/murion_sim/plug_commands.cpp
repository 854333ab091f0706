#include "sim/mouse/murion_sim/plug_commands.h"

#include "mouse/device/device_table.h"
#include "sim/mouse/murion_sim/table_row_mouse.h"

#include <cerrno>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

const MouseDeviceEntry* rowNamed(const QString& name) {
    const std::string wanted = name.toStdString();
    for (std::uint32_t i = 0; i < MouseDeviceTable.count; ++i) {
        if (MouseDeviceTable.rows[i].PRODUCT_NAME == wanted)
            return &MouseDeviceTable.rows[i];
    }
    return nullptr;
}

}  // namespace

bool PlugCommands::plug(const QString& productName) {
    const MouseDeviceEntry* row = rowNamed(productName);
    if (!row)
        return false;
    plugged_.push_back({productName, plugTableRow(*row)});
    return true;
}

QString PlugCommands::run(const QString& line) {
    const QString text = line.trimmed();
    const int space = text.indexOf(QLatin1Char(' '));
    const QString command = space < 0 ? text : text.left(space);
    const QString name = space < 0 ? QString() : text.mid(space + 1).trimmed();
    if (command == QLatin1String("plug") && !name.isEmpty()) {
        if (!plug(name))
            return QStringLiteral("error: the device table has no product \"%1\"").arg(name);
        return QStringLiteral("plugged ") + name;
    }
    if (command == QLatin1String("unplug") && !name.isEmpty()) {
        for (auto it = plugged_.rbegin(); it != plugged_.rend(); ++it) {
            if (it->name == name && it->device->plugged()) {
                simmouse::unplug(it->device);
                return QStringLiteral("unplugged ") + name;
            }
        }
        return QStringLiteral("error: no \"%1\" is plugged").arg(name);
    }
    if (command == QLatin1String("status") && name.isEmpty()) {
        return QStringLiteral("open-handles %1 violations %2")
            .arg(simmouse::counters().openHandles)
            .arg(simmouse::violations().size());
    }
    if (command == QLatin1String("hold") && name.isEmpty()) {
        simmouse::holdFeatureReports(true);
        return QStringLiteral("holding");
    }
    if (command == QLatin1String("release") && name.isEmpty()) {
        simmouse::holdFeatureReports(false);
        return QStringLiteral("released");
    }
    if (command == QLatin1String("held") && name.isEmpty())
        return QStringLiteral("held %1").arg(simmouse::heldFeatureReportCalls());
    return QStringLiteral("error: unknown command \"%1\"").arg(text);
}

void PlugCommands::watchStandardInput() {
    std::thread([this] { readInput(); }).detach();
}

void PlugCommands::readInput() {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // End of input (or an input that cannot be read): no more commands.
        if (n <= 0)
            return;
        pending_.append(buffer, static_cast<int>(n));
        for (int end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
            const QString line = QString::fromUtf8(pending_.left(end));
            pending_.remove(0, end + 1);
            if (line.trimmed().isEmpty())
                continue;
            std::printf("%s\n", run(line).toUtf8().constData());
            std::fflush(stdout);
        }
    }
}

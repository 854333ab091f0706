#include "mouse/device/pc_functions.h"

#include "mouse/device/pauser.h"
#include "mouse/platform/command_line.h"
#include "mouse/platform/debug_log.h"
#include "mouse/platform/desktop_links.h"

#include <QDebug>

namespace {

constexpr int kKeyGapMs = 50;

void press(KeySynth& keys, PcKey key) {
    keys.key(key, true);
    protocolPause(kKeyGapMs);
    keys.key(key, false);
}

}  // namespace

void PerformPcFunction(std::uint8_t number, KeySynth& keys) {
    switch (number) {
        case kOpenBrowserHome:
            OpenBrowserHome();
            break;
        case kPressBrowserBack:
            PressBrowserBack(keys);
            break;
        case kPressBrowserForward:
            PressBrowserForward(keys);
            break;
        case kPressBrowserStop:
            PressBrowserStop(keys);
            break;
        case kPressBrowserRefresh:
            PressBrowserRefresh(keys);
            break;
        case kPressBrowserSearch:
            PressBrowserSearch(keys);
            break;
        case kPressBrowserFavorites:
            PressBrowserFavorites(keys);
            break;
        case kOpenMailClient:
            OpenMailClient();
            break;
        default:
            break;
    }
}

void OpenBrowserHome() {
    desktopLinks().openBrowserHome();
}

void PressBrowserBack(KeySynth& keys) {
    press(keys, PcKey::BrowserBack);
}

void PressBrowserForward(KeySynth& keys) {
    press(keys, PcKey::BrowserForward);
}

void PressBrowserStop(KeySynth& keys) {
    press(keys, PcKey::BrowserStop);
}

void PressBrowserRefresh(KeySynth& keys) {
    press(keys, PcKey::BrowserRefresh);
}

void PressBrowserFavorites(KeySynth& keys) {
    press(keys, PcKey::BrowserFavorites);
}

void PressBrowserSearch(KeySynth& keys) {
    keys.key(PcKey::Control, true);
    protocolPause(kKeyGapMs);
    keys.key(PcKey::F, true);
    protocolPause(kKeyGapMs);
    keys.key(PcKey::F, false);
    protocolPause(kKeyGapMs);
    keys.key(PcKey::Control, false);
}

MailProgram mailProgramOf(const QString& command) {
    if (command.startsWith(QLatin1Char('"'))) {
        const int close = command.indexOf(QLatin1Char('"'), 1);
        if (close < 0)
            return {};
        return {command.mid(1, close - 1), {}};
    }
    const QStringList words = splitCommandLine(command);
    if (words.isEmpty())
        return {};
    return {words.front(), words.mid(1)};
}

void OpenMailClient() {
    const MailProgram mail = mailProgramOf(desktopLinks().mailCommand());
    qCDebug(murionLog, "%s", qUtf8Printable(mail.program));
    if (!mail.program.isEmpty())
        desktopLinks().startDetached(mail.program, mail.arguments);
}

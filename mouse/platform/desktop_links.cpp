#include "mouse/platform/desktop_links.h"

#include "mouse/platform/xdg_desktop_links.h"

#include <atomic>

namespace {

std::atomic<DesktopLinks*> installedLinks{nullptr};

}  // namespace

DesktopLinks& desktopLinks() {
    if (DesktopLinks* links = installedLinks.load())
        return *links;
    static XdgDesktopLinks xdgLinks;
    return xdgLinks;
}

DesktopLinks* installDesktopLinks(DesktopLinks* links) {
    return installedLinks.exchange(links);
}

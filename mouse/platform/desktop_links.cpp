#include "mouse/platform/desktop_links.h"

#include "mouse/platform/xdg_desktop_links.h"

#include <atomic>

namespace {

std::atomic<DesktopLinks*> installed{nullptr};

}  // namespace

DesktopLinks& desktopLinks() {
    if (DesktopLinks* links = installed.load())
        return *links;
    static XdgDesktopLinks xdgLinks;
    return xdgLinks;
}

DesktopLinks* installDesktopLinks(DesktopLinks* links) {
    return installed.exchange(links);
}

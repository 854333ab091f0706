#pragma once

// The desktop links of an XDG desktop: the mailto handler's command, the web browser of
// x-scheme-handler/http (else https) started without an address, programs started detached.

#include "mouse/platform/desktop_links.h"

class XdgDesktopLinks : public DesktopLinks {
public:
    QString mailCommand() override;
    bool openBrowserHome() override;
    bool startDetached(const QString& program, const QStringList& arguments) override;
};

#pragma once

// The desktop's opener program, which opens an address or a document with the user's
// default program. The real one starts "xdg-open" directly (never through a shell) with
// the text as its one argument and does not wait for it; tests put a recording one in its
// place. Callable from any thread.

#include <string>
#include <string_view>

class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    // True when the opener was started.
    virtual bool Start(const std::u16string& argument) = 0;
};

// The opener in use. Set returns the previous one; null restores the real one. The caller
// keeps ownership and keeps it alive while it is set.
DesktopOpener* SetDesktopOpener(DesktopOpener* opener);
DesktopOpener* GetDesktopOpener();

// True for an absolute http:// or https:// address with a host and without any blank or
// control character (leading and trailing ones included).
bool IsWebAddress(std::u16string_view address);

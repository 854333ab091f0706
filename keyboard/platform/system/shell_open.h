#pragma once

// Opening web addresses and local documents with the desktop's default programs. The
// opener ("xdg-open") is started directly with the address as its one argument, never
// through a shell, and is not waited for. Callable from any thread.

#include <string_view>

// Opens an absolute http:// or https:// address with a host. Any other address (another
// scheme, a relative name, control characters) is refused. False when refused or when the
// opener cannot be started.
bool OpenWebAddress(std::u16string_view address);

// Opens the file name in the folder with its default program. False when the file does
// not exist or the opener cannot be started.
bool OpenDocument(std::u16string_view folder, std::u16string_view file);

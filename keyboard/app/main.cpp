#include "keyboard/platform/hid/hid.h"
#include "keyboard/platform/hid/linux/hidraw_backend.h"

int main(int, char**) {
    // The keyboard is reached through the kernel's hidraw nodes. Never destroyed: device
    // threads may still use it while the process exits.
    HidSetBackend(new HidrawBackend());
    return 0;
}

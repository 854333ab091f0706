#include "keyboard/app/kelvrin_app.h"
#include "keyboard/platform/hid/hid.h"
#include "keyboard/platform/hid/linux/hidraw_backend.h"

int main(int argc, char** argv) {
    // The keyboard is reached through the kernel's hidraw nodes. Never destroyed: device
    // threads may still use it while the process exits.
    HidSetBackend(new HidrawBackend());
    return KlavionMain(argc, argv);
}

// Writes the udev rule that gives the logged-in user access to the keyboard's HID interfaces,
// one line per hardware variant of the keyboard variants table.
// Usage: klavion_udev_rule <output file>

#include "keyboard/device/keyboard_variants.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out,
                 "# Gives the logged-in user access to the keyboard's HID interfaces (every "
                 "hardware variant).\n");
    for (const KeyboardVariant& v : kKeyboardVariants) {
        std::fprintf(out, "SUBSYSTEM==\"hidraw\", KERNELS==\"*:%04X:%04X.*\", TAG+=\"uaccess\"\n",
                     v.vendorId, v.productId);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

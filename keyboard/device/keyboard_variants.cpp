#include "keyboard/device/keyboard_variants.h"

const KeyboardVariant* FindKeyboardVariant(uint32_t vendorId, uint32_t productId) {
    for (const auto& v : kKeyboardVariants) {
        if (v.vendorId == vendorId && v.productId == productId) {
            return &v;
        }
    }
    return nullptr;
}

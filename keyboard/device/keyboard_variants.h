#pragma once

// The keyboard's two hardware variants: their USB ids and key-matrix geometry. The udev rule of
// the program folder is generated from this table at build time.

#include <cstdint>

// The two hardware variants: USB ids and key-matrix geometry.
struct KeyboardVariant {
    uint16_t vendorId;
    uint16_t productId;
    uint32_t matrixSize;
    uint32_t matrixStride;
};

inline constexpr KeyboardVariant kKeyboardVariants[] = {
    {0x0C45, 0x5004, 378, 378},
    {0x320F, 0x5000, 384, 512},
};

// The variant of these ids, or nullptr when they are not the keyboard's.
const KeyboardVariant* FindKeyboardVariant(uint32_t vendorId, uint32_t productId);

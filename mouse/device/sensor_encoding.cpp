#include "mouse/device/sensor_encoding.h"

#include <algorithm>

const std::array<uint8_t, 51> A3325 = {0,  2,  4,  6,  8,  11,  13,  15,  18,  20,  22,  25, 27,
                                       29, 32, 34, 36, 39, 41,  43,  46,  48,  50,  52,  55, 57,
                                       59, 62, 64, 66, 69, 71,  73,  76,  78,  80,  83,  85, 87,
                                       90, 92, 94, 97, 99, 101, 104, 106, 108, 111, 113, 115};

const std::array<uint8_t, 62> T3327 = {
    0,   4,   6,   9,   11,  13,  15,  18,  20,  22,  24,  27,  29,  31,  33,  36,
    38,  40,  43,  45,  47,  49,  52,  54,  56,  58,  61,  63,  65,  67,  70,  72,
    74,  77,  79,  81,  83,  86,  88,  90,  92,  95,  97,  99,  102, 104, 106, 108,
    111, 113, 115, 117, 120, 122, 124, 127, 129, 131, 133, 135, 138, 140};

const std::array<uint8_t, 79> T3333 = {
    4,   6,   9,   11,  14,  16,  18,  21,  23,  25,  27,  29,  32,  34,  36,  39,
    41,  43,  46,  48,  50,  52,  55,  57,  59,  62,  64,  66,  69,  72,  74,  77,
    78,  81,  84,  85,  88,  91,  93,  95,  98,  100, 102, 105, 107, 109, 112, 114,
    116, 119, 121, 123, 126, 128, 130, 133, 135, 137, 140, 142, 145, 147, 149, 151,
    154, 156, 158, 161, 163, 165, 168, 171, 173, 175, 178, 180, 182, 185, 187};

const std::array<uint8_t, 161> T3335 = {
    0,   0,   2,   3,   4,   5,   6,   7,   9,   10,  11,  12,  13,  14,  16,  17,  18,  19,
    20,  22,  23,  24,  25,  26,  27,  29,  30,  31,  32,  33,  35,  37,  38,  39,  40,  41,
    42,  44,  45,  46,  47,  48,  50,  51,  52,  53,  54,  56,  57,  58,  59,  60,  62,  63,
    64,  65,  66,  68,  69,  70,  71,  72,  74,  75,  76,  77,  78,  80,  81,  82,  83,  84,
    86,  87,  88,  89,  90,  92,  93,  94,  95,  96,  98,  99,  100, 101, 102, 104, 105, 106,
    107, 108, 110, 111, 112, 113, 114, 116, 117, 118, 119, 120, 122, 123, 124, 125, 126, 128,
    129, 130, 131, 132, 134, 135, 136, 137, 138, 140, 141, 142, 143, 144, 146, 147, 148, 149,
    150, 152, 153, 154, 155, 156, 158, 159, 160, 161, 162, 164, 165, 166, 167, 168, 170, 171,
    172, 173, 174, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 188};

namespace {

// Table entry at an index clamped into the table.
template <size_t N>
uint8_t at(const std::array<uint8_t, N>& table, long index) {
    return table[static_cast<size_t>(std::clamp<long>(index, 0, static_cast<long>(N) - 1))];
}

uint8_t t3333Step(long step) {
    return at(T3333, step - kT3333FirstStep);
}

uint8_t lowByte(long v) {
    return static_cast<uint8_t>(v & 0xFF);
}
uint8_t highByte(long v) {
    return static_cast<uint8_t>((v >> 8) & 0xFF);
}

// Sensors with a 16-bit step register: below the split step the value is sent as it is, above it
// the value less the offset with the coarse bit 0x80 in the mode byte.
StageRegisters wideRegister(long v, long split, long offset) {
    if (v <= split) {
        return {lowByte(v), highByte(v)};
    }
    return {lowByte(v - offset), static_cast<uint8_t>(highByte(v - offset) + 0x80)};
}

}  // namespace

StageRegisters encodeStage(int value, int sensor, StageAxis) {
    const long v = value;
    switch (sensor) {
        case 3325:
            return v <= 50 ? StageRegisters{at(A3325, v), 0} : StageRegisters{at(A3325, v - 25), 1};
        case 3327:
            if (v <= 61) {
                return {at(T3327, v), 0};
            }
            if (v <= 92) {
                return {at(T3327, v - 31), 1};
            }
            return {at(T3327, v - 52), 4};
        case 3333:
            return v <= 79 ? StageRegisters{t3333Step(v), 0} : StageRegisters{t3333Step(v - 40), 1};
        case 3335:
            return v <= 160 ? StageRegisters{at(T3335, v), 0}
                            : StageRegisters{at(T3335, v - 80), 1};
        case 3360:
            return v <= 120 ? StageRegisters{lowByte(v - 1), 0}
                            : StageRegisters{lowByte(v - 61), 1};
        case 3212:
            if (v < 64) {
                return {lowByte(v), 0};
            }
            if (v <= 94) {
                return {lowByte(v - 32), 1};
            }
            return {lowByte(v - 63), 2};
        case 3104:
            return v <= 106 ? StageRegisters{lowByte(v), 0} : StageRegisters{lowByte(v - 53), 1};
        case 3389:
            return wideRegister(v, 320, 160);
        case 3399:
            return wideRegister(v, 399, 200);
        case 3395:
            return wideRegister(v, 519, 260);
        default:
            return {};
    }
}

uint8_t sniperRegister(int value, int sensor) {
    const long v = value;
    switch (sensor) {
        case 3325:
            return at(A3325, v);
        case 3327:
            return at(T3327, v);
        case 3333:
            return t3333Step(v);
        case 3335:
            return at(T3335, v);
        case 3360:
            return lowByte(v - 1);
        case 3212:
        case 3104:
        case 3389:
        case 3395:
        case 3399:
            return lowByte(v);
        default:
            return 0;
    }
}

namespace {

long cutToTens(long x) {
    return x - x % 10;
}

long dpi3212(long v) {
    long x = 0;
    if (v < 64) {
        x = 38 * v;
    } else if (v <= 94) {
        x = 76 * (v - 32);
    } else {
        x = 152 * (v - 63);
    }
    long e = cutToTens(x);
    if (v < 64 || v > 94) {
        if (e == 790) {
            e = 800;
        } else if (e == 1210) {
            e = 1200;
        }
    }
    switch (e) {
        case 1630:
            return 1600;
        case 2390:
            return 2400;
        case 7290:
            return 7200;
        default:
            return e;
    }
}

long dpi3104(long v) {
    const long e = cutToTens(v <= 106 ? 38 * v : 76 * (v - 53));
    switch (e) {
        case 530:
            return 500;
        case 8050:
            return 8000;
        case 2090:
        case 3990:
            return e;
        default:
            break;
    }
    const long r = e % 100;
    if (r <= 20) {
        return e - r;
    }
    if (r <= 80) {
        return e;
    }
    return e - r + 100;
}

}  // namespace

int dpiFromSensorValue(int value, int sensor) {
    const long v = value;
    long dpi = 0;
    switch (sensor) {
        case 3325:
            dpi = v <= 50 ? 100 * v : 200 * v - 5000;
            break;
        case 3327:
            if (v <= 61) {
                dpi = 100 * (v + 1);
            } else if (v <= 92) {
                dpi = 200 * v - 6000;
            } else if (v == 106) {
                dpi = 16400;
            } else {
                dpi = 300 * v - 15300;
            }
            break;
        case 3333:
            dpi = v <= 80 ? 100 * v : 200 * v - 8000;
            break;
        case 3335:
            dpi = v <= 160 ? 100 * v : 200 * v - 16000;
            break;
        case 3360:
            dpi = v <= 120 ? 100 * v : 200 * v - 12000;
            break;
        case 3389:
            dpi = v <= 320 ? 50 * v : 100 * v - 16000;
            break;
        case 3395:
            dpi = v <= 519 ? 50 * (v + 1) : 100 * v - 25900;
            break;
        case 3399:
            dpi = v <= 399 ? 50 * (v + 1) : 100 * v - 19900;
            break;
        case 3212:
            dpi = dpi3212(v);
            break;
        case 3104:
            dpi = dpi3104(v);
            break;
        default:
            return 0;
    }
    return static_cast<int>(dpi);
}

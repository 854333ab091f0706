#pragma once

// Sensor register encoding of DPI stage values. A stage value is a step of the sensor's
// resolution scale; each sensor turns it into one register byte and one mode byte per axis.
// Pure functions, callable from any thread.

#include <array>
#include <cstdint>

// Fine-scale register tables. T3333 starts at step 2: T3333[0] holds the register of step 2.
extern const std::array<uint8_t, 51> A3325;
extern const std::array<uint8_t, 62> T3327;
extern const std::array<uint8_t, 79> T3333;
extern const std::array<uint8_t, 161> T3335;

// First step whose register T3333[0] holds.
constexpr int kT3333FirstStep = 2;

enum class StageAxis { X, Y };

struct StageRegisters {
    uint8_t reg = 0;   // register byte
    uint8_t mode = 0;  // mode byte (coarse-scale selector)
    bool operator==(const StageRegisters&) const = default;
};

// The register and mode bytes of one axis of a DPI stage record for the sensor (3104, 3212,
// 3325, 3327, 3333, 3335, 3360, 3389, 3395, 3399). The rule is the same for X and Y. A stage
// value whose table index would leave the register table takes the nearest entry; a sensor
// number not in the list gives (0, 0).
StageRegisters encodeStage(int value, int sensor, StageAxis axis = StageAxis::X);

// The register byte of the sniper function for a sniper step on the sensor: the fine-scale
// register of that step (table indices clamped as in encodeStage); 0 for an unknown sensor.
uint8_t sniperRegister(int value, int sensor);

// The DPI that the settings pages show for a stage value on the sensor; 0 for a sensor number
// not in the list.
int dpiFromSensorValue(int value, int sensor);

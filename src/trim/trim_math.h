// The trim arithmetic: deflections in radians, commands in -16383 ... 16383 for +-trimLimit.
#pragma once
#include <stdint.h>

constexpr double TrimStepRadians = 0.004363323129985824;      // 0.25 degree
constexpr double WheelTrimPerUnit = 0.0000363610260832152;    // one step per wheel notch (120)
constexpr double TrimCommandScale = 16383.0;

// x / trimLimit * 16383, truncated toward zero; beyond the 32-bit range it saturates, so a command
// never changes sign; NaN gives 0. Only meaningful for a usable limit.
int32_t TrimCommand(double deflection, double trimLimit);

// A hold: the elevator travel since the press, less the trim at the press, kept in +-trimLimit.
double HoldDeflection(double elevatorNow, double elevatorAtPress, double trimAtPress,
                      double trimLimit);

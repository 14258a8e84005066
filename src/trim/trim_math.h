// The trim arithmetic: deflections in radians, commands in -16383 ... 16383 for +-trimLimit.
#pragma once
#include <stdint.h>

constexpr double kPi = 3.141592653589793;
constexpr double TrimStepRadians = 0.004363323129985824;      // 0.25 degree
constexpr double WheelTrimPerUnit = 0.0000363610260832152;    // one step per wheel notch (120)
constexpr double TrimCommandScale = 16383.0;

// A limit that commands can be scaled by: finite and above zero.
bool IsUsableTrimLimit(double trimLimit);

// x / trimLimit * 16383, truncated toward zero to 64 bits; the low 32 bits as a signed number.
// Only meaningful for a usable limit. A quotient beyond the 64-bit range saturates, NaN gives 0.
int32_t TrimCommand(double deflection, double trimLimit);

// Degrees to radians in the module's order of operations: / 360, * 2, * pi.
double DegreesToRadians(double degrees);
// Radians to degrees for the log: * 0.5 / pi * 360.
double RadiansToDegrees(double radians);

// A hold: the elevator travel since the press, less the trim at the press, kept in +-trimLimit.
double HoldDeflection(double elevatorNow, double elevatorAtPress, double trimAtPress,
                      double trimLimit);

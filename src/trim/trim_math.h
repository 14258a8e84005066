// The trim arithmetic: deflections in radians, commands in -16383 ... 16383 for +-trimLimit.
#pragma once
#include <stdint.h>

constexpr double TrimStepRadians = 0.004363323129985824;      // 0.25 degree
constexpr double WheelTrimPerUnit = 0.0000363610260832152;    // one step per wheel notch (120)
constexpr double TrimCommandScale = 16383.0;
constexpr double kStandardStepDegrees = 0.25;

// A deflection in command units before truncation: x / trimLimit * 16383, in that order.
double CommandUnits(double deflection, double trimLimit);
// Command units truncated toward zero; beyond the 32-bit range they saturate, so a command never
// changes sign; NaN gives 0.
int32_t TruncateCommand(double units);
// The command of a deflection. Only meaningful for a usable limit.
int32_t TrimCommand(double deflection, double trimLimit);
// A deflection kept within +-trimLimit.
double ClampToLimit(double deflection, double trimLimit);

// A hold: the elevator travel since the press, less the trim at the press, kept in +-trimLimit.
double HoldDeflection(double elevatorNow, double elevatorAtPress, double trimAtPress,
                      double trimLimit);

// One trim key (or wheel notch) of the given step in degrees; the standard quarter degree is the
// exact constant.
double StepRadians(double stepDegrees);
// One unit of wheel delta for that step: a notch (120) is one step.
double WheelRadiansPerUnit(double stepDegrees);

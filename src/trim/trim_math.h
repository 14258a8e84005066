// The trim arithmetic: deflections in radians, commands in -16383 ... 16383 for +-trimLimit.
#pragma once
#include <stdint.h>

// The command of the whole limit, either way; as a double, the scale of every command.
constexpr int32_t kTrimCommandMost = 16383;
constexpr double TrimCommandScale = kTrimCommandMost;
// A notch of the mouse wheel in units of its delta.
constexpr int32_t kWheelNotch = 120;
constexpr double TrimStepRadians = 0.004363323129985824;      // 0.25 degree
constexpr double WheelTrimPerUnit = 0.0000363610260832152;    // one step per wheel notch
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

// A take-off trim run's step: from its position toward its target by the rate times the time since
// its last step, never past it. A time that went back (the clock stepped back) moves nothing.
struct RunStep {
    double position;
    bool reached;    // at the target: its own command is the run's last
};
RunStep StepRun(double position, double target, double radiansPerSecond, int32_t elapsedMs);

// What a wheel message leaves below the simulator's unit, for the next one while the host's trim
// is still where the last wheel command put it: small deltas then add up exactly.
struct WheelCarry {
    bool kept;
    double units;       // the last command before truncation
    int32_t command;    // and after
};
struct WheelStep {
    int32_t command;
    WheelCarry carry;
};
// The command of a wheel message (positive deltas, away from the pilot, trim down) from the trim
// the host has now: from the carry when the trim is still where the last wheel command put it,
// else from the trim; at the limit whatever was left over is dropped.
WheelStep WheelCommand(double trim, double trimLimit, int32_t delta, double radiansPerUnit,
                       const WheelCarry& carry);

// One trim key (or wheel notch) of the given step in degrees; the standard quarter degree is the
// exact constant.
double StepRadians(double stepDegrees);
// One unit of wheel delta for that step: a notch (120) is one step.
double WheelRadiansPerUnit(double stepDegrees);

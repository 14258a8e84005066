/*
 * Turns elevator trim deflections in radians into the simulator's integer trim commands, and works
 * out the deflections that feed them. CommandUnits scales a deflection by the trim limit, and
 * TruncateCommand makes that a saturating 32-bit command. HoldDeflection, StepRun and WheelCommand
 * compute new positions for a held button, a take-off trim run and a wheel message. WheelCommand's
 * caller keeps the returned WheelCarry and passes it back with the next message.
 */
#include "trim_math.h"

#include <math.h>

#include "../base/angles.h"

double CommandUnits(double deflection, double trimLimit)
{
    // Divides first, then scales. With a limit of 0.2, a deflection of 0.1 gives 0.5 * 16383 =
    // 8191.5 units. A zero limit gives an infinity or NaN, which TruncateCommand saturates or
    // turns to 0.
    return deflection / trimLimit * TrimCommandScale;
}

int32_t TruncateCommand(double units)
{
    // Compared before converting: a conversion out of range is undefined, and the x87 answers it
    // with -2147483648, which would turn a huge step up into one down.
    if (isnan(units))
        return 0;
    if (units >= 2147483647.0)
        return INT32_MAX;
    if (units <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(units);    // toward zero
}

int32_t TrimCommand(double deflection, double trimLimit)
{
    return TruncateCommand(CommandUnits(deflection, trimLimit));
}

double ClampToLimit(double deflection, double trimLimit)
{
    if (deflection < -trimLimit)
        deflection = -trimLimit;
    if (deflection > trimLimit)
        deflection = trimLimit;
    return deflection;
}

double HoldDeflection(double elevatorNow, double elevatorAtPress, double trimAtPress,
                      double trimLimit)
{
    // Example: the elevator went from 0.10 to 0.15 with 0.02 of trim at the press, giving 0.15 -
    // 0.10 - 0.02 = 0.03 before the clamp.
    return ClampToLimit(elevatorNow - elevatorAtPress - trimAtPress, trimLimit);
}

double StepRadians(double stepDegrees)
{
    return stepDegrees == kStandardStepDegrees ? TrimStepRadians : DegreesToRadians(stepDegrees);
}

double WheelRadiansPerUnit(double stepDegrees)
{
    return stepDegrees == kStandardStepDegrees ? WheelTrimPerUnit : StepRadians(stepDegrees) / kWheelNotch;
}

RunStep StepRun(double position, double target, double radiansPerSecond, int32_t elapsedMs)
{
    // What the steps' rounding leaves (far below a unit of the simulator's trim) is no distance.
    const double kNoDistance = 1e-12;
    double move = elapsedMs > 0 ? radiansPerSecond * elapsedMs / 1000.0 : 0.0;
    double remaining = target - position;
    // Snaps to the target when this step would reach or pass it, so a run never overshoots. A zero
    // or negative time moves only a position already within kNoDistance.
    if (fabs(remaining) <= move + kNoDistance)
        return {target, true};
    return {position + (remaining > 0.0 ? move : -move), false};
}

WheelStep WheelCommand(double trim, double trimLimit, int32_t delta, double radiansPerUnit,
                       const WheelCarry& carry)
{
    double units;
    // The carry is used only while the trim still converts to within half a unit of the last
    // command. The new units then continue from the untruncated value, not from the truncated
    // trim.
    if (carry.kept && fabs(CommandUnits(trim, trimLimit) - carry.command) < 0.5)
        units = carry.units - CommandUnits(delta * radiansPerUnit, trimLimit);
    else
        units = CommandUnits(trim - delta * radiansPerUnit, trimLimit);
    // Past the limit the command saturates and the carry is cleared, so the leftover is dropped.
    if (units > TrimCommandScale || units < -TrimCommandScale)
        return {units > 0.0 ? kTrimCommandMost : -kTrimCommandMost, {false, 0.0, 0}};
    int32_t command = TruncateCommand(units);
    return {command, {!isnan(units), units, command}};
}

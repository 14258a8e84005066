#include "trim_math.h"

#include "../base/angles.h"

double CommandUnits(double deflection, double trimLimit)
{
    return deflection / trimLimit * TrimCommandScale;
}

int32_t TruncateCommand(double units)
{
    // Compared before converting: a conversion out of range is undefined, and the x87 answers it
    // with -2147483648, which would turn a huge step up into one down.
    if (units != units)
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
    return ClampToLimit(elevatorNow - elevatorAtPress - trimAtPress, trimLimit);
}

double StepRadians(double stepDegrees)
{
    return stepDegrees == kStandardStepDegrees ? TrimStepRadians : DegreesToRadians(stepDegrees);
}

double WheelRadiansPerUnit(double stepDegrees)
{
    return stepDegrees == kStandardStepDegrees ? WheelTrimPerUnit : StepRadians(stepDegrees) / 120.0;
}

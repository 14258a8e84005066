#include "trim_math.h"

int32_t TrimCommand(double deflection, double trimLimit)
{
    double scaled = deflection / trimLimit * TrimCommandScale;
    // Compared before converting: a conversion out of range is undefined, and the x87 answers it
    // with -2147483648, which would turn a huge step up into one down.
    if (scaled != scaled)
        return 0;
    if (scaled >= 2147483647.0)
        return INT32_MAX;
    if (scaled <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(scaled);    // toward zero
}

double HoldDeflection(double elevatorNow, double elevatorAtPress, double trimAtPress,
                      double trimLimit)
{
    double d = elevatorNow - elevatorAtPress - trimAtPress;
    if (d < -trimLimit)
        d = -trimLimit;
    if (d > trimLimit)
        d = trimLimit;
    return d;
}

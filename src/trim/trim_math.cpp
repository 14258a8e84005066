#include "trim_math.h"

bool IsUsableTrimLimit(double trimLimit)
{
    // NaN fails both comparisons, infinity the second.
    return trimLimit > 0.0 && trimLimit <= 1.7976931348623157e308;
}

int32_t TrimCommand(double deflection, double trimLimit)
{
    double scaled = deflection / trimLimit * TrimCommandScale;
    int64_t truncated;
    if (scaled != scaled)
        truncated = 0;
    else if (scaled >= 9223372036854775807.0)
        truncated = INT64_MAX;
    else if (scaled <= -9223372036854775808.0)
        truncated = INT64_MIN;
    else
        truncated = static_cast<int64_t>(scaled);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(truncated)));
}

double DegreesToRadians(double degrees)
{
    return degrees / 360.0 * 2.0 * kPi;
}

double RadiansToDegrees(double radians)
{
    return radians * 0.5 / kPi * 360.0;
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

#include "trim_math.h"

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

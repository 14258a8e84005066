/*
 * The two angle conversions; for example, 180 degrees gives pi.
 */
#include "angles.h"

double DegreesToRadians(double degrees)
{
    return degrees / 360.0 * 2.0 * kPi;
}

double RadiansToDegrees(double radians)
{
    return radians * 0.5 / kPi * 360.0;
}

// Angles: the host's trim and elevator are radians, pilots and files speak degrees. Every layer
// converts with these two functions, so one angle in degrees is one value in radians everywhere.
#pragma once

constexpr double kPi = 3.141592653589793;

// Degrees to radians in the module's order of operations: / 360, * 2, * pi.
double DegreesToRadians(double degrees);
// Radians to degrees for the log: * 0.5 / pi * 360.
double RadiansToDegrees(double radians);

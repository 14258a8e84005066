#include "../../src/trim/trim_math.h"
#include "../../src/base/angles.h"

#include <gtest/gtest.h>

#include <math.h>

#include "../common/expected_values.h"

// The angles against values worked out apart from the module: the doubles nearest 20 degrees
// (pi / 9) and 15 degrees (pi / 12) in radians.
TEST(TrimMath, AnglesInRadians)
{
    EXPECT_EQ(kTwentyDegrees, DegreesToRadians(20.0));
    EXPECT_EQ(0.2617993877991494, DegreesToRadians(15.0));
    EXPECT_NEAR(20.0, RadiansToDegrees(kTwentyDegrees), 1e-12);
}

TEST(TrimMath, CommandTable)
{
    struct Case { double deflection; int32_t expected; };
    const Case cases[] = {
        {TrimStepRadians, 204},                 // 204.7875 truncated, not rounded
        {-TrimStepRadians, -204},               // toward zero: not -205
        {kTwentyDegrees + TrimStepRadians, 16587},    // a step beyond the limit is sent as computed
        {kTwentyDegrees, 16383},
        {-kTwentyDegrees, -16383},
        {0.0, 0},
        {-0.05, -2346},
        {-120 * WheelTrimPerUnit, -204},
        {-30 * WheelTrimPerUnit, -51},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, TrimCommand(c.deflection, kTwentyDegrees)) << "deflection " << c.deflection;
}

// Beyond the 32-bit range a command saturates and keeps its sign, however far beyond: a tiny limit
// from a broken file makes a step up the largest step up, never a step down. NaN gives 0.
TEST(TrimMath, CommandSaturatesAndNeverChangesSign)
{
    struct Case { const char* name; double deflection, limit; int32_t expected; };
    const Case cases[] = {
        {"one step up at a limit of 1e-9", TrimStepRadians, 1e-9, 2147483647},
        {"one step down at a limit of 1e-9", -TrimStepRadians, 1e-9, -2147483647 - 1},
        {"one step up at a denormal limit", TrimStepRadians, 4.9e-324, 2147483647},
        {"one step down at a denormal limit", -TrimStepRadians, 4.9e-324, -2147483647 - 1},
        // With a limit of 1 the command is exactly 16383 times the deflection.
        {"inside the range, as it is", 131080.0, 1.0, 2147483640},
        {"inside the range, negative", -131080.0, 1.0, -2147483640},
        {"past the range: 2147500023", 131081.0, 1.0, 2147483647},
        {"past the range: -2147500023", -131081.0, 1.0, -2147483647 - 1},
        {"past the 64-bit range", 1e300, 1.0, 2147483647},
        {"past the 64-bit range, negative", -1e300, 1.0, -2147483647 - 1},
        {"infinite", INFINITY, 1.0, 2147483647},
        {"NaN", nan(""), 1.0, 0},
        {"0 / 0", 0.0, 0.0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, TrimCommand(c.deflection, c.limit)) << c.name;
}

TEST(TrimMath, HoldDeflectionSubtractsTheTrimAtPressAndClamps)
{
    EXPECT_EQ(-0.05, HoldDeflection(0.1, 0.1, 0.05, kTwentyDegrees));
    EXPECT_DOUBLE_EQ(0.15, HoldDeflection(0.3, 0.1, 0.05, kTwentyDegrees));
    EXPECT_EQ(kTwentyDegrees, HoldDeflection(1.0, 0.0, 0.0, kTwentyDegrees));
    EXPECT_EQ(-kTwentyDegrees, HoldDeflection(-1.0, 0.0, 0.2, kTwentyDegrees));
    EXPECT_EQ(16383, TrimCommand(HoldDeflection(5.0, 0.0, 0.0, kTwentyDegrees), kTwentyDegrees));
    EXPECT_EQ(-16383, TrimCommand(HoldDeflection(-5.0, 0.0, 0.0, kTwentyDegrees), kTwentyDegrees));
}

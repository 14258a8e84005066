#include "../../src/trim/trim_math.h"
#include "../../src/aircraft/trim_limit.h"

#include <gtest/gtest.h>

#include <math.h>

namespace {
const double kLimit20 = 0.3490658503988659;
}

// The angles against values worked out apart from the module: the double nearest each of
// pi = 3.14159265358979323846..., a quarter degree pi / 720 = 0.00436332312998582394..., and a
// 120th of it for one unit of wheel delta, pi / 86400 = 0.0000363610260832151995...
TEST(TrimMath, AnglesInRadians)
{
    EXPECT_EQ(kLimit20, DegreesToRadians(20.0));
    EXPECT_EQ(0.2617993877991494, DegreesToRadians(15.0));
    EXPECT_NEAR(20.0, RadiansToDegrees(kLimit20), 1e-12);
    EXPECT_EQ(3.141592653589793, kPi);
    EXPECT_EQ(0.004363323129985824, TrimStepRadians);
    EXPECT_EQ(0.0000363610260832152, WheelTrimPerUnit);
}

TEST(TrimMath, CommandTable)
{
    struct Case { double deflection; int32_t expected; };
    const Case cases[] = {
        {TrimStepRadians, 204},                 // 204.7875 truncated, not rounded
        {-TrimStepRadians, -204},               // toward zero: not -205
        {kLimit20 + TrimStepRadians, 16587},    // a step beyond the limit is sent as computed
        {kLimit20, 16383},
        {-kLimit20, -16383},
        {0.0, 0},
        {-0.05, -2346},
        {-120 * WheelTrimPerUnit, -204},
        {-30 * WheelTrimPerUnit, -51},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, TrimCommand(c.deflection, kLimit20)) << "deflection " << c.deflection;
}

TEST(TrimMath, CommandKeepsTheLow32BitsAndNeverTraps)
{
    // With a limit of 16383 and a deflection of 16383 * n the quotient is exactly n, so the
    // command is n * 16383: 4914900000 units, whose low 32 bits are 619932704.
    EXPECT_EQ(619932704, TrimCommand(16383.0 * 300000.0, 16383.0));
    EXPECT_EQ(static_cast<int32_t>(0x80000000u), TrimCommand(16383.0 * 2147483648.0, 16383.0));
    // Out of every range: saturated to 64 bits first, then cut; NaN gives 0.
    EXPECT_EQ(-1, TrimCommand(1e300, 1.0));
    EXPECT_EQ(0, TrimCommand(-1e300, 1.0));
    EXPECT_EQ(0, TrimCommand(nan(""), 1.0));
}

TEST(TrimMath, HoldDeflectionSubtractsTheTrimAtPressAndClamps)
{
    EXPECT_EQ(-0.05, HoldDeflection(0.1, 0.1, 0.05, kLimit20));
    EXPECT_DOUBLE_EQ(0.15, HoldDeflection(0.3, 0.1, 0.05, kLimit20));
    EXPECT_EQ(kLimit20, HoldDeflection(1.0, 0.0, 0.0, kLimit20));
    EXPECT_EQ(-kLimit20, HoldDeflection(-1.0, 0.0, 0.2, kLimit20));
    EXPECT_EQ(16383, TrimCommand(HoldDeflection(5.0, 0.0, 0.0, kLimit20), kLimit20));
    EXPECT_EQ(-16383, TrimCommand(HoldDeflection(-5.0, 0.0, 0.0, kLimit20), kLimit20));
}

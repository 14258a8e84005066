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

// A run's step: toward the target by the rate times the time, never past it; the rounding left at
// the target is no distance; no time, or a time that went back, moves nothing.
TEST(TrimMath, RunStepsTowardItsTargetNeverPast)
{
    const double degree = kTwentyDegrees / 20.0;
    struct Case {
        double from, to;    // degrees
        int32_t elapsedMs;
        double after;       // degrees
        bool reached;
    };
    const Case cases[] = {
        {0.0, 3.0, 50, 0.05, false},    {0.0, 3.0, 1000, 1.0, false},   {5.0, -2.5, 500, 4.5, false},
        {2.9, 3.0, 200, 3.0, true},     {0.0, 3.0, 5000, 3.0, true},    {3.0, 3.0, 0, 3.0, true},
        {0.0, 3.0, 0, 0.0, false},      {0.0, 3.0, -5000, 0.0, false},  {-1.0, -1.0, 50, -1.0, true},
    };
    for (const Case& c : cases) {
        RunStep step = StepRun(c.from * degree, c.to * degree, degree, c.elapsedMs);
        EXPECT_NEAR(c.after, step.position / degree, 1e-9) << c.from << " to " << c.to << " in " << c.elapsedMs;
        EXPECT_EQ(c.reached, step.reached) << c.from << " to " << c.to << " in " << c.elapsedMs;
        if (step.reached) {
            EXPECT_EQ(c.to * degree, step.position) << "exactly the target";
        }
    }
    // What is left from many small steps (far below a unit of the trim) is no distance.
    RunStep almost = StepRun(3.0 * degree - 1e-13, 3.0 * degree, degree, 0);
    EXPECT_TRUE(almost.reached);
}

// A wheel message's command: from the trim, or from what the last message left below the unit
// while the trim is where that message put it; at the limit the rest is dropped; a NaN trim keeps
// nothing.
TEST(TrimMath, WheelCommandCarriesWhatIsBelowTheUnit)
{
    const double limit = kTwentyDegrees;
    const WheelCarry none = {false, 0.0, 0};
    struct Case {
        const char* what;
        double trim;
        int32_t delta;
        WheelCarry carry;
        int32_t command;
        bool kept;
    };
    const double unitsOfOne = CommandUnits(WheelTrimPerUnit, limit);    // 1.7066 units a delta
    const Case cases[] = {
        {"a notch down from neutral", 0.0, 120, none, -204, true},
        {"a notch up", 0.0, -120, none, 204, true},
        {"a delta of one: below the unit", 0.0, 1, none, -1, true},
        {"from the carry, the trim where it was put", -1.0 / TrimCommandScale * limit, 1,
         {true, -1.5, -1}, static_cast<int32_t>(-1.5 - unitsOfOne), true},
        {"the trim moved since: from the trim", 0.0, 1, {true, -1.5, -1}, -1, true},
        {"past the limit: the limit, nothing kept", -limit, 120, none, -16383, false},
        {"past the other limit", limit, -120, none, 16383, false},
        {"a trim that is no number", NAN, 120, none, 0, false},
    };
    for (const Case& c : cases) {
        WheelStep step = WheelCommand(c.trim, limit, c.delta, WheelTrimPerUnit, c.carry);
        EXPECT_EQ(c.command, step.command) << c.what;
        EXPECT_EQ(c.kept, step.carry.kept) << c.what;
        if (step.carry.kept) {
            EXPECT_EQ(c.command, step.carry.command) << c.what;
        }
    }
}

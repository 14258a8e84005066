// The rule that decides an aircraft's trim limit, shared by the module and the trim inspector:
// which file wins, the unit of the ".air" value, and whether the limit can scale commands.
#include "../../src/aircraft/trim_limit.h"

#include <gtest/gtest.h>

#include <math.h>

#include "../common/expected_values.h"

namespace {

const char* SourceName(TrimLimitSource source)
{
    switch (source) {
    case LimitFromAirFile: return ".air";
    case LimitFromAircraftCfg: return "aircraft.cfg";
    default: return "nowhere";
    }
}

}  // namespace

TEST(TrimLimit, UsableLimits)
{
    EXPECT_TRUE(IsUsableTrimLimit(kTwentyDegrees));
    EXPECT_TRUE(IsUsableTrimLimit(1e-300));
    EXPECT_FALSE(IsUsableTrimLimit(0.0));
    EXPECT_FALSE(IsUsableTrimLimit(-0.0));
    EXPECT_FALSE(IsUsableTrimLimit(-kTwentyDegrees));
    EXPECT_FALSE(IsUsableTrimLimit(INFINITY));
    EXPECT_FALSE(IsUsableTrimLimit(nan("")));
}

// A nonzero aircraft.cfg value (degrees) wins; then the .air record if the file held it: below
// 1.0 in radians, as the simulator's own files store it, from 1.0 on in degrees; else nothing.
TEST(TrimLimit, WhichFileWinsAndInWhatUnit)
{
    struct Case {
        const char* name;
        bool airFound;
        double air, cfg;
        TrimLimitSource source;
        bool inRadians, usable;
        double radians;
    };
    const Case cases[] = {
        {"aircraft.cfg wins", true, 20.0, 15.0, LimitFromAircraftCfg, false, true,
         0.2617993877991494},
        {"aircraft.cfg 0 counts as absent: .air in degrees", true, 20.0, 0.0, LimitFromAirFile,
         false, true, kTwentyDegrees},
        {".air of exactly 1.0 is degrees", true, 1.0, 0.0, LimitFromAirFile, false, true,
         0.017453292519943295},
        {".air below 1.0 is radians (24 degrees)", true, 0.418879, 0.0, LimitFromAirFile, true, true,
         0.418879},
        {".air 0.34 radians (19.5 degrees)", true, 0.34, 0.0, LimitFromAirFile, true, true, 0.34},
        {".air 0 is radians, not usable", true, 0.0, 0.0, LimitFromAirFile, true, false, 0.0},
        {".air negative is radians, not usable", true, -5.0, 0.0, LimitFromAirFile, true, false, 0.0},
        {".air NaN is not usable", true, nan(""), 0.0, LimitFromAirFile, false, false, 0.0},
        {".air infinite is not usable", true, INFINITY, 0.0, LimitFromAirFile, false, false, 0.0},
        {"aircraft.cfg negative", true, 20.0, -5.0, LimitFromAircraftCfg, false, false, 0.0},
        {"aircraft.cfg below 1.0 is still degrees", false, 0.0, 0.5, LimitFromAircraftCfg, false,
         true, 0.008726646259971648},
        {"aircraft.cfg alone", false, 0.0, 14.0, LimitFromAircraftCfg, false, true,
         0.24434609527920614},
        {"neither file", false, 20.0, 0.0, LimitFromNowhere, false, false, 0.0},
    };
    for (const Case& c : cases) {
        TrimLimitChoice choice = ChooseTrimLimit(c.airFound, c.air, c.cfg);
        EXPECT_STREQ(SourceName(c.source), SourceName(choice.source)) << c.name;
        EXPECT_EQ(c.inRadians, choice.inRadians) << c.name;
        EXPECT_EQ(c.usable, choice.usable) << c.name;
        EXPECT_EQ(c.radians, choice.radians) << c.name;
    }
}

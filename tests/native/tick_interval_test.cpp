/*
 * Checks TickIntervalMilliseconds: frequencies up to 10, including zero and negative ones, give
 * 100 ms; up to 1000 give 1000/frequency truncated (30 gives 33); beyond, 0.
 */
#include "../../src/window/tick_timer.h"

#include <gtest/gtest.h>

TEST(TickInterval, FrequencyToMilliseconds)
{
    struct Case { int32_t frequency; uint32_t milliseconds; };
    const Case cases[] = {
        {20, 50},  {10, 100}, {9, 100},   {5, 100},  {0, 100}, {-1, 100}, {INT32_MIN, 100},
        {25, 40},  {30, 33},  {50, 20},   {100, 10}, {1000, 1}, {1001, 0}, {INT32_MAX, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.milliseconds, TickIntervalMilliseconds(c.frequency)) << "frequency " << c.frequency;
}

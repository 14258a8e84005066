#include "../../src/joystick/button_code.h"

#include <gtest/gtest.h>

#include <string.h>

TEST(ButtonCode, Parts)
{
    EXPECT_EQ(1, ButtonDevice(0x0105));
    EXPECT_EQ(5, ButtonIndex(0x0105));
    EXPECT_EQ(0x0105, MakeButtonCode(1, 5));
    EXPECT_EQ(0x23, ButtonDevice(0x2345));
    EXPECT_EQ(0xFF, ButtonDevice(kNoButton));
}

TEST(ButtonCode, NewPressIsAChangeFromZeroToNonzero)
{
    uint8_t previous[128] = {};
    uint8_t current[128] = {};
    EXPECT_EQ(-1, FindNewlyPressedButton(previous, current));
    current[9] = 0x80;
    current[3] = 0x80;
    EXPECT_EQ(3, FindNewlyPressedButton(previous, current));    // the lower index wins
    memcpy(previous, current, sizeof previous);
    EXPECT_EQ(-1, FindNewlyPressedButton(previous, current));   // held: not new
    current[127] = 1;
    EXPECT_EQ(127, FindNewlyPressedButton(previous, current));
    current[3] = 0;
    EXPECT_EQ(127, FindNewlyPressedButton(previous, current));  // a release is not a press
}

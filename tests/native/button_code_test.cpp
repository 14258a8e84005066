#include "../../src/joystick/button_code.h"

#include <gtest/gtest.h>

#include <string.h>

// Codes as the settings file writes them (TrimButton=0105 is button 5 of joystick 1): the device
// in the high byte, the button in the low byte, 0xFFFF for no button.
TEST(ButtonCode, DeviceInTheHighByteButtonInTheLowByte)
{
    struct Case { ButtonCode code; int device; int button; };
    const Case cases[] = {
        {0x0000, 0, 0},     {0x0105, 1, 5},     {0x007F, 0, 127}, {0x00C8, 0, 200},
        {0x0700, 7, 0},     {0x2345, 35, 69},   {0xFFFF, 255, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.device, ButtonDevice(c.code)) << "code 0x" << std::hex << c.code;
        EXPECT_EQ(c.button, ButtonIndex(c.code)) << "code 0x" << std::hex << c.code;
        EXPECT_EQ(c.code, MakeButtonCode(c.device, c.button))
            << "device " << c.device << ", button " << c.button;
    }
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

#include "../../src/joystick/button_code.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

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

// A hat's direction is the button byte 0x80 + hat × 4 + direction (up, right, down, left).
TEST(ButtonCode, HatDirectionsAreTheCodes80To8f)
{
    struct Case { int index; bool hat; int hatNumber; HatDirection direction; const char* name; };
    const Case cases[] = {
        {0x7F, false, 0, HatUp, ""},           {0x80, true, 0, HatUp, "up"},
        {0x81, true, 0, HatRight, "right"},    {0x82, true, 0, HatDown, "down"},
        {0x83, true, 0, HatLeft, "left"},      {0x84, true, 1, HatUp, "up"},
        {0x8A, true, 2, HatDown, "down"},      {0x8F, true, 3, HatLeft, "left"},
        {0x90, false, 0, HatUp, ""},           {0xFF, false, 0, HatUp, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.hat, IsHatDirection(c.index)) << "index 0x" << std::hex << c.index;
        if (!c.hat)
            continue;
        EXPECT_EQ(c.hatNumber, HatOfIndex(c.index)) << "index 0x" << std::hex << c.index;
        EXPECT_EQ(c.direction, DirectionOfIndex(c.index)) << "index 0x" << std::hex << c.index;
        EXPECT_STREQ(c.name, HatDirectionName(DirectionOfIndex(c.index)));
        EXPECT_EQ(c.index, HatDirectionIndex(c.hatNumber, c.direction));
    }
}

namespace {

const unsigned kUp = 1u << HatUp, kRight = 1u << HatRight, kDown = 1u << HatDown,
               kLeft = 1u << HatLeft;

std::string Directions(unsigned bits)
{
    std::string text;
    const char* names[] = {"up", "right", "down", "left"};
    for (int d = 0; d < 4; ++d) {
        if (bits & (1u << d))
            text += (text.empty() ? "" : "+") + std::string(names[d]);
    }
    return text.empty() ? "none" : text;
}

}  // namespace

// The angle, in hundredths of a degree clockwise from up, falls into one of eight sectors of 45
// degrees centred on the directions; a diagonal sector pushes both neighbours; centred (low word
// 0xFFFF) and an angle of 36000 or more push none.
TEST(HatDirections, Table)
{
    struct Case { uint32_t position; unsigned directions; int resting; };
    const Case cases[] = {
        // every direction, on its centre
        {0, kUp, HatUp},                {9000, kRight, HatRight},
        {18000, kDown, HatDown},        {27000, kLeft, HatLeft},
        // the diagonals, on their centres
        {4500, kUp | kRight, -1},       {13500, kRight | kDown, -1},
        {22500, kDown | kLeft, -1},     {31500, kLeft | kUp, -1},
        // angles between: each sector's ends
        {2249, kUp, HatUp},             {2250, kUp | kRight, -1},
        {6749, kUp | kRight, -1},       {6750, kRight, HatRight},
        {11249, kRight, HatRight},      {11250, kRight | kDown, -1},
        {15749, kRight | kDown, -1},    {15750, kDown, HatDown},
        {20249, kDown, HatDown},        {20250, kDown | kLeft, -1},
        {24749, kDown | kLeft, -1},     {24750, kLeft, HatLeft},
        {29249, kLeft, HatLeft},        {29250, kLeft | kUp, -1},
        {33749, kLeft | kUp, -1},       {33750, kUp, HatUp},
        {35999, kUp, HatUp},            {100, kUp, HatUp},
        // centred and no angle
        {0xFFFFFFFF, 0, -1},            {0x0000FFFF, 0, -1},
        {0x1234FFFF, 0, -1},            {36000, 0, -1},
        {36001, 0, -1},                 {40000, 0, -1},
        {0x00010000, 0, -1},            {0xFFFF0000, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Directions(c.directions), Directions(HatDirections(c.position)))
            << "position " << c.position;
        EXPECT_EQ(c.resting, HatRestingDirection(c.position)) << "position " << c.position;
    }
}

// What a read says of each input: a button's byte, a hat's direction by its angle, and none for
// a hat the stick lacks whatever its position (a stick without the hat leaves anything there: it
// never reads "up"), nor for a byte that names no input.
TEST(InputPushed, ButtonsHatsAndHatsTheStickLacks)
{
    uint8_t buttons[kButtonsPerJoystick] = {};
    buttons[5] = 0x80;
    buttons[127] = 1;
    // hat 0 up-right, hat 1 left, hat 2 at 0 (up, if it were there), hat 3 centred
    const uint32_t hats[kHatsPerJoystick] = {4500, 27000, 0, 0xFFFFFFFF};
    struct Case { int hatCount; int index; bool pushed; };
    const Case cases[] = {
        {4, 5, true},     {4, 4, false},    {4, 127, true},   {0, 5, true},
        {4, 0x80, true},  {4, 0x81, true},  {4, 0x82, false}, {4, 0x83, false},
        {4, 0x87, true},  {4, 0x84, false}, {4, 0x88, true},  {4, 0x8C, false},
        {4, 0x8D, false}, {4, 0x8E, false}, {4, 0x8F, false},
        // hats the stick lacks: none of their directions
        {2, 0x88, false}, {2, 0x87, true},  {1, 0x87, false}, {1, 0x80, true},
        {0, 0x80, false}, {0, 0x81, false}, {0, 0x88, false},
        // no input
        {4, 0x90, false}, {4, 0xFF, false}, {4, -1, false},
    };
    for (const Case& c : cases) {
        StickInputs stick = {buttons, hats, c.hatCount};
        EXPECT_EQ(c.pushed, InputPushed(stick, c.index))
            << "index 0x" << std::hex << c.index << std::dec << ", " << c.hatCount << " hats";
    }
}

// A capture's reads of one stick, one after another: the new press each read finds. A hat counts
// when it comes to rest on a main direction that was not held (a diagonal never does, and keeps of
// what was held only its own two directions); a button wins over a hat in the same read; a hat
// the stick lacks never counts; whatever the first read shows is no press.
TEST(StickCapture, FindsButtonsAndMainHatDirectionsNewlyPushed)
{
    const uint32_t C = 0xFFFFFFFF;
    struct Read { int button; uint32_t hat0; uint32_t hat1; int found; };
    struct Case {
        const char* what;
        int hatCount;
        std::vector<Read> reads;    // the first is where the capture starts
    };
    const Case cases[] = {
        {"up pushed", 2, {{-1, C, C, 0}, {-1, 0, C, 0x80}, {-1, 0, C, -1}}},
        {"each direction", 2,
         {{-1, C, C, 0}, {-1, 9000, C, 0x81}, {-1, C, C, -1}, {-1, 18000, C, 0x82},
          {-1, C, C, -1}, {-1, C, 27000, 0x87}}},
        {"left by way of up-left", 2, {{-1, C, C, 0}, {-1, 31500, C, -1}, {-1, 27000, C, 0x83}}},
        {"a diagonal alone", 2, {{-1, C, C, 0}, {-1, 4500, C, -1}, {-1, 4500, C, -1}, {-1, C, C, -1}}},
        {"rolled through a diagonal back to up", 2,
         {{-1, C, C, 0}, {-1, 0, C, 0x80}, {-1, 4500, C, -1}, {-1, 0, C, -1}, {-1, 9000, C, 0x81}}},
        {"from up by way of up-left to left", 2,
         {{-1, 0, C, 0}, {-1, 31500, C, -1}, {-1, 27000, C, 0x83}}},
        {"held at the start", 2, {{-1, 27000, C, 0}, {-1, 27000, C, -1}, {-1, C, C, -1}, {-1, 27000, C, 0x83}}},
        {"a diagonal held at the start", 2,
         {{-1, 31500, C, 0}, {-1, 27000, C, -1}, {-1, 0, C, 0x80}}},
        {"a button wins over a hat", 2, {{-1, C, C, 0}, {7, 0, C, 7}, {7, 0, C, -1}}},
        {"the first hat wins", 2, {{-1, C, C, 0}, {-1, 18000, 9000, 0x82}, {-1, 18000, 9000, -1}}},
        {"a hat the stick lacks", 1, {{-1, C, C, 0}, {-1, C, 0, -1}, {-1, C, 9000, -1}}},
        {"no hat known", 0, {{-1, C, C, 0}, {-1, 0, 0, -1}, {-1, 9000, C, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StickCapture capture;
        for (size_t i = 0; i < c.reads.size(); ++i) {
            const Read& read = c.reads[i];
            uint8_t buttons[kButtonsPerJoystick] = {};
            if (read.button >= 0)
                buttons[read.button] = 0x80;
            const uint32_t hats[kHatsPerJoystick] = {read.hat0, read.hat1, C, C};
            StickInputs inputs = {buttons, hats, c.hatCount};
            if (i == 0) {
                StartStickCapture(capture, inputs);
                continue;
            }
            EXPECT_EQ(read.found, FindNewPress(capture, inputs)) << "read " << i;
        }
    }
}

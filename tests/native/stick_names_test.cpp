// Finding a stick saved by its name among those attached: the exact name first (the saved slot when
// two sticks share it), then the name in another case of ASCII letters; a stick past the eighth is
// told from one not attached. A button's stick, and the button in words.
#include "../../src/joystick/stick_names.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

namespace {

const char* PlaceName(StickPlace place)
{
    switch (place) {
    case StickPlace::Found: return "found";
    case StickPlace::NotAttached: return "not attached";
    case StickPlace::BeyondTable: return "beyond the table";
    }
    return "?";
}

}  // namespace

TEST(StickNames, SavedNameFindsItsStick)
{
    const std::vector<std::string> attached = {"Twin", "Pedals", "twin", "Twin", "Yoke\t", "Odd?Name"};
    const std::vector<std::string> beyond = {"Ninth Stick"};
    StickNames sticks = {};
    sticks.count = static_cast<int>(attached.size());
    for (size_t i = 0; i < attached.size(); ++i)
        sticks.names[i] = attached[i].c_str();
    sticks.beyondCount = 1;
    sticks.beyondNames[0] = beyond[0].c_str();

    struct Case { const char* saved; int preferred; StickPlace place; int slot; };
    const Case cases[] = {
        {"Pedals", 0, StickPlace::Found, 1},
        {"Twin", 3, StickPlace::Found, 3},        // the saved slot, of two with the name
        {"Twin", 1, StickPlace::Found, 0},        // else the first
        {"twin", 0, StickPlace::Found, 2},        // an exact name wins over one in another case
        {"TWIN", 2, StickPlace::Found, 2},        // in any case: the saved slot first
        {"TWIN", 7, StickPlace::Found, 0},
        {"pedals", -1, StickPlace::Found, 1},
        {"Yoke", 0, StickPlace::Found, 4},        // as the settings file keeps names: no blanks around
        {" Pedals ", 0, StickPlace::Found, 1},
        {"Odd\nName", 0, StickPlace::Found, 5},   // control characters as '?'
        {"ninth stick", 0, StickPlace::BeyondTable, -1},
        {"Throttle", 0, StickPlace::NotAttached, -1},
        {"", 0, StickPlace::NotAttached, -1},
        {"Twi", 0, StickPlace::NotAttached, -1},  // a name that begins another's is another stick
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.saved << "\", saved slot " << c.preferred);
        StickMatch match = MatchStick(sticks, c.saved, c.preferred);
        EXPECT_STREQ(PlaceName(c.place), PlaceName(match.place));
        EXPECT_EQ(c.slot, match.slot);
    }
}

// A button's stick among those read, and the button in words: by its stick's name, or by the
// stick's number when no stick of the table is its own ("..., not attached"); a hat's direction
// (0x80 to 0x8f) by its hat and direction; the button index as it is past them. The text is cut to the buffer with its terminator and nothing after
// the buffer is written, whatever the size.
TEST(StickNames, ButtonNamesAndTheirSticks)
{
    StickNames sticks = {};
    sticks.count = 2;
    sticks.names[0] = "Left";
    sticks.names[1] = "Right";
    EXPECT_STREQ("Left", StickOfButton(sticks, 0x0005));
    EXPECT_STREQ("Right", StickOfButton(sticks, 0x01C8));
    for (ButtonCode code : {kNoButton, ButtonCode(0x0205), ButtonCode(0x0805), ButtonCode(0xFF05)})
        EXPECT_STREQ("", StickOfButton(sticks, code)) << std::hex << code;

    char text[64];
    FormatButtonName(text, sizeof text, 0x00C8, StickOfButton(sticks, 0x00C8));
    EXPECT_STREQ("Button #200 on joystick Left", text);
    FormatButtonName(text, sizeof text, 0x0205, StickOfButton(sticks, 0x0205));
    EXPECT_STREQ("Button #5 on joystick #2, not attached", text);
    // A hat's direction where a button has its number.
    const struct { ButtonCode code; const char* name; } hats[] = {
        {0x0080, "Hat #0 up on joystick Left"},       {0x0081, "Hat #0 right on joystick Left"},
        {0x0186, "Hat #1 down on joystick Right"},    {0x008F, "Hat #3 left on joystick Left"},
        {0x0283, "Hat #0 left on joystick #2, not attached"},
        {0x0090, "Button #144 on joystick Left"},
    };
    for (const auto& hat : hats) {
        FormatButtonName(text, sizeof text, hat.code, StickOfButton(sticks, hat.code));
        EXPECT_STREQ(hat.name, text) << std::hex << hat.code;
    }

    const std::string full = "Button #5 on joystick Right";
    for (size_t size : {1u, 2u, 10u, 27u, 28u, 29u, 100u}) {
        char buffer[128];
        memset(buffer, '#', sizeof buffer);
        FormatButtonName(buffer, size, 0x0105, "Right");
        EXPECT_EQ(full.substr(0, size - 1), std::string(buffer)) << "size " << size;
        for (size_t i = size; i < sizeof buffer; ++i)
            ASSERT_EQ('#', buffer[i]) << "written at " << i << ", size " << size;
    }
}

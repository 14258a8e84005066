// Finding a stick saved by its name among those attached: the exact name first (the saved slot when
// two sticks share it), then the name in another case of ASCII letters; a stick past the eighth is
// told from one not attached.
#include "../../src/joystick/stick_names.h"

#include <gtest/gtest.h>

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

// The trim's texts that carry numbers and names: the trim's position, and a capture's result with
// the stick's name cut so that the whole text fits, the ending of a button that was not saved
// included.
#include "../../src/trim/trim_texts.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>

// The direction in words, without a sign; a trim that rounds to zero has none ("-0.00" was shown
// for a hold that ended at neutral).
TEST(TrimTexts, TrimPositionSaysTheDirection)
{
    struct Case { double degrees; const char* text; };
    const Case cases[] = {
        {1.25, "Varimond: Trim 1.25 deg nose up"},
        {-0.5, "Varimond: Trim 0.50 deg nose down"},
        {20.0, "Varimond: Trim 20.00 deg nose up"},
        {0.004, "Varimond: Trim 0.00 deg"},
        {-0.004, "Varimond: Trim 0.00 deg"},
        {-0.0, "Varimond: Trim 0.00 deg"},
        {0.0, "Varimond: Trim 0.00 deg"},
        {0.006, "Varimond: Trim 0.01 deg nose up"},
        {-0.006, "Varimond: Trim 0.01 deg nose down"},
    };
    for (const Case& c : cases) {
        char text[64];
        FormatTrimPosition(text, sizeof text, c.degrees);
        EXPECT_STREQ(c.text, text) << c.degrees;
    }
}

// A saved button's stick missing: the button's title, the name in quotes, cut so that the ending
// stays.
TEST(TrimTexts, MissingStickKeepsItsEnding)
{
    struct Case { const char* title; std::string name; bool beyond; std::string text; };
    const std::string trim = "Varimond: Trim Button joystick \"";
    const std::string takeoff = "Varimond: Take-off Trim Button joystick \"";
    const std::string notAttached = "\" is not attached", beyond = "\" is not among the first 8";
    const Case cases[] = {
        {"Trim Button", "Stick", false, trim + "Stick" + notAttached},
        {"Trim Button", "Stick", true, trim + "Stick" + beyond},
        {"Take-off Trim Button", "Pedals", false, takeoff + "Pedals" + notAttached},
        {"Trim Button", std::string(255, 'n'), false,
         trim + std::string(255 - trim.size() - notAttached.size(), 'n') + notAttached},
        {"Take-off Trim Button", std::string(255, 'n'), true,
         takeoff + std::string(255 - takeoff.size() - beyond.size(), 'n') + beyond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.title << ", " << c.name.size() << " characters, beyond "
                                        << c.beyond);
        char text[300];
        memset(text, 'G', sizeof text);
        FormatMissingStick(text, 256, c.title, c.name.c_str(), c.beyond);
        EXPECT_EQ(c.text, text);
        EXPECT_EQ(std::string(300 - 256, 'G'), std::string(text + 256, 300 - 256)) << "overrun";
    }
}

// The texts of a capture and of two buttons met, for each role's title.
TEST(TrimTexts, ButtonTextsNameTheirRole)
{
    char text[256];
    FormatCapturePrompt(text, sizeof text, "Take-off Trim Button");
    EXPECT_STREQ("Varimond: Press Take-off Trim Button on Joystick, ESC to cancel", text);
    FormatButtonTaken(text, sizeof text, "Trim Button");
    EXPECT_STREQ("Varimond: That button is the Trim Button", text);
    FormatButtonsMet(text, sizeof text, "Take-off Trim Button", "Trim Button");
    EXPECT_STREQ("Varimond: Take-off Trim Button is the Trim Button: choose another", text);
}

TEST(TrimTexts, CaptureResultFitsItsBufferWithItsEnding)
{
    struct Case {
        std::string stick;
        bool saved;
        std::string text;
    };
    const std::string saved = "Varimond: Trim Button is Button #12 on joystick ";
    const std::string notSaved = ", not saved";
    // The saved form cuts the button's name to 127 characters, as ever.
    const size_t savedNameRoom = 127 - std::string("Button #12 on joystick ").size();
    // The not-saved form cuts the stick's name to what leaves room for its ending in 255.
    const size_t notSavedRoom = 255 - saved.size() - notSaved.size();
    const Case cases[] = {
        {"Stick", true, saved + "Stick"},
        {"Stick", false, saved + "Stick" + notSaved},
        {std::string(255, 'n'), true, saved + std::string(savedNameRoom, 'n')},
        {std::string(255, 'n'), false, saved + std::string(notSavedRoom, 'n') + notSaved},
        {std::string(notSavedRoom, 'm'), false, saved + std::string(notSavedRoom, 'm') + notSaved},
        {"", false, saved + notSaved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stick.size() << " characters, saved " << c.saved);
        char text[300];
        memset(text, 'G', sizeof text);
        FormatCaptureResult(text, 256, "Trim Button", 12, c.stick.c_str(), c.saved);
        EXPECT_EQ(c.text, text);
        EXPECT_EQ(std::string(300 - 256, 'G'), std::string(text + 256, 300 - 256)) << "overrun";
    }
}

// Save Current Trim's answer: the aircraft's title cut so that the trim, its direction and a "not
// saved" stay whole.
TEST(TrimTexts, TakeoffTrimSavedKeepsItsEnding)
{
    struct Case { std::string title; double degrees; bool saved; std::string text; };
    const std::string start = "Varimond: Take-off trim for ";
    const std::string up = " is 1.25 deg nose up", notSaved = ", not saved";
    const Case cases[] = {
        {"Cessna", 1.25, true, start + "Cessna" + up},
        {"Cessna", -0.5, true, start + "Cessna is 0.50 deg nose down"},
        {"Cessna", 0.001, true, start + "Cessna is 0.00 deg"},
        {"Cessna", 1.25, false, start + "Cessna" + up + notSaved},
        {std::string(255, 't'), 1.25, true, start + std::string(255 - start.size() - up.size(), 't') + up},
        {std::string(255, 't'), 1.25, false,
         start + std::string(255 - start.size() - up.size() - notSaved.size(), 't') + up + notSaved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.title.size() << " characters, " << c.degrees);
        char text[300];
        memset(text, 'G', sizeof text);
        FormatTakeoffTrimSaved(text, 256, c.title.c_str(), c.degrees, c.saved);
        EXPECT_EQ(c.text, text);
        EXPECT_EQ(std::string(300 - 256, 'G'), std::string(text + 256, 300 - 256)) << "overrun";
    }
}

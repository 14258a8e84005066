// The trim's texts that carry numbers and names: the trim's position, and a capture's result with
// the stick's name cut so that the whole text fits, the ending of a button that was not saved
// included.
#include "../../src/trim/trim_texts.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>

TEST(TrimTexts, TrimPosition)
{
    struct Case { double degrees; const char* text; };
    const Case cases[] = {{1.25, "Varimond: Trim +1.25 deg"}, {-0.5, "Varimond: Trim -0.50 deg"},
                          {20.0, "Varimond: Trim +20.00 deg"}};
    for (const Case& c : cases) {
        char text[64];
        FormatTrimPosition(text, sizeof text, c.degrees);
        EXPECT_STREQ(c.text, text) << c.degrees;
    }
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

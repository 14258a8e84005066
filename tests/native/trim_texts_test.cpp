// The trim's texts that carry numbers and names: the trim's position, and a capture's result with
// the stick's name cut so that the whole text fits, the ending of a button that was not saved
// included.
#include "../../src/trim/trim_texts.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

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

// The sticks of saved buttons that are missing, in one text: a clause a stick, the roles saved on
// one stick sharing it, the names cut in their middle so that every role and every ending fits.
TEST(TrimTexts, MissingSticksNameEveryRole)
{
    struct Case {
        std::vector<MissingStick> sticks;
        std::string text;
    };
    const std::string notAttached = "\" is not attached", beyond = "\" is not among the first 8";
    const std::string longA = std::string(150, 'a') + "END1";
    const std::string longB = std::string(150, 'b') + "END2";
    // Two long names share what the roles and the endings leave of 255 characters.
    const std::string twoStart = "Varimond: Trim Button joystick \"";
    const std::string twoMiddle = notAttached + "; Take-off Trim Button joystick \"";
    const size_t eachRoom = (255 - twoStart.size() - twoMiddle.size() - beyond.size()) / 2;
    auto cutA = [&](size_t room) {
        size_t head = (room - 3 + 1) / 2, tail = room - 3 - head;
        return longA.substr(0, head) + "..." + longA.substr(longA.size() - tail);
    };
    auto cutB = [&](size_t room) {
        size_t head = (room - 3 + 1) / 2, tail = room - 3 - head;
        return longB.substr(0, head) + "..." + longB.substr(longB.size() - tail);
    };
    // Of an odd room the later name gets the odd character.
    const size_t roomB = eachRoom + (255 - twoStart.size() - twoMiddle.size() - beyond.size()) % 2;
    const Case cases[] = {
        {{{"Stick", false, {"Trim Button"}, 1}},
         "Varimond: Trim Button joystick \"Stick" + notAttached},
        {{{"Stick", true, {"Take-off Trim Button"}, 1}},
         "Varimond: Take-off Trim Button joystick \"Stick" + beyond},
        {{{"Stick", false, {"Trim Button", "Take-off Trim Button"}, 2}},
         "Varimond: Trim Button and Take-off Trim Button joystick \"Stick" + notAttached},
        {{{"A", false, {"Trim Button"}, 1}, {"B", true, {"Take-off Trim Button"}, 1}},
         "Varimond: Trim Button joystick \"A" + notAttached +
             "; Take-off Trim Button joystick \"B" + beyond},
        {{{"Stick", false, {"Trim Button", "Trim Up Button", "Trim Down Button"}, 3}},
         "Varimond: Trim Button, Trim Up Button and Trim Down Button joystick \"Stick" + notAttached},
        // A short name stays whole, the long one takes the rest.
        {{{"A", false, {"Trim Button"}, 1}, {longB.c_str(), true, {"Take-off Trim Button"}, 1}},
         twoStart + "A" + twoMiddle +
             cutB(255 - twoStart.size() - twoMiddle.size() - beyond.size() - 1) + beyond},
        {{{longA.c_str(), false, {"Trim Button"}, 1}, {longB.c_str(), true, {"Take-off Trim Button"}, 1}},
         twoStart + cutA(eachRoom) + twoMiddle + cutB(roomB) + beyond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char text[300];
        memset(text, 'G', sizeof text);
        FormatMissingSticks(text, 256, c.sticks.data(), static_cast<int>(c.sticks.size()));
        EXPECT_EQ(c.text, text);
        EXPECT_LE(strlen(text), 255u);
        EXPECT_EQ(std::string(300 - 256, 'G'), std::string(text + 256, 300 - 256)) << "overrun";
    }
}

// A button left at a stick's trigger: the stick's name cut in its middle so that the ending fits.
TEST(TrimTexts, TriggerByDefaultKeepsItsEnding)
{
    const std::string start = "Varimond: The Trim Button is the trigger (Button #0 on joystick ";
    const std::string ending = "): choose yours in Modules > Varimond > Settings...";
    char text[300];
    FormatTriggerByDefault(text, 256, "Trim Button", 0x0000, "Demo Stick");
    EXPECT_EQ(start + "Demo Stick" + ending, text);
    const std::string name = "Saitek" + std::string(240, 'x') + "Pro Flight";
    memset(text, 'G', sizeof text);
    FormatTriggerByDefault(text, 256, "Trim Button", 0x0000, name.c_str());
    const size_t room = 255 - start.size() - ending.size();
    const size_t head = (room - 3 + 1) / 2, tail = room - 3 - head;
    EXPECT_EQ(start + name.substr(0, head) + "..." + name.substr(name.size() - tail) + ending, text);
    EXPECT_EQ(std::string(300 - 256, 'G'), std::string(text + 256, 300 - 256)) << "overrun";
}

// A take-off trim run's texts for each reason of its target, as it begins and as it lands; the
// title cut so that the ending fits; and where a run stopped.
TEST(TrimTexts, TakeoffRunSaysWhereAndWhy)
{
    struct Case {
        RunTargetReason reason;
        std::string title;
        double degrees;
        bool landed;
        std::string text;
    };
    const std::string notRead = " not read (the settings file holds more than varimond reads)";
    const std::string longTitle(300, 't');
    const std::string noneStart = "Varimond: No take-off trim saved for ";
    const std::string running = ": running to neutral";
    const Case cases[] = {
        {RunTargetReason::Saved, "Cessna", 3.5, false, "Varimond: Take-off trim: running to 3.50 deg nose up"},
        {RunTargetReason::Saved, "Cessna", 3.5, true, "Varimond: Take-off trim set: 3.50 deg nose up"},
        {RunTargetReason::Saved, "Cessna", -1.0, true, "Varimond: Take-off trim set: 1.00 deg nose down"},
        {RunTargetReason::Saved, "Cessna", 0.0, false, "Varimond: Take-off trim: running to 0.00 deg"},
        {RunTargetReason::NoneSaved, "Cessna", 0.0, false, noneStart + "Cessna" + running},
        {RunTargetReason::NoneSaved, "Cessna", 0.0, true,
         noneStart + "Cessna: trim set to neutral"},
        {RunTargetReason::NotANumber, "Cessna", 0.0, false,
         "Varimond: Take-off trim of Cessna is not a number: running to neutral"},
        {RunTargetReason::NotANumber, "Cessna", 0.0, true,
         "Varimond: Take-off trim of Cessna is not a number: trim set to neutral"},
        {RunTargetReason::NotRead, "Cessna", 0.0, false,
         "Varimond: Take-off trim of Cessna" + notRead + running},
        {RunTargetReason::NotRead, "Cessna", 0.0, true,
         "Varimond: Take-off trim of Cessna" + notRead + ": trim set to neutral"},
        {RunTargetReason::NoneSaved, longTitle, 0.0, false,
         noneStart + longTitle.substr(0, 255 - noneStart.size() - running.size()) + running},
        {RunTargetReason::NoneSaved, "", 0.0, false, noneStart + "this aircraft" + running},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char text[300];
        memset(text, 'G', sizeof text);
        FormatTakeoffRun(text, 256, c.reason, c.title.c_str(), c.degrees, c.landed);
        EXPECT_EQ(c.text, text);
        EXPECT_EQ(std::string(300 - 256, 'G'), std::string(text + 256, 300 - 256)) << "overrun";
    }
    char text[64];
    FormatTakeoffRunStopped(text, sizeof text, 1.2);
    EXPECT_STREQ("Varimond: Take-off trim run stopped at 1.20 deg nose up", text);
    FormatTakeoffRunStopped(text, sizeof text, -0.001);
    EXPECT_STREQ("Varimond: Take-off trim run stopped at 0.00 deg", text);
}

// The texts of a capture and of two buttons met, for each role's title; a text that the screen and
// the settings dialog both show, in each one's words.
TEST(TrimTexts, ButtonTextsNameTheirRole)
{
    struct Case {
        void (*format)(char*, size_t, TextForm, const char*);
        TextForm form;
        const char* text;
    };
    const Case cases[] = {
        {FormatCapturePrompt, TextForm::Screen,
         "Varimond: Press Take-off Trim Button on Joystick, ESC to cancel"},
        {FormatCapturePrompt, TextForm::Dialog,
         "Press the Take-off Trim Button on a joystick (Esc cancels, Delete for none)"},
        {FormatButtonTaken, TextForm::Screen, "Varimond: That button is the Take-off Trim Button"},
        {FormatButtonTaken, TextForm::Dialog,
         "That button is the Take-off Trim Button: press another"},
    };
    for (const Case& c : cases) {
        char text[256];
        c.format(text, sizeof text, c.form, "Take-off Trim Button");
        EXPECT_STREQ(c.text, text);
    }
    char text[256];
    FormatNoJoystick(text, sizeof text, TextForm::Screen);
    EXPECT_STREQ("Varimond: No joystick found", text);
    FormatNoJoystick(text, sizeof text, TextForm::Dialog);
    EXPECT_STREQ("No joystick found", text);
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
        // No stick's name (none a capture gives): the button by its stick's number.
        {"", false, "Varimond: Trim Button is Button #12 on joystick #0, not attached" + notSaved},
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
        FormatTakeoffTrimSaved(text, 256, TextForm::Screen, c.title.c_str(), c.degrees, c.saved);
        EXPECT_EQ(c.text, text);
        EXPECT_EQ(std::string(300 - 256, 'G'), std::string(text + 256, 300 - 256)) << "overrun";
    }
    // The dialog's line says it without the module's name.
    char text[256];
    FormatTakeoffTrimSaved(text, sizeof text, TextForm::Dialog, "Cessna", 1.25, true);
    EXPECT_STREQ("Take-off trim for Cessna is 1.25 deg nose up", text);
}

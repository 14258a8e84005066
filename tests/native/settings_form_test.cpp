// The settings dialog's decisions without the platform: its fields checked by the rules that read
// the settings file, the texts of its line and of its controls, and what the trim's answers to a
// capture do to the buttons it holds.
#include "../../src/dialog/settings_form.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include <string.h>

#include <string>

namespace {

const FormFieldRecord& Field(TrimSettingId setting)
{
    for (const FormFieldRecord& row : kFormFields) {
        if (row.setting == setting)
            return row;
    }
    return kFormFields[0];
}

// An answer of the trim's, its line as the trim words it.
TrimDialogAnswer Answer(TrimDialogAnswer::Kind kind, TrimButtonRole role, const char* line = "",
                        ButtonCode code = kNoButton, const char* stick = "")
{
    TrimDialogAnswer answer = {kind, role, code, stick, {}};
    snprintf(answer.line, sizeof answer.line, "%s", line);
    return answer;
}

}  // namespace

// A field takes what the settings file takes of its key: a plain decimal number within the key's
// range, blanks around it dropped and at most 63 characters of it left; no sign, no exponent, no
// comma, no comment. What the line says of a wrong one.
TEST(SettingsForm, FieldsTakeWhatTheFileTakes)
{
    const std::string value63 = "0.5" + std::string(60, '0'), value64 = value63 + "0";
    const std::string amidBlanks = std::string(90, ' ') + value63 + std::string(90, '\t');
    const std::string moreAfter63 = "0.5" + std::string(60, ' ') + "x";
    struct Case { TrimSettingId setting; std::string text; bool taken; double value; };
    const Case cases[] = {
        {SettingTrimStepDegrees, "0.25", true, 0.25},
        {SettingTrimStepDegrees, "1", true, 1.0},
        {SettingTrimStepDegrees, ".5", true, 0.5},
        {SettingTrimStepDegrees, " 2.5 ", true, 2.5},
        {SettingTrimStepDegrees, "0.01", true, 0.01},
        {SettingTrimStepDegrees, "5", true, 5.0},
        {SettingTrimStepDegrees, "0.1000000000000000000000001", true, 0.1},
        {SettingTrimStepDegrees, "0.009", false, 0},
        {SettingTrimStepDegrees, "5.01", false, 0},
        {SettingTrimStepDegrees, "0", false, 0},
        {SettingTrimStepDegrees, "-0.5", false, 0},
        {SettingTrimStepDegrees, "1e-1", false, 0},
        {SettingTrimStepDegrees, "0,5", false, 0},
        {SettingTrimStepDegrees, "0.5 ; half", false, 0},
        {SettingTrimStepDegrees, "", false, 0},
        {SettingTrimStepDegrees, "abc", false, 0},
        {SettingTrimRateDegreesPerSecond, "1", true, 1.0},
        {SettingTrimRateDegreesPerSecond, "10", true, 10.0},
        {SettingTrimRateDegreesPerSecond, "0.1", true, 0.1},
        {SettingTrimRateDegreesPerSecond, "0.09", false, 0},
        {SettingTrimRateDegreesPerSecond, "10.5", false, 0},
        {SettingTrimRateDegreesPerSecond, "+2", false, 0},
        {SettingTrimStepDegrees, value63, true, 0.5},
        {SettingTrimStepDegrees, amidBlanks, true, 0.5},
        {SettingTrimStepDegrees, value64, false, 0},
        {SettingTrimStepDegrees, moreAfter63, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << kTrimSettingKeys[c.setting].name << " \"" << c.text << "\"");
        double value = -1.0;
        EXPECT_EQ(c.taken, CheckFormField(Field(c.setting), c.text.c_str(), c.text.size(), &value));
        if (c.taken) {
            EXPECT_EQ(c.value, value);
        } else {
            EXPECT_EQ(-1.0, value) << "a refused text writes no value";
        }
    }
    char line[kFormTextSize];
    FormatFieldWrong(line, sizeof line, Field(SettingTrimStepDegrees));
    EXPECT_STREQ("Trim step: a number from 0.01 to 5 degrees, such as 0.25", line);
    FormatFieldWrong(line, sizeof line, Field(SettingTrimRateDegreesPerSecond));
    EXPECT_STREQ("Take-off trim rate: a number from 0.1 to 10 degrees a second, such as 1", line);
}

// A text the dialog's read cut (the field said it was longer) is refused, whatever it begins with.
TEST(SettingsForm, ACutFieldTextIsRefused)
{
    struct Case { const char* text; size_t fieldLength; bool taken; };
    const Case cases[] = {
        {"0.5", 3, true},
        {"0.5", 4, false},
        {"0.5", kFormFieldTextSize + 100, false},
        {"", 0, false},
        {"", 1, false},
    };
    for (const Case& c : cases) {
        double value = -1.0;
        EXPECT_EQ(c.taken, CheckFormField(Field(SettingTrimStepDegrees), c.text, c.fieldLength, &value))
            << "\"" << c.text << "\" of a field of " << c.fieldLength << " characters";
        EXPECT_EQ(c.taken ? 0.5 : -1.0, value) << "\"" << c.text << "\"";
    }
}

// Beside each field what it takes and what it is for, from its key's own range.
TEST(SettingsForm, FieldHints)
{
    struct Case { TrimSettingId setting; const char* hint; };
    const Case cases[] = {
        {SettingTrimStepDegrees, "0.01 to 5, the keys and the wheel"},
        {SettingTrimRateDegreesPerSecond, "0.1 to 10, the take-off trim button"},
    };
    for (const Case& c : cases) {
        char text[kFormTextSize];
        FormatFieldHint(text, sizeof text, Field(c.setting));
        EXPECT_STREQ(c.hint, text) << kTrimSettingKeys[c.setting].name;
    }
}

// A field shows the shortest text that reads back as exactly the value in use.
TEST(SettingsForm, FieldsShowTheShortestExactText)
{
    struct Case { double value; const char* text; };
    const Case cases[] = {{0.25, "0.25"}, {1.0, "1"}, {0.1, "0.1"}, {2.5, "2.5"}, {0.01, "0.01"},
                          {10.0, "10"}, {1.0 / 3.0, "0.3333333333333333"}, {4.9999999999999991, "4.999999999999999"}};
    for (const Case& c : cases) {
        char text[64];
        FormatFieldValue(text, sizeof text, c.value);
        EXPECT_STREQ(c.text, text) << c.value;
        double back = 0.0;
        EXPECT_TRUE(CheckFormField(Field(SettingTrimStepDegrees), text, strlen(text), &back) ||
                    c.value > 5.0)
            << text;
    }
}

// Choosing a button in the dialog: the line asks for it, a button the dialog holds for the other
// role is refused with the menu capture's words and the capture goes on, a chosen one (none, with
// Delete) is held by the dialog with its stick's name; a capture ended with nothing, or without a
// joystick, leaves the buttons as they were.
TEST(SettingsForm, CaptureAnswersChangeTheButtonsItHolds)
{
    StickNames sticks = {};
    sticks.count = 2;
    sticks.names[0] = "Demo Stick";
    sticks.names[1] = "Pedals";
    SettingsForm form;
    const ButtonCode inUse[kButtonRoleCount] = {0x0003, kNoButton};
    OpenForm(form, inUse, sticks);
    auto inWords = [&form](TrimButtonRole role) {
        char text[kFormTextSize];
        int index = RoleIndex(role);
        FormatButtonInWords(text, sizeof text, form.buttons[index], form.sticks[index]);
        return std::string(text);
    };
    EXPECT_EQ("Button #3 on joystick Demo Stick", inWords(TrimButtonRole::Trim));
    EXPECT_EQ("None", inWords(TrimButtonRole::Takeoff));
    const ButtonCode absent[kButtonRoleCount] = {0x0205, kNoButton};
    SettingsForm other;
    OpenForm(other, absent, sticks);
    char text[kFormTextSize];
    FormatButtonInWords(text, sizeof text, other.buttons[0], other.sticks[0]);
    EXPECT_STREQ("Button #5 on joystick #2, not attached", text);

    // Each answer after the one before, as the trim gives them while the dialog chooses buttons.
    struct Step {
        const char* what;
        TrimDialogAnswer answer;
        std::string line;
        bool capturing;
        std::string trim, takeoff;
        bool takeoffChosen;    // OK writes it, even were it the button in use
    };
    const Step steps[] = {
        {"the prompt",
         Answer(TrimDialogAnswer::CaptureBegins, TrimButtonRole::Takeoff, "Press the Take-off"),
         "Press the Take-off", true, "Button #3 on joystick Demo Stick", "None", false},
        {"the trim button refused",
         Answer(TrimDialogAnswer::Refused, TrimButtonRole::Takeoff, "That button is...", 0x0003),
         "That button is...", true, "Button #3 on joystick Demo Stick", "None", false},
        {"a new press chosen",
         Answer(TrimDialogAnswer::Chosen, TrimButtonRole::Takeoff, "", 0x0107, "Pedals"), "", false,
         "Button #3 on joystick Demo Stick", "Button #7 on joystick Pedals", true},
        {"begun again", Answer(TrimDialogAnswer::CaptureBegins, TrimButtonRole::Takeoff, "Press"),
         "Press", true, "Button #3 on joystick Demo Stick", "Button #7 on joystick Pedals", true},
        {"ended with nothing", Answer(TrimDialogAnswer::CaptureEnded, TrimButtonRole::Takeoff), "",
         false, "Button #3 on joystick Demo Stick", "Button #7 on joystick Pedals", true},
        {"Delete: none", Answer(TrimDialogAnswer::Chosen, TrimButtonRole::Takeoff), "", false,
         "Button #3 on joystick Demo Stick", "None", true},
        {"no joystick", Answer(TrimDialogAnswer::NoJoystick, TrimButtonRole::Takeoff, "No joystick"),
         "No joystick", false, "Button #3 on joystick Demo Stick", "None", true},
        {"a command's answer", Answer(TrimDialogAnswer::Said, TrimButtonRole::Trim, "Take-off trim"),
         "Take-off trim", false, "Button #3 on joystick Demo Stick", "None", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        FormHears(form, step.answer);
        EXPECT_EQ(step.line, form.line);
        EXPECT_EQ(step.capturing, form.capturing);
        EXPECT_EQ(step.trim, inWords(TrimButtonRole::Trim));
        EXPECT_EQ(step.takeoff, inWords(TrimButtonRole::Takeoff));
        EXPECT_EQ(step.takeoffChosen, form.chosen[RoleIndex(TrimButtonRole::Takeoff)]);
        EXPECT_FALSE(form.chosen[RoleIndex(TrimButtonRole::Trim)]);
    }
}

// The other texts of the dialog: a write that failed names the settings file by its name; the
// loaded aircraft, its limit and its take-off trim.
TEST(SettingsForm, Texts)
{
    char text[kFormTextSize];
    FormatCannotWrite(text, sizeof text, "C:\\Sim\\modules\\varimond.ini", "TrimStepDegrees");
    EXPECT_STREQ("Cannot write varimond.ini: TrimStepDegrees not saved", text);
    FormatCannotWrite(text, sizeof text, "other.ini", "Logging");
    EXPECT_STREQ("Cannot write other.ini: Logging not saved", text);

    FormatAircraftTitle(text, sizeof text, "Cessna Skyhawk 172SP");
    EXPECT_STREQ("Aircraft: Cessna Skyhawk 172SP", text);
    FormatAircraftTitle(text, sizeof text, "");
    EXPECT_STREQ("No aircraft loaded", text);
    FormatAircraftTitle(text, sizeof text, nullptr);
    EXPECT_STREQ("No aircraft loaded", text);
    FormatAircraftLimit(text, sizeof text, 0.3490658503988659);
    EXPECT_STREQ("Trim limit: 20.0 deg", text);
    FormatAircraftLimit(text, sizeof text, 0.0);
    EXPECT_STREQ("Trim limit: none usable: the trim is the simulator's", text);

    struct Case { TakeoffTrimReading reading; const char* text; };
    const Case cases[] = {
        {{TakeoffTrimReading::None, 0.0, nullptr, false, 0}, "Take-off trim: none saved"},
        {{TakeoffTrimReading::Degrees, 1.25, nullptr, false, 0}, "Take-off trim: 1.25 deg nose up"},
        {{TakeoffTrimReading::Degrees, -0.5, nullptr, false, 0}, "Take-off trim: 0.50 deg nose down"},
        {{TakeoffTrimReading::Degrees, 0.0, nullptr, false, 0}, "Take-off trim: 0.00 deg"},
        {{TakeoffTrimReading::NotANumber, 0.0, "1e3", false, 0}, "Take-off trim: \"1e3\" not used"},
    };
    for (const Case& c : cases) {
        FormatAircraftTakeoffTrim(text, sizeof text, c.reading);
        EXPECT_STREQ(c.text, text);
    }
}

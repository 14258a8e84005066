// The settings dialog's decisions without the platform: its fields checked by the rules that read
// the settings file, the texts of its line and of its controls, and what the trim's answers to a
// capture do to the buttons it holds.
#include "../../src/dialog/settings_form.h"

#include <gtest/gtest.h>

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include <functional>
#include <set>
#include <string>

namespace {

// The frame's Logging key as the frame lends it to the dialog, over a record of its own.
struct FrameRecord {
    uint8_t logging;
};
const SettingKey kFrameKeys[FormFrameKeyCount] = {
    {"Logging", "0", SettingBool, offsetof(FrameRecord, logging), 0, 0, nullptr, nullptr},
};

// A form as the dialog opens it: the trim's keys with their values in use (the built-in
// defaults, the trim button 0003 on "Demo Stick"), Logging on in the file, every key read.
struct TestForm {
    TrimOptions options = {};
    SettingRead trimFound[TrimSettingCount] = {};
    FrameRecord frame = {1};
    SettingRead frameFound[FormFrameKeyCount] = {};
    SettingsForm form;

    explicit TestForm(const ButtonCode (&inUse)[kButtonRoleCount] = kDemoButtons)
    {
        options.trimButton = 0x0003;
        strcpy(options.trimButtonJoystick, "Demo Stick");
        options.adjustTrimIncrements = 1;
        options.trimStepDegrees = 0.25;
        options.takeoffTrimButton = kNoButton;
        options.trimRateDegreesPerSecond = 1.0;
        for (SettingRead& found : trimFound)
            found = SettingRead::Used;
        frameFound[FormFrameLogging] = SettingRead::Used;
        const SettingTable tables[FormKeyTableCount] = {
            {kTrimSettingKeys, TrimSettingCount, &options, trimFound},
            {kFrameKeys, FormFrameKeyCount, &frame, frameFound},
        };
        OpenForm(form, tables, inUse, Sticks());
    }
    static constexpr ButtonCode kDemoButtons[kButtonRoleCount] = {0x0003, kNoButton, kNoButton, kNoButton};
    static const StickNames& Sticks()
    {
        static StickNames sticks = [] {
            StickNames names = {};
            names.count = 2;
            names.names[0] = "Demo Stick";
            names.names[1] = "Pedals";
            return names;
        }();
        return sticks;
    }
    // What the controls hold as the dialog opens: the values in use.
    FormOkValues Unchanged() const
    {
        FormOkValues values = {};
        for (int i = 0; i < kFormSwitchCount; ++i)
            values.switches[i] = FormSwitchInUse(form, kFormSwitches[i]) ? 1 : 0;
        for (int i = 0; i < kFormFieldCount; ++i)
            values.fields[i] = FormFieldInUse(form, kFormFields[i]);
        return values;
    }
};
constexpr ButtonCode TestForm::kDemoButtons[kButtonRoleCount];

const FormFieldRecord& Field(TrimSettingId setting)
{
    for (const FormFieldRecord& row : kFormFields) {
        if (row.key.table == FormTrimKeys && row.key.index == setting)
            return row;
    }
    ADD_FAILURE() << "no field shows " << kTrimSettingKeys[setting].name;
    return kFormFields[0];
}

int SwitchOf(FormKey key)
{
    for (int i = 0; i < kFormSwitchCount; ++i) {
        if (kFormSwitches[i].key.table == key.table && kFormSwitches[i].key.index == key.index)
            return i;
    }
    ADD_FAILURE() << "no check box shows key " << key.index << " of table " << key.table;
    return 0;
}

int FieldOf(TrimSettingId setting)
{
    return static_cast<int>(&Field(setting) - kFormFields);
}

// The keys OK writes, by name, in the order of its rows: "TrimWithMouseWheel Logging".
std::string Writes(const SettingsForm& form, const FormOkPlan& plan)
{
    std::string names;
    auto add = [&](FormKey key) {
        names += (names.empty() ? "" : " ") + std::string(FormSettingKey(form, key).name);
    };
    for (int i = 0; i < kFormSwitchCount; ++i) {
        if (plan.switches[i])
            add(kFormSwitches[i].key);
    }
    for (int i = 0; i < kFormFieldCount; ++i) {
        if (plan.fields[i])
            add(kFormFields[i].key);
    }
    for (const ButtonRoleRecord& record : kButtonRoles) {
        if (plan.buttons[RoleIndex(record.role)]) {
            add(FormCodeKey(record.role));
            add(FormStickKey(record.role));
        }
    }
    return names;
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
    TestForm opened;
    const SettingsForm& form = opened.form;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << kTrimSettingKeys[c.setting].name << " \"" << c.text << "\"");
        double value = -1.0;
        EXPECT_EQ(c.taken,
                  CheckFormField(form, Field(c.setting), c.text.c_str(), c.text.size(), &value));
        if (c.taken) {
            EXPECT_EQ(c.value, value);
        } else {
            EXPECT_EQ(-1.0, value) << "a refused text writes no value";
        }
    }
    char line[kFormTextSize];
    FormatFieldWrong(line, sizeof line, form, Field(SettingTrimStepDegrees));
    EXPECT_STREQ("Trim step: a number from 0.01 to 5 degrees, such as 0.25", line);
    FormatFieldWrong(line, sizeof line, form, Field(SettingTrimRateDegreesPerSecond));
    EXPECT_STREQ("Trim rate: a number from 0.1 to 10 degrees a second, such as 1", line);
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
    TestForm opened;
    for (const Case& c : cases) {
        double value = -1.0;
        EXPECT_EQ(c.taken, CheckFormField(opened.form, Field(SettingTrimStepDegrees), c.text,
                                          c.fieldLength, &value))
            << "\"" << c.text << "\" of a field of " << c.fieldLength << " characters";
        EXPECT_EQ(c.taken ? 0.5 : -1.0, value) << "\"" << c.text << "\"";
    }
}

// Each field's label, and beside it what it takes and what it is for, from its key's own range.
TEST(SettingsForm, FieldLabelsAndHints)
{
    struct Case { TrimSettingId setting; const char* label; const char* hint; };
    const Case cases[] = {
        {SettingTrimStepDegrees, "Trim step (degrees):", "0.01 to 5, keys, wheel and trim switch"},
        {SettingTrimRateDegreesPerSecond, "Trim rate (degrees a second):",
         "0.1 to 10, take-off trim and trim switch"},
    };
    TestForm opened;
    for (const Case& c : cases) {
        char text[kFormTextSize];
        FormatFieldLabel(text, sizeof text, opened.form, Field(c.setting));
        EXPECT_STREQ(c.label, text) << kTrimSettingKeys[c.setting].name;
        FormatFieldHint(text, sizeof text, opened.form, Field(c.setting));
        EXPECT_STREQ(c.hint, text) << kTrimSettingKeys[c.setting].name;
    }
}

// A field shows the shortest text that reads back as exactly the value in use.
TEST(SettingsForm, FieldsShowTheShortestExactText)
{
    struct Case { double value; const char* text; };
    const Case cases[] = {{0.25, "0.25"}, {1.0, "1"}, {0.1, "0.1"}, {2.5, "2.5"}, {0.01, "0.01"},
                          {10.0, "10"}, {1.0 / 3.0, "0.3333333333333333"}, {4.9999999999999991, "4.999999999999999"}};
    TestForm opened;
    for (const Case& c : cases) {
        char text[64];
        FormatFieldValue(text, sizeof text, c.value);
        EXPECT_STREQ(c.text, text) << c.value;
        double back = 0.0;
        EXPECT_TRUE(CheckFormField(opened.form, Field(SettingTrimStepDegrees), text, strlen(text),
                                   &back) ||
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
    TestForm opened;
    SettingsForm& form = opened.form;
    auto inWords = [&form](TrimButtonRole role) {
        char text[kFormTextSize];
        int index = RoleIndex(role);
        FormatButtonInWords(text, sizeof text, form.buttons[index], form.sticks[index]);
        return std::string(text);
    };
    EXPECT_EQ("Button #3 on joystick Demo Stick", inWords(TrimButtonRole::Trim));
    EXPECT_EQ("None", inWords(TrimButtonRole::Takeoff));
    const ButtonCode absent[kButtonRoleCount] = {0x0205, kNoButton, kNoButton, kNoButton};
    TestForm other(absent);
    char text[kFormTextSize];
    FormatButtonInWords(text, sizeof text, other.form.buttons[0], other.form.sticks[0]);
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
    FormatCannotWrite(text, sizeof text, "C:\\Sim\\modules\\varimond.ini",
                      kTrimSettingKeys[SettingTrimStepDegrees]);
    EXPECT_STREQ("Cannot write varimond.ini: TrimStepDegrees not saved", text);
    FormatCannotWrite(text, sizeof text, "other.ini", kFrameKeys[FormFrameLogging]);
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

// What OK writes: a key whose value differs from the one in use, whose text in the settings file
// was refused, or whose write failed at an earlier OK; Logging as any other switch. A button and
// its stick's name go together, also when a capture chose the button in use; a button left as it
// was is not written.
TEST(SettingsForm, OkPlansTheWrites)
{
    using Change = std::function<void(TestForm&, FormOkValues&)>;
    const FormKey logging = {FormFrameKeys, FormFrameLogging};
    const FormKey wheel = {FormTrimKeys, SettingTrimWithMouseWheel};
    // The settings file's text of the key was refused at its reading.
    auto refused = [](FormKey key) -> Change {
        return [key](TestForm& f, FormOkValues&) {
            f.form.tables[key.table].found[key.index] = SettingRead::Refused;
        };
    };
    // An earlier OK could not write the key.
    auto unsaved = [](FormKey key) -> Change {
        return [key](TestForm& f, FormOkValues&) { FormKeyWritten(f.form, key, false, "varimond.ini"); };
    };
    struct Case { const char* what; Change change; std::string writes; };
    const Case cases[] = {
        {"nothing changed", [](TestForm&, FormOkValues&) {}, ""},
        {"a switch", [&](TestForm&, FormOkValues& v) { v.switches[SwitchOf(wheel)] = 1; },
         "TrimWithMouseWheel"},
        {"Logging", [&](TestForm&, FormOkValues& v) { v.switches[SwitchOf(logging)] = 0; }, "Logging"},
        {"a field", [](TestForm&, FormOkValues& v) { v.fields[FieldOf(SettingTrimStepDegrees)] = 0.5; },
         "TrimStepDegrees"},
        {"every switch and field",
         [](TestForm&, FormOkValues& v) {
             for (uint8_t& on : v.switches)
                 on = !on;
             for (double& value : v.fields)
                 value += 1.0;
         },
         "AdjustTrimIncrements TrimWithMouseWheel ShowTrimPosition Logging TrimStepDegrees "
         "TrimRateDegreesPerSecond"},
        {"a switch's text refused", refused({FormTrimKeys, SettingShowTrimPosition}),
         "ShowTrimPosition"},
        {"Logging's text refused", refused(logging), "Logging"},
        {"a field's text refused", refused({FormTrimKeys, SettingTrimRateDegreesPerSecond}),
         "TrimRateDegreesPerSecond"},
        {"every key absent from the file", [](TestForm& f, FormOkValues&) {
             for (SettingRead& found : f.trimFound)
                 found = SettingRead::Absent;
             f.frameFound[FormFrameLogging] = SettingRead::Absent;
         }, ""},
        {"the button in use chosen",
         [](TestForm& f, FormOkValues&) { f.form.chosen[RoleIndex(TrimButtonRole::Trim)] = true; },
         "TrimButton TrimButtonJoystick"},
        {"another button held",
         [](TestForm& f, FormOkValues&) { f.form.buttons[RoleIndex(TrimButtonRole::Takeoff)] = 0x0004; },
         "TakeoffTrimButton TakeoffTrimButtonJoystick"},
        {"a button's text refused", refused(FormCodeKey(TrimButtonRole::Takeoff)),
         "TakeoffTrimButton TakeoffTrimButtonJoystick"},
        {"a stick's name not written before", unsaved(FormStickKey(TrimButtonRole::Trim)),
         "TrimButton TrimButtonJoystick"},
        {"Logging not written before", unsaved(logging), "Logging"},
        {"a field not written before, then written",
         [](TestForm& f, FormOkValues&) {
             FormKey step = kFormFields[FieldOf(SettingTrimStepDegrees)].key;
             FormKeyWritten(f.form, step, false, "varimond.ini");
             FormKeyWritten(f.form, step, true, "varimond.ini");
         },
         ""},
    };
    for (const Case& c : cases) {
        TestForm opened;
        FormOkValues values = opened.Unchanged();
        c.change(opened, values);
        EXPECT_EQ(c.writes, Writes(opened.form, PlanFormOk(opened.form, values))) << c.what;
    }
}

// A write OK could not make: the line names the first key that failed, by the settings file's
// name; the key is written again at the next OK, though its value is the one in use, until a write
// of it succeeds.
TEST(SettingsForm, AFailedWriteIsSaidAndWrittenAgain)
{
    TestForm opened;
    SettingsForm& form = opened.form;
    const FormKey step = kFormFields[FieldOf(SettingTrimStepDegrees)].key;
    const FormKey logging = {FormFrameKeys, FormFrameLogging};
    const char* path = "C:\\Sim\\modules\\varimond.ini";
    FormKeyWritten(form, logging, true, path);
    EXPECT_STREQ("", form.line) << "a key written says nothing";
    FormKeyWritten(form, step, false, path);
    FormKeyWritten(form, logging, false, path);
    EXPECT_STREQ("Cannot write varimond.ini: TrimStepDegrees not saved", form.line) << "the first";
    EXPECT_EQ("Logging TrimStepDegrees", Writes(form, PlanFormOk(form, opened.Unchanged())));
    form.line[0] = '\0';
    FormKeyWritten(form, logging, true, path);
    FormKeyWritten(form, step, true, path);
    EXPECT_STREQ("", form.line);
    EXPECT_EQ("", Writes(form, PlanFormOk(form, opened.Unchanged())));
}

// Each role of the role table has its push button and the text of its button in use, a pair of
// controls of its own; the push button chooses its role's button and no other control chooses
// one.
TEST(SettingsForm, EveryRoleHasItsControls)
{
    std::set<int> ids;
    for (const FormSwitchRecord& row : kFormSwitches)
        ids.insert(row.controlId);
    for (const FormFieldRecord& row : kFormFields)
        ids.insert({row.controlId, row.labelId, row.hintId});
    ids.insert(IDC_BUTTONS_HINT);
    for (const ButtonRoleRecord& record : kButtonRoles) {
        int role = RoleIndex(record.role);
        SCOPED_TRACE(record.title);
        EXPECT_TRUE(ids.insert(FormRoleButtonId(role)).second) << "a control of its own";
        EXPECT_TRUE(ids.insert(FormRoleInUseId(role)).second) << "a control of its own";
        TrimButtonRole chosen = record.role == TrimButtonRole::Trim ? TrimButtonRole::Takeoff
                                                                    : TrimButtonRole::Trim;
        EXPECT_TRUE(FormRoleOfButton(FormRoleButtonId(role), &chosen));
        EXPECT_EQ(RoleIndex(record.role), RoleIndex(chosen));
    }
    for (int id : ids) {
        TrimButtonRole role;
        bool isRoleButton = false;
        for (int i = 0; i < kButtonRoleCount; ++i)
            isRoleButton = isRoleButton || FormRoleButtonId(i) == id;
        EXPECT_EQ(isRoleButton, FormRoleOfButton(id, &role)) << "control " << id;
    }
}

#include "settings_form.h"

#include <string.h>

#include "../base/angles.h"
#include "../base/text.h"
#include "../base/value_parse.h"
#include "../trim/trim_texts.h"
#include "settings_dialog_ids.h"

const FormFieldRecord kFormFields[kFormFieldCount] = {
    {IDC_TRIM_STEP, IDC_TRIM_STEP_HINT, SettingTrimStepDegrees, "Trim step", "degrees",
     "the keys and the wheel"},
    {IDC_TRIM_RATE, IDC_TRIM_RATE_HINT, SettingTrimRateDegreesPerSecond, "Take-off trim rate",
     "degrees a second", "the take-off trim button"},
};

const char kFormButtonsHint[] =
    "Click a button above, then press the joystick button for it; Delete chooses none";

const FormSwitchRecord kFormSwitches[kFormSwitchCount] = {
    {IDC_ADJUST_TRIM_INCREMENTS, SettingAdjustTrimIncrements},
    {IDC_TRIM_WITH_MOUSE_WHEEL, SettingTrimWithMouseWheel},
    {IDC_SHOW_TRIM_POSITION, SettingShowTrimPosition},
    {IDC_LOGGING, TrimSettingCount},
};

const FormButtonRecord kFormButtons[kButtonRoleCount] = {
    {IDC_TRIM_BUTTON, IDC_TRIM_BUTTON_IN_USE, TrimButtonRole::Trim},
    {IDC_TAKEOFF_BUTTON, IDC_TAKEOFF_BUTTON_IN_USE, TrimButtonRole::Takeoff},
};

namespace {

// The module's name before a text of the host's screen, which the dialog's line does without.

// "0.01 to 5": the key's range as its values are written.
void FormatRange(char* text, size_t capacity, const SettingKey& key)
{
    char minimum[32], maximum[32];
    FormatShortestDecimal(minimum, sizeof minimum, key.minimum);
    FormatShortestDecimal(maximum, sizeof maximum, key.maximum);
    FormatText(text, capacity, "%s to %s", minimum, maximum);
}

void HoldButton(SettingsForm& form, TrimButtonRole role, ButtonCode code, const char* stick)
{
    int index = RoleIndex(role);
    form.buttons[index] = code;
    CopyText(form.sticks[index], sizeof form.sticks[index], stick ? stick : "");
}

}  // namespace

void OpenForm(SettingsForm& form, const ButtonCode (&inUse)[kButtonRoleCount],
              const StickNames& sticks)
{
    memset(&form, 0, sizeof form);
    for (int role = 0; role < kButtonRoleCount; ++role) {
        HoldButton(form, kButtonRoles[role].role, inUse[role], StickOfButton(sticks, inUse[role]));
    }
}

void FormHears(SettingsForm& form, const TrimDialogAnswer& answer)
{
    if (answer.kind == TrimDialogAnswer::None)
        return;
    CopyText(form.line, sizeof form.line, answer.line);
    switch (answer.kind) {
    case TrimDialogAnswer::None:
    case TrimDialogAnswer::Refused:    // the capture goes on
    case TrimDialogAnswer::Said:
        return;
    case TrimDialogAnswer::CaptureBegins:
        form.capturing = true;
        form.captureRole = answer.role;
        return;
    case TrimDialogAnswer::Chosen:
        HoldButton(form, answer.role, answer.code, answer.stick);
        form.chosen[RoleIndex(answer.role)] = true;
        form.capturing = false;
        return;
    case TrimDialogAnswer::CaptureEnded:
    case TrimDialogAnswer::NoJoystick:
        form.capturing = false;
        return;
    }
}

void FormatButtonInWords(char* text, size_t capacity, ButtonCode code, const char* stick)
{
    if (code == kNoButton)
        FormatText(text, capacity, "None");
    else
        FormatButtonName(text, capacity, code, stick);
}

bool CheckFormField(const FormFieldRecord& field, const char* text, size_t fieldLength,
                    double* value)
{
    const SettingKey& key = kTrimSettingKeys[field.setting];
    char kept[kValueSize];
    double read = 0.0;
    if (strlen(text) != fieldLength || !ValueWithoutComment(text, kept, sizeof kept) ||
        !ParseStrictDecimal(kept, DecimalSign::Refused, &read) || read < key.minimum ||
        read > key.maximum)
        return false;
    *value = read;
    return true;
}

void FormatFieldWrong(char* text, size_t capacity, const FormFieldRecord& field)
{
    const SettingKey& key = kTrimSettingKeys[field.setting];
    char range[80], example[32];
    double byDefault = 0.0;
    FormatRange(range, sizeof range, key);
    ParseStrictDecimal(key.builtInDefault, DecimalSign::Refused, &byDefault);
    FormatShortestDecimal(example, sizeof example, byDefault);
    FormatText(text, capacity, "%s: a number from %s %s, such as %s", field.name, range, field.unit,
               example);
}

void FormatFieldHint(char* text, size_t capacity, const FormFieldRecord& field)
{
    char range[80];
    FormatRange(range, sizeof range, kTrimSettingKeys[field.setting]);
    FormatText(text, capacity, "%s, %s", range, field.use);
}

void FormatFieldValue(char* text, size_t capacity, double value)
{
    FormatShortestDecimal(text, capacity, value);
}

void FormatCannotWrite(char* text, size_t capacity, const char* settingsPath, const char* key)
{
    const char* name = strrchr(settingsPath, '\\');
    name = name ? name + 1 : settingsPath;
    FormatText(text, capacity, "Cannot write %s: %s not saved", name, key);
}

void FormatAircraftTitle(char* text, size_t capacity, const char* title)
{
    if (!title || title[0] == '\0')
        FormatText(text, capacity, "No aircraft loaded");
    else
        FormatText(text, capacity, "Aircraft: %s", title);
}

void FormatAircraftLimit(char* text, size_t capacity, double usableLimitRadians)
{
    if (usableLimitRadians > 0.0)
        FormatText(text, capacity, "Trim limit: %.1f deg", RadiansToDegrees(usableLimitRadians));
    else
        FormatText(text, capacity, "Trim limit: none usable: the trim is the simulator's");
}

void FormatAircraftTakeoffTrim(char* text, size_t capacity, const TakeoffTrimReading& reading)
{
    switch (reading.kind) {
    case TakeoffTrimReading::None:
        FormatText(text, capacity, "Take-off trim: none saved");
        return;
    case TakeoffTrimReading::Degrees: {
        char degrees[48];
        FormatDegreesAndDirection(degrees, sizeof degrees, reading.degrees);
        FormatText(text, capacity, "Take-off trim: %s", degrees);
        return;
    }
    case TakeoffTrimReading::NotANumber:
        FormatText(text, capacity, "Take-off trim: \"%s\" not used", reading.text ? reading.text : "");
        return;
    }
}

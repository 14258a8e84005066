/*
 * Keeps the settings dialog's working copy and decides what its OK does. OpenForm copies the two
 * setting tables and the buttons in use into a SettingsForm. FormHears then applies the trim's
 * answers to the held buttons, the capture flag and the line. CheckFormField checks each field's
 * text, PlanFormOk picks the keys to write, and FormKeyWritten records each write's result in a
 * bit mask per table. That mask makes the next OK write the key again even when its value has not
 * changed.
 */
#include "settings_form.h"

#include <string.h>

#include "../base/angles.h"
#include "../base/text.h"
#include "../base/value_parse.h"
#include "../trim/trim_texts.h"

// The field rows are in the same order as FormOkValues::fields and FormOkPlan::fields, which are
// indexed by the row's position. The use text is the second half of the field's hint.
const FormFieldRecord kFormFields[kFormFieldCount] = {
    {IDC_TRIM_STEP, IDC_TRIM_STEP_LABEL, IDC_TRIM_STEP_HINT, {FormTrimKeys, SettingTrimStepDegrees},
     "Trim step", "keys, wheel and trim switch"},
    {IDC_TRIM_RATE, IDC_TRIM_RATE_LABEL, IDC_TRIM_RATE_HINT,
     {FormTrimKeys, SettingTrimRateDegreesPerSecond}, "Trim rate",
     "take-off trim and trim switch"},
};

const char kFormButtonsHint[] =
    "Click a button above, then press the joystick button for it; Delete chooses none";

// Each switch's value is a uint8_t in its table's record, with any nonzero value meaning on. The
// logging row is a frame key, while the others are the trim's.
const FormSwitchRecord kFormSwitches[kFormSwitchCount] = {
    {IDC_ADJUST_TRIM_INCREMENTS, {FormTrimKeys, SettingAdjustTrimIncrements}},
    {IDC_TRIM_WITH_MOUSE_WHEEL, {FormTrimKeys, SettingTrimWithMouseWheel}},
    {IDC_SHOW_TRIM_POSITION, {FormTrimKeys, SettingShowTrimPosition}},
    {IDC_LOGGING, {FormFrameKeys, FormFrameLogging}},
};

// The template names the roles' controls for itself; they are the pairs the role table's order
// gives, and the line under them follows the last.
static_assert(FormRoleButtonId(RoleIndex(TrimButtonRole::Trim)) == IDC_TRIM_BUTTON &&
                  FormRoleInUseId(RoleIndex(TrimButtonRole::Trim)) == IDC_TRIM_BUTTON_IN_USE &&
                  FormRoleButtonId(RoleIndex(TrimButtonRole::Takeoff)) == IDC_TAKEOFF_BUTTON &&
                  FormRoleInUseId(RoleIndex(TrimButtonRole::Takeoff)) == IDC_TAKEOFF_BUTTON_IN_USE &&
                  FormRoleButtonId(RoleIndex(TrimButtonRole::TrimUp)) == IDC_TRIM_UP_BUTTON &&
                  FormRoleInUseId(RoleIndex(TrimButtonRole::TrimUp)) == IDC_TRIM_UP_BUTTON_IN_USE &&
                  FormRoleButtonId(RoleIndex(TrimButtonRole::TrimDown)) == IDC_TRIM_DOWN_BUTTON &&
                  FormRoleInUseId(RoleIndex(TrimButtonRole::TrimDown)) == IDC_TRIM_DOWN_BUTTON_IN_USE,
              "the roles' controls in the role table's order");
static_assert(FormRoleButtonId(kButtonRoleCount) <= IDC_BUTTONS_HINT,
              "every role's pair of controls before the line under them: a new role's pair "
              "takes the next ids, and the line moves past it");
// The keys an OK could not write are kept a bit a key.
static_assert(TrimSettingCount <= 32 && FormFrameKeyCount <= 32, "a key a bit of a uint32_t");

namespace {

// A null stick name is held as an empty text, so sticks[index] always holds a string.
void HoldButton(SettingsForm& form, TrimButtonRole role, ButtonCode code, const char* stick)
{
    int index = RoleIndex(role);
    form.buttons[index] = code;
    CopyText(form.sticks[index], sizeof form.sticks[index], stick ? stick : "");
}

// Value must be the type the key's record field holds: uint8_t for the switches and double for the
// fields, as their callers use it.
template <typename Value>
const Value& InUse(const SettingsForm& form, FormKey key)
{
    return SettingField<Value>(FormSettingKey(form, key), form.tables[key.table].record);
}

// The key's index is its bit, so index 3 gives 0x8. The static_assert above keeps every index
// below 32, so the shift stays inside a uint32_t.
uint32_t Bit(FormKey key)
{
    return uint32_t{1} << key.index;
}

// OK writes the key though its value is the one in use: the settings file's own text of it was
// refused, or an earlier OK could not write it.
bool WriteDue(const SettingsForm& form, FormKey key)
{
    return form.tables[key.table].found[key.index] == SettingRead::Refused ||
           (form.unsaved[key.table] & Bit(key)) != 0;
}

}  // namespace

// This is a linear search of the role table. On any other control id, role is not written and the
// result is false, so the dialog treats the command as not its own.
bool FormRoleOfButton(int controlId, TrimButtonRole* role)
{
    for (const ButtonRoleRecord& record : kButtonRoles) {
        if (FormRoleButtonId(RoleIndex(record.role)) == controlId) {
            *role = record.role;
            return true;
        }
    }
    return false;
}

void OpenForm(SettingsForm& form, const SettingTable (&tables)[FormKeyTableCount],
              const ButtonCode (&inUse)[kButtonRoleCount], const StickNames& sticks)
{
    // Each opening starts with no capture, no role chosen, an empty line and no keys marked
    // unsaved.
    memset(&form, 0, sizeof form);
    for (int table = 0; table < FormKeyTableCount; ++table)
        form.tables[table] = tables[table];
    for (int role = 0; role < kButtonRoleCount; ++role) {
        form.inUse[role] = inUse[role];
        // The held button starts equal to the one in use, so a role counts as changed only after a
        // capture chooses a button for it.
        HoldButton(form, kButtonRoles[role].role, inUse[role], StickOfButton(sticks, inUse[role]));
    }
}

const SettingKey& FormSettingKey(const SettingsForm& form, FormKey key)
{
    return form.tables[key.table].keys[key.index];
}

bool FormSwitchInUse(const SettingsForm& form, const FormSwitchRecord& row)
{
    return InUse<uint8_t>(form, row.key) != 0;
}

double FormFieldInUse(const SettingsForm& form, const FormFieldRecord& row)
{
    return InUse<double>(form, row.key);
}

FormKey FormCodeKey(TrimButtonRole role)
{
    return {FormTrimKeys, RoleRecord(role).codeSetting};
}

FormKey FormStickKey(TrimButtonRole role)
{
    return {FormTrimKeys, RoleRecord(role).stickSetting};
}

FormOkPlan PlanFormOk(const SettingsForm& form, const FormOkValues& values)
{
    FormOkPlan plan = {};
    for (int i = 0; i < kFormSwitchCount; ++i) {
        FormKey key = kFormSwitches[i].key;
        // A key is written when its value differs from the one in use, or when WriteDue says so.
        // Suppose the file's text of a key was refused: its value in use then came from elsewhere,
        // and OK writes it even if the dialog's value is the same.
        plan.switches[i] = values.switches[i] != InUse<uint8_t>(form, key) || WriteDue(form, key);
    }
    for (int i = 0; i < kFormFieldCount; ++i) {
        FormKey key = kFormFields[i].key;
        plan.fields[i] = values.fields[i] != InUse<double>(form, key) || WriteDue(form, key);
    }
    for (const ButtonRoleRecord& record : kButtonRoles) {
        int role = RoleIndex(record.role);
        // Choosing a button, even the one already in use, makes OK write the role's code and stick
        // keys together.
        plan.buttons[role] = form.chosen[role] || form.buttons[role] != form.inUse[role] ||
                             WriteDue(form, FormCodeKey(record.role)) ||
                             WriteDue(form, FormStickKey(record.role));
    }
    return plan;
}

// A written key loses its bit, so an unchanged value is not written again. A failed write sets the
// bit, and the next OK retries it.
void FormKeyWritten(SettingsForm& form, FormKey key, bool written, const char* settingsPath)
{
    if (written) {
        form.unsaved[key.table] &= ~Bit(key);
        return;
    }
    form.unsaved[key.table] |= Bit(key);
    // The line keeps only the first failure of an OK; the dialog empties the line before its
    // writes.
    if (form.line[0] == '\0')
        FormatCannotWrite(form.line, sizeof form.line, settingsPath, FormSettingKey(form, key));
}

void FormHears(SettingsForm& form, const TrimDialogAnswer& answer)
{
    // None carries no line. Every other kind replaces the line with the answer's text before any
    // change of state.
    if (answer.kind == TrimDialogAnswer::None)
        return;
    CopyText(form.line, sizeof form.line, answer.line);
    switch (answer.kind) {
    case TrimDialogAnswer::None:
    // Refused and Said leave the capture flag as it was.
    case TrimDialogAnswer::Refused:    // the capture goes on
    case TrimDialogAnswer::Said:
        return;
    case TrimDialogAnswer::CaptureBegins:
        form.capturing = true;
        form.captureRole = answer.role;
        return;
    case TrimDialogAnswer::Chosen:
        // The new button replaces the held one, and the role is marked chosen for PlanFormOk.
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

bool CheckFormField(const SettingsForm& form, const FormFieldRecord& field, const char* text,
                    size_t fieldLength, double* value)
{
    const SettingKey& key = FormSettingKey(form, field.key);
    char kept[kValueSize];
    double read = 0.0;
    // fieldLength is the control's whole length. If it differs from strlen(text), the buffer cut
    // the text, and the text is refused rather than read from its start. " 1.5 " is trimmed to
    // "1.5" and then checked against the key's range. "-1" is refused by the sign before any range
    // check. On refusal *value is not written.
    if (strlen(text) != fieldLength || !ValueWithoutComment(text, kept, sizeof kept) ||
        !ParseStrictDecimal(kept, DecimalSign::Refused, &read) || read < key.minimum ||
        read > key.maximum)
        return false;
    *value = read;
    return true;
}

void FormatFieldWrong(char* text, size_t capacity, const SettingsForm& form,
                      const FormFieldRecord& field)
{
    const SettingKey& key = FormSettingKey(form, field.key);
    char range[80], example[32];
    double byDefault = 0.0;
    FormatSettingRange(range, sizeof range, key);
    // If the built-in default's text is not a strict decimal, byDefault stays 0, and the example
    // then reads "0".
    ParseStrictDecimal(key.builtInDefault, DecimalSign::Refused, &byDefault);
    FormatShortestDecimal(example, sizeof example, byDefault);
    FormatText(text, capacity, "%s: a number from %s %s, such as %s", field.name, range, key.unit,
               example);
}

void FormatFieldHint(char* text, size_t capacity, const SettingsForm& form,
                     const FormFieldRecord& field)
{
    char range[80];
    FormatSettingRange(range, sizeof range, FormSettingKey(form, field.key));
    FormatText(text, capacity, "%s, %s", range, field.use);
}

void FormatFieldLabel(char* text, size_t capacity, const SettingsForm& form,
                      const FormFieldRecord& field)
{
    FormatText(text, capacity, "%s (%s):", field.name, FormSettingKey(form, field.key).unit);
}

void FormatFieldValue(char* text, size_t capacity, double value)
{
    FormatShortestDecimal(text, capacity, value);
}

void FormatCannotWrite(char* text, size_t capacity, const char* settingsPath,
                       const SettingKey& key)
{
    // Only the part after the last backslash is named; a path without one is named whole.
    const char* name = strrchr(settingsPath, '\\');
    FormatNotSaved(text, capacity, name ? name + 1 : settingsPath, key);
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
    // A limit of zero or less is shown as none usable; a positive one is shown in degrees with one
    // decimal.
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
        // The refused text is quoted as it was read, and a null text is shown as empty quotes.
        FormatText(text, capacity, "Take-off trim: \"%s\" not used", reading.text ? reading.text : "");
        return;
    }
}

// The settings dialog's decisions, free of the platform: its controls as rows (each joined to its
// settings key), what each shows, what the trim's answers to a capture do to the buttons it holds,
// whether a field holds a value the settings file would take, which keys OK writes, and every
// text of its line.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "../base/value_parse.h"
#include "../joystick/stick_names.h"
#include "../trim/button_roles.h"
#include "../trim/trim_machine.h"
#include "../trim/trim_settings.h"
#include "settings_dialog_ids.h"

constexpr int kFormTextSize = 256;

// The tables of keys the dialog shows: the trim's, whose values it uses at once, and those the
// frame lends it (the frame is above the dialog, which cannot name them), in FormFrameKey's order.
enum FormKeyTable : uint8_t { FormTrimKeys, FormFrameKeys, FormKeyTableCount };
// Logging, whose box shows the settings file's value: the log in use is the start's.
enum FormFrameKey { FormFrameLogging, FormFrameKeyCount };
// A control's key: its table and its place there.
struct FormKey {
    FormKeyTable table;
    int index;
};

// A field: its control, its label ("Trim step (degrees):"), the text beside it that says what it
// takes and what it is for ("0.01 to 5, keys, wheel and trim switch"), the key whose value it
// holds, and its words for the line when it is wrong ("Trim step: a number from 0.01 to 5 degrees, such
// as 0.25"). The numbers and the unit are the key's own: its range, unit and built-in default.
struct FormFieldRecord {
    int controlId;
    int labelId;
    int hintId;
    FormKey key;
    const char* name;    // "Trim step"
    const char* use;     // "keys, wheel and trim switch"
};
constexpr int kFormFieldCount = 2;
extern const FormFieldRecord kFormFields[kFormFieldCount];

// A field's text is read whole through a buffer of this size, as a value of the settings file is;
// a longer one is refused.
constexpr size_t kFormFieldTextSize = kValueReadSize;

// The line under the roles' push buttons: how a button is chosen, one line for every role.
extern const char kFormButtonsHint[];

// A check box: its control and the switch it shows.
struct FormSwitchRecord {
    int controlId;
    FormKey key;
};
constexpr int kFormSwitchCount = 4;
extern const FormSwitchRecord kFormSwitches[kFormSwitchCount];

// Each role of the buttons has a push button that chooses its button and a text beside it that
// names the button the dialog holds: a pair of controls a role, in the role table's order, from
// IDC_ROLE_BUTTONS on.
constexpr int FormRoleButtonId(int role) { return IDC_ROLE_BUTTONS + 2 * role; }
constexpr int FormRoleInUseId(int role) { return FormRoleButtonId(role) + 1; }
// The role whose push button the control is; false for any other control.
bool FormRoleOfButton(int controlId, TrimButtonRole* role);

// What the dialog holds while it is open, apart from what its controls hold themselves.
struct SettingsForm {
    // The keys it shows, with the values in use and what the reading of each found.
    SettingTable tables[FormKeyTableCount];
    ButtonCode inUse[kButtonRoleCount];                    // the buttons in use as it opened
    bool capturing;                 // a role's button is being chosen
    TrimButtonRole captureRole;
    ButtonCode buttons[kButtonRoleCount];                  // chosen here, or else in use
    char sticks[kButtonRoleCount][kJoystickNameSize];      // the name of each one's stick
    // A capture chose it: OK writes it with its stick's name, even the button in use (the pilot
    // chose it, so the trigger left by default is no longer said at start).
    bool chosen[kButtonRoleCount];
    // The keys an OK could not write, a bit a key of each table: the next OK writes them again.
    uint32_t unsaved[FormKeyTableCount];
    char line[kFormTextSize];       // what the dialog waits for or what is wrong; "" for nothing
};

// The form as the dialog opens: the keys it shows with their values in use, the buttons in use,
// each with its stick's name.
void OpenForm(SettingsForm& form, const SettingTable (&tables)[FormKeyTableCount],
              const ButtonCode (&inUse)[kButtonRoleCount], const StickNames& sticks);
const SettingKey& FormSettingKey(const SettingsForm& form, FormKey key);
// What a control shows as the dialog opens: a switch's value in use, a field's.
bool FormSwitchInUse(const SettingsForm& form, const FormSwitchRecord& row);
double FormFieldInUse(const SettingsForm& form, const FormFieldRecord& row);
// A role's two keys: its button's code and its stick's name.
FormKey FormCodeKey(TrimButtonRole role);
FormKey FormStickKey(TrimButtonRole role);
// What the trim answers the dialog, its line with it: a capture begun, a button chosen (none too),
// one refused, a capture ended, no joystick to press a button on, a command's result.
void FormHears(SettingsForm& form, const TrimDialogAnswer& answer);

// What the controls hold at OK: each check box, each field's value (found right).
struct FormOkValues {
    uint8_t switches[kFormSwitchCount];
    double fields[kFormFieldCount];
};
// What OK writes, row by row: a switch's or a field's key when its value differs from the one in
// use, when the settings file's own text of it was refused, or when an earlier OK could not write
// it; a role's button with its stick's name, the two keys together as a capture writes them, when
// a capture chose it, when it differs from the button in use, or when either key is due as above
// (a button the dialog left as it was keeps the name saved with it). Every value is used, written
// or not.
struct FormOkPlan {
    bool switches[kFormSwitchCount];
    bool fields[kFormFieldCount];
    bool buttons[kButtonRoleCount];
};
FormOkPlan PlanFormOk(const SettingsForm& form, const FormOkValues& values);
// A key OK wrote, or could not write: one it could not is written again at the next OK, and the
// line, empty as the writes begin, names the first ("Cannot write varimond.ini: <key> not saved").
void FormKeyWritten(SettingsForm& form, FormKey key, bool written, const char* settingsPath);

// "Button #5 on joystick Demo Stick", "None", or "Button #5 on joystick #1, not attached" for a
// button whose stick (by its number: no name was saved) is not among those read.
void FormatButtonInWords(char* text, size_t capacity, ButtonCode code, const char* stick);
// A field's text read by the rule that reads a value of the settings file: the blanks around it
// dropped, at most 63 characters left, a plain decimal number within the key's range; a field
// holds no comment. text: what the dialog read of it; fieldLength: the length the field gave for
// its whole text, so that a text the read cut is refused, never taken for what it begins with.
// False when the file would not take it.
bool CheckFormField(const SettingsForm& form, const FormFieldRecord& field, const char* text,
                    size_t fieldLength, double* value);
// The line for a field that is wrong.
void FormatFieldWrong(char* text, size_t capacity, const SettingsForm& form,
                      const FormFieldRecord& field);
// The text beside a field: "0.01 to 5, keys, wheel and trim switch".
void FormatFieldHint(char* text, size_t capacity, const SettingsForm& form,
                     const FormFieldRecord& field);
// A field's label: "Trim step (degrees):".
void FormatFieldLabel(char* text, size_t capacity, const SettingsForm& form,
                      const FormFieldRecord& field);
// A field's value as it shows: the shortest text that reads back exactly.
void FormatFieldValue(char* text, size_t capacity, double value);
// "Cannot write varimond.ini: <key> not saved": the settings file by its name.
void FormatCannotWrite(char* text, size_t capacity, const char* settingsPath,
                       const SettingKey& key);

// The loaded aircraft: its title ("Aircraft: Cessna", "No aircraft loaded"), its trim limit ("Trim
// limit: 20.0 deg", "Trim limit: none usable: the trim is the simulator's"), its saved take-off
// trim ("Take-off trim: 1.25 deg nose up", "Take-off trim: none saved", "Take-off trim: "1e3" not
// used").
void FormatAircraftTitle(char* text, size_t capacity, const char* title);
void FormatAircraftLimit(char* text, size_t capacity, double usableLimitRadians);
void FormatAircraftTakeoffTrim(char* text, size_t capacity, const TakeoffTrimReading& reading);

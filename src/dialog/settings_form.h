// The settings dialog's decisions, free of the platform: its controls as rows (each joined to its
// settings key), what each shows, what the trim's answers to a capture do to the buttons it holds,
// whether a field holds a value the settings file would take, and every text of its line.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "../base/value_parse.h"
#include "../joystick/stick_names.h"
#include "../trim/button_roles.h"
#include "../trim/trim_machine.h"
#include "../trim/trim_settings.h"

constexpr int kFormTextSize = 256;

// A field: its control, the text beside it that says what it takes and what it is for ("0.01 to 5,
// the keys and the wheel"), the key whose value it holds, and its words for the line when it is
// wrong ("Trim step: a number from 0.01 to 5 degrees, such as 0.25"). The numbers are the key's own
// range and built-in default.
struct FormFieldRecord {
    int controlId;
    int hintId;
    TrimSettingId setting;
    const char* name;    // "Trim step"
    const char* unit;    // "degrees"
    const char* use;     // "the keys and the wheel"
};
constexpr int kFormFieldCount = 2;
extern const FormFieldRecord kFormFields[kFormFieldCount];

// A field's text is read whole through a buffer of this size, as a value of the settings file is;
// a longer one is refused.
constexpr size_t kFormFieldTextSize = kValueReadSize;

// The line under the roles' push buttons: how a button is chosen, one line for every role.
extern const char kFormButtonsHint[];

// A check box: its control and the switch it shows, a trim key or the log (the frame's Logging,
// whose box shows the settings file's value: it takes effect at the next start).
struct FormSwitchRecord {
    int controlId;
    TrimSettingId setting;    // TrimSettingCount for Logging
};
constexpr int kFormSwitchCount = 4;
extern const FormSwitchRecord kFormSwitches[kFormSwitchCount];
inline bool IsLoggingSwitch(const FormSwitchRecord& row) { return row.setting == TrimSettingCount; }

// A role's push button and the text beside it that names the button the dialog holds.
struct FormButtonRecord {
    int pushButtonId;
    int inUseTextId;
    TrimButtonRole role;
};
extern const FormButtonRecord kFormButtons[kButtonRoleCount];

// What the dialog holds while it is open, apart from what its controls hold themselves.
struct SettingsForm {
    bool capturing;                 // a role's button is being chosen
    TrimButtonRole captureRole;
    ButtonCode buttons[kButtonRoleCount];                  // chosen here, or else in use
    char sticks[kButtonRoleCount][kJoystickNameSize];      // the name of each one's stick
    // A capture chose it: OK writes it with its stick's name, even the button in use (the pilot
    // chose it, so the trigger left by default is no longer said at start).
    bool chosen[kButtonRoleCount];
    char line[kFormTextSize];       // what the dialog waits for or what is wrong; "" for nothing
};

// The form as the dialog opens: the buttons in use, each with its stick's name.
void OpenForm(SettingsForm& form, const ButtonCode (&inUse)[kButtonRoleCount],
              const StickNames& sticks);
// What the trim answers the dialog, its line with it: a capture begun, a button chosen (none too),
// one refused, a capture ended, no joystick to press a button on, a command's result.
void FormHears(SettingsForm& form, const TrimDialogAnswer& answer);

// "Button #5 on joystick Demo Stick", "None", or "Button #5 on joystick #1, not attached" for a
// button whose stick (by its number: no name was saved) is not among those read.
void FormatButtonInWords(char* text, size_t capacity, ButtonCode code, const char* stick);
// A field's text read by the rule that reads a value of the settings file: the blanks around it
// dropped, at most 63 characters left, a plain decimal number within the key's range; a field
// holds no comment. text: what the dialog read of it; fieldLength: the length the field gave for
// its whole text, so that a text the read cut is refused, never taken for what it begins with.
// False when the file would not take it.
bool CheckFormField(const FormFieldRecord& field, const char* text, size_t fieldLength,
                    double* value);
// The line for a field that is wrong.
void FormatFieldWrong(char* text, size_t capacity, const FormFieldRecord& field);
// The text beside a field: "0.01 to 5, the keys and the wheel".
void FormatFieldHint(char* text, size_t capacity, const FormFieldRecord& field);
// A field's value as it shows: the shortest text that reads back exactly.
void FormatFieldValue(char* text, size_t capacity, double value);
// "Cannot write varimond.ini: <key> not saved": the settings file by its name.
void FormatCannotWrite(char* text, size_t capacity, const char* settingsPath, const char* key);

// The loaded aircraft: its title ("Aircraft: Cessna", "No aircraft loaded"), its trim limit ("Trim
// limit: 20.0 deg", "Trim limit: none usable: the trim is the simulator's"), its saved take-off
// trim ("Take-off trim: 1.25 deg nose up", "Take-off trim: none saved", "Take-off trim: "1e3" not
// used").
void FormatAircraftTitle(char* text, size_t capacity, const char* title);
void FormatAircraftLimit(char* text, size_t capacity, double usableLimitRadians);
void FormatAircraftTakeoffTrim(char* text, size_t capacity, const TakeoffTrimReading& reading);

// Every text of the trim, in one place: on the simulator's screen, on the settings dialog's line,
// and in the log. Each text is made by one function; a text that both the screen and the dialog
// show is one function with a form for each (the screen's begins with the module's name). Each
// fits the buffer it is given: a long name is cut, never the ending that says what the text means.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "../joystick/button_code.h"

// A text on the simulator's screen or on the settings dialog's line holds this much.
constexpr int kTrimTextSize = 256;
// A name as a text takes it whole: 259 characters and the terminator.
constexpr size_t kTrimNameSize = 260;

// Where a text is shown.
enum class TextForm : uint8_t {
    Screen,    // the simulator's screen: "Varimond: ..."
    Dialog,    // the settings dialog's line, in its own words
};

// "1.25 deg nose up", "0.50 deg nose down", "0.00 deg": a trim in degrees, its direction in words.
void FormatDegreesAndDirection(char* text, size_t capacity, double degrees);

// "Varimond: Trim 1.25 deg nose up", "Varimond: Trim 0.50 deg nose down", "Varimond: Trim 0.00
// deg" when it rounds to zero: the trim that a command of the module sets, in degrees (positive
// is nose up).
void FormatTrimPosition(char* text, size_t capacity, double degrees);

// The prompt of a capture: "Varimond: Press <button title> on Joystick, ESC to cancel"; the
// dialog's "Press the <button title> on a joystick (Esc cancels, Delete for none)".
void FormatCapturePrompt(char* text, size_t capacity, TextForm form, const char* buttonTitle);
// A capture found another button of the trim: "Varimond: That button is the <its title>"; the
// dialog's "That button is the <its title>: press another".
void FormatButtonTaken(char* text, size_t capacity, TextForm form, const char* otherTitle);
// A capture cannot begin: "Varimond: No joystick found" ("No joystick found").
void FormatNoJoystick(char* text, size_t capacity, TextForm form);
// The result of a capture: "Varimond: <button title> is Button #<index> on joystick <stick>", the
// button's name cut to 127 characters as ever; when the button could not be saved, ", not saved"
// follows and the stick's name is cut instead, so that the whole text fits.
void FormatCaptureResult(char* text, size_t capacity, const char* buttonTitle, ButtonCode code,
                         const char* stickName, bool saved);
// Two roles' buttons met at start: "Varimond: <title> is the <keeper's title>: choose another".
void FormatButtonsMet(char* text, size_t capacity, const char* buttonTitle, const char* keeperTitle);

// Save Current Trim: "Varimond: Take-off trim for <title> is 1.25 deg nose up" ("... nose down",
// "... is 0.00 deg"), ", not saved" after it when it could not be written; the title is cut so
// that the rest fits. The dialog's form without the module's name.
void FormatTakeoffTrimSaved(char* text, size_t capacity, TextForm form, const char* title,
                            double degrees, bool saved);
// Save Current Trim with nothing to save: "Varimond: No aircraft to save a take-off trim for",
// and for an aircraft without a usable limit "Varimond: This aircraft has no elevator trim limit:
// no take-off trim saved" (the dialog's forms without the module's name).
void FormatNoAircraftToSave(char* text, size_t capacity, TextForm form);
void FormatNoLimitToSave(char* text, size_t capacity, TextForm form);

// Why a take-off trim run goes where it goes: the settings file's answer for the aircraft.
enum class RunTargetReason : uint8_t {
    Saved,         // its take-off trim is saved
    NoneSaved,     // none is saved for its flight model: neutral
    NotANumber,    // what is saved is no number of degrees: neutral
    NotRead,       // the section was cut before the aircraft could be found: neutral
};

// A take-off trim run begins (landed false) or lands (true): "Varimond: Take-off trim: running to
// 3.50 deg nose up" and "Varimond: Take-off trim set: 3.50 deg nose up" with a saved take-off trim,
// else the reason it goes to neutral with the title ("Varimond: No take-off trim saved for
// <title>: running to neutral", "...: trim set to neutral"; "Take-off trim of <title> is not a
// number", "Take-off trim of <title> not read (the settings file holds more than varimond
// reads)"); the title is cut so that the ending fits.
void FormatTakeoffRun(char* text, size_t capacity, RunTargetReason reason, const char* title,
                      double degrees, bool landed);
// A run ended by anything but its landing: "Varimond: Take-off trim run stopped at 1.20 deg nose
// up".
void FormatTakeoffRunStopped(char* text, size_t capacity, double degrees);
// "Varimond: Take-off trim run paused: the simulator holds the trim".
void FormatTakeoffRunPaused(char* text, size_t capacity);
// The take-off trim button on an aircraft without a usable limit: "Varimond: This aircraft has no
// elevator trim limit: no take-off trim run".
void FormatNoLimitToRun(char* text, size_t capacity);
// A trim switch on an aircraft without a usable limit: "Varimond: This aircraft has no elevator trim
// limit: the trim switch does nothing".
void FormatNoLimitToSwitch(char* text, size_t capacity);

// The most sticks one text names, and the most roles on one of them.
constexpr int kMostMissingSticks = 8;

// A stick of saved buttons that is not there, and the buttons saved on it.
struct MissingStick {
    const char* name;
    bool beyondTable;                          // attached past the sticks read
    const char* titles[kMostMissingSticks];    // the roles' titles, in the order of the roles
    int titleCount;
};
// Every missing stick in one text: "Varimond: Trim Button and Take-off Trim Button joystick "<name>"
// is not attached", a clause a stick joined by "; " ("... is not among the first 8" for a stick
// past the eighth). The names are cut in their middle so that every role and ending fits.
void FormatMissingSticks(char* text, size_t capacity, const MissingStick* sticks, int count);

// A button left at a stick's first button with no stick saved for it: "Varimond: The Trim
// Button is the trigger (Button #0 on joystick <stick>): choose yours in Modules > Varimond >
// Settings...", the stick's name cut in its middle so that the ending fits. The log's form keeps
// the name whole, without the module's name.
void FormatTriggerByDefault(char* text, size_t capacity, const char* buttonTitle,
                            ButtonCode code, const char* stickName);
void FormatTriggerByDefaultLog(char* line, size_t capacity, const char* buttonTitle,
                               ButtonCode code, const char* stickName);

// The log's lines of the trim.
// "No usable elevator trim limit: trim keys and wheel left to the simulator".
void FormatNoLimitLog(char* line, size_t capacity);
// "Take-off trim run from 1.00 deg to 3.50 deg".
void FormatRunFromLog(char* line, size_t capacity, double fromDegrees, double toDegrees);
// "Take-off trim run ended at 0.50 deg: <why>".
void FormatRunEndedLog(char* line, size_t capacity, double degrees, const char* why);
// A section longer than varimond reads: "Take-off trims: <file> holds more than varimond reads:
// nothing read from number 734 on" ("... after the last whole entry" for number 0).
void FormatSectionCutLog(char* line, size_t capacity, const char* settingsPath, int cutNumber);
// "Take-off trim of <title> is not a number of degrees: "<text>" not used".
void FormatTakeoffTrimNotANumberLog(char* line, size_t capacity, const char* title,
                                    const char* text);
// "Take-off trim for <title> saved: 1.2500 deg".
void FormatTakeoffTrimSavedLog(char* line, size_t capacity, const char* title, double degrees);
// "Cannot write <file>: the <what> is not saved" (the trim button, the take-off trim).
void FormatNotSavedLog(char* line, size_t capacity, const char* settingsPath, const char* what);
// "Take-off trims: 1000 aircraft saved, the most varimond keeps: <title> not saved".
void FormatNoRoomLog(char* line, size_t capacity, int most, const char* title);
// "Take-off trims: <file> holds more than varimond reads: <title> not saved".
void FormatSectionCutNotSavedLog(char* line, size_t capacity, const char* settingsPath,
                                 const char* title);
// "No joystick found: <button title>... starts no capture".
void FormatNoJoystickLog(char* line, size_t capacity, const char* buttonTitle);
// "<Button title> is Button #5 on joystick <stick>" (a capture, the dialog's OK), "<Button title>:
// none".
void FormatButtonInUseLog(char* line, size_t capacity, const char* logTitle, ButtonCode code,
                          const char* stickName);
// "<Button title>'s joystick "<name>" is not attached: no <button title>" ("... is not among the
// first 8 joysticks: ...").
void FormatMissingStickLog(char* line, size_t capacity, const char* logTitle, const char* stickName,
                           bool beyondTable, const char* lowerTitle);
// "<Button title> is the <keeper's title> (Button #3 on joystick <stick>): no <button title>".
void FormatButtonsMetLog(char* line, size_t capacity, const char* logTitle, const char* keeperTitle,
                         ButtonCode code, const char* stickName, const char* lowerTitle);

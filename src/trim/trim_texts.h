// The trim's texts on the simulator's screen that carry numbers and names. Each fits the buffer it
// is given: a long name is cut, never the ending that says what the text means.
#pragma once
#include <stddef.h>
#include <stdint.h>

// "1.25 deg nose up", "0.50 deg nose down", "0.00 deg": a trim in degrees, its direction in words.
void FormatDegreesAndDirection(char* text, size_t capacity, double degrees);

// "Varimond: Trim 1.25 deg nose up", "Varimond: Trim 0.50 deg nose down", "Varimond: Trim 0.00
// deg" when it rounds to zero: the trim that a command of the module sets, in degrees (positive
// is nose up).
void FormatTrimPosition(char* text, size_t capacity, double degrees);

// The result of a capture: "Varimond: <button title> is Button #<index> on joystick <stick>", the
// button's name cut to 127 characters as ever; when the button could not be saved, ", not saved"
// follows and the stick's name is cut instead, so that the whole text fits.
void FormatCaptureResult(char* text, size_t capacity, const char* buttonTitle, int buttonIndex,
                         const char* stickName, bool saved);

// The prompt of a capture: "Varimond: Press <button title> on Joystick, ESC to cancel".
void FormatCapturePrompt(char* text, size_t capacity, const char* buttonTitle);
// A capture found another button of the trim: "Varimond: That button is the <its title>".
void FormatButtonTaken(char* text, size_t capacity, const char* otherTitle);
// Two roles' buttons met at start: "Varimond: <title> is the <keeper's title>: choose another".
void FormatButtonsMet(char* text, size_t capacity, const char* buttonTitle, const char* keeperTitle);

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

// A name as a text takes it whole: 259 characters and the terminator.
constexpr size_t kTrimNameSize = 260;
// The most sticks one text names, and the most roles on one of them.
constexpr int kMostMissingSticks = 8;

// A stick of saved buttons that is not there, and the buttons saved on it.
struct MissingStick {
    const char* name;
    bool beyondTable;                          // attached past the eighth
    const char* titles[kMostMissingSticks];    // the roles' titles, in the order of the roles
    int titleCount;
};
// Every missing stick in one text: "Varimond: Trim Button and Take-off Trim Button joystick "<name>"
// is not attached", a clause a stick joined by "; " ("... is not among the first 8" for a stick
// past the eighth). The names are cut in their middle so that every role and ending fits.
void FormatMissingSticks(char* text, size_t capacity, const MissingStick* sticks, int count);

// A button left at the stick's first button with no stick saved for it: "Varimond: The Trim
// Button is the trigger (Button #0 on joystick <stick>): choose yours in Modules > Varimond >
// Settings...", the stick's name cut in its middle so that the ending fits.
void FormatTriggerByDefault(char* text, size_t capacity, const char* buttonTitle,
                            const char* stickName);

// Save Current Trim: "Varimond: Take-off trim for <title> is 1.25 deg nose up" ("... nose down",
// "... is 0.00 deg"), ", not saved" after it when it could not be written; the title is cut so
// that the rest fits.
void FormatTakeoffTrimSaved(char* text, size_t capacity, const char* title, double degrees,
                            bool saved);

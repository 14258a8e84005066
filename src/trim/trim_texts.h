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

// A saved button's stick is not there: "Varimond: <button title> joystick "<name>" is not
// attached", or "... is not among the first 8" for a stick past the eighth; the name is cut so
// that the rest fits.
void FormatMissingStick(char* text, size_t capacity, const char* buttonTitle,
                        const char* stickName, bool beyondTable);

// The prompt of a capture: "Varimond: Press <button title> on Joystick, ESC to cancel".
void FormatCapturePrompt(char* text, size_t capacity, const char* buttonTitle);
// A capture found another button of the trim: "Varimond: That button is the <its title>".
void FormatButtonTaken(char* text, size_t capacity, const char* otherTitle);
// Two roles' buttons met at start: "Varimond: <title> is the <keeper's title>: choose another".
void FormatButtonsMet(char* text, size_t capacity, const char* buttonTitle, const char* keeperTitle);

// Save Current Trim: "Varimond: Take-off trim for <title> is 1.25 deg nose up" ("... nose down",
// "... is 0.00 deg"), ", not saved" after it when it could not be written; the title is cut so
// that the rest fits.
void FormatTakeoffTrimSaved(char* text, size_t capacity, const char* title, double degrees,
                            bool saved);

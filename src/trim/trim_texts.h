// The trim's texts on the simulator's screen that carry numbers and names.
#pragma once
#include <stddef.h>
#include <stdint.h>

// "Varimond: Trim +1.25 deg": the trim that a command of the module sets, in degrees.
void FormatTrimPosition(char* text, size_t capacity, double degrees);

// The result of a capture: "Varimond: <button title> is Button #<index> on joystick <stick>", the
// button's name cut to 127 characters as ever; when the button could not be saved, ", not saved"
// follows and the stick's name is cut instead, so that the whole text fits.
void FormatCaptureResult(char* text, size_t capacity, const char* buttonTitle, int buttonIndex,
                         const char* stickName, bool saved);

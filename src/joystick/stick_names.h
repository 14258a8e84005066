// The names of the joysticks attached at start, as DirectInput gave them, and how a stick saved by
// its name in the settings file is found among them. Free of the platform: the joystick table
// fills the record at start, and the trim decides with it.
#pragma once
#include <stddef.h>

#include "button_code.h"

constexpr int kJoystickNameSize = 256;
// Joysticks past the table's eight are not read; as many of their names as fit here are kept, so
// that a button saved on one of them can be told from one whose stick is not attached.
constexpr int kBeyondTableNames = 8;

struct StickNames {
    int count;                                   // the sticks read: slots 0 to count - 1
    const char* names[kMaxJoysticks];            // each slot's whole instance name
    int beyondCount;
    const char* beyondNames[kBeyondTableNames];  // sticks attached past the eighth
};

enum class StickPlace : uint8_t {
    Found,          // read, in slot
    NotAttached,
    BeyondTable,    // attached, but past the sticks read
};

struct StickMatch {
    StickPlace place;
    int slot;    // Found: where the stick is now; else -1
};

// The stick of a saved name: preferredSlot when its stick has the name (two identical sticks share
// a name), else the first in enumeration order; when no stick has the name exactly, the same for a
// name that differs only in the case of ASCII letters. Names are compared in the form the settings
// file keeps them (CopySettingValue: control characters as '?', no blanks around).
StickMatch MatchStick(const StickNames& sticks, const char* savedName, int preferredSlot);

// The name of a button's stick among those read: "" for kNoButton and for a device index that is
// not among them.
const char* StickOfButton(const StickNames& sticks, ButtonCode code);

// A button in words: "Button #5 on joystick Demo Stick", a hat's direction "Hat #0 up on joystick
// Demo Stick"; with no stick's name (its stick is not among those read: only its number is known)
// "Button #5 on joystick #1, not attached".
void FormatButtonName(char* text, size_t capacity, ButtonCode code, const char* stickName);

// The trim's keys of the settings file and the options they hold: read at every start over their
// built-in defaults; the menu switches and the capture of a button write through them.
#pragma once
#include <stdint.h>

#include "../base/setting_keys.h"
#include "../joystick/button_code.h"

// The saved options: what the settings file says (or the built-in default of a key it lacks).
struct TrimOptions {
    ButtonCode trimButton;                         // as saved: device index at the capture, button
    char trimButtonJoystick[kSettingTextSize];     // the name of that device; empty: none saved
    uint8_t adjustTrimIncrements;
    uint8_t trimWithMouseWheel;
    uint8_t showTrimPosition;                      // show the trim after each command
    double trimStepDegrees;                        // one trim key or one wheel notch
    ButtonCode takeoffTrimButton;                  // as saved, as trimButton; ffff: none
    char takeoffTrimButtonJoystick[kSettingTextSize];
    double trimRateDegreesPerSecond;               // the trim's rate: a take-off trim run, a switch
    ButtonCode trimUpButton;                       // the trim switch's, as trimButton; ffff: none
    char trimUpButtonJoystick[kSettingTextSize];
    ButtonCode trimDownButton;
    char trimDownButtonJoystick[kSettingTextSize];
};

enum TrimSettingId {
    SettingTrimButton,
    SettingTrimButtonJoystick,
    SettingAdjustTrimIncrements,
    SettingTrimWithMouseWheel,
    SettingShowTrimPosition,
    SettingTrimStepDegrees,
    SettingTakeoffTrimButton,
    SettingTakeoffTrimButtonJoystick,
    SettingTrimRateDegreesPerSecond,
    SettingTrimUpButton,
    SettingTrimUpButtonJoystick,
    SettingTrimDownButton,
    SettingTrimDownButtonJoystick,
    TrimSettingCount
};

// The trim's keys, indexed by TrimSettingId, describing TrimOptions.
extern const SettingKey kTrimSettingKeys[TrimSettingCount];

const TrimOptions& CurrentTrimOptions();
// Every key of the trim over its built-in default.
void ReadTrimSettings();
// Whether the file's own text of the key was refused at the last start (it meant nothing, and the
// built-in default is in use).
bool TrimSettingRefused(TrimSettingId id);
// A key's value in use from now on (of its kind: a ButtonCode, a name, a uint8_t switch, a double),
// written to the settings file at once when write is set; false, with a log line ("Cannot write
// <file>: <key> not saved"), when it was not written: the value holds until the module stops.
bool UseTrimSetting(TrimSettingId id, const void* value, bool write);
// Changes a switch (a SettingBool key) and writes it to the settings file at once; false, with a
// log line, when the file was not written (the switch holds until the module stops).
bool SaveSwitch(TrimSettingId id, bool on);
// A button and its joystick's name, into the options and the settings file under the two keys
// (a role's: see button_roles.h); false when either key was not written (the options hold them
// still, until the module stops).
bool SaveButton(TrimSettingId codeKey, TrimSettingId stickKey, ButtonCode code,
                const char* joystickName);

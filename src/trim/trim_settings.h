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
// The trim's keys with the options in use and what the last start's reading of each found: the
// settings dialog shows them and uses and writes its values through it (UseSettingValue).
SettingTable TrimSettingTable();
// Changes a switch (a SettingBool key) and writes it to the settings file at once; false, with a
// log line, when the file was not written (the switch holds until the module stops).
bool SaveSwitch(TrimSettingId id, bool on);

// What a save of a button wrote: its code, its stick's name (each is written though the other was
// not).
struct ButtonSaved {
    bool code;
    bool stick;
};
enum class TrimButtonRole : uint8_t;
// A role's button and its joystick's name, into use and into the settings file under the role's
// two keys (button_roles.h), whether the menu's capture or the settings dialog's OK chose it; the
// options hold them until the module stops, written or not. Nothing is logged here: the menu's
// capture and the dialog each say what was not saved in their own words.
ButtonSaved SaveButton(TrimButtonRole role, ButtonCode code, const char* joystickName);

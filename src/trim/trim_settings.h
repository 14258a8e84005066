// The module's settings in one home: the one table of the keys of its settings file (name,
// built-in default, kind), and the saved options they hold. The keys are read at start; the menu
// switches and the capture of a new trim button write through the table.
#pragma once
#include <stdint.h>

#include "../joystick/button_code.h"

constexpr int kSettingTextSize = 256;    // a joystick's whole name and its terminator

// The saved options: what the settings file says, or what the module held before it when the
// key is absent (the built-in defaults at the first start of a process).
struct TrimOptions {
    ButtonCode trimButton;                         // as saved: device index at the capture, button
    char trimButtonJoystick[kSettingTextSize];     // the name of that device; empty: none saved
    uint8_t adjustTrimIncrements;
    uint8_t trimWithMouseWheel;
    int32_t trimFrequency;                         // ticks per second
    int32_t logging;                               // nonzero: write the log
    uint8_t showTrimPosition;                      // show the trim after each command
    double trimStepDegrees;                        // one trim key or one wheel notch
};

enum SettingKind {
    SettingHex,            // a 16-bit word, written as four lower-case hexadecimal digits
    SettingText,           // a text of up to 255 characters
    SettingBool,           // an integer, nonzero for on; written "1" or "0"
    SettingInt,            // a decimal integer, never written
    SettingStepDegrees,    // a decimal number with a point, 0.01 to 5; never written
};

enum SettingId {
    SettingTrimButton,
    SettingTrimButtonJoystick,
    SettingAdjustTrimIncrements,
    SettingTrimWithMouseWheel,
    SettingTrimFrequency,
    SettingLogging,
    SettingShowTrimPosition,
    SettingTrimStepDegrees,
    SettingCount
};

struct SettingKey {
    const char* name;
    const char* builtInDefault;    // as the settings file would hold it
    SettingKind kind;
};

// Every key of the settings file, indexed by SettingId.
extern const SettingKey kSettingKeys[SettingCount];

constexpr double kDefaultTrimStepDegrees = 0.25;

const TrimOptions& CurrentTrimOptions();
// Reads one key, or every key but "Logging" in the order of the table, with what the module holds
// as the default. "Logging" is read on its own, first of all, before the log is open.
void ReadSetting(SettingId id);
void ReadSettings();
// Changes a saved option and writes it to the settings file at once.
void SaveSwitch(SettingId id, bool on);
void SaveTrimButton(ButtonCode code, const char* joystickName);

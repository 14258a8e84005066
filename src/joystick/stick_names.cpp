#include "stick_names.h"

#include <string.h>

#include "../base/text.h"

namespace {

// A stick's name against one from the settings file, both in the form the file keeps: exactly, or
// (as pilots type names) apart from the case of ASCII letters.
bool SameName(const char* stickName, const char* wanted, bool ignoringCase)
{
    if (!stickName)
        return false;
    char stick[kJoystickNameSize];
    CopySettingValue(stick, sizeof stick, stickName);
    return ignoringCase ? EqualIgnoringAsciiCase(stick, wanted) : strcmp(stick, wanted) == 0;
}

}  // namespace

StickMatch MatchStick(const StickNames& sticks, const char* savedName, int preferredSlot)
{
    char wanted[kJoystickNameSize];
    CopySettingValue(wanted, sizeof wanted, savedName ? savedName : "");
    // An exact name wins over one that differs in case, wherever each is.
    const bool exactThenIgnoringCase[] = {false, true};
    for (bool ignoringCase : exactThenIgnoringCase) {
        if (preferredSlot >= 0 && preferredSlot < sticks.count &&
            SameName(sticks.names[preferredSlot], wanted, ignoringCase))
            return {StickPlace::Found, preferredSlot};
        for (int slot = 0; slot < sticks.count && slot < kMaxJoysticks; ++slot) {
            if (SameName(sticks.names[slot], wanted, ignoringCase))
                return {StickPlace::Found, slot};
        }
    }
    for (int i = 0; i < sticks.beyondCount && i < kBeyondTableNames; ++i) {
        if (SameName(sticks.beyondNames[i], wanted, true))
            return {StickPlace::BeyondTable, -1};
    }
    return {StickPlace::NotAttached, -1};
}

const char* StickOfButton(const StickNames& sticks, ButtonCode code)
{
    int device = ButtonDevice(code);
    if (code == kNoButton || device >= sticks.count || device >= kMaxJoysticks || !sticks.names[device])
        return "";
    return sticks.names[device];
}

void FormatButtonName(char* text, size_t capacity, ButtonCode code, const char* stickName)
{
    // The input in words, "Button #5" or "Hat #0 up", then its stick.
    int index = ButtonIndex(code);
    char input[32];
    if (IsHatDirection(index))
        FormatText(input, sizeof input, "Hat #%d %s", HatOfIndex(index),
                   HatDirectionName(DirectionOfIndex(index)));
    else
        FormatText(input, sizeof input, "Button #%d", index);
    if (stickName && stickName[0] != '\0')
        FormatText(text, capacity, "%s on joystick %s", input, stickName);
    else
        FormatText(text, capacity, "%s on joystick #%d, not attached", input, ButtonDevice(code));
}

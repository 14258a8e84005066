/*
 * Implements the joystick script commands as thin wrappers over the scriptable DirectInput that
 * standin::Joysticks returns. Most commands look it up through ScriptableJoysticks, which prints
 * why it is missing. They read their numbers with >>, so a missing number reaches the DirectInput
 * as its -1 default. A non-zero return from the DirectInput means success and becomes true.
 * dinput-calls prints the recorded calls and then clears them.
 */
#include "joystick_commands.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>

namespace {

// The DirectInput calls that joystick-fail can make fail.
int DirectInputCall(const std::string& name)
{
    static const struct { const char* name; int method; } calls[] = {
        {"DirectInputCreate", SdiDirectInputCreate}, {"EnumDevices", SdiEnumDevices},
        {"CreateDevice", SdiCreateDevice},           {"SetDataFormat", SdiSetDataFormat},
        {"SetCooperativeLevel", SdiSetCooperativeLevel}, {"GetCapabilities", SdiGetCapabilities},
        {"Acquire", SdiAcquire},                     {"GetDeviceState", SdiGetDeviceState}};
    for (const auto& call : calls) {
        if (name == call.name)
            return call.method;
    }
    // 0 stands for a name not in the table, and JoystickFailCommand refuses on it.
    return 0;
}

// The scriptable DirectInput, or null with a line saying why a command cannot run.
const ScriptableDinput* ScriptableJoysticks(const std::string& command)
{
    const ScriptableDinput* dinput = standin::Joysticks();
    if (!dinput)
        fprintf(stderr, "standin: %s needs the scriptable dinput.dll beside standin.exe (this "
                        "process has %s)\n", command.c_str(), standin::DirectInputPath().c_str());
    return dinput;
}

}  // namespace

bool JoystickCommand(Script&, const std::string& command, Words& words)
{
    const ScriptableDinput* dinput = ScriptableJoysticks(command);
    if (!dinput)
        return false;
    // The rest of the line is passed to AddJoystick; a negative index means no joystick was
    // attached, and the command fails.
    int index = dinput->AddJoystick(Rest(words).c_str());
    if (index >= 0)
        printf("joystick %d attached\n", index);
    return index >= 0;
}

bool ButtonCommand(Script&, const std::string& command, Words& words)
{
    // The DirectInput is looked up before the arguments are checked, so its absence is reported
    // even for a malformed line.
    const ScriptableDinput* dinput = ScriptableJoysticks(command);
    int joystick = -1, button = -1;
    std::string position;
    words >> joystick >> button >> position;
    if (!dinput || (position != "down" && position != "up"))
        return false;
    // 0x80 is the high bit that marks a pressed button in a DirectInput state byte; up clears it.
    return dinput->SetButton(joystick, button, position == "down" ? 0x80 : 0) != 0;
}

bool HatCommand(Script&, const std::string& command, Words& words)
{
    const ScriptableDinput* dinput = ScriptableJoysticks(command);
    int joystick = -1, hat = -1;
    std::string position;
    words >> joystick >> hat >> position;
    if (!dinput)
        return false;
    if (position == "centred")
        return dinput->SetHat(joystick, hat, SDI_HAT_CENTRED) != 0;
    // An angle a hat can give: whole hundredths of a degree below a full circle.
    char* end = nullptr;
    unsigned long angle = strtoul(position.c_str(), &end, 10);
    // The digit check rejects "-100", "+5" and " 5", which strtoul would accept; "9000" passes,
    // "36000" and "90.5" fail.
    if (position.empty() || !isdigit(static_cast<unsigned char>(position[0])) || *end != '\0' ||
        angle >= 36000)
        return false;
    return dinput->SetHat(joystick, hat, angle) != 0;
}

bool HatCountCommand(Script&, const std::string& command, Words& words)
{
    const ScriptableDinput* dinput = ScriptableJoysticks(command);
    int joystick = -1, count = -1;
    words >> joystick >> count;
    // A missing count reaches SetHatCount as -1, and the DirectInput decides whether to accept it.
    return dinput && dinput->SetHatCount(joystick, count) != 0;
}

bool JoystickFailCommand(Script&, const std::string& command, Words& words)
{
    const ScriptableDinput* dinput = ScriptableJoysticks(command);
    std::string joystick, call, onOff = "on";
    // onOff stays "on" when the third word is missing, so `joystick-fail 0 Acquire` turns the
    // failure on.
    words >> joystick >> call >> onOff;
    int method = DirectInputCall(call);
    if (!dinput || !method || (onOff != "on" && onOff != "off"))
        return false;
    // "-" passes -1; any other word goes through atoi, so a non-number becomes joystick 0.
    int index = joystick == "-" ? -1 : atoi(joystick.c_str());
    // E_FAIL is DirectInput's DIERR_GENERIC.
    return dinput->SetFailure(index, method, onOff == "on" ? E_FAIL : 0) != 0;
}

bool PluggedCommand(Script&, const std::string& command, Words& words)
{
    const ScriptableDinput* dinput = ScriptableJoysticks(command);
    int joysticks[SdiMaxJoysticks];
    int count = 0;
    // At most SdiMaxJoysticks numbers are read, and the rest are ignored; with no numbers, count
    // is 0.
    for (int joystick; count < SdiMaxJoysticks && words >> joystick;)
        joysticks[count++] = joystick;
    return dinput && dinput->SetAttached(joysticks, count) != 0;
}

bool UnacquireCommand(Script&, const std::string& command, Words& words)
{
    const ScriptableDinput* dinput = ScriptableJoysticks(command);
    int joystick = -1;
    words >> joystick;
    return dinput && dinput->LoseAcquisition(joystick) != 0;
}

bool EnumIgnoresStopCommand(Script&, const std::string& command, Words& words)
{
    const ScriptableDinput* dinput = ScriptableJoysticks(command);
    // With no number given, ignore stays 1.
    int ignore = 1;
    words >> ignore;
    if (dinput)
        dinput->IgnoreEnumStop(ignore);
    return dinput != nullptr;
}

bool DinputCallsCommand(Script&, const std::string& command, Words&)
{
    const ScriptableDinput* dinput = ScriptableJoysticks(command);
    if (!dinput)
        return false;
    char line[1024];
    for (int i = 0; i < dinput->CallCount(); ++i) {
        dinput->DescribeCall(i, line, sizeof line);
        printf("dinput: %s\n", line);
    }
    // Cleared after printing, so the next dinput-calls shows only the calls made since.
    dinput->ClearCalls();
    return true;
}

bool DinputLiveCommand(Script&, const std::string& command, Words&)
{
    const ScriptableDinput* dinput = ScriptableJoysticks(command);
    if (!dinput)
        return false;
    char live[1024];
    // The live objects are described into a 1024-byte buffer; the count sets the plural and
    // whether the ": " list follows.
    int count = dinput->DescribeLiveObjects(live, sizeof live);
    printf("dinput: %d object%s with references%s%s\n", count, count == 1 ? "" : "s",
           count ? ": " : "", live);
    return true;
}

bool DinputCommand(Script&, const std::string&, Words&)
{
    // Loads dinput.dll first, so that its path is there to print.
    bool scriptable = standin::Joysticks() != nullptr;
    // Prints "the platform's own" whenever the scriptable DirectInput is absent.
    printf("dinput: %s (%s)\n", scriptable ? "scriptable" : "the platform's own",
           standin::DirectInputPath().c_str());
    return true;
}

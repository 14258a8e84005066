#include "joystick.h"

#include <string.h>

#include "../base/log.h"
#include "../base/text.h"

static_assert(sizeof(DIJOYSTATE2) == 272, "the extended joystick state is 272 bytes");

namespace {

JoystickTable joystickTable;
// The window the devices are bound to, while DirectInputInit enumerates them.
HWND cooperativeWindow;

}  // namespace

void DirectInputInit(HINSTANCE instance, HWND hostWindow)
{
    memset(&joystickTable, 0, sizeof joystickTable);
    cooperativeWindow = hostWindow;
    IDirectInputA* directInput = nullptr;
    HRESULT result = DirectInputCreateA(instance, 0x0700, &directInput, nullptr);
    if (FAILED(result) || !directInput) {
        LogMessage("DirectInputInit:DirectInputCreate failed");
        return;
    }
    // Its result is not looked at: with nothing stored, the line below says so.
    directInput->EnumDevices(DIDEVTYPE_JOYSTICK, EnumJoystickCallback, directInput,
                             DIEDFL_ATTACHEDONLY);
    if (joystickTable.count == 0)
        LogMessage("DirectInputInit:No Joystick found");
    // The devices hold their own references; the object itself is not needed any more.
    directInput->Release();
}

namespace {

// A device whose set-up failed gives its slot back for the next joystick.
BOOL DropDevice(IDirectInputDeviceA** slot, const char* logLine)
{
    LogMessage("%s", logLine);
    if (*slot)
        (*slot)->Release();
    *slot = nullptr;
    return DIENUM_CONTINUE;
}

}  // namespace

BOOL CALLBACK EnumJoystickCallback(const DIDEVICEINSTANCEA* instance, void* context)
{
    // An enumerator that goes on after DIENUM_STOP must not push the table past its slots.
    if (joystickTable.count >= kMaxJoysticks || !instance)
        return DIENUM_STOP;
    IDirectInputA* directInput = static_cast<IDirectInputA*>(context);

    // The instance name may fill its whole buffer without a terminator; cut it to a slot.
    char name[kJoystickNameSize];
    CopyText(name, sizeof name, instance->tszInstanceName);
    LogMessage("Found Joystick %s", name);

    int slotIndex = joystickTable.count;
    IDirectInputDeviceA** slot = &joystickTable.devices[slotIndex];
    *slot = nullptr;
    if (FAILED(directInput->CreateDevice(instance->guidInstance, slot, nullptr))) {
        *slot = nullptr;    // a failed call promises nothing about what it wrote there
        LogMessage("DirectInputInit:CreateDevice failed");
        return DIENUM_CONTINUE;
    }
    if (!*slot)
        return DropDevice(slot, "DirectInputInit:CreateDevice failed");
    if (FAILED((*slot)->SetDataFormat(&c_dfDIJoystick2)))
        return DropDevice(slot, "DirectInputInit:SetDataFormat failed");
    if (FAILED((*slot)->SetCooperativeLevel(cooperativeWindow,
                                             DISCL_NONEXCLUSIVE | DISCL_FOREGROUND)))
        return DropDevice(slot, "DirectInputInit:SetCooperativeLevel failed");

    memcpy(joystickTable.names[slotIndex], name, sizeof name);
    ++joystickTable.count;
    return joystickTable.count == kMaxJoysticks ? DIENUM_STOP : DIENUM_CONTINUE;
}

int JoystickCount()
{
    return joystickTable.count;
}

int PollJoystick(int device)
{
    if (device < 0 || device >= joystickTable.count)
        return 0;
    IDirectInputDeviceA* joystick = joystickTable.devices[device];
    if (SUCCEEDED(joystick->GetDeviceState(sizeof(DIJOYSTATE2), &joystickTable.states[device])))
        return 1;
    // Not acquired yet, or acquisition lost (the simulator left the foreground): ask again,
    // and let the next read tell.
    joystick->Acquire();
    return 0;
}

bool IsButtonPressed(ButtonCode code)
{
    if (code == kNoButton)
        return false;
    int device = ButtonDevice(code);
    int button = ButtonIndex(code);
    if (device >= joystickTable.count || button >= kButtonsPerJoystick)
        return false;
    if (!PollJoystick(device))
        return false;
    return joystickTable.states[device].rgbButtons[button] != 0;
}

void GetButtonName(char* buffer, int size, ButtonCode code)
{
    if (code == kNoButton || ButtonDevice(code) >= joystickTable.count || size <= 0)
        return;
    // A long device name is cut to the caller's buffer.
    FormatText(buffer, static_cast<size_t>(size), "Button #%d on joystick %s", ButtonIndex(code),
               joystickTable.names[ButtonDevice(code)]);
}

ButtonCode PollForAnyButton()
{
    if (joystickTable.count <= 0)
        return kNoButton;
    for (int device = 0; device < joystickTable.count; ++device) {
        DIJOYSTATE2 previous;
        memcpy(&previous, &joystickTable.states[device], sizeof previous);
        IDirectInputDeviceA* joystick = joystickTable.devices[device];
        if (FAILED(joystick->GetDeviceState(sizeof(DIJOYSTATE2), &joystickTable.states[device]))) {
            if (SUCCEEDED(joystick->Acquire()))
                LogMessage("Re-aquired Joystick");
            continue;
        }
        int button = FindNewlyPressedButton(previous.rgbButtons,
                                            joystickTable.states[device].rgbButtons);
        if (button >= 0) {
            ButtonCode code = MakeButtonCode(device, button);
            LogMessage("Poll for any button found joy #%d button #%d (0x%.4x)", device, button,
                       static_cast<unsigned>(code));
            return code;
        }
    }
    return kNoButton;
}

void ReleaseJoysticks()
{
    for (int device = 0; device < joystickTable.count; ++device) {
        IDirectInputDeviceA* joystick = joystickTable.devices[device];
        if (!joystick)
            continue;
        joystick->Unacquire();
        joystick->Release();
        joystickTable.devices[device] = nullptr;
    }
    joystickTable.count = 0;
}

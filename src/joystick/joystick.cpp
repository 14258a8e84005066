#include "joystick.h"

#include <string.h>

#ifndef DIRECTINPUT_VERSION
#define DIRECTINPUT_VERSION 0x0700
#endif
#include <windows.h>

#include <dinput.h>

#include "../base/log.h"
#include "../base/text.h"
#include "joystick_setup.h"

static_assert(sizeof(DIJOYSTATE2) == 272, "the extended joystick state is 272 bytes");

namespace {

struct Joystick {
    char name[kJoystickNameSize];    // the instance name, cut to 255 characters
    IDirectInputDeviceA* device;
    DIJOYSTATE2 state;               // the state last read
    uint32_t hats[kHatsPerJoystick];    // its hats' positions, as the decisions take them
    int hatCount;                    // the hats it has (GetCapabilities at set-up; 0 when that failed)
    bool missingHatLogged;           // a read of a hat past hatCount was logged (or the failure)
    bool acquireAsked;               // Acquire was called since the set-up
    // A failure is logged once, at the first failed read or Acquire after a successful read:
    // a device fails every read while the simulator is in the background. So is a successful
    // Acquire during a capture.
    bool readFailureLogged;
    bool acquireFailureLogged;
    bool reacquireLogged;
    bool captureStarted;             // its state at the start of the running capture is known
    // Its buttons and hats as the running capture last saw them: a press is a button down that
    // was up there, whatever other reads came between.
    StickCapture capture;
    uint32_t tickRead;               // the tick at which it was last polled, and what that gave
    bool tickReadSucceeded;
};

struct JoystickTable {
    uint32_t tick;    // counts the ticks, so that a device polled in this one is not read again
    bool inTick;
    bool readAllAtNextTick;    // set up, or bound to another window: acquire every device
    int count;    // slots 0 to count - 1 hold usable devices, in enumeration order
    Joystick joysticks[kMaxJoysticks];
    int beyondCount;
    char beyondNames[kBeyondTableNames][kJoystickNameSize];
    StickNames sticks;    // the names above, as the trim reads them
};

JoystickTable table;

StickInputs InputsOf(const Joystick& joystick)
{
    return {joystick.state.rgbButtons, joystick.hats, joystick.hatCount};
}

// How many hats the stick has, asked once at its set-up. A stick whose answer is not known reads
// none on every hat: a hat's position from a stick that has no such hat is no direction.
void CountHats(Joystick& joystick, int slot)
{
    DIDEVCAPS capabilities;
    memset(&capabilities, 0, sizeof capabilities);
    capabilities.dwSize = sizeof capabilities;
    HRESULT asked = joystick.device->GetCapabilities(&capabilities);
    if (SUCCEEDED(asked)) {
        joystick.hatCount = capabilities.dwPOVs < kHatsPerJoystick
                                ? static_cast<int>(capabilities.dwPOVs)
                                : kHatsPerJoystick;
        return;
    }
    joystick.hatCount = 0;
    joystick.missingHatLogged = true;    // said here, once
    LogMessage("GetCapabilities of joystick #%d (%s) failed: 0x%08lX: its hats read none", slot,
               joystick.name, static_cast<unsigned long>(asked));
}

// A read of a hat the stick lacks reads none; the first such read says so, once per stick.
void NoteMissingHat(Joystick& joystick, ButtonCode code)
{
    if (joystick.missingHatLogged)
        return;
    joystick.missingHatLogged = true;
    char name[kJoystickNameSize + 64];
    FormatButtonName(name, sizeof name, code, joystick.name);
    LogMessage("%s reads none: the joystick has %d hat%s", name, joystick.hatCount,
               joystick.hatCount == 1 ? "" : "s");
}

// The names of the table, for matching saved sticks; made again whenever the table changes.
void ListStickNames()
{
    StickNames& sticks = table.sticks;
    memset(&sticks, 0, sizeof sticks);
    sticks.count = table.count;
    for (int slot = 0; slot < table.count; ++slot)
        sticks.names[slot] = table.joysticks[slot].name;
    sticks.beyondCount = table.beyondCount;
    for (int i = 0; i < table.beyondCount; ++i)
        sticks.beyondNames[i] = table.beyondNames[i];
}

// What the enumeration callback needs, handed to it as EnumDevices' context.
struct Enumeration {
    IDirectInputA* directInput;
    HWND cooperativeWindow;
};

// A device whose set-up failed gives its slot back for the next joystick.
BOOL DropDevice(Joystick& joystick, const char* logLine)
{
    LogMessage("%s", logLine);
    if (joystick.device)
        joystick.device->Release();
    joystick.device = nullptr;
    return DIENUM_CONTINUE;
}

// A joystick past the table's eight: named in the log, not read.
BOOL NoteJoystickBeyondTable(const char* name)
{
    LogMessage("Joystick %s not read: varimond reads the first %d joysticks", name, kMaxJoysticks);
    if (table.beyondCount < kBeyondTableNames)
        memcpy(table.beyondNames[table.beyondCount++], name, kJoystickNameSize);
    return DIENUM_CONTINUE;
}

// Once per attached joystick, in DirectInput's order: the device goes straight into the next
// free slot, which it keeps only when its whole set-up succeeds.
BOOL CALLBACK StoreJoystick(const DIDEVICEINSTANCEA* instance, void* context)
{
    if (!instance || !context)
        return DIENUM_STOP;
    const Enumeration& enumeration = *static_cast<const Enumeration*>(context);

    // The instance name may fill its whole buffer without a terminator; cut it to a slot.
    char name[kJoystickNameSize];
    CopyText(name, sizeof name, instance->tszInstanceName);
    if (table.count >= kMaxJoysticks)
        return NoteJoystickBeyondTable(name);
    LogMessage("Found Joystick %s", name);

    Joystick& joystick = table.joysticks[table.count];
    memset(&joystick, 0, sizeof joystick);
    if (FAILED(enumeration.directInput->CreateDevice(instance->guidInstance, &joystick.device,
                                                     nullptr))) {
        joystick.device = nullptr;    // a failed call promises nothing about what it wrote there
        LogMessage("DirectInputInit:CreateDevice failed");
        return DIENUM_CONTINUE;
    }
    if (!joystick.device)
        return DropDevice(joystick, "DirectInputInit:CreateDevice failed");
    if (FAILED(joystick.device->SetDataFormat(&c_dfDIJoystick2)))
        return DropDevice(joystick, "DirectInputInit:SetDataFormat failed");
    if (FAILED(joystick.device->SetCooperativeLevel(enumeration.cooperativeWindow,
                                                    DISCL_NONEXCLUSIVE | DISCL_FOREGROUND)))
        return DropDevice(joystick, "DirectInputInit:SetCooperativeLevel failed");

    memcpy(joystick.name, name, sizeof name);
    CountHats(joystick, table.count);
    ++table.count;
    // Enumeration goes on past the eighth, so that every further joystick is named in the log.
    return DIENUM_CONTINUE;
}

// Reads one device's state into its record. A failed read asks for acquisition once and leaves
// the last state as it was; during a capture a successful Acquire is logged.
bool ReadJoystick(int slot, bool logReacquired)
{
    Joystick& joystick = table.joysticks[slot];
    DIJOYSTATE2 state;
    HRESULT read = joystick.device->GetDeviceState(sizeof state, &state);
    if (SUCCEEDED(read)) {
        joystick.state = state;
        for (int hat = 0; hat < kHatsPerJoystick; ++hat)
            joystick.hats[hat] = state.rgdwPOV[hat];
        joystick.readFailureLogged = false;
        joystick.acquireFailureLogged = false;
        joystick.reacquireLogged = false;
        return true;
    }
    // A device is never acquired at its set-up, nor after it is bound to another window: its first
    // read fails for that, which is how it gets acquired, and is no failure to report. Bound anew
    // as its window left the front (the settings dialog closing), it may say so as input lost.
    bool firstAcquisition = !joystick.acquireAsked &&
                            (read == DIERR_NOTACQUIRED || read == DIERR_INPUTLOST);
    if (!firstAcquisition && !joystick.readFailureLogged) {
        joystick.readFailureLogged = true;
        LogMessage("GetDeviceState of joystick #%d (%s) failed: 0x%08lX", slot, joystick.name,
                   static_cast<unsigned long>(read));
    }
    // Not acquired yet, or acquisition lost (the simulator left the foreground): ask again, and
    // let the next read tell.
    joystick.acquireAsked = true;
    HRESULT acquire = joystick.device->Acquire();
    if (SUCCEEDED(acquire)) {
        // A device whose reads fail while Acquire succeeds would log this at every tick.
        if (logReacquired && !joystick.reacquireLogged) {
            joystick.reacquireLogged = true;
            LogMessage("Re-aquired Joystick");
        }
    } else if (!joystick.acquireFailureLogged) {
        joystick.acquireFailureLogged = true;
        LogMessage("Acquire of joystick #%d (%s) failed: 0x%08lX", slot, joystick.name,
                   static_cast<unsigned long>(acquire));
    }
    return false;
}

// A device is read once a tick: a second read in the same tick answers what the first gave.
bool ReadOncePerTick(int slot, bool logReacquired)
{
    Joystick& joystick = table.joysticks[slot];
    if (table.inTick && joystick.tickRead == table.tick)
        return joystick.tickReadSucceeded;
    joystick.tickReadSucceeded = ReadJoystick(slot, logReacquired);
    joystick.tickRead = table.inTick ? table.tick : table.tick - 1;
    return joystick.tickReadSucceeded;
}

}  // namespace

void DirectInputInit(HINSTANCE instance, HWND hostWindow)
{
    memset(&table, 0, sizeof table);
    IDirectInputA* directInput = nullptr;
    HRESULT created = DirectInputCreateA(instance, 0x0700, &directInput, nullptr);
    if (FAILED(created) || !directInput) {
        LogMessage("DirectInputInit:DirectInputCreate failed");
        return;
    }
    Enumeration enumeration = {directInput, hostWindow};
    HRESULT enumerated = directInput->EnumDevices(DIDEVTYPE_JOYSTICK, StoreJoystick, &enumeration,
                                                  DIEDFL_ATTACHEDONLY);
    if (FAILED(enumerated))
        LogMessage("DirectInputInit:EnumDevices failed: 0x%08lX",
                   static_cast<unsigned long>(enumerated));
    if (table.count == 0)
        LogMessage("DirectInputInit:No Joystick found");
    ListStickNames();
    table.readAllAtNextTick = true;
    // The devices hold their own references; the object itself is not needed any more.
    directInput->Release();
}

void BindJoysticksTo(HWND window)
{
    for (int slot = 0; slot < table.count; ++slot) {
        Joystick& joystick = table.joysticks[slot];
        if (!joystick.device)
            continue;
        // A device cannot change its window while it is acquired; one not acquired says so, which
        // is no failure.
        joystick.device->Unacquire();
        HRESULT bound = joystick.device->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
        if (FAILED(bound))
            LogMessage("SetCooperativeLevel of joystick #%d (%s) failed: 0x%08lX", slot,
                       joystick.name, static_cast<unsigned long>(bound));
        // Its next read fails for want of acquisition and acquires it, as after its set-up.
        joystick.acquireAsked = false;
        joystick.tickRead = table.tick - 1;
    }
    table.readAllAtNextTick = true;
}

void ReleaseJoysticks()
{
    for (int slot = 0; slot < table.count; ++slot) {
        Joystick& joystick = table.joysticks[slot];
        if (!joystick.device)
            continue;
        HRESULT unacquired = joystick.device->Unacquire();
        if (FAILED(unacquired))
            LogMessage("Unacquire of joystick #%d (%s) failed: 0x%08lX", slot, joystick.name,
                       static_cast<unsigned long>(unacquired));
        joystick.device->Release();
        joystick.device = nullptr;
    }
    table.count = 0;
    table.beyondCount = 0;
    ListStickNames();
}

int JoystickCount()
{
    return table.count;
}

const char* JoystickName(int slot)
{
    if (slot < 0 || slot >= table.count)
        return nullptr;
    return table.joysticks[slot].name;
}

const StickNames& AttachedSticks()
{
    return table.sticks;
}

int PollJoystick(int slot)
{
    if (slot < 0 || slot >= table.count)
        return 0;
    return ReadOncePerTick(slot, false) ? 1 : 0;
}

void BeginJoystickTick()
{
    ++table.tick;
    table.inTick = true;
    if (table.readAllAtNextTick) {
        // A device's first read after it is bound fails for want of acquisition and asks for it:
        // done now for every device, a capture that begins later finds each one readable.
        table.readAllAtNextTick = false;
        for (int slot = 0; slot < table.count; ++slot)
            PollJoystick(slot);
    }
}

void EndJoystickTick()
{
    table.inTick = false;
}

ButtonRead ReadButton(ButtonCode code)
{
    if (code == kNoButton)
        return ButtonRead::Up;
    int slot = ButtonDevice(code);
    int input = ButtonIndex(code);
    if (slot >= table.count || input >= kInputsPerJoystick)
        return ButtonRead::Unknown;
    if (!PollJoystick(slot))
        return ButtonRead::Unknown;
    Joystick& joystick = table.joysticks[slot];
    if (IsHatDirection(input) && HatOfIndex(input) >= joystick.hatCount)
        NoteMissingHat(joystick, code);
    return InputPushed(InputsOf(joystick), input) ? ButtonRead::Down : ButtonRead::Up;
}

void StartButtonCapture()
{
    // Read at the command itself: a press in the capture's first tick is then a press.
    for (int slot = 0; slot < table.count; ++slot) {
        Joystick& joystick = table.joysticks[slot];
        joystick.captureStarted = ReadJoystick(slot, true);
        StartStickCapture(joystick.capture, InputsOf(joystick));
    }
}

ButtonCode PollForAnyButton()
{
    for (int slot = 0; slot < table.count; ++slot) {
        Joystick& joystick = table.joysticks[slot];
        // A device read already in this tick (the reads of every device after a set-up or a
        // binding) is not read again.
        if (!ReadOncePerTick(slot, true))
            continue;
        // The first state read in a capture is where it starts: a button held already (a toggle
        // switch, a detent) is not a press.
        int input = -1;
        if (joystick.captureStarted)
            input = FindNewPress(joystick.capture, InputsOf(joystick));
        else
            StartStickCapture(joystick.capture, InputsOf(joystick));
        joystick.captureStarted = true;
        if (input >= 0) {
            ButtonCode code = MakeButtonCode(slot, input);
            if (IsHatDirection(input))
                LogMessage("Poll for any button found joy #%d hat #%d %s (0x%.4x)", slot,
                           HatOfIndex(input), HatDirectionName(DirectionOfIndex(input)),
                           static_cast<unsigned>(code));
            else
                LogMessage("Poll for any button found joy #%d button #%d (0x%.4x)", slot, input,
                           static_cast<unsigned>(code));
            return code;
        }
    }
    return kNoButton;
}

// The scriptable DirectInput's own state, shared by its files: the joysticks a script attached,
// the failures set, the objects made (never freed: they live in fixed pools until the next
// SdiReset, so that a call on an object whose references are all released is recorded instead of
// crashing), and the record of every call.
#pragma once
#define DIRECTINPUT_VERSION 0x0700
#include "scriptable_dinput.h"

#include <dinput.h>

namespace sdi {

constexpr int kButtons = 128;
// Where a read's record keeps what it gave: the buttons held as four 32-bit masks, then the four
// hats' positions.
constexpr int kButtonArgs = 2;
constexpr int kHatArgs = kButtonArgs + kButtons / 32;
static_assert(kHatArgs + SdiHats <= SdiCallArgs, "a read's record holds its buttons and hats");
constexpr int kMaxInputs = 16;

struct Joystick {
    char name[SdiNameSize];    // may fill all 260 characters without a terminator
    BYTE buttons[kButtons];
    DWORD hats[SdiHats];    // positions, SDI_HAT_CENTRED when not pushed
    int hatCount;           // what GetCapabilities answers
    HRESULT failures[SdiMethodEnd];
    int devicesMade;    // names the next device object of this joystick
};

struct CallRecord {
    SdiCall call;
    char detail[64];    // the module file of an instance handle, the class of a window
};

struct State {
    Joystick joysticks[SdiMaxJoysticks];
    int joystickCount;
    // The joysticks plugged in, in enumeration order (their ports); the others are unplugged.
    int attached[SdiMaxJoysticks];
    int attachedCount;
    HRESULT globalFailures[SdiMethodEnd];    // DirectInputCreate and EnumDevices
    bool ignoreEnumStop;
    SdiObject objects[SdiMaxObjects];
    int objectCount;
    int inputsMade;
    int devicesMade;
    CallRecord calls[SdiMaxCalls];
    int callCount;
    // Per object: DirectInput took its acquisition away; the next read says "input lost" (once),
    // the ones after "not acquired".
    bool lostAcquisition[SdiMaxObjects];
    // Per object: the window of its cooperative level, null until SetCooperativeLevel succeeded,
    // and whether the activations of that window's thread are watched (foreground.cpp).
    HWND cooperativeWindow[SdiMaxObjects];
    bool activationsWatched[SdiMaxObjects];
    DWORD lastForegroundCheck;    // GetTickCount of the last look at the foreground window
};

extern State state;

// The record: a call begins (answers its index, -1 once the record is full), gets its arguments
// and a detail, and ends with its result, which EndCall answers.
int BeginCall(int method, int object, int joystick);
void SetArg(int call, int which, unsigned long value);
void SetDetail(int call, const char* text);
long EndCall(int call, long result);

// Objects: a new one with one reference (answers its index, -1 when the pool is full), and the
// counting of its references, recorded as the call named.
int NewObject(bool isDevice, int joystick);
ULONG AddReference(int object, int method, int joystick);
ULONG ReleaseReference(int object, int method, int joystick);

// The joysticks' ports: the instance GUID of a place in the enumeration, the joystick plugged in
// there (-1 for none), whether a joystick is plugged in at all.
GUID InstanceGuidAt(int place);
int JoystickOfGuid(REFGUID guid);
bool IsAttached(int joystick);
// The failure set for a call, 0 for none; joystick -1 for the calls of DirectInput itself.
HRESULT InjectedFailure(int joystick, int method);

// The foreground rule (foreground.cpp). A device with a foreground cooperative level is acquired
// only while its window is the foreground window, and loses its acquisition when the window
// leaves the foreground: at once when another window of the window's thread is activated or the
// window is destroyed (a hook watches), else (a window of another thread or program in front)
// at a call on the device a tenth of a second or more after the last look at the foreground.
bool HasForegroundLevel(int object);
// Whether the device's window is the foreground window now (true for another level).
bool WindowInFront(int object);
// Takes the acquisition of a foreground device whose window is not in front, as far as the hook
// and a look at the foreground at most every tenth of a second tell: the platform's answer costs
// a round trip to the window server (under Wine), too much for every read.
void ApplyForegroundRule(int object);
// Watches the activations of the window's thread from now on (once per thread); false when it
// cannot, and then every call on its devices looks at the foreground.
bool WatchActivations(HWND window);
// What takes the acquisition away: the device answers DIERR_INPUTLOST at its next read.
void TakeAcquisition(int object);

}  // namespace sdi

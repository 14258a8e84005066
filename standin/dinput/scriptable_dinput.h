// The scriptable DirectInput: a dinput.dll of the stand-in host's own that plays DirectInput 7
// (DirectInputCreateA, IDirectInputA, IDirectInputDeviceA) for a module, with joysticks, button
// bytes, hats and failures that a test or a script sets up, and a record of every call made on it.
//
// As DirectInput, a device with a foreground cooperative level (DISCL_FOREGROUND) is acquired
// only while its window is the foreground window (Acquire answers DIERR_OTHERAPPHASPRIO
// otherwise), and loses its acquisition when the window leaves the foreground (a modal dialog
// or another window of its thread activated, at once; a window of another thread or program,
// within a tenth of a second): its next read answers DIERR_INPUTLOST, the ones after
// DIERR_NOTACQUIRED. SetCooperativeLevel on an acquired device answers DIERR_ACQUIRED; a
// foreground or exclusive level needs a top-level window. Background devices are not affected.
//
// The DLL lies beside standin.exe and the Wine tests, where a module's import of dinput.dll
// finds it first. Its control functions are reached with GetProcAddress on the loaded dinput.dll
// (LoadScriptableDinput below): a process that got the platform's own dinput.dll finds none of
// them. Everything runs on the caller's thread; nothing here is thread-safe.
#pragma once
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// The calls that the record knows, and that failures can be set for.
enum SdiMethod {
    SdiDirectInputCreate = 1,
    // IDirectInputA
    SdiInputQueryInterface,
    SdiInputAddRef,
    SdiInputRelease,
    SdiCreateDevice,
    SdiEnumDevices,
    SdiGetDeviceStatus,
    SdiInputRunControlPanel,
    SdiInputInitialize,
    // the module's callback, as EnumDevices calls it
    SdiEnumCallback,
    // IDirectInputDeviceA
    SdiDeviceQueryInterface,
    SdiDeviceAddRef,
    SdiDeviceRelease,
    SdiGetCapabilities,
    SdiEnumObjects,
    SdiGetProperty,
    SdiSetProperty,
    SdiAcquire,
    SdiUnacquire,
    SdiGetDeviceState,
    SdiGetDeviceData,
    SdiSetDataFormat,
    SdiSetEventNotification,
    SdiSetCooperativeLevel,
    SdiGetObjectInfo,
    SdiGetDeviceInfo,
    SdiDeviceRunControlPanel,
    SdiDeviceInitialize,
    SdiMethodEnd
};

enum {
    SdiMaxJoysticks = 16,
    SdiMaxObjects = 64,
    SdiMaxCalls = 8192,
    SdiNameSize = MAX_PATH,
    SdiHats = 4,               // the point-of-view hats of the extended joystick state
    SdiCallArgs = 10
};
#define SDI_HAT_CENTRED 0xFFFFFFFFul    // a hat's position when it is not pushed

// One call as it was made. object: index of the object it was made on (SdiGetObject), -1 for
// DirectInputCreateA and the callback. joystick: the joystick a device object or a callback
// stands for, -1 for none.
typedef struct SdiCall {
    int method;              // SdiMethod
    int object;
    int joystick;
    int afterRelease;        // made on an object that had no references left
    long result;             // HRESULT; the new count for AddRef and Release; what the callback returned
    unsigned long args[SdiCallArgs];    // the arguments that matter, per method (see SdiDescribeCall)
} SdiCall;

typedef struct SdiObject {
    char name[32];           // "dinput", "joy0", "joy0.2" (a second device of joystick 0) ...
    int isDevice;
    int joystick;            // -1 for a DirectInput object
    long references;         // references handed out and not yet released
    int acquired;
    int dataFormatSet;
    unsigned long cooperativeFlags;    // 0 until SetCooperativeLevel succeeded
    int releasedWhileAcquired;
} SdiObject;

// Forgets joysticks, failures, objects and the record: a machine with nothing attached.
void __cdecl SdiReset(void);
// Attaches a joystick at the end of the enumeration order; answers its index or -1. The name
// may be up to 260 characters: 260 fill the instance name without a terminator. A joystick keeps
// its index (which every other control function takes), its name and its buttons for good.
int __cdecl SdiAddJoystick(const char* name);
// The joysticks plugged in from now on, by index, in the order DirectInput enumerates them (as
// after a change of USB ports); the others are unplugged: their devices fail every read and
// Acquire with DIERR_INPUTLOST. A joystick's instance GUID goes with its place in this order, as
// on Windows. 0 for an unknown or repeated index.
int __cdecl SdiSetAttached(const int* joysticks, int count);
// The byte of one button (0 to 127) as the device reports it: 0x80 held, 0 released.
int __cdecl SdiSetButton(int joystick, int button, unsigned char value);
// The position of one hat (0 to 3) as the device reports it in rgdwPOV: hundredths of a degree
// clockwise from up, or SDI_HAT_CENTRED; any value is taken, one that no hat gives included. A
// hat past the joystick's hat count reports it too, as a driver that leaves such a hat's
// position as it was may.
int __cdecl SdiSetHat(int joystick, int hat, unsigned long position);
// How many hats GetCapabilities says the joystick has (dwPOVs), 0 to 4; 0 when attached.
int __cdecl SdiSetHatCount(int joystick, int count);
// From now on the given call answers this failure (0: succeeds again). joystick -1 for
// SdiDirectInputCreate and SdiEnumDevices; SdiCreateDevice, SdiSetDataFormat,
// SdiSetCooperativeLevel, SdiGetCapabilities, SdiAcquire and SdiGetDeviceState per joystick.
int __cdecl SdiSetFailure(int joystick, int method, long result);
// DirectInput takes the acquisition of the joystick's devices away, as when their window leaves
// the foreground: the next read fails with DIERR_INPUTLOST, the ones after with
// DIERR_NOTACQUIRED, until an Acquire succeeds.
int __cdecl SdiLoseAcquisition(int joystick);
// An enumerator that goes on after the callback answered DIENUM_STOP.
void __cdecl SdiIgnoreEnumStop(int ignore);

int __cdecl SdiCallCount(void);          // calls made since the reset or SdiClearCalls
int __cdecl SdiGetCall(int index, SdiCall* call);    // 0 when index is outside the record
// One call as a line, e.g. "joy1.SetCooperativeLevel(FS98MAIN, 0x6) = DI_OK"; answers its length.
int __cdecl SdiDescribeCall(int index, char* text, int size);
void __cdecl SdiClearCalls(void);
int __cdecl SdiObjectCount(void);
int __cdecl SdiGetObject(int index, SdiObject* object);
// Objects that still have references, as "dinput (1 reference), joy0 (2 references, acquired)";
// answers how many.
int __cdecl SdiDescribeLiveObjects(char* text, int size);

typedef void(__cdecl* SdiResetFn)(void);
typedef int(__cdecl* SdiAddJoystickFn)(const char*);
typedef int(__cdecl* SdiSetAttachedFn)(const int*, int);
typedef int(__cdecl* SdiSetButtonFn)(int, int, unsigned char);
typedef int(__cdecl* SdiSetHatFn)(int, int, unsigned long);
typedef int(__cdecl* SdiSetHatCountFn)(int, int);
typedef int(__cdecl* SdiSetFailureFn)(int, int, long);
typedef int(__cdecl* SdiLoseAcquisitionFn)(int);
typedef void(__cdecl* SdiIgnoreEnumStopFn)(int);
typedef int(__cdecl* SdiCallCountFn)(void);
typedef int(__cdecl* SdiGetCallFn)(int, SdiCall*);
typedef int(__cdecl* SdiDescribeCallFn)(int, char*, int);
typedef void(__cdecl* SdiClearCallsFn)(void);
typedef int(__cdecl* SdiObjectCountFn)(void);
typedef int(__cdecl* SdiGetObjectFn)(int, SdiObject*);
typedef int(__cdecl* SdiDescribeLiveObjectsFn)(char*, int);

#ifdef __cplusplus
}

#include <type_traits>

// The control functions of a loaded scriptable dinput.dll.
struct ScriptableDinput {
    HMODULE module;
    SdiResetFn Reset;
    SdiAddJoystickFn AddJoystick;
    SdiSetAttachedFn SetAttached;
    SdiSetButtonFn SetButton;
    SdiSetHatFn SetHat;
    SdiSetHatCountFn SetHatCount;
    SdiSetFailureFn SetFailure;
    SdiLoseAcquisitionFn LoseAcquisition;
    SdiIgnoreEnumStopFn IgnoreEnumStop;
    SdiCallCountFn CallCount;
    SdiGetCallFn CallAt;
    SdiDescribeCallFn DescribeCall;
    SdiClearCallsFn ClearCalls;
    SdiObjectCountFn ObjectCount;
    SdiGetObjectFn ObjectAt;
    SdiDescribeLiveObjectsFn DescribeLiveObjects;
};

// Fills api from a loaded dinput.dll; false when that DLL is not the scriptable one.
inline bool LoadScriptableDinput(HMODULE module, ScriptableDinput* api)
{
    if (!module)
        return false;
    api->module = module;
    bool complete = true;
    auto find = [&](auto& function, const char* name) {
        function = reinterpret_cast<typename std::remove_reference<decltype(function)>::type>(
            reinterpret_cast<void*>(GetProcAddress(module, name)));
        complete = complete && function != nullptr;
    };
    find(api->Reset, "SdiReset");
    find(api->AddJoystick, "SdiAddJoystick");
    find(api->SetAttached, "SdiSetAttached");
    find(api->SetButton, "SdiSetButton");
    find(api->SetHat, "SdiSetHat");
    find(api->SetHatCount, "SdiSetHatCount");
    find(api->SetFailure, "SdiSetFailure");
    find(api->LoseAcquisition, "SdiLoseAcquisition");
    find(api->IgnoreEnumStop, "SdiIgnoreEnumStop");
    find(api->CallCount, "SdiCallCount");
    find(api->CallAt, "SdiGetCall");
    find(api->DescribeCall, "SdiDescribeCall");
    find(api->ClearCalls, "SdiClearCalls");
    find(api->ObjectCount, "SdiObjectCount");
    find(api->ObjectAt, "SdiGetObject");
    find(api->DescribeLiveObjects, "SdiDescribeLiveObjects");
    return complete;
}
#endif

// The scriptable DirectInput (see scriptable_dinput.h): DirectInput 7's ANSI interfaces over
// joysticks that a test sets up, with every call recorded.
//
// Objects are never freed: they live in fixed pools until the next SdiReset, so that a call on
// an object whose references are all released is recorded (afterRelease) instead of crashing.
#define DIRECTINPUT_VERSION 0x0700
#include "scriptable_dinput.h"

#include <dinput.h>
#include <stdio.h>
#include <string.h>

namespace {

// Each joystick has this many button bytes; a read copies them whole into DIJOYSTATE2's
// rgbButtons, and its record keeps them as four 32-bit masks.
constexpr int kButtons = 128;
// The most times DirectInputCreateA can succeed between resets; each success takes the next Input
// of inputPool.
constexpr int kMaxInputs = 16;
constexpr long kNoFailure = 0;

// A joystick a test added with SdiAddJoystick. It keeps its index for good; only its place in
// state.attached changes when the ports are set again.
struct Joystick {
    char name[SdiNameSize];    // may fill all 260 characters without a terminator
    BYTE buttons[kButtons];
    // Indexed by method. A nonzero entry is what that method answers on this joystick's devices
    // instead of doing its work (see InjectedFailure).
    HRESULT failures[SdiMethodEnd];
    // Counts the device objects made on this joystick, so the first is named joyN and the later
    // ones joyN.2, joyN.3 and so on.
    int devicesMade;    // names the next device object of this joystick
};

// One entry of the record. The detail sits outside SdiCall, so SdiGetCall copies out only the
// public part.
struct CallRecord {
    SdiCall call;
    char detail[64];    // the module file of an instance handle, the class of a window
};

class Input;
class Device;

// Everything SdiReset wipes with one memset: joysticks, ports, failures, objects and the record.
// The Device and Input pools sit outside it.
struct State {
    Joystick joysticks[SdiMaxJoysticks];
    int joystickCount;
    // The joysticks plugged in, in enumeration order (their ports); the others are unplugged.
    int attached[SdiMaxJoysticks];
    int attachedCount;
    HRESULT globalFailures[SdiMethodEnd];    // DirectInputCreate and EnumDevices
    bool ignoreEnumStop;
    // Shares its indices with devicePool: object i, when it is a device, is served by
    // devicePool[i].
    SdiObject objects[SdiMaxObjects];
    int objectCount;
    // Counts DirectInputCreateA's objects. It picks the Input slot and the suffix of the name
    // "dinput.N".
    int inputsMade;
    int devicesMade;
    CallRecord calls[SdiMaxCalls];
    int callCount;
};

// A global, so it starts zeroed and the first use needs no SdiReset.
State state;

// --- the record ---

int BeginCall(int method, int object, int joystick)
{
    // Past the limit the call still runs and answers, but leaves no trace, because every setter
    // below ignores the index -1.
    if (state.callCount >= SdiMaxCalls)
        return -1;    // the record keeps the first SdiMaxCalls calls
    CallRecord& record = state.calls[state.callCount];
    // Zeroing leaves unset arguments at 0, the detail empty and the result 0.
    memset(&record, 0, sizeof record);
    record.call.method = method;
    record.call.object = object;
    record.call.joystick = joystick;
    // A call counts as made after release when its object has no reference left. That includes
    // every object from before an SdiReset, which zeroes them all.
    record.call.afterRelease = object >= 0 && state.objects[object].references <= 0;
    return state.callCount++;
}

void SetArg(int call, int which, unsigned long value)
{
    if (call >= 0)
        state.calls[call].call.args[which] = value;
}

void SetDetail(int call, const char* text)
{
    // lstrcpynA cuts the text to 63 characters and always ends it with a terminator.
    if (call >= 0)
        lstrcpynA(state.calls[call].detail, text, sizeof state.calls[call].detail);
}

long EndCall(int call, long result)
{
    if (call >= 0)
        state.calls[call].call.result = result;
    // Answering the result lets each method end with return EndCall(call, result).
    return result;
}

// --- objects ---

int NewObject(bool isDevice, int joystick)
{
    // When the pool is full nothing is made, and callers answer DIERR_OUTOFMEMORY.
    if (state.objectCount >= SdiMaxObjects)
        return -1;
    int index = state.objectCount++;
    SdiObject& object = state.objects[index];
    memset(&object, 0, sizeof object);
    object.isDevice = isDevice;
    object.joystick = joystick;
    // The creator's reference. The object is live while references stays above zero.
    object.references = 1;
    if (!isDevice) {
        // Counted over all inputs: the first DirectInputCreateA makes "dinput", the third
        // "dinput.3".
        int made = ++state.inputsMade;
        if (made == 1)
            snprintf(object.name, sizeof object.name, "dinput");
        else
            snprintf(object.name, sizeof object.name, "dinput.%d", made);
    } else {
        // Counted per joystick: the first device on joystick 1 is "joy1", the second "joy1.2".
        int made = ++state.joysticks[joystick].devicesMade;
        if (made == 1)
            snprintf(object.name, sizeof object.name, "joy%d", joystick);
        else
            snprintf(object.name, sizeof object.name, "joy%d.%d", joystick, made);
    }
    return index;
}

ULONG AddReference(int object, int method, int joystick)
{
    // Recorded before counting, so afterRelease shows the count from before this AddRef.
    int call = BeginCall(method, object, joystick);
    SdiObject& o = state.objects[object];
    if (o.references > 0)
        ++o.references;    // once released, an object stays dead
    // The record's result is the new count, and it stays 0 for a dead object.
    return static_cast<ULONG>(EndCall(call, o.references));
}

ULONG ReleaseReference(int object, int method, int joystick)
{
    int call = BeginCall(method, object, joystick);
    SdiObject& o = state.objects[object];
    if (o.references > 0) {
        --o.references;
        // Dropping the last reference of an acquired device unacquires it and marks
        // releasedWhileAcquired, which a test can read through SdiGetObject.
        if (o.references == 0 && o.acquired) {
            o.releasedWhileAcquired = 1;
            o.acquired = 0;
        }
    }
    return static_cast<ULONG>(EndCall(call, o.references));
}

// As on Windows, a joystick's instance GUID goes with its port, its place in the enumeration:
// {5641524A-4A4F-5900-8000-0000000000nn}, "VARJOY" and the place.
GUID InstanceGuidAt(int place)
{
    // The GUID depends on the place alone. After SdiSetAttached reorders the ports, the same GUID
    // names whichever joystick now sits there.
    return {0x5641524A, 0x4A4F, 0x5900, {0x80, 0, 0, 0, 0, 0, 0, static_cast<BYTE>(place)}};
}

int JoystickOfGuid(REFGUID guid)
{
    // Only plugged places are searched, so the GUID of an unplugged port finds nothing and
    // CreateDevice answers DIERR_DEVICENOTREG.
    for (int place = 0; place < state.attachedCount; ++place) {
        if (IsEqualGUID(guid, InstanceGuidAt(place)))
            return state.attached[place];
    }
    return -1;
}

bool IsAttached(int joystick)
{
    for (int place = 0; place < state.attachedCount; ++place) {
        if (state.attached[place] == joystick)
            return true;
    }
    return false;
}

HRESULT InjectedFailure(int joystick, int method)
{
    // Joystick -1 picks the failures of DirectInputCreate and EnumDevices. A zero entry means the
    // call runs normally.
    if (joystick < 0)
        return state.globalFailures[method];
    return state.joysticks[joystick].failures[method];
}

// Puts the window's class into the record's detail, or "null" or "not a window", for
// SetCooperativeLevel's description.
void DescribeWindow(int call, HWND window)
{
    char className[64] = "";
    if (!window)
        SetDetail(call, "null");
    else if (!IsWindow(window) || !GetClassNameA(window, className, sizeof className))
        SetDetail(call, "not a window");
    else
        SetDetail(call, className);
}

// The predefined extended joystick format, as DirectInput's own c_dfDIJoystick2 lays it out.
bool IsJoystick2Layout(const DIDATAFORMAT* format)
{
    // The header's sizes are compared as fixed numbers. 272 is sizeof(DIJOYSTATE2), the only size
    // GetDeviceState takes.
    const DIDATAFORMAT& reference = c_dfDIJoystick2;
    if (format->dwSize != 24 || format->dwObjSize != 16 || format->dwFlags != DIDF_ABSAXIS ||
        format->dwDataSize != 272 || format->dwNumObjs != reference.dwNumObjs || !format->rgodf)
        return false;
    for (DWORD i = 0; i < reference.dwNumObjs; ++i) {
        const DIOBJECTDATAFORMAT& a = format->rgodf[i];
        const DIOBJECTDATAFORMAT& b = reference.rgodf[i];
        // Two object entries match when neither has a GUID, or when both point at equal GUIDs. The
        // pointers themselves are not compared.
        bool sameGuid = (!a.pguid && !b.pguid) || (a.pguid && b.pguid && IsEqualGUID(*a.pguid, *b.pguid));
        if (!sameGuid || a.dwOfs != b.dwOfs || a.dwType != b.dwType || a.dwFlags != b.dwFlags)
            return false;
    }
    return true;
}

// --- IDirectInputDeviceA ---

class Device : public IDirectInputDeviceA {
public:
    // Index into state.objects, set by CreateDevice. It is -1 only for pool entries never handed
    // out.
    int object = -1;

    int Joy() const { return state.objects[object].joystick; }
    SdiObject& Info() { return state.objects[object]; }
    // Records the call and answers DIERR_UNSUPPORTED, without looking at injected failures.
    long Unsupported(int method) { return EndCall(BeginCall(method, object, Joy()), DIERR_UNSUPPORTED); }

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        int call = BeginCall(SdiDeviceQueryInterface, object, Joy());
        if (!out)
            return EndCall(call, E_POINTER);
        if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDirectInputDeviceA)) {
            // SdiDescribeCall turns the code 1 or 3 back into the interface's name.
            SetArg(call, 0, IsEqualGUID(iid, IID_IUnknown) ? 1 : 3);
            // As in AddReference, a dead object is not revived, but no separate AddRef call is
            // recorded.
            if (Info().references > 0)
                ++Info().references;
            *out = this;
            return EndCall(call, S_OK);
        }
        *out = nullptr;
        return EndCall(call, E_NOINTERFACE);
    }
    STDMETHOD_(ULONG, AddRef)() override { return AddReference(object, SdiDeviceAddRef, Joy()); }
    STDMETHOD_(ULONG, Release)() override { return ReleaseReference(object, SdiDeviceRelease, Joy()); }
    STDMETHOD(GetCapabilities)(LPDIDEVCAPS) override { return Unsupported(SdiGetCapabilities); }
    STDMETHOD(EnumObjects)(LPDIENUMDEVICEOBJECTSCALLBACKA, LPVOID, DWORD) override
    {
        return Unsupported(SdiEnumObjects);
    }
    STDMETHOD(GetProperty)(REFGUID, LPDIPROPHEADER) override { return Unsupported(SdiGetProperty); }
    STDMETHOD(SetProperty)(REFGUID, LPCDIPROPHEADER) override { return Unsupported(SdiSetProperty); }
    STDMETHOD(Acquire)() override
    {
        int call = BeginCall(SdiAcquire, object, Joy());
        // The checks run in this order: an injected failure wins over everything, then an
        // unplugged joystick, then a missing data format, then DI_NOEFFECT for a device already
        // acquired. The cooperative level is never consulted.
        if (HRESULT failure = InjectedFailure(Joy(), SdiAcquire))
            return EndCall(call, failure);
        if (!IsAttached(Joy()))
            return EndCall(call, DIERR_INPUTLOST);    // unplugged
        if (!Info().dataFormatSet)
            return EndCall(call, DIERR_INVALIDPARAM);
        if (Info().acquired)
            return EndCall(call, DI_NOEFFECT);
        Info().acquired = 1;
        // A fresh acquisition forgets any earlier loss.
        lostAcquisition = false;
        return EndCall(call, DI_OK);
    }
    STDMETHOD(Unacquire)() override
    {
        int call = BeginCall(SdiUnacquire, object, Joy());
        if (!Info().acquired)
            return EndCall(call, DI_NOEFFECT);
        Info().acquired = 0;
        lostAcquisition = false;    // given up, not taken away: reads say "not acquired"
        return EndCall(call, DI_OK);
    }
    STDMETHOD(GetDeviceState)(DWORD size, LPVOID data) override
    {
        int call = BeginCall(SdiGetDeviceState, object, Joy());
        SetArg(call, 0, size);
        // The record keeps the size asked for and whether a buffer came; args 2 to 5 then get the
        // held buttons.
        SetArg(call, 1, data != nullptr);
        if (HRESULT failure = InjectedFailure(Joy(), SdiGetDeviceState))
            return EndCall(call, failure);
        // Only a set data format and a buffer of exactly sizeof(DIJOYSTATE2) pass. This is checked
        // before the joystick is, so an unplugged joystick read with bad arguments answers
        // DIERR_INVALIDPARAM.
        if (!Info().dataFormatSet || size != sizeof(DIJOYSTATE2) || !data)
            return EndCall(call, DIERR_INVALIDPARAM);
        if (!IsAttached(Joy()))
            return EndCall(call, DIERR_INPUTLOST);    // unplugged
        if (!Info().acquired)
            return EndCall(call, lostAcquisition ? DIERR_INPUTLOST : DIERR_NOTACQUIRED);
        DIJOYSTATE2 joystate;
        memset(&joystate, 0, sizeof joystate);
        for (int i = 0; i < 4; ++i)
            joystate.rgdwPOV[i] = 0xFFFFFFFF;    // hats centred
        const BYTE* buttons = state.joysticks[Joy()].buttons;
        // The button bytes pass through exactly as SdiSetButton set them; all axes and sliders
        // stay zero.
        memcpy(joystate.rgbButtons, buttons, kButtons);
        memcpy(data, &joystate, sizeof joystate);
        // The buttons held, as four 32-bit masks, so that the record shows what was read.
        for (int b = 0; b < kButtons; ++b) {
            // Any nonzero byte counts as held. For example, button 37 sets bit 5 of args[3].
            // Nothing is set when the record is full.
            if (buttons[b] && call >= 0)
                state.calls[call].call.args[2 + b / 32] |= 1ul << (b % 32);
        }
        return EndCall(call, DI_OK);
    }
    STDMETHOD(GetDeviceData)(DWORD, LPDIDEVICEOBJECTDATA, LPDWORD, DWORD) override
    {
        return Unsupported(SdiGetDeviceData);
    }
    STDMETHOD(SetDataFormat)(LPCDIDATAFORMAT format) override
    {
        int call = BeginCall(SdiSetDataFormat, object, Joy());
        if (format) {
            // Recorded before any check, so even a refused or failing call shows the format it
            // got. With a null format the args stay 0, which the description shows as "null".
            SetArg(call, 0, format->dwSize);
            SetArg(call, 1, format->dwObjSize);
            SetArg(call, 2, format->dwFlags);
            SetArg(call, 3, format->dwDataSize);
            SetArg(call, 4, format->dwNumObjs);
            SetArg(call, 5, IsJoystick2Layout(format) ? 2 : 1);
        }
        if (HRESULT failure = InjectedFailure(Joy(), SdiSetDataFormat))
            return EndCall(call, failure);
        // Refused while acquired, but only after the injected failure has had its turn.
        if (Info().acquired)
            return EndCall(call, DIERR_ACQUIRED);
        // This DirectInput speaks the extended joystick state only.
        if (!format || !IsJoystick2Layout(format))
            return EndCall(call, DIERR_INVALIDPARAM);
        // Only SdiReset, by zeroing the object, clears this; a later refused format leaves it set.
        Info().dataFormatSet = 1;
        return EndCall(call, DI_OK);
    }
    STDMETHOD(SetEventNotification)(HANDLE) override { return Unsupported(SdiSetEventNotification); }
    STDMETHOD(SetCooperativeLevel)(HWND window, DWORD flags) override
    {
        int call = BeginCall(SdiSetCooperativeLevel, object, Joy());
        // The record keeps the raw handle and flags.
        SetArg(call, 0, reinterpret_cast<unsigned long>(window));
        SetArg(call, 1, flags);
        // Described before the failure check, so the record names the window even when the call
        // fails.
        DescribeWindow(call, window);
        if (HRESULT failure = InjectedFailure(Joy(), SdiSetCooperativeLevel))
            return EndCall(call, failure);
        bool exclusive = flags & DISCL_EXCLUSIVE, shared = flags & DISCL_NONEXCLUSIVE;
        bool foreground = flags & DISCL_FOREGROUND, background = flags & DISCL_BACKGROUND;
        // Exactly one flag of each pair is needed. DISCL_NONEXCLUSIVE | DISCL_BACKGROUND passes;
        // both exclusive flags together, or neither foreground nor background, answer
        // DIERR_INVALIDPARAM.
        if (exclusive == shared || foreground == background)
            return EndCall(call, DIERR_INVALIDPARAM);
        // As DirectInput: a foreground or exclusive level needs a top-level window.
        if ((foreground || exclusive) &&
            (!window || !IsWindow(window) || (GetWindowLongA(window, GWL_STYLE) & WS_CHILD)))
            return EndCall(call, E_HANDLE);
        // Only a successful call stores the flags; Acquire and GetDeviceState do not read them.
        Info().cooperativeFlags = flags;
        return EndCall(call, DI_OK);
    }
    STDMETHOD(GetObjectInfo)(LPDIDEVICEOBJECTINSTANCEA, DWORD, DWORD) override
    {
        return Unsupported(SdiGetObjectInfo);
    }
    STDMETHOD(GetDeviceInfo)(LPDIDEVICEINSTANCEA) override { return Unsupported(SdiGetDeviceInfo); }
    STDMETHOD(RunControlPanel)(HWND, DWORD) override { return Unsupported(SdiDeviceRunControlPanel); }
    STDMETHOD(Initialize)(HINSTANCE, DWORD, REFGUID) override
    {
        return Unsupported(SdiDeviceInitialize);
    }

    // Set by SdiLoseAcquisition and cleared by Acquire, Unacquire, CreateDevice and SdiReset.
    bool lostAcquisition = false;
};

// One Device per object slot, addressed by the object's index; the slots that inputs use stay
// idle.
Device devicePool[SdiMaxObjects];

// --- IDirectInputA ---

class Input : public IDirectInputA {
public:
    int object = -1;

    // Calls on DirectInput itself are recorded with joystick -1.
    long Unsupported(int method) { return EndCall(BeginCall(method, object, -1), DIERR_UNSUPPORTED); }

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        int call = BeginCall(SdiInputQueryInterface, object, -1);
        if (!out)
            return EndCall(call, E_POINTER);
        if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDirectInputA)) {
            // SdiDescribeCall shows code 2 as IID_IDirectInputA.
            SetArg(call, 0, IsEqualGUID(iid, IID_IUnknown) ? 1 : 2);
            if (state.objects[object].references > 0)
                ++state.objects[object].references;
            *out = this;
            return EndCall(call, S_OK);
        }
        *out = nullptr;
        return EndCall(call, E_NOINTERFACE);
    }
    STDMETHOD_(ULONG, AddRef)() override { return AddReference(object, SdiInputAddRef, -1); }
    STDMETHOD_(ULONG, Release)() override { return ReleaseReference(object, SdiInputRelease, -1); }
    STDMETHOD(CreateDevice)(REFGUID guid, LPDIRECTINPUTDEVICEA* out, LPUNKNOWN outer) override
    {
        // Resolved before the record begins, so the call is filed under the joystick; -1 for a
        // GUID that matches no plugged port.
        int joystick = JoystickOfGuid(guid);
        int call = BeginCall(SdiCreateDevice, object, joystick);
        SetArg(call, 0, static_cast<unsigned long>(joystick));
        SetArg(call, 1, reinterpret_cast<unsigned long>(outer));
        // A null out answers before *out is touched.
        if (!out)
            return EndCall(call, E_POINTER);
        *out = nullptr;
        // An unknown GUID answers before injected failures, because those belong to a joystick and
        // need one to look up.
        if (joystick < 0)
            return EndCall(call, DIERR_DEVICENOTREG);
        if (HRESULT failure = InjectedFailure(joystick, SdiCreateDevice))
            return EndCall(call, failure);
        if (outer)
            return EndCall(call, DIERR_NOAGGREGATION);
        int created = NewObject(true, joystick);
        if (created < 0)
            return EndCall(call, DIERR_OUTOFMEMORY);
        Device& device = devicePool[created];
        device.object = created;
        // A pool slot used again after SdiReset must not keep an old loss.
        device.lostAcquisition = false;
        // Stored plus one so that 0 means nothing was made; ObjectName takes the one away again.
        SetArg(call, 2, static_cast<unsigned long>(created + 1));
        *out = &device;
        return EndCall(call, DI_OK);
    }
    STDMETHOD(EnumDevices)(DWORD type, LPDIENUMDEVICESCALLBACKA callback, LPVOID context,
                           DWORD flags) override
    {
        int call = BeginCall(SdiEnumDevices, object, -1);
        SetArg(call, 0, type);
        SetArg(call, 1, flags);
        // 0 for a null context, 1 when the context is this object, 2 for any other pointer.
        SetArg(call, 2, context == nullptr ? 0 : context == static_cast<IDirectInputA*>(this) ? 1 : 2);
        SetArg(call, 3, callback != nullptr);
        if (HRESULT failure = InjectedFailure(-1, SdiEnumDevices))
            return EndCall(call, failure);
        if (!callback)
            return EndCall(call, DIERR_INVALIDPARAM);
        // Type 0 enumerates everything. Any other type that is not the joystick type gets DI_OK
        // without a single callback.
        if (type != 0 && GET_DIDEVICE_TYPE(type) != DIDEVTYPE_JOYSTICK)
            return EndCall(call, DI_OK);    // no keyboards, mice or other devices here
        // Walks the places in order, so the callback sees joysticks in port order, each with its
        // place's GUID.
        for (int place = 0; place < state.attachedCount; ++place) {
            int i = state.attached[place];
            const Joystick& joystick = state.joysticks[i];
            DIDEVICEINSTANCEA instance;
            memset(&instance, 0, sizeof instance);
            instance.dwSize = sizeof instance;
            instance.guidInstance = InstanceGuidAt(place);
            instance.guidProduct = InstanceGuidAt(place);
            // The product GUID differs from the instance GUID only in the low 16 bits of Data1,
            // which are inverted.
            instance.guidProduct.Data1 ^= 0xFFFF;
            instance.dwDevType = DIDEVTYPE_JOYSTICK | (DIDEVTYPEJOYSTICK_TRADITIONAL << 8);
            memcpy(instance.tszInstanceName, joystick.name, sizeof instance.tszInstanceName);
            memcpy(instance.tszProductName, joystick.name, sizeof instance.tszProductName);
            // Each callback is a record entry of its own, with no object and the reported
            // joystick; its result is the callback's answer.
            int callbackCall = BeginCall(SdiEnumCallback, -1, i);
            BOOL answer = callback(&instance, context);
            EndCall(callbackCall, answer);
            // With SdiIgnoreEnumStop set, DIENUM_STOP is still recorded, but the walk goes on to
            // the last port.
            if (answer == DIENUM_STOP && !state.ignoreEnumStop)
                break;
        }
        return EndCall(call, DI_OK);
    }
    STDMETHOD(GetDeviceStatus)(REFGUID) override { return Unsupported(SdiGetDeviceStatus); }
    STDMETHOD(RunControlPanel)(HWND, DWORD) override { return Unsupported(SdiInputRunControlPanel); }
    STDMETHOD(Initialize)(HINSTANCE, DWORD) override { return Unsupported(SdiInputInitialize); }
};

// Addressed by order of creation (inputsMade minus one), not by object index.
Input inputPool[kMaxInputs];

// --- descriptions ---

const char* MethodName(int method)
{
    // The input and device forms share a name; the object prefix in SdiDescribeCall tells them
    // apart.
    switch (method) {
    case SdiDirectInputCreate: return "DirectInputCreateA";
    case SdiInputQueryInterface: case SdiDeviceQueryInterface: return "QueryInterface";
    case SdiInputAddRef: case SdiDeviceAddRef: return "AddRef";
    case SdiInputRelease: case SdiDeviceRelease: return "Release";
    case SdiCreateDevice: return "CreateDevice";
    case SdiEnumDevices: return "EnumDevices";
    case SdiGetDeviceStatus: return "GetDeviceStatus";
    case SdiInputRunControlPanel: case SdiDeviceRunControlPanel: return "RunControlPanel";
    case SdiInputInitialize: case SdiDeviceInitialize: return "Initialize";
    case SdiEnumCallback: return "callback";
    case SdiGetCapabilities: return "GetCapabilities";
    case SdiEnumObjects: return "EnumObjects";
    case SdiGetProperty: return "GetProperty";
    case SdiSetProperty: return "SetProperty";
    case SdiAcquire: return "Acquire";
    case SdiUnacquire: return "Unacquire";
    case SdiGetDeviceState: return "GetDeviceState";
    case SdiGetDeviceData: return "GetDeviceData";
    case SdiSetDataFormat: return "SetDataFormat";
    case SdiSetEventNotification: return "SetEventNotification";
    case SdiSetCooperativeLevel: return "SetCooperativeLevel";
    case SdiGetObjectInfo: return "GetObjectInfo";
    case SdiGetDeviceInfo: return "GetDeviceInfo";
    default: return "?";
    }
}

const char* ResultName(long result, char* buffer, size_t size)
{
    switch (static_cast<HRESULT>(result)) {
    case DI_OK: return "DI_OK";
    case DI_NOEFFECT: return "DI_NOEFFECT";
    case DIERR_GENERIC: return "DIERR_GENERIC";
    case DIERR_NOTACQUIRED: return "DIERR_NOTACQUIRED";
    case DIERR_INPUTLOST: return "DIERR_INPUTLOST";
    case DIERR_INVALIDPARAM: return "DIERR_INVALIDPARAM";
    case DIERR_UNSUPPORTED: return "DIERR_UNSUPPORTED";
    case DIERR_DEVICENOTREG: return "DIERR_DEVICENOTREG";
    case DIERR_ACQUIRED: return "DIERR_ACQUIRED";
    case DIERR_OTHERAPPHASPRIO: return "DIERR_OTHERAPPHASPRIO";
    case DIERR_OLDDIRECTINPUTVERSION: return "DIERR_OLDDIRECTINPUTVERSION";
    case DIERR_BETADIRECTINPUTVERSION: return "DIERR_BETADIRECTINPUTVERSION";
    case DIERR_NOAGGREGATION: return "DIERR_NOAGGREGATION";
    case DIERR_OUTOFMEMORY: return "DIERR_OUTOFMEMORY";
    case E_NOINTERFACE: return "E_NOINTERFACE";
    case E_POINTER: return "E_POINTER";
    case E_HANDLE: return "E_HANDLE";
    default:
        // An unknown result is written as hex into the caller's buffer, which must outlive the use
        // of the answer. "0x" plus eight digits fits the 16 bytes SdiDescribeCall passes.
        snprintf(buffer, size, "0x%08lx", static_cast<unsigned long>(result));
        return buffer;
    }
}

const char* ObjectName(unsigned long objectPlusOne)
{
    // Takes the object index plus one, as the record stores it. 0, or a value past the objects
    // made, answers "nothing".
    if (objectPlusOne == 0 || objectPlusOne > static_cast<unsigned long>(state.objectCount))
        return "nothing";
    return state.objects[objectPlusOne - 1].name;
}

HRESULT AcceptVersion(DWORD version)
{
    // For example, 0x0500 is accepted, 0x0200 answers DIERR_NOTINITIALIZED and 0x0800
    // DIERR_OLDDIRECTINPUTVERSION.
    if (version < 0x0300)
        return DIERR_NOTINITIALIZED;
    if (version > 0x0700)
        return DIERR_OLDDIRECTINPUTVERSION;    // this DirectInput is version 7
    return DI_OK;
}

}  // namespace

// --- DirectInput's export ---

extern "C" HRESULT WINAPI DirectInputCreateA(HINSTANCE instance, DWORD version,
                                             LPDIRECTINPUTA* out, LPUNKNOWN outer)
{
    int call = BeginCall(SdiDirectInputCreate, -1, -1);
    SetArg(call, 0, reinterpret_cast<unsigned long>(instance));
    SetArg(call, 1, version);
    SetArg(call, 2, reinterpret_cast<unsigned long>(outer));
    // The path stays empty unless GetModuleFileNameA succeeds, and the instance check below relies
    // on that.
    char path[MAX_PATH] = "";
    if (!instance) {
        SetDetail(call, "null");
    } else if (GetModuleFileNameA(instance, path, sizeof path) == 0) {
        SetDetail(call, "not a module");
    } else {
        // Only the file name after the last backslash goes into the detail, cut to 63 characters.
        const char* slash = strrchr(path, '\\');
        SetDetail(call, slash ? slash + 1 : path);
    }
    // The checks run in this order: null out, injected failure, bad instance, version,
    // aggregation, then the limits.
    if (!out)
        return EndCall(call, E_POINTER);
    *out = nullptr;
    if (HRESULT failure = InjectedFailure(-1, SdiDirectInputCreate))
        return EndCall(call, failure);
    if (!instance || !path[0])
        return EndCall(call, DIERR_INVALIDPARAM);
    if (HRESULT refused = AcceptVersion(version))
        return EndCall(call, refused);
    if (outer)
        return EndCall(call, DIERR_NOAGGREGATION);
    // Checked before NewObject, so inputPool is never indexed past its end and a refusal here
    // makes no object.
    if (state.inputsMade >= kMaxInputs)
        return EndCall(call, DIERR_OUTOFMEMORY);
    int created = NewObject(false, -1);
    if (created < 0)
        return EndCall(call, DIERR_OUTOFMEMORY);
    // NewObject has just raised inputsMade, so the newest Input is at inputsMade minus one.
    Input& input = inputPool[state.inputsMade - 1];
    input.object = created;
    SetArg(call, 3, static_cast<unsigned long>(created + 1));
    *out = &input;
    return EndCall(call, DI_OK);
}

// --- the control functions ---

extern "C" {

void __cdecl SdiReset(void)
{
    // An object from before keeps its index: a call on it finds no references and is recorded
    // as made after release.
    memset(&state, 0, sizeof state);
    // lostAcquisition lives in the device pool, outside state, so it is cleared by hand. Every old
    // Device and Input keeps its object index.
    for (Device& device : devicePool)
        device.lostAcquisition = false;
}

int __cdecl SdiAddJoystick(const char* name)
{
    if (!name || state.joystickCount >= SdiMaxJoysticks)
        return -1;
    size_t length = strlen(name);
    // A name of exactly SdiNameSize characters is accepted; a longer one is refused.
    if (length > SdiNameSize)
        return -1;
    int index = state.joystickCount++;
    Joystick& joystick = state.joysticks[index];
    memset(&joystick, 0, sizeof joystick);
    memcpy(joystick.name, name, length);    // 260 characters leave no room for a terminator
    // A new joystick is plugged in at once, at the port after those already plugged.
    state.attached[state.attachedCount++] = index;
    return index;
}

int __cdecl SdiSetAttached(const int* joysticks, int count)
{
    // Every check runs before any change, so a refused list leaves the ports as they were. A count
    // of 0 unplugs every joystick.
    if (count < 0 || count > state.joystickCount || (count > 0 && !joysticks))
        return 0;
    for (int i = 0; i < count; ++i) {
        if (joysticks[i] < 0 || joysticks[i] >= state.joystickCount)
            return 0;
        for (int j = 0; j < i; ++j) {
            if (joysticks[j] == joysticks[i])
                return 0;
        }
    }
    // For example, {2, 0} puts joystick 2 at place 0 and joystick 0 at place 1, and their GUIDs
    // and enumeration order follow.
    for (int i = 0; i < count; ++i)
        state.attached[i] = joysticks[i];
    state.attachedCount = count;
    return 1;
}

int __cdecl SdiSetButton(int joystick, int button, unsigned char value)
{
    if (joystick < 0 || joystick >= state.joystickCount || button < 0 || button >= kButtons)
        return 0;
    // Any byte is stored as it is; in a read's record, any nonzero value counts as held.
    state.joysticks[joystick].buttons[button] = value;
    return 1;
}

int __cdecl SdiSetFailure(int joystick, int method, long result)
{
    // Method 0 and anything from SdiMethodEnd up are refused. A result of 0 clears the failure.
    if (method <= 0 || method >= SdiMethodEnd)
        return 0;
    if (joystick < 0) {
        state.globalFailures[method] = result;
        return 1;
    }
    if (joystick >= state.joystickCount)
        return 0;
    state.joysticks[joystick].failures[method] = result;
    return 1;
}

int __cdecl SdiLoseAcquisition(int joystick)
{
    if (joystick < 0 || joystick >= state.joystickCount)
        return 0;
    // Only devices of this joystick that are acquired now lose anything, and their next reads
    // answer DIERR_INPUTLOST. The answer is 1 even when no device matched.
    for (int i = 0; i < state.objectCount; ++i) {
        SdiObject& object = state.objects[i];
        if (object.isDevice && object.joystick == joystick && object.acquired) {
            object.acquired = 0;
            devicePool[i].lostAcquisition = true;
        }
    }
    return 1;
}

void __cdecl SdiIgnoreEnumStop(int ignore) { state.ignoreEnumStop = ignore != 0; }

int __cdecl SdiCallCount(void) { return state.callCount; }

int __cdecl SdiGetCall(int index, SdiCall* call)
{
    if (index < 0 || index >= state.callCount || !call)
        return 0;
    *call = state.calls[index].call;
    return 1;
}

int __cdecl SdiDescribeCall(int index, char* text, int size)
{
    if (!text || size <= 0)
        return 0;
    // The text is emptied before the index check, so a bad index still leaves an empty string.
    text[0] = '\0';
    if (index < 0 || index >= state.callCount)
        return 0;
    const CallRecord& record = state.calls[index];
    const SdiCall& c = record.call;
    const unsigned long* a = c.args;
    char target[48] = "";
    if (c.object >= 0)
        snprintf(target, sizeof target, "%s.", state.objects[c.object].name);
    char arguments[160] = "";
    char resultBuffer[16];
    const char* result = ResultName(c.result, resultBuffer, sizeof resultBuffer);
    char tail[512] = "";
    // Each method decodes its own arguments. The others show only name and result, such as
    // "joy0.Acquire() = DI_OK".
    switch (c.method) {
    case SdiDirectInputCreate:
        // For example, "DirectInputCreateA(game.exe, 0x0700, outer null) = DI_OK -> dinput".
        snprintf(arguments, sizeof arguments, "%s, 0x%04lx, outer %s", record.detail, a[1],
                 a[2] ? "set" : "null");
        if (a[3])
            snprintf(tail, sizeof tail, " -> %s", ObjectName(a[3]));
        break;
    case SdiInputQueryInterface:
    case SdiDeviceQueryInterface:
        snprintf(arguments, sizeof arguments, "%s",
                 a[0] == 1 ? "IID_IUnknown" : a[0] == 2 ? "IID_IDirectInputA"
                 : a[0] == 3 ? "IID_IDirectInputDeviceA" : "other");
        break;
    case SdiInputAddRef:
    case SdiInputRelease:
    case SdiDeviceAddRef:
    case SdiDeviceRelease:
        // Reference counts are shown in decimal, such as "dinput.Release() = 0".
        snprintf(resultBuffer, sizeof resultBuffer, "%ld", c.result);
        result = resultBuffer;
        break;
    case SdiCreateDevice:
        // The joystick is -1 when the GUID matched no port.
        if (c.joystick >= 0)
            snprintf(arguments, sizeof arguments, "joystick %d, outer %s", c.joystick, a[1] ? "set" : "null");
        else
            snprintf(arguments, sizeof arguments, "unknown guid, outer %s", a[1] ? "set" : "null");
        if (a[2])
            snprintf(tail, sizeof tail, " -> %s", ObjectName(a[2]));
        break;
    case SdiEnumDevices:
        snprintf(arguments, sizeof arguments, "type %lu, %s, context %s, flags 0x%lx", a[0],
                 a[3] ? "callback" : "no callback",
                 a[2] == 0 ? "null" : a[2] == 1 ? "itself" : "other", a[1]);
        break;
    case SdiEnumCallback:
        snprintf(arguments, sizeof arguments, "joystick %d", c.joystick);
        // Any other answer from the callback is shown in decimal.
        result = c.result == DIENUM_CONTINUE ? "DIENUM_CONTINUE"
                 : c.result == DIENUM_STOP   ? "DIENUM_STOP"
                                             : (snprintf(resultBuffer, sizeof resultBuffer, "%ld", c.result), resultBuffer);
        break;
    case SdiSetDataFormat:
        snprintf(arguments, sizeof arguments, "size %lu, objsize %lu, flags 0x%lx, datasize %lu, %lu objects, %s",
                 a[0], a[1], a[2], a[3], a[4],
                 a[5] == 2 ? "c_dfDIJoystick2" : a[5] == 1 ? "another layout" : "null");
        break;
    case SdiSetCooperativeLevel:
        snprintf(arguments, sizeof arguments, "%s, 0x%lx", record.detail, a[1]);
        break;
    case SdiGetDeviceState:
        // For example, "joy1.GetDeviceState(272) = DI_OK, buttons 0 37".
        snprintf(arguments, sizeof arguments, "%lu%s", a[0], a[1] ? "" : ", null");
        for (int b = 0; b < kButtons; ++b) {
            if (a[2 + b / 32] & (1ul << (b % 32))) {
                size_t used = strlen(tail);
                // The first held button brings ", buttons ", and each later one a space before its
                // number.
                snprintf(tail + used, sizeof tail - used, "%s%d", used ? " " : ", buttons ", b);
            }
        }
        break;
    default:
        break;
    }
    int length = snprintf(text, static_cast<size_t>(size), "%s%s%s(%s) = %s%s",
                          c.afterRelease ? "RELEASED " : "", target, MethodName(c.method), arguments,
                          result, tail);
    // snprintf's answer is the length of the full text, which is size or more when the text was
    // cut short; it answers 0 on an error.
    return length < 0 ? 0 : length;
}

// Only the record is cleared. Objects, their names and their references stay, so the names keep
// counting.
void __cdecl SdiClearCalls(void) { state.callCount = 0; }

int __cdecl SdiObjectCount(void) { return state.objectCount; }

int __cdecl SdiGetObject(int index, SdiObject* object)
{
    if (index < 0 || index >= state.objectCount || !object)
        return 0;
    *object = state.objects[index];
    return 1;
}

int __cdecl SdiDescribeLiveObjects(char* text, int size)
{
    if (text && size > 0)
        text[0] = '\0';
    int live = 0;
    size_t used = 0;
    for (int i = 0; i < state.objectCount; ++i) {
        const SdiObject& object = state.objects[i];
        // Objects with no reference are left out.
        if (object.references <= 0)
            continue;
        ++live;
        // Counting goes on after the text is full, so the answer is the number of all live
        // objects.
        if (!text || size <= 0 || used >= static_cast<size_t>(size))
            continue;
        // For example, "dinput (1 reference), joy0 (2 references, acquired)".
        int written = snprintf(text + used, static_cast<size_t>(size) - used, "%s%s (%ld reference%s%s)",
                               used ? ", " : "", object.name, object.references,
                               object.references == 1 ? "" : "s", object.acquired ? ", acquired" : "");
        // used grows by the full length even when the text was cut, so the next round finds used
        // >= size and writes no more.
        if (written > 0)
            used += static_cast<size_t>(written);
    }
    return live;
}

}  // extern "C"

// DirectInput 7's ANSI interfaces over the scripted joysticks (see scriptable_dinput.h):
// DirectInputCreateA, IDirectInputA and IDirectInputDeviceA, every call recorded.
#include <string.h>

#include "machine.h"

using namespace sdi;

namespace {

// Records the window a call was given: "null", or "not a window" when the handle is dead or has no
// class name, or else the class name cut to what the 64-byte buffer holds.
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
    // format must not be null. The header must match fixed values, DIDF_ABSAXIS and the
    // reference's object count before any entry is walked.
    const DIDATAFORMAT& reference = c_dfDIJoystick2;
    if (format->dwSize != 24 || format->dwObjSize != 16 || format->dwFlags != DIDF_ABSAXIS ||
        format->dwDataSize != 272 || format->dwNumObjs != reference.dwNumObjs || !format->rgodf)
        return false;
    for (DWORD i = 0; i < reference.dwNumObjs; ++i) {
        const DIOBJECTDATAFORMAT& a = format->rgodf[i];
        const DIOBJECTDATAFORMAT& b = reference.rgodf[i];
        // GUIDs are compared by value, so a caller's own copy of the table still matches. A null
        // GUID matches only a null one.
        bool sameGuid = (!a.pguid && !b.pguid) || (a.pguid && b.pguid && IsEqualGUID(*a.pguid, *b.pguid));
        if (!sameGuid || a.dwOfs != b.dwOfs || a.dwType != b.dwType || a.dwFlags != b.dwFlags)
            return false;
    }
    return true;
}

// --- IDirectInputDeviceA ---

class Device : public IDirectInputDeviceA {
public:
    // Slot in state.objects, set by CreateDevice. The same index picks this Device in devicePool
    // and keys the per-object arrays of state.
    int object = -1;

    int Joy() const { return state.objects[object].joystick; }
    SdiObject& Info() { return state.objects[object]; }
    bool& LostAcquisition() { return state.lostAcquisition[object]; }
    // Records the call and fails it with DIERR_UNSUPPORTED, without recording any argument.
    long Unsupported(int method) { return EndCall(BeginCall(method, object, Joy()), DIERR_UNSUPPORTED); }

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        int call = BeginCall(SdiDeviceQueryInterface, object, Joy());
        if (!out)
            return EndCall(call, E_POINTER);
        if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDirectInputDeviceA)) {
            // Argument 0 tells which interface was asked for: 1 for IUnknown, 3 for
            // IDirectInputDeviceA. A released device is handed back without its count rising from
            // zero.
            SetArg(call, 0, IsEqualGUID(iid, IID_IUnknown) ? 1 : 3);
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
    STDMETHOD(GetCapabilities)(LPDIDEVCAPS capabilities) override
    {
        int call = BeginCall(SdiGetCapabilities, object, Joy());
        // This runs first so that a device whose window has left the foreground is unacquired
        // before the call looks at it. The other device methods that record arguments do the same.
        ApplyForegroundRule(object);
        SetArg(call, 0, capabilities ? capabilities->dwSize : 0);
        SetArg(call, 1, capabilities != nullptr);
        // An injected failure comes before every check, even before the null pointer check.
        if (HRESULT failure = InjectedFailure(Joy(), SdiGetCapabilities))
            return EndCall(call, failure);
        if (!capabilities)
            return EndCall(call, E_POINTER);
        // DirectInput 3's record or the later one; it needs no data format nor acquisition.
        DWORD size = capabilities->dwSize;
        if (size != sizeof(DIDEVCAPS) && size != sizeof(DIDEVCAPS_DX3))
            return EndCall(call, DIERR_INVALIDPARAM);
        memset(capabilities, 0, size);
        capabilities->dwSize = size;
        capabilities->dwFlags = IsAttached(Joy()) ? DIDC_ATTACHED : 0;
        capabilities->dwDevType = DIDEVTYPE_JOYSTICK | (DIDEVTYPEJOYSTICK_TRADITIONAL << 8);
        capabilities->dwButtons = kButtons;
        // Only the scripted hat count varies here: the button count is fixed and axes are not
        // described.
        capabilities->dwPOVs = static_cast<DWORD>(state.joysticks[Joy()].hatCount);
        SetArg(call, 2, capabilities->dwPOVs);
        return EndCall(call, DI_OK);
    }
    STDMETHOD(EnumObjects)(LPDIENUMDEVICEOBJECTSCALLBACKA, LPVOID, DWORD) override
    {
        return Unsupported(SdiEnumObjects);
    }
    STDMETHOD(GetProperty)(REFGUID, LPDIPROPHEADER) override { return Unsupported(SdiGetProperty); }
    STDMETHOD(SetProperty)(REFGUID, LPCDIPROPHEADER) override { return Unsupported(SdiSetProperty); }
    STDMETHOD(Acquire)() override
    {
        int call = BeginCall(SdiAcquire, object, Joy());
        ApplyForegroundRule(object);
        if (HRESULT failure = InjectedFailure(Joy(), SdiAcquire))
            return EndCall(call, failure);
        // The checks run in this order: injected failure, unplugged, no data format, already
        // acquired (DI_NOEFFECT), window not in front. For example, an unplugged device that has
        // no format reports DIERR_INPUTLOST.
        if (!IsAttached(Joy()))
            return EndCall(call, DIERR_INPUTLOST);    // unplugged
        if (!Info().dataFormatSet)
            return EndCall(call, DIERR_INVALIDPARAM);
        if (Info().acquired)
            return EndCall(call, DI_NOEFFECT);
        // A foreground device while another window is in front.
        if (!WindowInFront(object))
            return EndCall(call, DIERR_OTHERAPPHASPRIO);
        Info().acquired = 1;
        // A fresh acquisition clears any pending loss, so a later read is not told DIERR_INPUTLOST
        // about an older one.
        LostAcquisition() = false;
        return EndCall(call, DI_OK);
    }
    STDMETHOD(Unacquire)() override
    {
        int call = BeginCall(SdiUnacquire, object, Joy());
        ApplyForegroundRule(object);
        if (!Info().acquired)
            return EndCall(call, DI_NOEFFECT);
        Info().acquired = 0;
        LostAcquisition() = false;    // given up, not taken away: reads say "not acquired"
        return EndCall(call, DI_OK);
    }
    STDMETHOD(GetDeviceState)(DWORD size, LPVOID data) override
    {
        int call = BeginCall(SdiGetDeviceState, object, Joy());
        ApplyForegroundRule(object);
        SetArg(call, 0, size);
        SetArg(call, 1, data != nullptr);
        if (HRESULT failure = InjectedFailure(Joy(), SdiGetDeviceState))
            return EndCall(call, failure);
        // The size must be exactly sizeof(DIJOYSTATE2), the only layout that SetDataFormat
        // accepts.
        if (!Info().dataFormatSet || size != sizeof(DIJOYSTATE2) || !data)
            return EndCall(call, DIERR_INVALIDPARAM);
        if (!IsAttached(Joy()))
            return EndCall(call, DIERR_INPUTLOST);    // unplugged
        if (!Info().acquired) {
            // Taken away: the first read says so, the ones after find it merely not acquired.
            if (LostAcquisition()) {
                // The flag is cleared so that the loss is reported once. ApplyForegroundRule at
                // the top may have set it during this same call.
                LostAcquisition() = false;
                return EndCall(call, DIERR_INPUTLOST);
            }
            return EndCall(call, DIERR_NOTACQUIRED);
        }
        DIJOYSTATE2 joystate;
        // Axes and sliders stay zero, because only the hats and buttons come from the script.
        memset(&joystate, 0, sizeof joystate);
        const Joystick& joystick = state.joysticks[Joy()];
        for (int hat = 0; hat < SdiHats; ++hat) {
            joystate.rgdwPOV[hat] = joystick.hats[hat];
            // Each hat's value is also recorded, from argument kHatArgs onward.
            SetArg(call, kHatArgs + hat, joystick.hats[hat]);
        }
        memcpy(joystate.rgbButtons, joystick.buttons, kButtons);
        memcpy(data, &joystate, sizeof joystate);
        // The buttons held, as four 32-bit masks, so that the record shows what was read.
        for (int b = 0; b < kButtons; ++b) {
            // call is checked because the record may be full and the args are written directly.
            // For example, a held button 37 sets bit 5 of argument kButtonArgs + 1.
            if (joystick.buttons[b] && call >= 0)
                state.calls[call].call.args[kButtonArgs + b / 32] |= 1ul << (b % 32);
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
        ApplyForegroundRule(object);
        if (format) {
            SetArg(call, 0, format->dwSize);
            SetArg(call, 1, format->dwObjSize);
            SetArg(call, 2, format->dwFlags);
            SetArg(call, 3, format->dwDataSize);
            SetArg(call, 4, format->dwNumObjs);
            // Argument 5 is 2 for the extended joystick layout and 1 for any other. With a null
            // format, all six arguments stay zero.
            SetArg(call, 5, IsJoystick2Layout(format) ? 2 : 1);
        }
        if (HRESULT failure = InjectedFailure(Joy(), SdiSetDataFormat))
            return EndCall(call, failure);
        // An acquired device keeps its format, and this check comes before the format is judged.
        if (Info().acquired)
            return EndCall(call, DIERR_ACQUIRED);
        // This DirectInput speaks the extended joystick state only.
        if (!format || !IsJoystick2Layout(format))
            return EndCall(call, DIERR_INVALIDPARAM);
        Info().dataFormatSet = 1;
        return EndCall(call, DI_OK);
    }
    STDMETHOD(SetEventNotification)(HANDLE) override { return Unsupported(SdiSetEventNotification); }
    STDMETHOD(SetCooperativeLevel)(HWND window, DWORD flags) override
    {
        int call = BeginCall(SdiSetCooperativeLevel, object, Joy());
        // The raw handle and a description of its window are recorded before any check, so even a
        // failed call shows what was passed.
        SetArg(call, 0, reinterpret_cast<unsigned long>(window));
        SetArg(call, 1, flags);
        DescribeWindow(call, window);
        ApplyForegroundRule(object);
        if (HRESULT failure = InjectedFailure(Joy(), SdiSetCooperativeLevel))
            return EndCall(call, failure);
        // As DirectInput: the level of an acquired device stays until it is unacquired.
        if (Info().acquired)
            return EndCall(call, DIERR_ACQUIRED);
        bool exclusive = flags & DISCL_EXCLUSIVE, shared = flags & DISCL_NONEXCLUSIVE;
        bool foreground = flags & DISCL_FOREGROUND, background = flags & DISCL_BACKGROUND;
        // Exactly one flag of each pair must be set, and both or neither fails. DISCL_NONEXCLUSIVE
        // | DISCL_FOREGROUND passes; DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND does
        // not.
        if (exclusive == shared || foreground == background)
            return EndCall(call, DIERR_INVALIDPARAM);
        // As DirectInput: a foreground or exclusive level needs a top-level window.
        if ((foreground || exclusive) &&
            (!window || !IsWindow(window) || (GetWindowLongA(window, GWL_STYLE) & WS_CHILD)))
            return EndCall(call, E_HANDLE);
        Info().cooperativeFlags = flags;
        state.cooperativeWindow[object] = window;
        // For a foreground level, a hook on the window's thread lets ApplyForegroundRule look at
        // the foreground at most once per 100 ms. When no hook could be set, it looks at every
        // call.
        state.activationsWatched[object] = foreground && WatchActivations(window);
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

};

// One Device per object slot, indexed like state.objects. Slots that hold IDirectInputA objects
// leave their Device unused.
Device devicePool[SdiMaxObjects];

// --- IDirectInputA ---

class Input : public IDirectInputA {
public:
    // Slot in state.objects, set by DirectInputCreateA.
    int object = -1;

    // Recorded with joystick -1, since this interface belongs to no joystick.
    long Unsupported(int method) { return EndCall(BeginCall(method, object, -1), DIERR_UNSUPPORTED); }

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        int call = BeginCall(SdiInputQueryInterface, object, -1);
        if (!out)
            return EndCall(call, E_POINTER);
        if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDirectInputA)) {
            // Argument 0 is 1 for IUnknown and 2 for IDirectInputA.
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
        // Only the instance GUID of an attached joystick maps to one. Any other GUID, product
        // GUIDs included, gives -1.
        int joystick = JoystickOfGuid(guid);
        int call = BeginCall(SdiCreateDevice, object, joystick);
        SetArg(call, 0, static_cast<unsigned long>(joystick));
        SetArg(call, 1, reinterpret_cast<unsigned long>(outer));
        if (!out)
            return EndCall(call, E_POINTER);
        *out = nullptr;
        // *out was nulled just above, so every failure after the null test leaves it null.
        if (joystick < 0)
            return EndCall(call, DIERR_DEVICENOTREG);
        if (HRESULT failure = InjectedFailure(joystick, SdiCreateDevice))
            return EndCall(call, failure);
        // An injected failure for the joystick comes before the aggregation check, and both come
        // before any slot is used.
        if (outer)
            return EndCall(call, DIERR_NOAGGREGATION);
        int created = NewObject(true, joystick);
        if (created < 0)
            return EndCall(call, DIERR_OUTOFMEMORY);
        Device& device = devicePool[created];
        device.object = created;
        // NewObject clears only the SdiObject, so this slot's loss flag and window are reset here.
        device.LostAcquisition() = false;
        state.cooperativeWindow[created] = nullptr;
        // Argument 2 is the new slot plus one.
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
        // Argument 2 classes the context: 0 for null, 1 for this interface itself, 2 for anything
        // else.
        SetArg(call, 2, context == nullptr ? 0 : context == static_cast<IDirectInputA*>(this) ? 1 : 2);
        SetArg(call, 3, callback != nullptr);
        if (HRESULT failure = InjectedFailure(-1, SdiEnumDevices))
            return EndCall(call, failure);
        if (!callback)
            return EndCall(call, DIERR_INVALIDPARAM);
        // Type 0 asks for every kind of device. Any type other than joystick finds nothing and
        // still succeeds.
        if (type != 0 && GET_DIDEVICE_TYPE(type) != DIDEVTYPE_JOYSTICK)
            return EndCall(call, DI_OK);    // no keyboards, mice or other devices here
        for (int place = 0; place < state.attachedCount; ++place) {
            int i = state.attached[place];
            const Joystick& joystick = state.joysticks[i];
            DIDEVICEINSTANCEA instance;
            memset(&instance, 0, sizeof instance);
            instance.dwSize = sizeof instance;
            // The GUIDs come from the place in the attached list, which is how CreateDevice finds
            // the joystick again. The product GUID flips the low 16 bits of Data1, so it never
            // equals an instance GUID.
            instance.guidInstance = InstanceGuidAt(place);
            instance.guidProduct = InstanceGuidAt(place);
            instance.guidProduct.Data1 ^= 0xFFFF;
            instance.dwDevType = DIDEVTYPE_JOYSTICK | (DIDEVTYPEJOYSTICK_TRADITIONAL << 8);
            memcpy(instance.tszInstanceName, joystick.name, sizeof instance.tszInstanceName);
            memcpy(instance.tszProductName, joystick.name, sizeof instance.tszProductName);
            // Each callback is recorded as its own call, with no object, the joystick's index, and
            // the callback's answer as the result.
            int callbackCall = BeginCall(SdiEnumCallback, -1, i);
            BOOL answer = callback(&instance, context);
            EndCall(callbackCall, answer);
            // With state.ignoreEnumStop set, the enumeration runs on past DIENUM_STOP.
            if (answer == DIENUM_STOP && !state.ignoreEnumStop)
                break;
        }
        return EndCall(call, DI_OK);
    }
    STDMETHOD(GetDeviceStatus)(REFGUID) override { return Unsupported(SdiGetDeviceStatus); }
    STDMETHOD(RunControlPanel)(HWND, DWORD) override { return Unsupported(SdiInputRunControlPanel); }
    STDMETHOD(Initialize)(HINSTANCE, DWORD) override { return Unsupported(SdiInputInitialize); }
};

// Inputs fill this pool in creation order, each at index inputsMade - 1.
Input inputPool[kMaxInputs];

HRESULT AcceptVersion(DWORD version)
{
    // Versions 0x0300 through 0x0700 are accepted. For example, 0x0500 gives DI_OK, 0x0200 gives
    // DIERR_NOTINITIALIZED and 0x0800 gives DIERR_OLDDIRECTINPUTVERSION.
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
    // The detail is the module's file name after its last backslash, or "null", or "not a module".
    char path[MAX_PATH] = "";
    if (!instance) {
        SetDetail(call, "null");
    } else if (GetModuleFileNameA(instance, path, sizeof path) == 0) {
        SetDetail(call, "not a module");
    } else {
        const char* slash = strrchr(path, '\\');
        SetDetail(call, slash ? slash + 1 : path);
    }
    if (!out)
        return EndCall(call, E_POINTER);
    *out = nullptr;
    if (HRESULT failure = InjectedFailure(-1, SdiDirectInputCreate))
        return EndCall(call, failure);
    // path stays empty when GetModuleFileNameA failed, so an instance that names no module is
    // refused here.
    if (!instance || !path[0])
        return EndCall(call, DIERR_INVALIDPARAM);
    if (HRESULT refused = AcceptVersion(version))
        return EndCall(call, refused);
    if (outer)
        return EndCall(call, DIERR_NOAGGREGATION);
    // This is checked before NewObject, so no object slot is spent when the input pool is full.
    if (state.inputsMade >= kMaxInputs)
        return EndCall(call, DIERR_OUTOFMEMORY);
    int created = NewObject(false, -1);
    if (created < 0)
        return EndCall(call, DIERR_OUTOFMEMORY);
    // NewObject has just raised inputsMade, so inputsMade - 1 is this input's index in the pool.
    Input& input = inputPool[state.inputsMade - 1];
    input.object = created;
    SetArg(call, 3, static_cast<unsigned long>(created + 1));
    *out = &input;
    return EndCall(call, DI_OK);
}

// The scriptable DirectInput's control functions (see scriptable_dinput.h): the joysticks, their
// buttons, ports and failures as a test or a script sets them, and the record read back as lines.
#include <stdio.h>
#include <string.h>

#include "machine.h"

using namespace sdi;

namespace {

// The paired input and device codes print one shared name, so only the object prefix in
// SdiDescribeCall tells them apart; an unknown code prints "?".
const char* MethodName(int method)
{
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

// A result that has no name here is written into the caller's buffer as eight hex digits, so a
// result of 5 gives "0x00000005"; the 16 bytes hold "0x", the digits and the terminator.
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
        snprintf(buffer, size, "0x%08lx", static_cast<unsigned long>(result));
        return buffer;
    }
}

// The argument is one more than the object's index, so 0 can stand for no object returned. For
// example, 1 names objects[0], and 0 or anything past the count prints "nothing".
const char* ObjectName(unsigned long objectPlusOne)
{
    if (objectPlusOne == 0 || objectPlusOne > static_cast<unsigned long>(state.objectCount))
        return "nothing";
    return state.objects[objectPlusOne - 1].name;
}

}  // namespace

// --- the control functions ---

extern "C" {

// Zeroes every count, joystick, failure, call record and the enum-stop flag together. Hats are
// centred only for joysticks added after this.
void __cdecl SdiReset(void)
{
    // An object from before keeps its index: a call on it finds no references and is recorded
    // as made after release.
    memset(&state, 0, sizeof state);
}

// Returns the new joystick's index, which is 0 for the first one after a reset, or -1 for a null
// name, a full table, or a name longer than SdiNameSize. The new joystick is also appended to the
// attached list, so it starts out attached.
int __cdecl SdiAddJoystick(const char* name)
{
    if (!name || state.joystickCount >= SdiMaxJoysticks)
        return -1;
    size_t length = strlen(name);
    if (length > SdiNameSize)
        return -1;
    int index = state.joystickCount++;
    Joystick& joystick = state.joysticks[index];
    memset(&joystick, 0, sizeof joystick);
    memcpy(joystick.name, name, length);    // 260 characters leave no room for a terminator
    // Hats start centred rather than at the position 0 that the memset left.
    for (DWORD& hat : joystick.hats)
        hat = SDI_HAT_CENTRED;
    state.attached[state.attachedCount++] = index;
    return index;
}

// Replaces the attached list with the given indexes, in their order. Every index is checked before
// anything changes, so a refused call leaves the list as it was and returns 0. A count of 0
// detaches every joystick and then needs no array. For example, {2, 0} attaches joysticks 2 and 0,
// in that order.
int __cdecl SdiSetAttached(const int* joysticks, int count)
{
    if (count < 0 || count > state.joystickCount || (count > 0 && !joysticks))
        return 0;
    for (int i = 0; i < count; ++i) {
        if (joysticks[i] < 0 || joysticks[i] >= state.joystickCount)
            return 0;
        // Each index is compared only with the ones before it, so {1, 1} is refused at its second
        // entry.
        for (int j = 0; j < i; ++j) {
            if (joysticks[j] == joysticks[i])
                return 0;
        }
    }
    for (int i = 0; i < count; ++i)
        state.attached[i] = joysticks[i];
    state.attachedCount = count;
    return 1;
}

int __cdecl SdiSetButton(int joystick, int button, unsigned char value)
{
    // The button index must lie in 0 to kButtons - 1; the byte is stored as given.
    if (joystick < 0 || joystick >= state.joystickCount || button < 0 || button >= kButtons)
        return 0;
    state.joysticks[joystick].buttons[button] = value;
    return 1;
}

int __cdecl SdiSetHat(int joystick, int hat, unsigned long position)
{
    // The position is stored without any check of its value; only the hat index is bounded.
    if (joystick < 0 || joystick >= state.joystickCount || hat < 0 || hat >= SdiHats)
        return 0;
    state.joysticks[joystick].hats[hat] = position;
    return 1;
}

int __cdecl SdiSetHatCount(int joystick, int count)
{
    // A count from 0 up to SdiHats, including SdiHats itself, is accepted.
    if (joystick < 0 || joystick >= state.joystickCount || count < 0 || count > SdiHats)
        return 0;
    state.joysticks[joystick].hatCount = count;
    return 1;
}

int __cdecl SdiSetFailure(int joystick, int method, long result)
{
    // Method 0 and SdiMethodEnd and beyond are refused, so slot 0 of the failure tables is never
    // set here.
    if (method <= 0 || method >= SdiMethodEnd)
        return 0;
    // A negative joystick puts the result in the global table instead of one joystick's table.
    if (joystick < 0) {
        state.globalFailures[method] = result;
        return 1;
    }
    if (joystick >= state.joystickCount)
        return 0;
    state.joysticks[joystick].failures[method] = result;
    return 1;
}

// Calls TakeAcquisition for each acquired device object of the joystick. It returns 1 even when
// none of them was acquired.
int __cdecl SdiLoseAcquisition(int joystick)
{
    if (joystick < 0 || joystick >= state.joystickCount)
        return 0;
    for (int i = 0; i < state.objectCount; ++i) {
        SdiObject& object = state.objects[i];
        if (object.isDevice && object.joystick == joystick && object.acquired)
            TakeAcquisition(i);
    }
    return 1;
}

// Any nonzero value turns the flag on.
void __cdecl SdiIgnoreEnumStop(int ignore) { state.ignoreEnumStop = ignore != 0; }

int __cdecl SdiCallCount(void) { return state.callCount; }

// Copies the recorded call into the caller's struct; the return is 0 for an index out of range or
// a null pointer.
int __cdecl SdiGetCall(int index, SdiCall* call)
{
    if (index < 0 || index >= state.callCount || !call)
        return 0;
    *call = state.calls[index].call;
    return 1;
}

// Builds one line of the form "[RELEASED ]<object>.<Method>(<arguments>) = <result><tail>". It
// returns the length that snprintf reports, which exceeds size - 1 when the line was cut, or 0 for
// bad input.
int __cdecl SdiDescribeCall(int index, char* text, int size)
{
    if (!text || size <= 0)
        return 0;
    // The text is emptied before the index is checked, so an index out of range still leaves "" in
    // a usable buffer.
    text[0] = '\0';
    if (index < 0 || index >= state.callCount)
        return 0;
    const CallRecord& record = state.calls[index];
    const SdiCall& c = record.call;
    const unsigned long* a = c.args;
    char target[48] = "";
    // A negative object index means the call had no object, and then no prefix is printed.
    if (c.object >= 0)
        snprintf(target, sizeof target, "%s.", state.objects[c.object].name);
    char arguments[160] = "";
    char resultBuffer[16];
    const char* result = ResultName(c.result, resultBuffer, sizeof resultBuffer);
    char tail[512] = "";
    switch (c.method) {
    // a[1] is printed as at least four hex digits, a[2] tells whether an outer pointer was set,
    // and a[3] is the returned object plus one.
    case SdiDirectInputCreate:
        snprintf(arguments, sizeof arguments, "%s, 0x%04lx, outer %s", record.detail, a[1],
                 a[2] ? "set" : "null");
        if (a[3])
            snprintf(tail, sizeof tail, " -> %s", ObjectName(a[3]));
        break;
    case SdiInputQueryInterface:
    case SdiDeviceQueryInterface:
        // Codes 1 to 3 in a[0] name the interface asked for, and any other value prints "other".
        snprintf(arguments, sizeof arguments, "%s",
                 a[0] == 1 ? "IID_IUnknown" : a[0] == 2 ? "IID_IDirectInputA"
                 : a[0] == 3 ? "IID_IDirectInputDeviceA" : "other");
        break;
    case SdiInputAddRef:
    case SdiInputRelease:
    case SdiDeviceAddRef:
    case SdiDeviceRelease:
        // The result of AddRef and Release is printed as a plain decimal number instead of a
        // result name.
        snprintf(resultBuffer, sizeof resultBuffer, "%ld", c.result);
        result = resultBuffer;
        break;
    case SdiCreateDevice:
        // A negative joystick means that the requested guid matched no joystick.
        if (c.joystick >= 0)
            snprintf(arguments, sizeof arguments, "joystick %d, outer %s", c.joystick, a[1] ? "set" : "null");
        else
            snprintf(arguments, sizeof arguments, "unknown guid, outer %s", a[1] ? "set" : "null");
        if (a[2])
            snprintf(tail, sizeof tail, " -> %s", ObjectName(a[2]));
        break;
    case SdiEnumDevices:
        // Here a[0] is the type, a[1] the flags, a[2] the context (0 null, 1 itself) and a[3]
        // whether a callback was given.
        snprintf(arguments, sizeof arguments, "type %lu, %s, context %s, flags 0x%lx", a[0],
                 a[3] ? "callback" : "no callback",
                 a[2] == 0 ? "null" : a[2] == 1 ? "itself" : "other", a[1]);
        break;
    case SdiEnumCallback:
        snprintf(arguments, sizeof arguments, "joystick %d", c.joystick);
        result = c.result == DIENUM_CONTINUE ? "DIENUM_CONTINUE"
                 : c.result == DIENUM_STOP   ? "DIENUM_STOP"
                                             : (snprintf(resultBuffer, sizeof resultBuffer, "%ld", c.result), resultBuffer);
        break;
    case SdiSetDataFormat:
        // The a[5] code picks the layout's name: 2 is c_dfDIJoystick2, 1 another layout, and
        // anything else null.
        snprintf(arguments, sizeof arguments, "size %lu, objsize %lu, flags 0x%lx, datasize %lu, %lu objects, %s",
                 a[0], a[1], a[2], a[3], a[4],
                 a[5] == 2 ? "c_dfDIJoystick2" : a[5] == 1 ? "another layout" : "null");
        break;
    case SdiSetCooperativeLevel:
        snprintf(arguments, sizeof arguments, "%s, 0x%lx", record.detail, a[1]);
        break;
    case SdiGetCapabilities:
        // A nonzero a[1] means a caps pointer was given with size a[0]; the hat count follows only
        // when the call returned DI_OK.
        if (a[1])
            snprintf(arguments, sizeof arguments, "%lu", a[0]);
        else
            snprintf(arguments, sizeof arguments, "null");
        if (c.result == DI_OK)
            snprintf(tail, sizeof tail, ", %lu hat%s", a[2], a[2] == 1 ? "" : "s");
        break;
    case SdiGetDeviceState:
        snprintf(arguments, sizeof arguments, "%lu%s", a[0], a[1] ? "" : ", null");
        // Button b is bit b % 32 of argument kButtonArgs + b / 32, so button 33 is bit 1 of the
        // second word. The first pressed button adds ", buttons " and each later one adds a space,
        // as in ", buttons 0 5".
        for (int b = 0; b < kButtons; ++b) {
            if (a[kButtonArgs + b / 32] & (1ul << (b % 32))) {
                size_t used = strlen(tail);
                snprintf(tail + used, sizeof tail - used, "%s%d", used ? " " : ", buttons ", b);
            }
        }
        // The hats that are not centred, each with its position as read.
        for (int hat = 0; c.result == DI_OK && hat < SdiHats; ++hat) {
            if (a[kHatArgs + hat] != SDI_HAT_CENTRED) {
                size_t used = strlen(tail);
                snprintf(tail + used, sizeof tail - used, ", hat %d at %lu", hat, a[kHatArgs + hat]);
            }
        }
        break;
    default:
        break;
    }
    // "RELEASED " marks a call made on an object after its last reference was released.
    int length = snprintf(text, static_cast<size_t>(size), "%s%s%s(%s) = %s%s",
                          c.afterRelease ? "RELEASED " : "", target, MethodName(c.method), arguments,
                          result, tail);
    // A negative result from snprintf, which signals an encoding failure, is reported as 0.
    return length < 0 ? 0 : length;
}

// Only the call record is emptied; joysticks, objects and failures stay as they are.
void __cdecl SdiClearCalls(void) { state.callCount = 0; }

int __cdecl SdiObjectCount(void) { return state.objectCount; }

int __cdecl SdiGetObject(int index, SdiObject* object)
{
    if (index < 0 || index >= state.objectCount || !object)
        return 0;
    // The copy is a snapshot and does not follow later calls.
    ApplyForegroundRule(index);    // acquired as Windows would have it now
    *object = state.objects[index];
    return 1;
}

// Counts the objects that still hold references, after applying the foreground rule to each one.
// It lists them as "name (2 references, acquired)", separated by ", ". The count is returned even
// for a null or small buffer, so a caller can pass null to get just the count.
int __cdecl SdiDescribeLiveObjects(char* text, int size)
{
    if (text && size > 0)
        text[0] = '\0';
    int live = 0;
    size_t used = 0;
    for (int i = 0; i < state.objectCount; ++i) {
        ApplyForegroundRule(i);
        const SdiObject& object = state.objects[i];
        if (object.references <= 0)
            continue;
        ++live;
        // Once used reaches size, further objects are counted but not written. Because written is
        // the full length that snprintf wanted, used can pass size after an entry that was cut,
        // and this check then catches it.
        if (!text || size <= 0 || used >= static_cast<size_t>(size))
            continue;
        int written = snprintf(text + used, static_cast<size_t>(size) - used, "%s%s (%ld reference%s%s)",
                               used ? ", " : "", object.name, object.references,
                               object.references == 1 ? "" : "s", object.acquired ? ", acquired" : "");
        if (written > 0)
            used += static_cast<size_t>(written);
    }
    return live;
}

}  // extern "C"

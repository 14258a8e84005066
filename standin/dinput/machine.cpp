/*
 * Holds the one global State behind every interface call and the helpers that fill its record. A
 * call takes a record slot from BeginCall, gets arguments and a detail string through SetArg and
 * SetDetail, and gets its result through EndCall. Once the record is full, BeginCall returns -1
 * and the other three ignore it, so callers pass the returned index along unchanged. NewObject
 * hands out object slots in creation order with one reference each, and a count that reaches zero
 * stays at zero. Joysticks are found through the attached list, by their place in it.
 */
#include "machine.h"

#include <stdio.h>
#include <string.h>

namespace sdi {

State state;

int BeginCall(int method, int object, int joystick)
{
    if (state.callCount >= SdiMaxCalls)
        return -1;    // the record keeps the first SdiMaxCalls calls
    CallRecord& record = state.calls[state.callCount];
    memset(&record, 0, sizeof record);
    record.call.method = method;
    record.call.object = object;
    record.call.joystick = joystick;
    // afterRelease marks a call made on an object whose reference count had already dropped to
    // zero.
    record.call.afterRelease = object >= 0 && state.objects[object].references <= 0;
    return state.callCount++;
}

void SetArg(int call, int which, unsigned long value)
{
    // A call of -1, from a full record, is skipped here, in SetDetail and in EndCall.
    if (call >= 0)
        state.calls[call].call.args[which] = value;
}

void SetDetail(int call, const char* text)
{
    if (call >= 0)
        lstrcpynA(state.calls[call].detail, text, sizeof state.calls[call].detail);
}

long EndCall(int call, long result)
{
    if (call >= 0)
        state.calls[call].call.result = result;
    // The result comes back whether or not it was recorded, so callers can write return
    // EndCall(call, result).
    return result;
}

int NewObject(bool isDevice, int joystick)
{
    if (state.objectCount >= SdiMaxObjects)
        return -1;
    int index = state.objectCount++;
    SdiObject& object = state.objects[index];
    memset(&object, 0, sizeof object);
    object.isDevice = isDevice;
    object.joystick = joystick;
    // A new object starts with one reference, the one held by whoever asked for it.
    object.references = 1;
    if (!isDevice) {
        // Names count per kind: the first input is "dinput" and the second "dinput.2"; the devices
        // of joystick 3 are "joy3", then "joy3.2".
        int made = ++state.inputsMade;
        if (made == 1)
            snprintf(object.name, sizeof object.name, "dinput");
        else
            snprintf(object.name, sizeof object.name, "dinput.%d", made);
    } else {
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
    int call = BeginCall(method, object, joystick);
    SdiObject& o = state.objects[object];
    if (o.references > 0)
        ++o.references;    // once released, an object stays dead
    return static_cast<ULONG>(EndCall(call, o.references));
}

ULONG ReleaseReference(int object, int method, int joystick)
{
    int call = BeginCall(method, object, joystick);
    SdiObject& o = state.objects[object];
    if (o.references > 0) {
        --o.references;
        // Releasing an acquired object drops its acquisition and flags that this happened.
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
    return {0x5641524A, 0x4A4F, 0x5900, {0x80, 0, 0, 0, 0, 0, 0, static_cast<BYTE>(place)}};
}

int JoystickOfGuid(REFGUID guid)
{
    // The result is the joystick's index in state.joysticks, not its place in the attached list.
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
    // A zero value means no failure is injected. Joystick -1 reads the table that belongs to no
    // joystick.
    if (joystick < 0)
        return state.globalFailures[method];
    return state.joysticks[joystick].failures[method];
}

}  // namespace sdi

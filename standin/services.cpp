/*
 * Implements the host services a module calls, plus the host's own notification handler. Reset
 * fills the table of service functions, which GiveTablesTo hands to a module's import record, and
 * sets the variables to their defaults. Variables live in a map from number to a value type and
 * eight raw bytes. Events and texts are counted always and listed while recording. Each service
 * runs between fpu::EnterService and LeaveService; notifications reach the handler in the notify
 * slot between EnterModuleCall and LeaveModuleCall.
 */
#include "services.h"

#include <windows.h>

#include <string.h>

#include <map>

#include "fpu_policy.h"
#include "host_tables.h"
#include "records.h"

namespace standin {
namespace {

// The value type SetVariable stores with each double.
constexpr int32_t kDoubleValueType = 4;

struct HostVariable {
    int32_t valueType;
    uint8_t value[8];
};

HostTables tables;
std::map<int32_t, HostVariable> variables;
double trimLimit = 0.0;
int32_t notifyResult = kHostNotifyResult;

double Degrees(double radians) { return radians * 180.0 / 3.141592653589793; }

void SetTrim(double radians) { SetVariable(VarTrimDeflection, radians); }

void HOST_API ReadVariableService(ModuleVariable* variable)
{
    fpu::EnterService("ReadVariable %d", static_cast<int>(variable->number));
    // For a number never set, the module's variable is left untouched.
    auto found = variables.find(variable->number);
    if (found != variables.end()) {
        variable->valueType = found->second.valueType;
        memcpy(variable->value, found->second.value, sizeof variable->value);
    }
    fpu::LeaveService();
}

void HOST_API SendEventService(int32_t event, int32_t value)
{
    fpu::EnterService("SendEvent %d", static_cast<int>(event));
    // The simulator's own handling of the two trim events the module sends.
    if (event == EventTrimSet)
        SetTrim(value / 16383.0 * trimLimit);
    else if (event == EventTrimHoldSet)
        SetTrim(-value / 16383.0 * trimLimit);
    double trim = Variable(VarTrimDeflection);
    // The count grows on every event; the list grows only while recording.
    ++Recorded().eventCount;
    if (Recording())
        Recorded().events.push_back({event, value, trim});
    Trace("event %s(%d) value %d -> trim %+.4f deg", EventName(event), event, value, Degrees(trim));
    fpu::LeaveService();
}

void HOST_API ShowTextService(const char* text, int32_t hostMode, int32_t flag, int32_t reserved)
{
    fpu::EnterService("ShowText");
    ++Recorded().textCount;
    if (Recording())
        Recorded().texts.push_back({text ? text : "(null)", hostMode, flag, reserved});
    Trace("text \"%s\" mode %d flag %d", text ? text : "(null)", hostMode, flag);
    fpu::LeaveService();
}

int32_t HOST_API HostOwnNotifyHandler(int32_t kind, int32_t code, void*)
{
    ++Recorded().notificationCount;
    if (Recording())
        Recorded().notifications.push_back({kind, code});
    Trace("host notification kind %d code %d", kind, code);
    if (kind == NotifyEvent && (code == EventTrimUp || code == EventTrimDown)) {
        // The simulator's own trim keys: coarse steps, kept within the limit.
        double step = trimLimit * kHostKeyStepShare;
        double trim = Variable(VarTrimDeflection) + (code == EventTrimUp ? step : -step);
        if (trim > trimLimit) trim = trimLimit;
        if (trim < -trimLimit) trim = -trimLimit;
        SetTrim(trim);
        Trace("host trim key -> trim %+.4f deg", Degrees(trim));
    }
    // Whatever SetHostNotifyResult last set, kHostNotifyResult until then.
    return notifyResult;
}

}  // namespace

void SetVariable(int32_t number, double value)
{
    // Replaces any earlier value and type under this number.
    HostVariable variable = {kDoubleValueType, {}};
    memcpy(variable.value, &value, sizeof value);
    variables[number] = variable;
}

void SetVariableRaw(int32_t number, int32_t valueType, const void* value8)
{
    HostVariable variable = {valueType, {}};
    // Always eight bytes are copied from value8, so the caller must provide eight readable bytes.
    memcpy(variable.value, value8, sizeof variable.value);
    variables[number] = variable;
}

double Variable(int32_t number)
{
    auto found = variables.find(number);
    // A number never set reads 0.0. Any other variable's eight bytes are read as a double whatever
    // its type.
    if (found == variables.end())
        return 0.0;
    double value;
    memcpy(&value, found->second.value, sizeof value);
    return value;
}

HostNotifyHandlerFn NotifySlot() { return tables.NotifySlot(); }
HostNotifyHandlerFn HostHandler() { return HostOwnNotifyHandler; }
void SetHostNotifyResult(int32_t result) { notifyResult = result; }

int32_t Notify(int32_t kind, int32_t code, void* record)
{
    HostNotifyHandlerFn handler = NotifySlot();
    // With no handler in the slot the result is 0, and the FPU bracketing is skipped.
    if (!handler)
        return 0;
    // The word EnterModuleCall returns is handed back to LeaveModuleCall together with a label
    // naming the notification.
    uint16_t calledWith = fpu::EnterModuleCall();
    int32_t result = handler(kind, code, record);
    fpu::LeaveModuleCall(calledWith, "notification %d %d", kind, code);
    return result;
}

int32_t LoadAircraft(const char* folder, const char* airPathWithoutExtension, const char* title,
                     double hostTrimLimit)
{
    // The host's aircraft record: three texts at fixed offsets.
    static char info[kAircraftAirPathOffset + 1024];
    // Static, so the text pointer in the record stays valid after the call returns. It is cleared
    // each time, and each copy is cut to the room before the next offset, with a terminating zero.
    memset(info, 0, sizeof info);
    lstrcpynA(info + kAircraftFolderOffset, folder, kAircraftTitleOffset - kAircraftFolderOffset);
    lstrcpynA(info + kAircraftTitleOffset, title, kAircraftAirPathOffset - kAircraftTitleOffset);
    lstrcpynA(info + kAircraftAirPathOffset, airPathWithoutExtension, 1024);
    struct { uint32_t reserved0; uint32_t reserved1; char* info; } record = {0, 0, info};
    // Set before the notification, so the trim services already use the new aircraft's limit while
    // the module handles it.
    trimLimit = hostTrimLimit;
    Trace("aircraft loaded: %s", title);
    return Notify(NotifyAircraftLoadedKind, NotifyAircraftLoadedCode, &record);
}

int32_t KeyEvent(int32_t event)
{
    struct { uint32_t reserved[4]; } record = {};
    Trace("key event %s(%d)", EventName(event), event);
    return Notify(NotifyEvent, event, &record);
}

void SetHostTrimLimit(double radians) { trimLimit = radians; }
double HostTrimLimit() { return trimLimit; }

namespace services {

void Reset()
{
    // The variables are cleared before the defaults are set, so nothing a script set before
    // survives: inhibit is 0, and elevator and trim are 0.0.
    tables.Fill(ReadVariableService, SendEventService, ShowTextService, HostOwnNotifyHandler);
    variables.clear();
    const uint8_t zero[8] = {};
    SetVariableRaw(VarTrimInhibit, 1, zero);
    SetVariable(VarElevatorDeflection, 0.0);
    SetVariable(VarTrimDeflection, 0.0);
}

void GiveTablesTo(ImportTableRecord& imports) { tables.GiveTo(imports); }

// Puts the host's own handler back in the notify slot.
void RestoreHostHandler() { tables.SetNotifySlot(HostOwnNotifyHandler); }

}  // namespace services
}  // namespace standin

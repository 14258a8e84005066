/*
 * Finds host functions in the service tables that the host stores in ImportTable, and wraps the
 * module's calls to them: reading variables, sending events, showing text, reading the trim
 * inhibit, and locating the notification slot. Each wrapper looks up its function by table id and
 * byte offset on every call and does nothing when the table is missing. Each host call is
 * bracketed by EnterHostFpu and LeaveHostFpu, so the host runs under its own FPU environment and
 * the module's control word returns afterwards.
 */
#include "host_services.h"

#include <string.h>

#include "fpu.h"

extern "C" {
// The host stores its three service tables here before InitModule; the frame exports the record.
ImportTableRecord ImportTable = {{{kHostTableVariables, nullptr},
                                  {kHostTableNotify, nullptr},
                                  {kHostTableText, nullptr},
                                  {0, nullptr}}};
}

namespace {

void* HostTable(uint32_t tableId)
{
    // The scan stops at an id of 0 or after the four entries, and the first matching id wins.
    for (const ImportEntry& entry : ImportTable.entries) {
        if (entry.tableId == 0)
            break;
        if (entry.tableId == tableId)
            return entry.table;
    }
    return nullptr;
}

// A host function stored at a byte offset of one of its tables; null when the table is missing.
template <typename Function>
Function HostFunction(uint32_t tableId, uint32_t offset)
{
    char* table = static_cast<char*>(HostTable(tableId));
    if (!table)
        return nullptr;
    Function function;
    // Copied with memcpy so the pointer can be read at any byte offset. A present table with an
    // empty slot yields null, which callers skip.
    memcpy(&function, table + offset, sizeof function);
    return function;
}

void ReadHostVariable(int32_t number, ModuleVariable& variable)
{
    // Zeroed first, so that without a host function the variable reads as type 0 with the value
    // 0.0.
    memset(&variable, 0, sizeof variable);
    variable.number = number;
    HostReadVariableFn read = HostFunction<HostReadVariableFn>(kHostTableVariables,
                                                               kHostReadVariableOffset);
    if (read) {
        EnterHostFpu();
        read(&variable);
        LeaveHostFpu();
    }
}

uint32_t FirstValueWord(const ModuleVariable& variable)
{
    uint32_t word;
    memcpy(&word, variable.value, sizeof word);
    return word;
}

}  // namespace

double ReadVariable(int32_t number)
{
    ModuleVariable variable;
    ReadHostVariable(number, variable);
    if (variable.valueType == 14 || variable.valueType == 15) {
        // Four binary-coded decimal digits, d0 lowest; the digits are taken as they are.
        uint32_t bcd = FirstValueWord(variable) & 0xFFFF;
        return 1000.0 * ((bcd >> 12) & 0xF) + 100.0 * ((bcd >> 8) & 0xF) +
               10.0 * ((bcd >> 4) & 0xF) + (bcd & 0xF);
    }
    double value;
    // Every other type is taken as the 8-byte double.
    memcpy(&value, variable.value, sizeof value);
    return value;
}

void SendEvent(int32_t event, int32_t value)
{
    HostSendEventFn send = HostFunction<HostSendEventFn>(kHostTableVariables, kHostSendEventOffset);
    if (!send)
        return;
    EnterHostFpu();
    send(event, value);
    LeaveHostFpu();
}

void ShowText(const char* text, int32_t mode)
{
    static const int32_t kHostModes[] = {7, 1, 2, 3};
    // Modes 1 to 4 map through the table (mode 2 gives 1); any other mode, 0 or 5 included, gives
    // 6.
    int32_t hostMode = (mode >= 1 && mode <= 4) ? kHostModes[mode - 1] : 6;
    HostShowTextFn show = HostFunction<HostShowTextFn>(kHostTableText, kHostShowTextOffset);
    if (!show)
        return;
    // Null or empty text is sent as "-" with flag 0.
    bool clear = !text || text[0] == '\0';
    EnterHostFpu();
    show(clear ? "-" : text, hostMode, clear ? 0 : 1, 0);
    LeaveHostFpu();
}

bool IsTrimInhibited()
{
    ModuleVariable variable;
    ReadHostVariable(VarTrimInhibit, variable);
    // The first value word is tested whatever the type; when the host function is missing, the
    // zeroed record reads as not inhibited.
    return FirstValueWord(variable) != 0;
}

HostNotifyHandlerFn* HostNotifySlot()
{
    char* table = static_cast<char*>(HostTable(kHostTableNotify));
    if (!table)
        return nullptr;
    // Returns the slot's address rather than its contents, so the caller can store its handler
    // there.
    return reinterpret_cast<HostNotifyHandlerFn*>(table + kHostNotifyHandlerOffset);
}

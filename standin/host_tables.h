// The three service tables a host hands a module through its ImportTable: variables and events,
// notifications (with the slot the module writes its handler into), and on-screen texts, each
// function at the byte offset the protocol gives it. Needs no Win32: the stand-in host sets up its
// tables with it, and so do the native tests of the module's service wrappers.
#pragma once
#include <stdint.h>
#include <string.h>

#include "../src/base/host_protocol.h"

struct HostTables {
    alignas(8) uint8_t variables[2048];
    alignas(8) uint8_t notify[2048];
    alignas(8) uint8_t text[2048];

    // Zeroed tables with these functions at their offsets and the handler in the slot (any of
    // them may be null).
    void Fill(HostReadVariableFn readVariable, HostSendEventFn sendEvent, HostShowTextFn showText,
              HostNotifyHandlerFn handler)
    {
        memset(variables, 0, sizeof variables);
        memset(notify, 0, sizeof notify);
        memset(text, 0, sizeof text);
        memcpy(variables + kHostReadVariableOffset, &readVariable, sizeof readVariable);
        memcpy(variables + kHostSendEventOffset, &sendEvent, sizeof sendEvent);
        memcpy(text + kHostShowTextOffset, &showText, sizeof showText);
        SetNotifySlot(handler);
    }

    HostNotifyHandlerFn NotifySlot() const
    {
        HostNotifyHandlerFn handler;
        memcpy(&handler, notify + kHostNotifyHandlerOffset, sizeof handler);
        return handler;
    }

    void SetNotifySlot(HostNotifyHandlerFn handler)
    {
        memcpy(notify + kHostNotifyHandlerOffset, &handler, sizeof handler);
    }

    // Each entry of a module's ImportTable gets the table its id asks for, up to the entry with
    // id 0; an entry with an id the host does not know is left as it is.
    void GiveTo(ImportTableRecord& imports)
    {
        for (ImportEntry& entry : imports.entries) {
            if (entry.tableId == kHostTableVariables) entry.table = variables;
            else if (entry.tableId == kHostTableNotify) entry.table = notify;
            else if (entry.tableId == kHostTableText) entry.table = text;
            else if (entry.tableId == 0) break;
        }
    }
};

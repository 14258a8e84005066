// The module's only ways to the host's services, through the tables the host put in ImportTable.
#pragma once
#include <stdint.h>

#include "host_protocol.h"

// The record through which the host hands the module its service tables (exported by the frame).
extern "C" ImportTableRecord ImportTable;

double ReadVariable(int32_t number);
void SendEvent(int32_t event, int32_t value);
// mode 1 to 4; null or empty text clears the host's text line.
void ShowText(const char* text, int32_t mode);
bool IsTrimInhibited();

// The host's notification slot, or null when the host gave no notification table.
HostNotifyHandlerFn* HostNotifySlot();

// The host's services as a module finds them in its tables: the simulator variables the trim needs
// (103, 782, 783 and any other a test sets), the trim events applied as the simulator applies them,
// on-screen texts, and the notification slot with the host's own handler at the end of the chain,
// which moves the trim in coarse steps for the trim keys a module passes on, as the simulator's own
// trim does.
#pragma once
#include <stdint.h>

#include "../src/base/host_protocol.h"

namespace standin {

// What the host's own notification handler answers, unless a test sets another value.
constexpr int32_t kHostNotifyResult = 1;
// The host's own trim-key step, as a share of the trim limit.
constexpr double kHostKeyStepShare = 1.0 / 32.0;

// Simulator variables.
void SetVariable(int32_t number, double value);
void SetVariableRaw(int32_t number, int32_t valueType, const void* value8);
double Variable(int32_t number);

// The notification slot and the host's own handler.
HostNotifyHandlerFn NotifySlot();
HostNotifyHandlerFn HostHandler();
void SetHostNotifyResult(int32_t result);
// A notification through whatever handler the slot holds now.
int32_t Notify(int32_t kind, int32_t code, void* record);
// An aircraft-loaded notification with the host's aircraft record; the host applies trim events
// with hostTrimLimit (radians) from then on.
int32_t LoadAircraft(const char* folder, const char* airPathWithoutExtension, const char* title,
                     double hostTrimLimit);
// A key event; when the chain passes it, the host applies its own trim-key step.
int32_t KeyEvent(int32_t event);
void SetHostTrimLimit(double radians);
double HostTrimLimit();

// For the host's own rooms.
namespace services {

// Fresh tables with the host's own handler in the slot, and the variables the trim needs as a
// simulator at rest has them.
void Reset();
// A module's ImportTable gets the host's tables.
void GiveTablesTo(ImportTableRecord& imports);
// The host's own handler back in the slot, whatever is there.
void RestoreHostHandler();

}  // namespace services
}  // namespace standin

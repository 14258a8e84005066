// The simulator's module protocol: the two exported records through which the host finds the
// module, the host's service tables and the records it passes. The stand-in host uses this
// header too, from the other side.
#pragma once
#include <stdint.h>

#include <string.h>

#ifdef _WIN32
#define HOST_API __stdcall
#else
// Built natively only for the platform-free code and its tests.
#define HOST_API
#endif

// Ids of the three host tables that the module asks for in ImportTable.
constexpr uint32_t kHostTableVariables = 0x0F;
constexpr uint32_t kHostTableNotify = 0x01;
constexpr uint32_t kHostTableText = 0x0A;

// Byte offsets of the host's functions (and of the notification slot) in those tables.
constexpr uint32_t kHostReadVariableOffset = 160;     // table 0x0F
constexpr uint32_t kHostSendEventOffset = 144;        // table 0x0F
constexpr uint32_t kHostShowTextOffset = 200;         // table 0x0A
constexpr uint32_t kHostNotifyHandlerOffset = 1088;   // table 0x01: a slot the module writes

struct ImportEntry {
    uint32_t tableId;    // 0 ends the list
    void* table;         // filled by the host before InitModule
};

struct ImportTableRecord {
    ImportEntry entries[4];
};

struct LinkageRecord {
    uint32_t reserved0;
    void(HOST_API* initModule)();
    void(HOST_API* deinitModule)();
    uint32_t reserved3;
    uint32_t reserved4;
    uint32_t version;    // the host's product version, major.minor in the high and low byte
    uint32_t reserved6;
};

// A simulator variable as the host reads it; 28 bytes.
struct ModuleVariable {
    int32_t number;
    uint8_t reserved1[4];
    int32_t valueType;     // set by the host; 14 and 15 hold four BCD digits
    uint8_t value[8];      // a double, or the BCD digits in the low 16 bits of the first word
    uint8_t reserved2[8];
};
static_assert(sizeof(ModuleVariable) == 28, "the host's variable record is 28 bytes");

// Byte offsets of the texts in the host's aircraft record (zero-terminated, paths relative to
// the simulator's folder).
constexpr uint32_t kAircraftFolderOffset = 12;
constexpr uint32_t kAircraftTitleOffset = 276;
constexpr uint32_t kAircraftAirPathOffset = 2580;    // flight-model file without its extension
// Byte offset, in the record of an aircraft-loaded notification, of the aircraft record pointer.
constexpr uint32_t kNotifyAircraftInfoOffset = 8;

// The aircraft record that an aircraft-loaded notification carries; null when the notification
// came without its record or the record without its aircraft.
inline const char* AircraftRecordOfNotification(const void* notificationRecord)
{
    const char* aircraft = nullptr;
    if (notificationRecord)
        memcpy(&aircraft, static_cast<const char*>(notificationRecord) + kNotifyAircraftInfoOffset,
               sizeof aircraft);
    return aircraft;
}

// Notification kinds and codes.
constexpr int32_t NotifyEvent = 8;                  // code: the host event number
constexpr int32_t NotifyAircraftLoadedKind = 16;
constexpr int32_t NotifyAircraftLoadedCode = 96;

// Simulator variables and events.
constexpr int32_t VarTrimInhibit = 103;
constexpr int32_t VarElevatorDeflection = 782;    // radians
constexpr int32_t VarTrimDeflection = 783;        // radians
constexpr int32_t EventTrimDown = 65607;
constexpr int32_t EventTrimUp = 65615;
constexpr int32_t EventTrimSet = 65706;           // trim = value / 16383 * limit
constexpr int32_t EventTrimHoldSet = 65766;       // trim = -value / 16383 * limit

typedef void(HOST_API* HostReadVariableFn)(ModuleVariable* variable);
typedef void(HOST_API* HostSendEventFn)(int32_t event, int32_t value);
typedef void(HOST_API* HostShowTextFn)(const char* text, int32_t hostMode, int32_t flag,
                                       int32_t reserved);
typedef int32_t(HOST_API* HostNotifyHandlerFn)(int32_t kind, int32_t code, void* record);

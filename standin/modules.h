// The modules the host loads: one list in load order, kept after they are unloaded, over which
// every call below goes. The first module is index 0: a test of one module loads it alone and
// calls InitModule(), DeinitModule() and UnloadModule() with no index.
//
// Like the simulator the host can load every module of a folder: they share the one set of host
// tables and the one notification slot (each chains in front of the one before), start in load
// order and stop in the unload order chosen. After each DeinitModule and each unloading the host
// looks at its window procedure and its notification slot: one that points into no loaded module
// is recorded (Records::leftHooks), since the next message would run code that is gone.
#pragma once
#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "neighbour/neighbour.h"

namespace standin {

// One module of the host, in load order; kept in the list after it is unloaded.
struct HostModule {
    std::string file;          // file name ("neighbour.dll")
    std::string path;          // as loaded
    HMODULE handle = nullptr;  // null once unloaded
    bool started = false;      // InitModule called, DeinitModule not since
    uint32_t linkageVersion = 0;
};

// One DLL file of a modules folder as the host met it.
struct FolderEntry {
    std::string file;
    bool loaded;
    std::string reason;        // why it was skipped
};

enum class UnloadOrder { LoadOrder, ReverseOrder };

// Which modules the calls on every module (StartModules, DeinitModules, StopModules) reach.
// WhereDue: as the simulator, InitModule only a module not started and DeinitModule only one
// started. Every: each loaded module whatever its state, as a test of a module's own guards wants
// (a second InitModule, a DeinitModule without a start). A module unloaded gets no call.
enum class LifeCalls { WhereDue, Every };

// A fresh host (its tables with its own handler in the slot, the variables at rest, no module),
// then this module loaded as module 0: LoadLibraryA, its ImportTable filled, its Linkage read. With
// fillTables false the host leaves ImportTable as the module built it (no tables).
bool LoadModule(const char* path, std::string* error = nullptr, bool fillTables = true);
// One more module at the end of the list, with the same tables (no fresh host).
bool AddModule(const char* path, std::string* error = nullptr, bool fillTables = true);
// A fresh host, then every "*.dll" of the folder in the order of their file names compared letter
// by letter without case (ASCII): each is loaded, one that exports both ImportTable and Linkage
// gets the host's tables, any other is unloaded again and skipped.
std::vector<FolderEntry> LoadModuleFolder(const char* folder = "modules");

int ModuleCount();
HostModule ModuleAt(int index);    // an empty record for an index out of range
HMODULE ModuleHandle(int index = 0);
// The neighbour module's record in module index (standin/neighbour); null for any other module.
NeighbourRecord* NeighbourAt(int index);

// One module's life; each call is made whatever the module's state (nothing for an index out of
// range or a module unloaded).
void InitModule(int index = 0);
void DeinitModule(int index = 0);
void UnloadModule(int index = 0);

// Every module's life. The order in which stop takes the modules is the load order until set.
void SetUnloadOrder(UnloadOrder order);
UnloadOrder CurrentUnloadOrder();
// InitModule of each module, in load order.
void StartModules(LifeCalls calls = LifeCalls::WhereDue);
// DeinitModule of each module, in the unload order.
void DeinitModules(LifeCalls calls = LifeCalls::WhereDue);
// Unloading each module, in the unload order.
void UnloadModules();
// In the unload order, module by module: DeinitModule, then unloading it.
void StopModules(LifeCalls calls = LifeCalls::WhereDue);

// Puts the host's own window procedure and notification handler back, whatever is there: for a
// test that has shown a hook left pointing into an unloaded module (Records::leftHooks).
void RestoreHostHooks();

}  // namespace standin

/*
 * Drives the host's modules over one vector in load order. FreshHost resets the host and empties
 * it, AddModule loads a DLL, takes its ImportTable and Linkage exports and appends it, and
 * CallLinkage runs InitModule or DeinitModule under the FPU policy. Unloading clears a record but
 * keeps it, so indexes hold until the next FreshHost. After each DeinitModule and each unloading,
 * CheckHooks reports host hooks left outside any loaded image, once per address.
 */
#include "modules.h"

#include <ctype.h>

#include <algorithm>

#include "../src/base/host_protocol.h"
#include "fpu_policy.h"
#include "joysticks.h"
#include "message_boxes.h"
#include "records.h"
#include "services.h"
#include "window.h"

namespace standin {
namespace {

// importTable and linkage point into the module's exported data, so UnloadModule nulls them along
// with the handle.
struct LoadedModule {
    std::string file;
    std::string path;
    HMODULE handle = nullptr;
    ImportTableRecord* importTable = nullptr;
    LinkageRecord* linkage = nullptr;
    bool started = false;
};

// A module's index is its position here; pointers into it, like those ModuleRecord returns, do not
// survive a push_back in AddModule.
std::vector<LoadedModule> modules;    // in load order
UnloadOrder unloadOrder = UnloadOrder::LoadOrder;
// The addresses last recorded as left pointing into no loaded module.
const void* leftWindowProc = nullptr;
const void* leftHandler = nullptr;

// A fresh host for a fresh set of modules: its tables with its own handler in the slot, the
// variables at rest, the scriptable DirectInput loaded before any module imports it.
void FreshHost()
{
    WatchMessageBoxes();
    StartTraceClock();
    services::Reset();
    Joysticks();
    modules.clear();
    leftWindowProc = leftHandler = nullptr;
}

LoadedModule* ModuleRecord(int index)
{
    if (index < 0 || index >= static_cast<int>(modules.size()))
        return nullptr;
    return &modules[static_cast<size_t>(index)];
}

void RecordModuleCall(const char* call, const LoadedModule& module)
{
    if (Recording())
        Recorded().moduleCalls.push_back(std::string(call) + " " + module.file);
    Trace("%s %s", call, module.file.c_str());
}

std::string FileName(const std::string& path)
{
    // Either slash counts: modules\a.dll and modules/a.dll both give a.dll; a path without one is
    // returned whole.
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Letter by letter, without case for ASCII letters: the same order on every system.
bool FileNameBefore(const std::string& a, const std::string& b)
{
    size_t length = std::min(a.size(), b.size());
    for (size_t i = 0; i < length; ++i) {
        // Example: "B.dll" against "a.dll" compares 'b' with 'a', so a.dll comes first, where a
        // plain byte comparison puts B.dll first.
        int ca = tolower(static_cast<unsigned char>(a[i]));
        int cb = tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

bool EndsWithDll(const std::string& name)
{
    return name.size() > 4 && lstrcmpiA(name.c_str() + name.size() - 4, ".dll") == 0;
}

// The "*.dll" files of a folder, in the host's load order.
std::vector<std::string> DllFiles(const char* folder)
{
    std::vector<std::string> files;
    std::string pattern = std::string(folder) + "\\*.dll";
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        Trace("no module in %s (FindFirstFileA error %lu)", folder, GetLastError());
        return files;
    }
    do {
        // The pattern also matches longer extensions through their short names.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && EndsWithDll(found.cFileName))
            files.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    // FindNextFileA returns names in the file system's order; the sort makes the load order the
    // same everywhere.
    std::sort(files.begin(), files.end(), FileNameBefore);
    return files;
}

// A full path: a relative one would be looked for in the program's folder first.
std::string FullPathOf(const std::string& relative)
{
    char full[MAX_PATH * 2];
    DWORD length = GetFullPathNameA(relative.c_str(), sizeof full, full, nullptr);
    // GetFullPathNameA gives 0 on failure and the size needed when full is too small; only a
    // smaller nonzero length means full holds the path.
    return length > 0 && length < sizeof full ? std::string(full) : relative;
}

// Code at this address belongs to a module that is loaded (the program, a DLL, a pinned module).
bool InLoadedImage(const void* address)
{
    // Wine hands out handles in place of procedures it has to translate; they are not code.
    if (!address || reinterpret_cast<uintptr_t>(address) >= 0xFFFF0000u)
        return true;
    HMODULE owner = nullptr;
    // UNCHANGED_REFCOUNT looks the owner up without adding a reference, so the check itself never
    // keeps a module loaded.
    return GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                  GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              static_cast<LPCSTR>(address), &owner) &&
           owner;
}

// After a module stopped or went: a window procedure or notification handler that points into no
// loaded module is recorded, once for each address.
void CheckHooks(const char* call, const LoadedModule& module)
{
    struct Hook { const char* name; const void* address; const void** reported; } hooks[] = {
        {"window procedure", window::CurrentProcedure(), &leftWindowProc},
        {"notification slot", reinterpret_cast<const void*>(NotifySlot()), &leftHandler}};
    for (const Hook& hook : hooks) {
        // Skipped inside a loaded image or when equal to the address last reported for this hook;
        // a new stray address replaces it and is reported.
        if (InLoadedImage(hook.address) || *hook.reported == hook.address)
            continue;
        *hook.reported = hook.address;
        std::string after = std::string(call) + " " + module.file;
        Recorded().leftHooks.push_back({after, hook.name});
        Trace("after %s the %s points into no loaded module (%p)", after.c_str(), hook.name,
              hook.address);
    }
}

std::vector<int> UnloadSequence()
{
    std::vector<int> sequence;
    // Holds every index, unloaded ones included; callers skip those through Due or UnloadModule's
    // handle test. Three modules in ReverseOrder give 2, 1, 0.
    for (int i = 0; i < static_cast<int>(modules.size()); ++i)
        sequence.push_back(i);
    if (unloadOrder == UnloadOrder::ReverseOrder)
        std::reverse(sequence.begin(), sequence.end());
    return sequence;
}

bool Due(const LoadedModule& module, LifeCalls calls, bool whenStarted)
{
    // An unloaded module is never due. With WhereDue a start wants started false and a stop wants
    // it true; Every ignores started.
    return module.handle && (calls == LifeCalls::Every || module.started == whenStarted);
}

// InitModule (start) or DeinitModule of one module, recorded and under the host's FPU policy;
// the module, or null when it has no such entry to call.
LoadedModule* CallLinkage(int index, bool start)
{
    LoadedModule* module = ModuleRecord(index);
    if (!module || !module->linkage)
        return nullptr;
    void(HOST_API* entry)() = start ? module->linkage->initModule : module->linkage->deinitModule;
    const char* name = start ? "InitModule" : "DeinitModule";
    // A null entry also returns null, so DeinitModule checks hooks only when an entry really ran.
    if (!entry)
        return nullptr;
    RecordModuleCall(name, *module);
    uint16_t calledWith = fpu::EnterModuleCall();
    entry();
    fpu::LeaveModuleCall(calledWith, "%s %s", name, module->file.c_str());
    // Set after the entry returns, whatever the module did, so with LifeCalls::Every a second
    // InitModule leaves it true.
    module->started = start;
    return module;
}

}  // namespace

bool LoadModule(const char* path, std::string* error, bool fillTables)
{
    FreshHost();
    return AddModule(path, error, fillTables);
}

bool AddModule(const char* path, std::string* error, bool fillTables)
{
    // Set here too, since AddModule runs without FreshHost and LoadLibraryA runs the module's
    // DllMain, which may show a box.
    WatchMessageBoxes();
    LoadedModule module;
    module.path = path;
    module.file = FileName(path);
    uint16_t calledWith = fpu::EnterModuleCall();
    module.handle = LoadLibraryA(path);
    DWORD loadError = GetLastError();
    fpu::LeaveModuleCall(calledWith, "DllMain at load of %s", module.file.c_str());
    if (!module.handle) {
        if (error) *error = "LoadLibrary failed with error " + std::to_string(loadError);
        return false;
    }
    module.importTable = reinterpret_cast<ImportTableRecord*>(GetProcAddress(module.handle, "ImportTable"));
    module.linkage = reinterpret_cast<LinkageRecord*>(GetProcAddress(module.handle, "Linkage"));
    // A DLL without both exports is freed again and never added, so the list and the other
    // modules' indexes stay unchanged.
    if (!module.importTable || !module.linkage) {
        if (error) *error = "the module exports no ImportTable or Linkage";
        calledWith = fpu::EnterModuleCall();
        FreeLibrary(module.handle);
        fpu::LeaveModuleCall(calledWith, "DllMain at unload of %s", module.file.c_str());
        return false;
    }
    if (fillTables)
        services::GiveTablesTo(*module.importTable);
    Trace("module loaded: %s (Linkage version 0x%04x)", path, module.linkage->version);
    if (Recording())
        Recorded().moduleCalls.push_back("load " + module.file);
    // Appended only on success: the new module's index is the count before the call.
    modules.push_back(module);
    return true;
}

std::vector<FolderEntry> LoadModuleFolder(const char* folder)
{
    FreshHost();
    std::vector<FolderEntry> entries;
    for (const std::string& file : DllFiles(folder)) {
        std::string error;
        std::string path = FullPathOf(std::string(folder) + "\\" + file);
        bool loaded = AddModule(path.c_str(), &error);
        // Entries list every file, skipped ones too, while only loaded ones enter modules: if
        // a.dll fails and b.dll loads, entries[1] is b.dll but its module index is 0.
        entries.push_back({file, loaded, error});
        if (!loaded)
            Trace("skipped %s: %s", file.c_str(), error.c_str());
    }
    return entries;
}

int ModuleCount() { return static_cast<int>(modules.size()); }

HostModule ModuleAt(int index)
{
    HostModule seen;
    if (const LoadedModule* module = ModuleRecord(index)) {
        seen.file = module->file;
        seen.path = module->path;
        seen.handle = module->handle;
        seen.started = module->started;
        seen.linkageVersion = module->linkage ? module->linkage->version : 0;
    }
    return seen;
}

HMODULE ModuleHandle(int index) { return ModuleAt(index).handle; }

NeighbourRecord* NeighbourAt(int index)
{
    const LoadedModule* module = ModuleRecord(index);
    if (!module || !module->handle)
        return nullptr;
    return reinterpret_cast<NeighbourRecord*>(GetProcAddress(module->handle, "NeighbourState"));
}

void InitModule(int index) { CallLinkage(index, true); }

void DeinitModule(int index)
{
    if (const LoadedModule* module = CallLinkage(index, false))
        CheckHooks("DeinitModule", *module);
}

void UnloadModule(int index)
{
    LoadedModule* module = ModuleRecord(index);
    if (!module || !module->handle)
        return;
    uint16_t calledWith = fpu::EnterModuleCall();
    // A failure is traced, and the record is still cleared below, so the module counts as
    // unloaded.
    if (!FreeLibrary(module->handle))
        Trace("FreeLibrary(%s) failed with error %lu", module->file.c_str(), GetLastError());
    fpu::LeaveModuleCall(calledWith, "DllMain at unload of %s", module->file.c_str());
    RecordModuleCall("unload", *module);
    module->handle = nullptr;
    module->importTable = nullptr;
    module->linkage = nullptr;
    module->started = false;
    // Checked after the record is cleared; InLoadedImage asks the system, so an image still held
    // by another reference still counts as loaded.
    CheckHooks("unload", *module);
}

void SetUnloadOrder(UnloadOrder order) { unloadOrder = order; }
UnloadOrder CurrentUnloadOrder() { return unloadOrder; }

void StartModules(LifeCalls calls)
{
    for (int i = 0; i < ModuleCount(); ++i) {
        if (Due(modules[static_cast<size_t>(i)], calls, false))
            InitModule(i);
    }
}

void DeinitModules(LifeCalls calls)
{
    for (int index : UnloadSequence()) {
        if (Due(modules[static_cast<size_t>(index)], calls, true))
            DeinitModule(index);
    }
}

void UnloadModules()
{
    // No Due test: a started module is unloaded without DeinitModule, and UnloadModule itself
    // skips those already unloaded.
    for (int index : UnloadSequence())
        UnloadModule(index);
}

void StopModules(LifeCalls calls)
{
    // Each module is stopped and unloaded before the next is touched, unlike DeinitModules
    // followed by UnloadModules, where every DeinitModule runs before any unloading.
    for (int index : UnloadSequence()) {
        if (Due(modules[static_cast<size_t>(index)], calls, true))
            DeinitModule(index);
        UnloadModule(index);
    }
}

void RestoreHostHooks()
{
    window::RestoreHostProcedure();
    services::RestoreHostHandler();
    leftWindowProc = leftHandler = nullptr;
}

}  // namespace standin

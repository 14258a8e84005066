/*
 * Implements module life in the script: loading, starting, deinit, stopping and unloading, and the
 * unload order. LoadCommand creates the main window when none exists. It then loads the script's
 * module, or every module of "modules" in folder mode, and connects every loaded module to the
 * host clock. deinit, stop and unload run inside PrintingLeftHooks, which prints only the
 * left-hook records that their own call added.
 */
#include "module_life_commands.h"

#include <stdio.h>

#include <vector>

#include "host_clock.h"

namespace {

// The script's modules, loaded into a fresh host: the one module, or every module of the folder
// "modules" in the simulator's order, with a line for each.
// Every module loaded reads the host's clock, so a script's flight goes by its ticks.
void ConnectClocks()
{
    // Runs over every module counted, so modules loaded earlier are connected again too.
    for (int index = 0; index < standin::ModuleCount(); ++index)
        standin::ConnectHostClock(standin::ModuleHandle(index));
}

bool LoadScriptModules(const Script& script)
{
    if (!script.allModules) {
        std::string error;
        if (standin::LoadModule(script.modulePath.c_str(), &error)) {
            ConnectClocks();
            return true;
        }
        fprintf(stderr, "standin: %s: %s\n", script.modulePath.c_str(), error.c_str());
        return false;
    }
    // Folder mode returns true even when no DLL loads; each skipped file's reason is printed
    // instead.
    std::vector<standin::FolderEntry> entries = standin::LoadModuleFolder("modules");
    ConnectClocks();
    if (entries.empty())
        printf("modules: no DLL there\n");
    for (const standin::FolderEntry& entry : entries) {
        if (entry.loaded)
            printf("modules\\%s: loaded\n", entry.file.c_str());
        else
            printf("modules\\%s: skipped, %s\n", entry.file.c_str(), entry.reason.c_str());
    }
    return true;
}

// A call that stops or unloads modules, then the hooks it left pointing into no loaded module.
template <typename Call>
bool PrintingLeftHooks(Call call)
{
    const std::vector<standin::LeftHook>& left = standin::Recorded().leftHooks;
    // Only records added after this size are printed, so hooks reported by an earlier command are
    // not repeated.
    size_t before = left.size();
    call();
    for (size_t i = before; i < left.size(); ++i)
        printf("standin: after %s the %s points into no loaded module\n", left[i].after.c_str(),
               left[i].hook.c_str());
    return true;
}

}  // namespace

bool LoadCommand(Script& script, const std::string& command, Words&)
{
    // An existing main window is reused; the command fails only when none exists and none can be
    // created.
    if (!standin::MainWindow() && !standin::CreateMainWindow())
        return false;
    if (!LoadScriptModules(script))
        return false;
    // Under any command name other than "start", the modules are loaded but not started.
    if (command == "start")
        standin::StartModules(script.ModuleCalls());
    return true;
}

bool InitCommand(Script& script, const std::string&, Words&)
{
    standin::StartModules(script.ModuleCalls());
    return true;
}

bool DeinitCommand(Script& script, const std::string&, Words&)
{
    return PrintingLeftHooks([&] { standin::DeinitModules(script.ModuleCalls()); });
}

bool UnloadCommand(Script&, const std::string&, Words&)
{
    return PrintingLeftHooks([] { standin::UnloadModules(); });
}

bool StopCommand(Script& script, const std::string&, Words&)
{
    return PrintingLeftHooks([&] { standin::StopModules(script.ModuleCalls()); });
}

bool UnloadOrderCommand(Script&, const std::string&, Words& words)
{
    std::string order;
    words >> order;
    if (order != "load" && order != "reverse")
        return false;
    standin::SetUnloadOrder(order == "load" ? standin::UnloadOrder::LoadOrder
                                            : standin::UnloadOrder::ReverseOrder);
    return true;
}

bool NeighbourFpuCommand(Script&, const std::string&, Words& words)
{
    std::string text;
    words >> text;
    uint16_t word = 0;
    // "off" stores 0 in every neighbour record; any other word must parse as a control word, or
    // the command fails.
    if (text != "off" && !standin::ParseFpuControlWord(text, &word))
        return false;
    for (int i = 0; i < standin::ModuleCount(); ++i) {
        // Modules without a neighbour record are left as they are.
        if (NeighbourRecord* neighbour = standin::NeighbourAt(i))
            neighbour->leaveControlWord = word;
    }
    return true;
}

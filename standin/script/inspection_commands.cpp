/*
 * Implements script commands that print the host's and modules' state. Most of them query
 * standin's records and print one line per item. log and settings share PrintModuleFiles, which
 * picks the module names (the named one, the script's module, or every loaded one in folder mode)
 * and prints each module's file from "modules". Only screenshot can fail the script; every other
 * command here returns true.
 */
#include "inspection_commands.h"

#include <windows.h>

#include <stdio.h>

#include <vector>

#include "menu_reader.h"
#include "screenshot.h"
#include "text_files.h"

namespace {

const char* OrderName(standin::UnloadOrder order)
{
    // Any order other than LoadOrder prints as "reverse".
    return order == standin::UnloadOrder::LoadOrder ? "load" : "reverse";
}

// A module's name: its file name without folder and extension.
std::string ModuleName(const std::string& modulePath)
{
    // Only a backslash counts as a folder separator, and only the last dot is cut: "C:\m\a.b.dll"
    // gives "a.b".
    size_t slash = modulePath.find_last_of('\\');
    std::string name = slash == std::string::npos ? modulePath : modulePath.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The modules whose files log and settings print: the one named, else the script's module, or
// in folder mode every module loaded.
std::vector<std::string> NamedModules(const Script& script, Words& words)
{
    std::string name;
    // A name given on the line wins, even in folder mode, and is used as written.
    if (words >> name)
        return {name};
    if (!script.allModules)
        return {ModuleName(script.modulePath)};
    std::vector<std::string> names;
    for (int i = 0; i < standin::ModuleCount(); ++i)
        names.push_back(ModuleName(standin::ModuleAt(i).file));
    return names;
}

// The module files of that kind ("log", "ini") that the command prints, with the line that ends
// each; in folder mode a module without such a file is passed over.
void PrintModuleFiles(const Script& script, Words& words, const char* extension, const char* end)
{
    for (const std::string& name : NamedModules(script, words)) {
        // The path is relative to the current directory, under "modules".
        std::string path = "modules\\" + name + "." + extension;
        // Only in folder mode is a module without the file passed over; otherwise its path is
        // printed whatever the read returns.
        if (script.allModules && GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        // The file's text is printed between the two marker lines as it stands, with nothing added
        // to it.
        printf("--- %s ---\n%s--- %s ---\n", path.c_str(),
               standin::ReadFileText(path.c_str()).c_str(), end);
    }
}

}  // namespace

bool ModulesCommand(Script&, const std::string&, Words&)
{
    printf("modules (unload order: %s):\n", OrderName(standin::CurrentUnloadOrder()));
    for (int i = 0; i < standin::ModuleCount(); ++i) {
        standin::HostModule module = standin::ModuleAt(i);
        // "loaded" comes from a non-null handle; "started" is added only for a started module.
        printf("  %d %s: %s%s\n", i, module.file.c_str(), module.handle ? "loaded" : "unloaded",
               module.started ? ", started" : "");
    }
    return true;
}

bool NeighbourCommand(Script&, const std::string&, Words&)
{
    int found = 0;
    for (int i = 0; i < standin::ModuleCount(); ++i) {
        const NeighbourRecord* neighbour = standin::NeighbourAt(i);
        // Modules with no neighbour record are skipped; found counts the others, so "none loaded"
        // appears only when no module has one.
        if (!neighbour)
            continue;
        ++found;
        printf("neighbour %d %s: %u messages (%u WM_NCPAINT), %u notifications, %u commands, "
               "window %s, slot %s\n",
               i, standin::ModuleAt(i).file.c_str(), neighbour->messages, neighbour->ncPaints,
               neighbour->notifications, neighbour->commands,
               neighbour->windowHooked ? "hooked" : "not hooked",
               neighbour->slotHooked ? "hooked" : "not hooked");
    }
    if (!found)
        printf("neighbour: none loaded\n");
    return true;
}

bool LinkageCommand(Script& script, const std::string&, Words&)
{
    // Outside folder mode, only the first module's Linkage version is printed, without a file
    // name.
    if (!script.allModules) {
        printf("Linkage version 0x%04x\n", standin::ModuleAt(0).linkageVersion);
        return true;
    }
    for (int i = 0; i < standin::ModuleCount(); ++i)
        printf("%s: Linkage version 0x%04x\n", standin::ModuleAt(i).file.c_str(),
               standin::ModuleAt(i).linkageVersion);
    return true;
}

bool FpuRecordCommand(Script&, const std::string&, Words&)
{
    uint16_t kept = 0;
    bool isKept = standin::FpuControlWordKept(&kept);
    const standin::Records& records = standin::Recorded();
    // The count of calls that returned with another control word is printed first, then each
    // change listed in the record.
    printf("fpu: control word 0x%04x, %s; %llu call(s) returned with another\n",
           standin::CurrentFpuControlWord(), isKept ? "kept by the host" : "not kept",
           static_cast<unsigned long long>(records.fpuChangeCount));
    for (const standin::FpuChange& change : records.fpuChanges)
        printf("fpu: %s: called with 0x%04x, returned with 0x%04x, not 0x%04x\n",
               change.call.c_str(), change.calledWith, change.returnedWith, change.expected);
    for (const standin::ServiceFpu& service : records.serviceFpuWords)
        printf("fpu: host service %s found 0x%04x\n", service.service.c_str(), service.controlWord);
    return true;
}

bool MenuCommand(Script&, const std::string&, Words&)
{
    // Depth 1 indents every item under the "menu bar:" heading.
    printf("menu bar:\n%s", DescribeMenu(GetMenu(standin::MainWindow()), 1).c_str());
    return true;
}

bool LogCommand(Script& script, const std::string&, Words& words)
{
    PrintModuleFiles(script, words, "log", "end of log");
    return true;
}

bool SettingsCommand(Script& script, const std::string&, Words& words)
{
    PrintModuleFiles(script, words, "ini", "end");
    return true;
}

bool ScreenshotCommand(Script& script, const std::string&, Words& words)
{
    std::string path, key;
    // The path is required; a second word is the key that opens a menu before the capture.
    words >> path >> key;
    HWND window = standin::MainWindow();
    if (!window || path.empty())
        return false;
    // A menu key is refused inside a dialog block.
    if (!key.empty() && script.dialog) {
        fprintf(stderr, "standin: screenshot: no menu opens while a modal dialog is open\n");
        return false;
    }
    // The window with the windows it owns: inside a dialog block, the dialog over it.
    bool saved = key.empty() ? standin::SaveWindowPicture(window, path.c_str())
                             : standin::CaptureWithMenuOpen(window, key.c_str(), path.c_str());
    printf("screenshot %s: %s\n", path.c_str(), saved ? "saved" : "FAILED");
    // Returns whether the picture was saved, so a failed capture stops the script.
    return saved;
}

bool EchoCommand(Script&, const std::string&, Words& words)
{
    // Prints the rest of the line verbatim.
    printf("%s\n", Rest(words).c_str());
    return true;
}

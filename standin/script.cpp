#include "script.h"

#include <windows.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "aircraft_files.h"
#include "screenshot.h"
#include "standin.h"

namespace {

// Used for degree and radian conversions both ways: script arguments in degrees go through
// Radians, and values read back are multiplied by 180 / kPi.
constexpr double kPi = 3.141592653589793;

// Handlers read their arguments from this stream with >>. A missing or non-numeric word leaves the
// target at its initial value, which is how the defaults below arise.
typedef std::istringstream Words;

double Radians(double degrees) { return degrees * kPi / 180.0; }

// Copies the bytes into a std::string so the text writer can write them, and returns whatever
// WriteFileText returns.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return standin::WriteFileText(path.c_str(), std::string(bytes.begin(), bytes.end()));
}

// The remainder of the line after the words already read, without its leading spaces and tabs, so
// titles and names may contain spaces. For example, after three words of "aircraft f a 5  My
// Plane" it gives "My Plane", and it gives "" when nothing is left.
std::string Rest(Words& words)
{
    std::string rest;
    std::getline(words, rest);
    size_t start = rest.find_first_not_of(" \t");
    return start == std::string::npos ? "" : rest.substr(start);
}

// Only the two trim words are named. Any other word goes through strtol with base 0, so "0x10" is
// 16, "010" is 8, and a word that is not a number gives 0.
int32_t EventNumber(const std::string& word)
{
    if (word == "trim-up") return EventTrimUp;
    if (word == "trim-down") return EventTrimDown;
    return static_cast<int32_t>(strtol(word.c_str(), nullptr, 0));
}

// Drops everything up to the last backslash and then the last extension, so "modules\trim.dll"
// gives "trim" and "a.b.dll" gives "a.b". Only the backslash counts as a separator.
std::string ModuleName(const std::string& modulePath)
{
    size_t slash = modulePath.find_last_of('\\');
    std::string name = slash == std::string::npos ? modulePath : modulePath.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The DirectInput calls that joystick-fail can make fail.
int DirectInputCall(const std::string& name)
{
    // JoystickFailCommand reads the 0 returned for a name not in this table as an unknown call and
    // rejects the line.
    static const struct { const char* name; int method; } calls[] = {
        {"DirectInputCreate", SdiDirectInputCreate}, {"EnumDevices", SdiEnumDevices},
        {"CreateDevice", SdiCreateDevice},           {"SetDataFormat", SdiSetDataFormat},
        {"SetCooperativeLevel", SdiSetCooperativeLevel}, {"Acquire", SdiAcquire},
        {"GetDeviceState", SdiGetDeviceState}};
    for (const auto& call : calls) {
        if (name == call.name)
            return call.method;
    }
    return 0;
}

// The scriptable DirectInput, or null with a line saying why a command cannot run.
const ScriptableDinput* ScriptableJoysticks(const std::string& command)
{
    // On failure it prints to stderr the command and the dinput.dll path the process has, then
    // passes the null on so the caller can return false.
    const ScriptableDinput* dinput = standin::Joysticks();
    if (!dinput)
        fprintf(stderr, "standin: %s needs the scriptable dinput.dll beside standin.exe (this "
                        "process has %s)\n", command.c_str(), standin::DirectInputPath().c_str());
    return dinput;
}

// Prints only the records appended after the three given counts, so callers take the sizes before
// an action and call this afterwards. Event notifications come first, then sent events with the
// trim converted to degrees (0.0174533 rad prints as +1.000 deg), then on-screen texts.
void PrintNewRecords(size_t events, size_t texts, size_t notifications, const char* indent)
{
    standin::Records& records = standin::Recorded();
    for (size_t i = notifications; i < records.notifications.size(); ++i) {
        const standin::NotificationSeen& seen = records.notifications[i];
        if (seen.kind == NotifyEvent)
            printf("%sevent %d passed to the simulator\n", indent, seen.code);
    }
    for (size_t i = events; i < records.events.size(); ++i) {
        const standin::SentEvent& sent = records.events[i];
        printf("%s%s %d, trim now %+.3f deg\n", indent,
               sent.event == EventTrimSet ? "EventTrimSet" :
               sent.event == EventTrimHoldSet ? "EventTrimHoldSet" : "event",
               sent.value, sent.trimAfter * 180.0 / kPi);
    }
    for (size_t i = texts; i < records.texts.size(); ++i)
        printf("%son screen: \"%s\"\n", indent, records.texts[i].text.c_str());
}

// A CSV field: quoted when it holds a comma or a quote.
std::string CsvField(const std::string& text)
{
    // Doubles each quote inside the quotes: a,b becomes "a,b", and say "x" becomes "say ""x""".
    if (text.find_first_of(",\"") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// One tick; on the timeline a line with elevator, trim and what was sent, and a CSV row.
void ScriptTick(Script& script)
{
    // Without a timeline there is nothing to count or print.
    if (!script.timeline) {
        standin::Tick();
        return;
    }
    standin::Records& records = standin::Recorded();
    // The sizes are taken before Tick so that only what this tick added is reported.
    size_t events = records.events.size(), texts = records.texts.size();
    standin::Tick();
    ++script.tickNumber;
    // The time is derived from the tick count, not measured: tick 3 at 0.05 s per tick is 0.15 s.
    double seconds = script.tickNumber * script.secondsPerTick;
    double elevator = standin::Variable(VarElevatorDeflection) * 180.0 / kPi;
    double trim = standin::Variable(VarTrimDeflection) * 180.0 / kPi;
    std::string sent;
    for (size_t i = events; i < records.events.size(); ++i) {
        const standin::SentEvent& event = records.events[i];
        sent += (event.event == EventTrimHoldSet ? "EventTrimHoldSet " : "EventTrimSet ") +
                std::to_string(event.value);
    }
    printf("tick %4d %6.2f s  elevator %+6.2f  trim %+7.3f  %s\n", script.tickNumber, seconds,
           elevator, trim, sent.c_str());
    // Notifications start from the current count, so this prints the tick's events and texts but
    // no notification lines.
    PrintNewRecords(events, texts, records.notifications.size(), "                 -> ");
    // The row carries the inputs collected since the last tick. Each row is flushed at once so the
    // file holds every tick so far even if the run ends abruptly.
    if (script.timelineCsv) {
        fprintf(script.timelineCsv, "%d,%.3f,%.4f,%.4f,%s,%s\n", script.tickNumber, seconds,
                elevator, trim, sent.c_str(), CsvField(script.inputsSinceTick).c_str());
        fflush(script.timelineCsv);
    }
    // Cleared so that the next row lists only inputs that come after this tick.
    script.inputsSinceTick.clear();
}

// The hooks that stopping or unloading left pointing into no loaded module, since the record
// had `from`.
void PrintLeftHooks(size_t from)
{
    // Only hooks recorded from index `from` on are printed, so each command reports just the ones
    // it left.
    const std::vector<standin::LeftHook>& left = standin::Recorded().leftHooks;
    for (size_t i = from; i < left.size(); ++i)
        printf("standin: after %s the %s points into no loaded module\n", left[i].after.c_str(),
               left[i].hook.c_str());
}

// Any order other than LoadOrder prints as "reverse".
const char* OrderName(standin::UnloadOrder order)
{
    return order == standin::UnloadOrder::LoadOrder ? "load" : "reverse";
}

// --- the commands ---

bool LoadCommand(Script& script, const std::string& command, Words&)
{
    // Both "start" and "load" come here. A main window must exist before any module loads, and
    // failing to create one fails the line.
    if (!standin::MainWindow() && !standin::CreateMainWindow())
        return false;
    if (script.allModules) {
        // The simulator's way: every module of the folder, in the order of their file names.
        std::vector<standin::FolderEntry> entries = standin::LoadModuleFolder("modules");
        // An empty folder is reported but still counts as success.
        if (entries.empty())
            printf("modules: no DLL there\n");
        for (const standin::FolderEntry& entry : entries) {
            if (entry.loaded)
                printf("modules\\%s: loaded\n", entry.file.c_str());
            else
                printf("modules\\%s: skipped, %s\n", entry.file.c_str(), entry.reason.c_str());
        }
        // Only "start" goes on to start the modules; "load" stops after loading.
        if (command == "start")
            standin::StartModules();
        return true;
    }
    std::string error;
    // The reason LoadModule fills in goes to stderr, and the script stops.
    if (!standin::LoadModule(script.modulePath.c_str(), &error)) {
        fprintf(stderr, "standin: %s: %s\n", script.modulePath.c_str(), error.c_str());
        return false;
    }
    if (command == "start")
        standin::InitModule();
    return true;
}

bool InitCommand(Script& script, const std::string&, Words&)
{
    if (script.allModules)
        standin::StartModules();
    else
        standin::InitModule();
    return true;
}

bool DeinitCommand(Script& script, const std::string&, Words&)
{
    // The count before deinitialising lets PrintLeftHooks show only the hooks this command left
    // behind.
    size_t left = standin::Recorded().leftHooks.size();
    if (script.allModules)
        standin::DeinitModules();
    else
        standin::DeinitModule();
    PrintLeftHooks(left);
    return true;
}

bool UnloadCommand(Script& script, const std::string&, Words&)
{
    // Counted first for the same reason as in DeinitCommand.
    size_t left = standin::Recorded().leftHooks.size();
    if (script.allModules)
        standin::UnloadModules();
    else
        standin::UnloadModule();
    PrintLeftHooks(left);
    return true;
}

bool StopCommand(Script& script, const std::string&, Words&)
{
    // Counted first for the same reason as in DeinitCommand.
    size_t left = standin::Recorded().leftHooks.size();
    if (script.allModules) {
        standin::StopModules();
    } else {
        // In single-module mode a stop is deinit followed by unload, in that order.
        standin::DeinitModule();
        standin::UnloadModule();
    }
    PrintLeftHooks(left);
    return true;
}

bool UnloadOrderCommand(Script&, const std::string&, Words& words)
{
    std::string order;
    words >> order;
    // Any other word, a missing one included, fails the line and leaves the current order
    // unchanged.
    if (order != "load" && order != "reverse")
        return false;
    standin::SetUnloadOrder(order == "load" ? standin::UnloadOrder::LoadOrder
                                            : standin::UnloadOrder::ReverseOrder);
    return true;
}

bool ModulesCommand(Script&, const std::string&, Words&)
{
    printf("modules (unload order: %s):\n", OrderName(standin::CurrentUnloadOrder()));
    // Each module's index, file, whether its handle is loaded, and whether it is started.
    for (int i = 0; i < standin::ModuleCount(); ++i) {
        standin::HostModule module = standin::ModuleAt(i);
        printf("  %d %s: %s%s\n", i, module.file.c_str(), module.handle ? "loaded" : "unloaded",
               module.started ? ", started" : "");
    }
    return true;
}

bool NeighbourCommand(Script&, const std::string&, Words&)
{
    int found = 0;
    for (int i = 0; i < standin::ModuleCount(); ++i) {
        // Indices with no neighbour record are skipped, and only modules that have one are
        // counted.
        const NeighbourRecord* neighbour = standin::NeighbourAt(i);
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

bool NeighbourFpuCommand(Script&, const std::string&, Words& words)
{
    std::string text;
    words >> text;
    // "off" skips parsing and so stores 0 as every neighbour's word; other words must parse (per
    // the help: a hexadecimal word, d3d or default).
    uint16_t word = 0;
    if (text != "off" && !standin::ParseFpuControlWord(text, &word))
        return false;
    for (int i = 0; i < standin::ModuleCount(); ++i) {
        // Only neighbours loaded now take the word; a module loaded later is not touched here.
        if (NeighbourRecord* neighbour = standin::NeighbourAt(i))
            neighbour->leaveControlWord = word;
    }
    return true;
}

bool FpuCommand(Script&, const std::string&, Words& words)
{
    std::string text;
    words >> text;
    uint16_t word = 0;
    // A word that does not parse fails the line, and the control word is left alone.
    if (!standin::ParseFpuControlWord(text, &word))
        return false;
    standin::SetFpuControlWord(word);
    return true;
}

bool FpuRecordCommand(Script&, const std::string&, Words&)
{
    uint16_t kept = 0;
    bool isKept = standin::FpuControlWordKept(&kept);
    const standin::Records& records = standin::Recorded();
    // Prints the current word, whether the host keeps it, and the count of calls that returned
    // with a different word, then lists each recorded change and each word a host service found.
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

bool ServiceFpuCommand(Script&, const std::string&, Words& words)
{
    std::string text;
    words >> text;
    // "off" removes the service word; any other word must parse, or the line fails.
    if (text == "off") {
        standin::UnsetServiceFpuControlWord();
        return true;
    }
    uint16_t word = 0;
    if (!standin::ParseFpuControlWord(text, &word))
        return false;
    standin::SetServiceFpuControlWord(word);
    return true;
}

bool WindowCommand(Script&, const std::string&, Words&)
{
    // Reuses an existing main window and only creates one when there is none.
    return standin::MainWindow() || standin::CreateMainWindow();
}

bool NoWindowCommand(Script&, const std::string&, Words&)
{
    // The main window is replaced by one of class "OTHERSIM", which the help describes as a window
    // the module cannot find.
    standin::DestroyMainWindow();
    return standin::CreateMainWindow("OTHERSIM");
}

bool LinkageCommand(Script& script, const std::string&, Words&)
{
    // A single module reports LinkageVersion; in folder mode each loaded module's own recorded
    // version is printed instead.
    if (!script.allModules) {
        printf("Linkage version 0x%04x\n", standin::LinkageVersion());
        return true;
    }
    for (int i = 0; i < standin::ModuleCount(); ++i)
        printf("%s: Linkage version 0x%04x\n", standin::ModuleAt(i).file.c_str(),
               standin::ModuleAt(i).linkageVersion);
    return true;
}

bool MakeAircraftCommand(Script&, const std::string&, Words& words)
{
    // Arguments: the folder, the .air limit, the aircraft.cfg limit, and the rest of the line as
    // the title.
    std::string folder, air, cfg;
    words >> folder >> air >> cfg;
    std::string title = Rest(words);
    // Failures such as an existing folder are ignored. Only one level is created, so the folder
    // must sit directly inside one that exists.
    CreateDirectoryA("aircraft", nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    // The flight model is named after the folder, and aircraft.cfg names it (sim=).
    std::string name = folder.substr(folder.find_last_of('\\') + 1);
    // The && means aircraft.cfg is not written when the .air write fails. A cfg limit of "-" is
    // passed as -1.
    return WriteBytes(folder + "\\" + name + ".air", SampleAirFile(atof(air.c_str()))) &&
           standin::WriteFileText(
               (folder + "\\aircraft.cfg").c_str(),
               SampleAircraftCfg(title, cfg == "-" ? -1 : atof(cfg.c_str()), 1.0, name));
}

bool AircraftCommand(Script&, const std::string&, Words& words)
{
    std::string folder, air, limit;
    words >> folder >> air >> limit;
    // The host limit is read in degrees and passed in radians; the title is the rest of the line.
    standin::LoadAircraft(folder.c_str(), air.c_str(), Rest(words).c_str(),
                          Radians(atof(limit.c_str())));
    return true;
}

bool KeyCommand(Script&, const std::string&, Words& words)
{
    std::string event;
    words >> event;
    standin::KeyEvent(EventNumber(event));
    return true;
}

bool TickCommand(Script& script, const std::string&, Words& words)
{
    // One tick when no count is given; zero or a negative count gives no ticks.
    int count = 1;
    words >> count;
    for (int i = 0; i < count; ++i)
        ScriptTick(script);
    return true;
}

bool ElevatorRampCommand(Script& script, const std::string&, Words& words)
{
    double from = 0, to = 0;
    int ticks = 1;
    words >> from >> to >> ticks;
    // Counting from 1 means the first step already moves and the last lands exactly on `to`: 0 to
    // 4 over 4 ticks sets 1, 2, 3 and 4 degrees. A tick count of 0 does nothing.
    for (int i = 1; i <= ticks; ++i) {
        standin::SetVariable(VarElevatorDeflection, Radians(from + (to - from) * i / ticks));
        ScriptTick(script);
    }
    return true;
}

bool TimelineCommand(Script& script, const std::string&, Words& words)
{
    std::string path;
    // 50 ms per tick when no length is given. The file is opened for writing, so an existing file
    // is truncated.
    double milliseconds = 50;
    words >> path >> milliseconds;
    script.timelineCsv = fopen(path.c_str(), "w");
    if (!script.timelineCsv)
        return false;
    fprintf(script.timelineCsv, "tick,seconds,elevator_deg,trim_deg,sent,input\n");
    script.secondsPerTick = milliseconds / 1000.0;
    // From now on RunScriptLine echoes each input and ScriptTick prints a line per tick.
    script.timeline = true;
    return true;
}

bool WheelCommand(Script&, const std::string&, Words& words)
{
    int delta = 0, keys = 0;
    words >> delta >> keys;
    // Per the help, each wheel message gets a message time of its own.
    standin::AdvanceMessageTime();
    // The keys go in the low word and the delta in the high word. The int16_t cast keeps a
    // negative delta such as -120 in its two's-complement form there.
    standin::Send(WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<int16_t>(delta)), 0);
    return true;
}

bool CommandCommand(Script&, const std::string&, Words& words)
{
    unsigned id = 0;
    words >> id;
    // The id goes in wParam, with lParam 0.
    standin::Send(WM_COMMAND, id, 0);
    return true;
}

bool KeydownCommand(Script&, const std::string&, Words& words)
{
    unsigned key = 0;
    words >> key;
    standin::Send(WM_KEYDOWN, key, 0);
    return true;
}

bool PaintCommand(Script&, const std::string&, Words&)
{
    // A wParam of 1 stands for the whole window in WM_NCPAINT.
    standin::Send(WM_NCPAINT, 1, 0);
    return true;
}

bool MessageCommand(Script&, const std::string&, Words& words)
{
    std::string message, w, l;
    words >> message >> w >> l;
    // All three values are parsed with base 0, so hexadecimal works. The message and wParam are
    // read unsigned and lParam signed, so a negative lParam can be given.
    standin::Send(strtoul(message.c_str(), nullptr, 0), strtoul(w.c_str(), nullptr, 0),
                  strtol(l.c_str(), nullptr, 0));
    return true;
}

bool DeflectionCommand(Script&, const std::string& command, Words& words)
{
    double degrees = 0;
    words >> degrees;
    // The command word picks the variable: "elevator" sets the elevator deflection and any other
    // word routed here (only "trim") sets the trim deflection.
    standin::SetVariable(command == "elevator" ? VarElevatorDeflection : VarTrimDeflection,
                         Radians(degrees));
    return true;
}

bool InhibitCommand(Script&, const std::string&, Words& words)
{
    // The parsed flag goes in value[0] while value[1] stays 0, and the buffer is passed with a
    // count of 1.
    int32_t value[2] = {0, 0};
    words >> value[0];
    standin::SetVariableRaw(VarTrimInhibit, 1, value);
    return true;
}

bool RunCommand(Script&, const std::string&, Words& words)
{
    unsigned milliseconds = 0;
    words >> milliseconds;
    standin::RunMessageLoop(milliseconds);
    return true;
}

bool MenuCommand(Script&, const std::string&, Words&)
{
    // A depth of 1 indents the top-level items by two spaces.
    printf("menu bar:\n%s", DescribeMenu(GetMenu(standin::MainWindow()), 1).c_str());
    return true;
}

bool ReplaceMenuBarCommand(Script&, const std::string&, Words&)
{
    // The new bar is set before the old one is destroyed, so the window never holds a destroyed
    // menu.
    HMENU old = GetMenu(standin::MainWindow());
    SetMenu(standin::MainWindow(), standin::BuildHostMenuBar());
    DestroyMenu(old);
    return true;
}

// The modules whose files log and settings print: the one named, else the script's module, or
// in folder mode every module loaded.
std::vector<std::string> NamedModules(const Script& script, Words& words)
{
    // A name given on the line wins. Otherwise a single module's name comes from its path, and
    // folder mode takes the name of every module loaded.
    std::string name;
    if (words >> name)
        return {name};
    if (!script.allModules)
        return {ModuleName(script.modulePath)};
    std::vector<std::string> names;
    for (int i = 0; i < standin::ModuleCount(); ++i)
        names.push_back(ModuleName(standin::ModuleAt(i).file));
    return names;
}

bool LogCommand(Script& script, const std::string&, Words& words)
{
    for (const std::string& name : NamedModules(script, words)) {
        std::string path = "modules\\" + name + ".log";
        // In folder mode modules without a log are skipped silently; a single module's log is read
        // and printed whether or not the file exists.
        if (script.allModules && GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        std::string text = standin::ReadFileText(path.c_str());
        printf("--- %s ---\n%s--- end of log ---\n", path.c_str(), text.c_str());
    }
    return true;
}

bool SettingsCommand(Script& script, const std::string&, Words& words)
{
    for (const std::string& name : NamedModules(script, words)) {
        std::string path = "modules\\" + name + ".ini";
        // Absent files are skipped in folder mode, as for the log.
        if (script.allModules && GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        printf("--- %s ---\n%s--- end ---\n", path.c_str(),
               standin::ReadFileText(path.c_str()).c_str());
    }
    return true;
}

bool WriteCommand(Script&, const std::string&, Words& words)
{
    std::string path;
    words >> path;
    std::string text = Rest(words), out;
    // Each backslash-n pair in the text becomes CR LF, and other backslashes stay as they are. For
    // example, a\nb is written as "a", CR LF, "b".
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += "\r\n";
            ++i;
        } else {
            out += text[i];
        }
    }
    return standin::WriteFileText(path.c_str(), out);
}

bool ScreenshotCommand(Script&, const std::string&, Words& words)
{
    std::string path, key;
    words >> path >> key;
    HWND window = standin::MainWindow();
    RECT area;
    GetWindowRect(window, &area);
    // Without a key this saves the window's screen rectangle. With a key, only its first character
    // is passed to CaptureWithMenuOpen.
    bool saved = key.empty() ? standin::SaveScreenArea(path.c_str(), area)
                             : standin::CaptureWithMenuOpen(window, key[0], path.c_str());
    printf("screenshot %s: %s\n", path.c_str(), saved ? "saved" : "FAILED");
    // Returning the result lets a failed capture stop the script.
    return saved;
}

bool DinputCommand(Script&, const std::string&, Words&)
{
    // Loads dinput.dll first, so that its path is there to print.
    bool scriptable = standin::Joysticks() != nullptr;
    printf("dinput: %s (%s)\n", scriptable ? "scriptable" : "the platform's own",
           standin::DirectInputPath().c_str());
    return true;
}

bool JoystickCommand(Script&, const std::string& command, Words& words)
{
    const ScriptableDinput* dinput = ScriptableJoysticks(command);
    if (!dinput)
        return false;
    // The joystick name is the rest of the line, and a negative index counts as failure.
    int index = dinput->AddJoystick(Rest(words).c_str());
    if (index >= 0)
        printf("joystick %d attached\n", index);
    return index >= 0;
}

bool ButtonCommand(Script&, const std::string& command, Words& words)
{
    // The scriptable DirectInput is fetched before the arguments are checked, so the explanation
    // is printed even for a line with bad arguments. Down sends 0x80 and up sends 0.
    const ScriptableDinput* dinput = ScriptableJoysticks(command);
    int joystick = -1, button = -1;
    std::string position;
    words >> joystick >> button >> position;
    if (!dinput || (position != "down" && position != "up"))
        return false;
    return dinput->SetButton(joystick, button, position == "down" ? 0x80 : 0) != 0;
}

bool JoystickFailCommand(Script&, const std::string& command, Words& words)
{
    const ScriptableDinput* dinput = ScriptableJoysticks(command);
    std::string joystick, call, onOff = "on";
    words >> joystick >> call >> onOff;
    // Per the help, a joystick of "-" (index -1) goes with DirectInputCreate and EnumDevices. With
    // no on/off word it defaults to "on", and "off" passes 0.
    int method = DirectInputCall(call);
    if (!dinput || !method || (onOff != "on" && onOff != "off"))
        return false;
    int index = joystick == "-" ? -1 : atoi(joystick.c_str());
    // E_FAIL is DirectInput's DIERR_GENERIC.
    return dinput->SetFailure(index, method, onOff == "on" ? E_FAIL : 0) != 0;
}

bool PluggedCommand(Script&, const std::string& command, Words& words)
{
    const ScriptableDinput* dinput = ScriptableJoysticks(command);
    // At most SdiMaxJoysticks numbers are read and any more are ignored. With no numbers the count
    // is 0, which per the help leaves no joystick plugged in.
    int joysticks[SdiMaxJoysticks];
    int count = 0;
    for (int joystick; count < SdiMaxJoysticks && words >> joystick;)
        joysticks[count++] = joystick;
    return dinput && dinput->SetAttached(joysticks, count) != 0;
}

bool UnacquireCommand(Script&, const std::string& command, Words& words)
{
    const ScriptableDinput* dinput = ScriptableJoysticks(command);
    int joystick = -1;
    words >> joystick;
    return dinput && dinput->LoseAcquisition(joystick) != 0;
}

bool EnumIgnoresStopCommand(Script&, const std::string& command, Words& words)
{
    const ScriptableDinput* dinput = ScriptableJoysticks(command);
    // With no word the enumeration ignores the stop, since ignore defaults to 1.
    int ignore = 1;
    words >> ignore;
    if (dinput)
        dinput->IgnoreEnumStop(ignore);
    return dinput != nullptr;
}

bool DinputCallsCommand(Script&, const std::string& command, Words&)
{
    const ScriptableDinput* dinput = ScriptableJoysticks(command);
    if (!dinput)
        return false;
    // Each call is described into this fixed 1024-byte buffer, and its size is passed along.
    char line[1024];
    for (int i = 0; i < dinput->CallCount(); ++i) {
        dinput->DescribeCall(i, line, sizeof line);
        printf("dinput: %s\n", line);
    }
    // Clearing after printing makes the next dinput-calls show only the calls that came later.
    dinput->ClearCalls();
    return true;
}

bool DinputLiveCommand(Script&, const std::string& command, Words&)
{
    const ScriptableDinput* dinput = ScriptableJoysticks(command);
    if (!dinput)
        return false;
    char live[1024];
    int count = dinput->DescribeLiveObjects(live, sizeof live);
    // The separator is added only when the count is nonzero, and "object" is made plural for any
    // count but 1.
    printf("dinput: %d object%s with references%s%s\n", count, count == 1 ? "" : "s",
           count ? ": " : "", live);
    return true;
}

bool EchoCommand(Script&, const std::string&, Words& words)
{
    printf("%s\n", Rest(words).c_str());
    return true;
}

bool HelpCommand(Script&, const std::string&, Words&)
{
    PrintScriptCommands(stdout);
    return true;
}

// The command word is passed so that one handler can serve several names: start and load, elevator
// and trim, and the DirectInput commands that name themselves in messages.
typedef bool (*CommandHandler)(Script& script, const std::string& command, Words& words);

// One row per script command; the order of kCommands is the order in which the help lists them.
struct ScriptCommand {
    const char* name;
    const char* arguments;    // as the usage shows them; "" for none
    const char* help;         // one line
    CommandHandler handler;
    bool ownTimeline;         // on the timeline, prints its own lines (else: the line and what it caused)
};

// FindCommand searches this table front to back and stops at the first name that matches.
const ScriptCommand kCommands[] = {
    {"start", "", "load and start the module (folder mode: every module, started in load order)",
     LoadCommand, false},
    {"stop", "", "stop the module and unload it (folder mode: each in the unload order)",
     StopCommand, false},
    {"load", "", "load the module: its ImportTable filled, Linkage read (folder mode: every module)",
     LoadCommand, false},
    {"init", "", "call the module's InitModule (folder mode: each not started, in load order)",
     InitCommand, false},
    {"deinit", "", "call the module's DeinitModule (folder mode: each started, in the unload order)",
     DeinitCommand, false},
    {"unload", "", "unload the module (folder mode: each, in the unload order)", UnloadCommand, false},
    {"unload-order", "load|reverse", "the order in which stop, deinit and unload take the modules",
     UnloadOrderCommand, false},
    {"modules", "", "print the modules loaded, in load order, and the unload order", ModulesCommand,
     false},
    {"neighbour", "", "print the counts of every neighbour module loaded", NeighbourCommand, false},
    {"neighbour-fpu", "<word>|d3d|default|off",
     "every neighbour loaded leaves this FPU control word at each return to the host",
     NeighbourFpuCommand, false},
    {"fpu", "<word>|d3d|default",
     "set the thread's FPU control word (hexadecimal) and keep it for every call into a module",
     FpuCommand, false},
    {"fpu-record", "",
     "print the control word, every call that returned with another, and the word each host "
     "service found",
     FpuRecordCommand, false},
    {"service-fpu", "<word>|d3d|default|off",
     "every host service leaves this FPU control word when it returns to the module",
     ServiceFpuCommand, false},
    {"window", "", "create the simulator window (class FS98MAIN) without a module", WindowCommand, false},
    {"no-window", "", "a window of another class in its place, which the module cannot find",
     NoWindowCommand, false},
    {"linkage", "", "print the version word the module has in Linkage", LinkageCommand, false},
    {"make-aircraft", "<folder> <air limit deg> <cfg limit deg|-> <title>",
     "write a sample .air named after the folder and an aircraft.cfg whose sim= names it",
     MakeAircraftCommand, false},
    {"aircraft", "<folder> <air path without .air> <host limit deg> <title>",
     "the aircraft-loaded notification", AircraftCommand, false},
    {"key", "trim-up|trim-down|<event>", "a key event through the notification chain", KeyCommand, false},
    {"tick", "[n]", "WM_TIMER, n times (on the timeline: a line each)", TickCommand, true},
    {"elevator-ramp", "<from deg> <to deg> <ticks>", "move the elevator in equal steps, a tick after each",
     ElevatorRampCommand, true},
    {"timeline", "<file.csv> [ms per tick]",
     "from now on a line per tick and per input, and a CSV row per tick", TimelineCommand, false},
    {"wheel", "<delta> [keys]", "WM_MOUSEWHEEL with a message time of its own", WheelCommand, false},
    {"command", "<id>", "WM_COMMAND", CommandCommand, false},
    {"keydown", "<vk>", "WM_KEYDOWN", KeydownCommand, false},
    {"paint", "", "WM_NCPAINT", PaintCommand, false},
    {"message", "<msg> <w> <l>", "any window message", MessageCommand, false},
    {"elevator", "<deg>", "set variable 782, the elevator deflection", DeflectionCommand, false},
    {"trim", "<deg>", "set variable 783, the trim deflection", DeflectionCommand, false},
    {"inhibit", "0|1", "set variable 103, trim inhibited", InhibitCommand, false},
    {"run", "<ms>", "the real message loop for a while (timers, posted messages)", RunCommand, false},
    {"menu", "", "print the menu bar", MenuCommand, false},
    {"replace-menu-bar", "", "give the window a fresh host menu bar", ReplaceMenuBarCommand, false},
    {"log", "[module name]", "print the module's log file (folder mode: every module's there is)",
     LogCommand, false},
    {"settings", "[module name]",
     "print the module's settings file (folder mode: every module's there is)", SettingsCommand,
     false},
    {"write", "<file> <text>", "write a file (\\n in the text is a CR LF)", WriteCommand, false},
    {"screenshot", "<file.bmp> [key]",
     "a picture of the window, with the popup of mnemonic key and its first submenu open",
     ScreenshotCommand, false},
    {"joystick", "<name>",
     "attach a joystick, next in the enumeration order (before start; names up to 260 characters)",
     JoystickCommand, false},
    {"button", "<joystick> <button> down|up", "a button's byte, 0x80 or 0, as the next read sees it",
     ButtonCommand, false},
    {"joystick-fail", "<joystick|-> <call> [on|off]",
     "make a DirectInput call fail (DIERR_GENERIC): - with DirectInputCreate or EnumDevices; a "
     "joystick with CreateDevice, SetDataFormat, SetCooperativeLevel, Acquire or GetDeviceState",
     JoystickFailCommand, false},
    {"plugged", "[<joystick>...]",
     "only these joysticks are plugged in, enumerated in this order (the next start sees them so); "
     "the others' reads fail",
     PluggedCommand, false},
    {"unacquire", "<joystick>",
     "DirectInput takes the joystick's acquisition away: reads fail until an Acquire",
     UnacquireCommand, false},
    {"enum-ignores-stop", "[0|1]", "the enumeration goes on after the callback answered DIENUM_STOP",
     EnumIgnoresStopCommand, false},
    {"dinput-calls", "", "print the DirectInput calls since the last dinput-calls",
     DinputCallsCommand, false},
    {"dinput-live", "", "print the DirectInput objects still holding references", DinputLiveCommand,
     false},
    {"dinput", "", "print which dinput.dll the process has", DinputCommand, false},
    {"echo", "<text>", "print the text", EchoCommand, true},
    {"help", "", "print these commands", HelpCommand, false},
};

const ScriptCommand* FindCommand(const std::string& name)
{
    for (const ScriptCommand& command : kCommands) {
        if (name == command.name)
            return &command;
    }
    return nullptr;
}

std::string Synopsis(const ScriptCommand& command)
{
    std::string synopsis = command.name;
    // A command without arguments gets no trailing space.
    if (command.arguments[0])
        synopsis += std::string(" ") + command.arguments;
    return synopsis;
}

// Markdown table cells: a '|' of the text would end the cell.
std::string MarkdownCell(const std::string& text)
{
    std::string cell;
    for (char c : text) {
        // For example, "load|reverse" becomes "load\|reverse".
        if (c == '|')
            cell += '\\';
        cell += c;
    }
    return cell;
}

}  // namespace

void PrintScriptCommands(FILE* out)
{
    // Each synopsis is padded to 44 columns before its help line; a longer synopsis pushes the
    // help to the right.
    fprintf(out, "script commands, one a line (a line beginning with # is a comment):\n");
    for (const ScriptCommand& command : kCommands)
        fprintf(out, "  %-44s %s\n", Synopsis(command).c_str(), command.help);
}

void PrintScriptCommandsMarkdown(FILE* out)
{
    // Only the body rows are written, with no header row.
    for (const ScriptCommand& command : kCommands)
        fprintf(out, "| `%s` | %s |\n", MarkdownCell(Synopsis(command)).c_str(),
                MarkdownCell(command.help).c_str());
}

std::vector<MenuItemSeen> MenuItems(HMENU menu)
{
    std::vector<MenuItemSeen> items;
    int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        // cch gives the call the size of this buffer for the item's text.
        char text[260] = "";
        MENUITEMINFOA info;
        // The structure is zeroed and given cbSize before the call, as GetMenuItemInfoA expects.
        memset(&info, 0, sizeof info);
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_STATE;
        info.dwTypeData = text;
        info.cch = sizeof text;
        // An item that cannot be read is still added as "<unreadable>", so the list keeps one
        // entry per menu position.
        if (GetMenuItemInfoA(menu, position, TRUE, &info))
            items.push_back({text, info.wID, info.hSubMenu, (info.fState & MFS_CHECKED) != 0});
        else
            items.push_back({"<unreadable>", 0, nullptr, false});
    }
    return items;
}

std::string DescribeMenu(HMENU menu, int depth)
{
    // Each level is indented two more spaces than its parent, checked items are marked "[x] ", and
    // ids are shown only for items without a popup. At depth 1 that gives, for example, "
    // Options" followed by "    [x] Trim  (id 5)".
    std::string out;
    for (const MenuItemSeen& item : MenuItems(menu)) {
        out += std::string(2 * depth, ' ');
        out += item.checked ? "[x] " : "";
        out += item.text;
        if (!item.popup)
            out += "  (id " + std::to_string(item.id) + ")";
        out += "\n";
        if (item.popup)
            out += DescribeMenu(item.popup, depth + 1);
    }
    return out;
}

int RunScriptFile(Script& script, const std::string& path)
{
    std::ifstream file(path);
    // A script that cannot be opened returns 1, the same failure result as a failing line.
    if (!file) {
        fprintf(stderr, "standin: cannot read script %s\n", path.c_str());
        return 1;
    }
    std::vector<std::string> lines;
    // All lines are read before any of them runs.
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return RunScriptLines(script, lines);
}

int RunScriptLines(Script& script, const std::vector<std::string>& lines)
{
    // Stops at the first line that fails and prints it to stderr. The result is 0 only when every
    // line succeeded.
    for (const std::string& line : lines) {
        if (!RunScriptLine(script, line)) {
            fprintf(stderr, "standin: failed: %s\n", line.c_str());
            return 1;
        }
    }
    return 0;
}

bool RunScriptLine(Script& script, const std::string& rawLine)
{
    // A line whose first word begins with '#' is a comment; '#' elsewhere is text ("Button #5").
    std::string line = rawLine;
    // Trailing carriage returns and spaces are removed, so scripts with CR LF line ends work too.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    // Blank lines and comment lines count as success.
    if (first == std::string::npos || line[first] == '#')
        return true;
    Words words(line);
    std::string name;
    if (!(words >> name))
        return true;
    const ScriptCommand* command = FindCommand(name);
    // An unknown word prints the command list to stderr and stops the script.
    if (!command) {
        fprintf(stderr, "standin: unknown command %s\n", name.c_str());
        PrintScriptCommands(stderr);
        return false;
    }
    // Without a timeline, or for a command that prints its own timeline lines, the handler simply
    // runs.
    if (!script.timeline || command->ownTimeline)
        return command->handler(script, name, words);
    standin::Records& records = standin::Recorded();
    // Counts taken before the handler runs, so only what this line causes is printed after it.
    size_t events = records.events.size(), texts = records.texts.size(),
           notifications = records.notifications.size();
    // The echo is indented to line up with the text that follows the tick columns.
    printf("               %s\n", line.c_str());
    // On the CSV an input belongs to the row of the next tick.
    script.inputsSinceTick += (script.inputsSinceTick.empty() ? "" : "; ") + line.substr(first);
    bool ok = command->handler(script, name, words);
    // Prints the event notifications, sent events and on-screen texts that this line caused.
    PrintNewRecords(events, texts, notifications, "                 -> ");
    return ok;
}

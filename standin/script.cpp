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

constexpr double kPi = 3.141592653589793;

double Radians(double degrees) { return degrees * kPi / 180.0; }

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return standin::WriteFileText(path.c_str(), std::string(bytes.begin(), bytes.end()));
}

std::string Rest(std::istringstream& words)
{
    std::string rest;
    std::getline(words, rest);
    size_t start = rest.find_first_not_of(" \t");
    return start == std::string::npos ? "" : rest.substr(start);
}

int32_t EventNumber(const std::string& word)
{
    if (word == "trim-up") return EventTrimUp;
    if (word == "trim-down") return EventTrimDown;
    return static_cast<int32_t>(strtol(word.c_str(), nullptr, 0));
}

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

bool RunJoystickCommand(const std::string& command, std::istringstream& words)
{
    const ScriptableDinput* dinput = standin::Joysticks();
    if (!dinput) {
        fprintf(stderr, "standin: %s needs the scriptable dinput.dll beside standin.exe (this "
                        "process has %s)\n", command.c_str(), standin::DirectInputPath().c_str());
        return false;
    }
    if (command == "joystick") {    // joystick <name...>: attached at the next start
        int index = dinput->AddJoystick(Rest(words).c_str());
        if (index >= 0)
            printf("joystick %d attached\n", index);
        return index >= 0;
    }
    if (command == "button") {    // button <joystick> <button> down|up
        int joystick = -1, button = -1;
        std::string position;
        words >> joystick >> button >> position;
        if (position != "down" && position != "up")
            return false;
        return dinput->SetButton(joystick, button, position == "down" ? 0x80 : 0) != 0;
    }
    if (command == "joystick-fail") {    // joystick-fail <joystick|-> <call> [on|off]
        std::string joystick, call, onOff = "on";
        words >> joystick >> call >> onOff;
        int method = DirectInputCall(call);
        if (!method || (onOff != "on" && onOff != "off"))
            return false;
        int index = joystick == "-" ? -1 : atoi(joystick.c_str());
        // E_FAIL is DirectInput's DIERR_GENERIC.
        return dinput->SetFailure(index, method, onOff == "on" ? E_FAIL : 0) != 0;
    }
    if (command == "unacquire") {    // unacquire <joystick>: DirectInput takes it away
        int joystick = -1;
        words >> joystick;
        return dinput->LoseAcquisition(joystick) != 0;
    }
    if (command == "enum-ignores-stop") {
        int ignore = 1;
        words >> ignore;
        dinput->IgnoreEnumStop(ignore);
        return true;
    }
    if (command == "dinput-calls") {    // the calls made since the last dinput-calls
        char line[1024];
        for (int i = 0; i < dinput->CallCount(); ++i) {
            dinput->DescribeCall(i, line, sizeof line);
            printf("dinput: %s\n", line);
        }
        dinput->ClearCalls();
        return true;
    }
    char live[1024];
    int count = dinput->DescribeLiveObjects(live, sizeof live);
    printf("dinput: %d object%s with references%s%s\n", count, count == 1 ? "" : "s",
           count ? ": " : "", live);
    return true;
}

}  // namespace

std::vector<MenuItemSeen> MenuItems(HMENU menu)
{
    std::vector<MenuItemSeen> items;
    int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        char text[260] = "";
        MENUITEMINFOA info;
        memset(&info, 0, sizeof info);
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_STATE;
        info.dwTypeData = text;
        info.cch = sizeof text;
        if (GetMenuItemInfoA(menu, position, TRUE, &info))
            items.push_back({text, info.wID, info.hSubMenu, (info.fState & MFS_CHECKED) != 0});
        else
            items.push_back({"<unreadable>", 0, nullptr, false});
    }
    return items;
}

std::string DescribeMenu(HMENU menu, int depth)
{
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

ScriptRunner::ScriptRunner(std::string modulePath) : modulePath_(std::move(modulePath)) {}

int ScriptRunner::RunFile(const std::string& path)
{
    std::ifstream file(path);
    if (!file) {
        fprintf(stderr, "standin: cannot read script %s\n", path.c_str());
        return 1;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return RunLines(lines);
}

int ScriptRunner::RunLines(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        if (!RunCommand(line)) {
            fprintf(stderr, "standin: failed: %s\n", line.c_str());
            return 1;
        }
    }
    return 0;
}

bool ScriptRunner::RunCommand(const std::string& rawLine)
{
    // A line whose first word begins with '#' is a comment; '#' elsewhere is text ("Button #5").
    std::string line = rawLine;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#')
        return true;
    std::istringstream words(line);
    std::string command;
    if (!(words >> command))
        return true;
    if (!timeline_ || command == "tick" || command == "elevator-ramp" || command == "echo")
        return RunOne(command, words);
    standin::Records& records = standin::Recorded();
    size_t events = records.events.size(), texts = records.texts.size(),
           notifications = records.notifications.size();
    printf("               %s\n", line.c_str());
    bool ok = RunOne(command, words);
    PrintNewRecords(events, texts, notifications, "                 -> ");
    return ok;
}

void ScriptRunner::PrintNewRecords(size_t events, size_t texts, size_t notifications,
                                   const char* indent)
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

void ScriptRunner::TimedTick()
{
    standin::Records& records = standin::Recorded();
    size_t events = records.events.size(), texts = records.texts.size();
    standin::Tick();
    ++tickNumber_;
    double elevator = standin::Variable(VarElevatorDeflection) * 180.0 / kPi;
    double trim = standin::Variable(VarTrimDeflection) * 180.0 / kPi;
    std::string sent;
    for (size_t i = events; i < records.events.size(); ++i) {
        const standin::SentEvent& event = records.events[i];
        sent += (event.event == EventTrimHoldSet ? "EventTrimHoldSet " : "EventTrimSet ") +
                std::to_string(event.value);
    }
    printf("tick %4d %6.2f s  elevator %+6.2f  trim %+7.3f  %s\n", tickNumber_,
           tickNumber_ * secondsPerTick_, elevator, trim, sent.c_str());
    PrintNewRecords(events, texts, records.notifications.size(), "                 -> ");
    if (timelineCsv_) {
        fprintf(timelineCsv_, "%d,%.3f,%.4f,%.4f,%s\n", tickNumber_, tickNumber_ * secondsPerTick_,
                elevator, trim, sent.c_str());
        fflush(timelineCsv_);
    }
}

bool ScriptRunner::RunOne(const std::string& command, std::istringstream& words)
{
    if (command == "start" || command == "load") {
        if (!standin::MainWindow() && !standin::CreateMainWindow())
            return false;
        std::string error;
        if (!standin::LoadModule(modulePath_.c_str(), &error)) {
            fprintf(stderr, "standin: %s: %s\n", modulePath_.c_str(), error.c_str());
            return false;
        }
        if (command == "start")
            standin::InitModule();
        started_ = true;
        return true;
    }
    if (command == "init") { standin::InitModule(); return true; }
    if (command == "deinit") { standin::DeinitModule(); return true; }
    if (command == "unload") { standin::UnloadModule(); return true; }
    if (command == "stop") {
        standin::DeinitModule();
        standin::UnloadModule();
        return true;
    }
    if (command == "window") {    // the simulator's main window without a module
        return standin::MainWindow() || standin::CreateMainWindow();
    }
    if (command == "no-window") {    // a simulator the module cannot find
        standin::DestroyMainWindow();
        return standin::CreateMainWindow("OTHERSIM");
    }
    if (command == "linkage") {
        printf("Linkage version 0x%04x\n", standin::LinkageVersion());
        return true;
    }
    if (command == "make-aircraft") {    // make-aircraft <folder> <air limit deg> <cfg limit deg|-> <title...>
        std::string folder, air, cfg;
        words >> folder >> air >> cfg;
        std::string title = Rest(words);
        CreateDirectoryA("aircraft", nullptr);
        CreateDirectoryA(folder.c_str(), nullptr);
        std::string base = folder + "\\" + folder.substr(folder.find_last_of('\\') + 1);
        return WriteBytes(base + ".air", SampleAirFile(atof(air.c_str()))) &&
               standin::WriteFileText((folder + "\\aircraft.cfg").c_str(),
                                      SampleAircraftCfg(title, cfg == "-" ? -1 : atof(cfg.c_str())));
    }
    if (command == "aircraft") {    // aircraft <folder> <air path without .air> <host limit deg> <title...>
        std::string folder, air, limit;
        words >> folder >> air >> limit;
        standin::LoadAircraft(folder.c_str(), air.c_str(), Rest(words).c_str(),
                              Radians(atof(limit.c_str())));
        return true;
    }
    if (command == "key") {
        std::string event;
        words >> event;
        standin::KeyEvent(EventNumber(event));
        return true;
    }
    if (command == "tick") {
        int count = 1;
        words >> count;
        for (int i = 0; i < count; ++i) {
            if (timeline_)
                TimedTick();
            else
                standin::Tick();
        }
        return true;
    }
    if (command == "elevator-ramp") {    // elevator-ramp <from deg> <to deg> <ticks>: a tick a step
        double from = 0, to = 0;
        int ticks = 1;
        words >> from >> to >> ticks;
        for (int i = 1; i <= ticks; ++i) {
            standin::SetVariable(VarElevatorDeflection, Radians(from + (to - from) * i / ticks));
            if (timeline_)
                TimedTick();
            else
                standin::Tick();
        }
        return true;
    }
    if (command == "timeline") {    // timeline <file.csv> [milliseconds per tick]
        std::string path;
        double milliseconds = 50;
        words >> path >> milliseconds;
        timelineCsv_ = fopen(path.c_str(), "w");
        if (!timelineCsv_)
            return false;
        fprintf(timelineCsv_, "tick,seconds,elevator_deg,trim_deg,sent\n");
        secondsPerTick_ = milliseconds / 1000.0;
        timeline_ = true;
        return true;
    }
    if (command == "wheel") {    // wheel <delta> [key state]
        int delta = 0, keys = 0;
        words >> delta >> keys;
        standin::AdvanceMessageTime();
        standin::Send(WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<int16_t>(delta)), 0);
        return true;
    }
    if (command == "command") {
        unsigned id = 0;
        words >> id;
        standin::Send(WM_COMMAND, id, 0);
        return true;
    }
    if (command == "keydown") {
        unsigned key = 0;
        words >> key;
        standin::Send(WM_KEYDOWN, key, 0);
        return true;
    }
    if (command == "paint") {
        standin::Send(WM_NCPAINT, 1, 0);
        return true;
    }
    if (command == "message") {
        std::string message, w, l;
        words >> message >> w >> l;
        standin::Send(strtoul(message.c_str(), nullptr, 0), strtoul(w.c_str(), nullptr, 0),
                      strtol(l.c_str(), nullptr, 0));
        return true;
    }
    if (command == "elevator" || command == "trim") {    // degrees
        double degrees = 0;
        words >> degrees;
        standin::SetVariable(command == "elevator" ? VarElevatorDeflection : VarTrimDeflection,
                             Radians(degrees));
        return true;
    }
    if (command == "inhibit") {
        int32_t value[2] = {0, 0};
        words >> value[0];
        standin::SetVariableRaw(VarTrimInhibit, 1, value);
        return true;
    }
    if (command == "run") {
        unsigned milliseconds = 0;
        words >> milliseconds;
        standin::RunMessageLoop(milliseconds);
        return true;
    }
    if (command == "menu") {
        printf("menu bar:\n%s", DescribeMenu(GetMenu(standin::MainWindow()), 1).c_str());
        return true;
    }
    if (command == "replace-menu-bar") {
        HMENU old = GetMenu(standin::MainWindow());
        SetMenu(standin::MainWindow(), standin::BuildHostMenuBar());
        DestroyMenu(old);
        return true;
    }
    if (command == "log") {
        std::string path = "modules\\" + ModuleName(modulePath_) + ".log";
        std::string text = standin::ReadFileText(path.c_str());
        printf("--- %s ---\n%s--- end of log ---\n", path.c_str(), text.c_str());
        return true;
    }
    if (command == "settings") {
        std::string path = "modules\\" + ModuleName(modulePath_) + ".ini";
        printf("--- %s ---\n%s--- end ---\n", path.c_str(),
               standin::ReadFileText(path.c_str()).c_str());
        return true;
    }
    if (command == "write") {    // write <path> <text, \n for a line break>
        std::string path;
        words >> path;
        std::string text = Rest(words), out;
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
    if (command == "screenshot") {    // screenshot <file.bmp> [menu key]: the window, a menu open
        std::string path, key;
        words >> path >> key;
        HWND window = standin::MainWindow();
        RECT area;
        GetWindowRect(window, &area);
        bool saved = key.empty() ? standin::SaveScreenArea(path.c_str(), area)
                                 : standin::CaptureWithMenuOpen(window, key[0], path.c_str());
        printf("screenshot %s: %s\n", path.c_str(), saved ? "saved" : "FAILED");
        return saved;
    }
    if (command == "dinput") {    // which DirectInput this process has
        standin::Joysticks();
        printf("dinput: %s (%s)\n", standin::Joysticks() ? "scriptable" : "the platform's own",
               standin::DirectInputPath().c_str());
        return true;
    }
    if (command == "joystick" || command == "button" || command == "joystick-fail" ||
        command == "unacquire" || command == "enum-ignores-stop" || command == "dinput-calls" ||
        command == "dinput-live")
        return RunJoystickCommand(command, words);
    if (command == "echo") {
        printf("%s\n", Rest(words).c_str());
        return true;
    }
    fprintf(stderr, "standin: unknown command %s\n", command.c_str());
    return false;
}

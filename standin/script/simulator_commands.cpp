/*
 * Handlers for the commands that play the simulator. Each reads its arguments from the words after
 * the name, converts them (degrees to radians, numbers in any C base) and calls the host's standin
 * functions. Missing arguments leave the defaults the handlers start with. Most return true
 * whatever happened; only the FPU parsing, window creation and file writes can fail a line. Ticks
 * go through ScriptTick so the timeline sees them.
 */
#include "simulator_commands.h"

#include <windows.h>

#include <stdlib.h>

#include <vector>

#include "aircraft_file_writer.h"
#include "text_files.h"
#include "timeline.h"

namespace {

// Host variables hold radians: 90 degrees becomes about 1.5708.
double Radians(double degrees) { return degrees * 3.141592653589793 / 180.0; }

int32_t EventNumber(const std::string& word)
{
    if (word == "trim-up") return EventTrimUp;
    if (word == "trim-down") return EventTrimDown;
    // Base 0 accepts "0x10" as 16 and "010" as 8; a word that is not a number gives 0.
    return static_cast<int32_t>(strtol(word.c_str(), nullptr, 0));
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The bytes go in as a string of the same length, zero bytes included, because it is built
    // from the range.
    return standin::WriteFileText(path.c_str(), std::string(bytes.begin(), bytes.end()));
}

}  // namespace

bool FpuCommand(Script&, const std::string&, Words& words)
{
    std::string text;
    words >> text;
    uint16_t word = 0;
    if (!standin::ParseFpuControlWord(text, &word))
        return false;
    standin::SetFpuControlWord(word);
    return true;
}

bool ServiceFpuCommand(Script&, const std::string&, Words& words)
{
    std::string text;
    words >> text;
    // "off" is tested before parsing, so it clears the service word instead of being read as a
    // number.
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
    // A window that already exists is kept; one is created only when there is none.
    return standin::MainWindow() || standin::CreateMainWindow();
}

bool NoWindowCommand(Script&, const std::string&, Words&)
{
    standin::DestroyMainWindow();
    // The main window is destroyed first, so afterwards only the other-class window exists.
    return standin::CreateMainWindow("OTHERSIM");
}

bool MakeAircraftCommand(Script&, const std::string&, Words& words)
{
    std::string folder, air, cfg;
    words >> folder >> air >> cfg;
    std::string title = Rest(words);
    // The results are not checked: a folder that already exists fails to be created but can still
    // be written into.
    CreateDirectoryA("aircraft", nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    // The flight model is named after the folder, and aircraft.cfg names it (sim=).
    std::string name = folder.substr(folder.find_last_of('\\') + 1);
    // With && the .cfg is not written when the .air fails. A cfg word of "-" passes -1 in place of
    // a limit.
    return WriteBytes(folder + "\\" + name + ".air", SampleAirFile(atof(air.c_str()))) &&
           standin::WriteFileText(
               (folder + "\\aircraft.cfg").c_str(),
               SampleAircraftCfg(title, cfg == "-" ? -1 : atof(cfg.c_str()), 1.0, name));
}

bool AircraftCommand(Script&, const std::string&, Words& words)
{
    std::string folder, air, limit;
    words >> folder >> air >> limit;
    // The title is the rest of the line, so it may hold blanks. The host limit is given in degrees
    // and passed as radians. LoadAircraft's result is dropped.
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
    int count = 1;
    // "tick" alone leaves count at 1 and runs one tick.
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
    // Counting from 1 makes the last tick land exactly on the target: from 0 to 10 in 5 ticks sets
    // 2, 4, 6, 8 and 10 degrees. Zero ticks does nothing.
    for (int i = 1; i <= ticks; ++i) {
        standin::SetVariable(VarElevatorDeflection, Radians(from + (to - from) * i / ticks));
        ScriptTick(script);
    }
    return true;
}

bool WheelCommand(Script&, const std::string&, Words& words)
{
    int delta = 0, keys = 0;
    words >> delta >> keys;
    // Advanced before the send, so each wheel message carries a time of its own.
    standin::AdvanceMessageTime();
    // The keys go in the low word and the delta, as a signed 16-bit value, in the high word: -120
    // becomes 0xFF88.
    standin::Send(WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<int16_t>(delta)), 0);
    return true;
}

bool CommandCommand(Script&, const std::string&, Words& words)
{
    unsigned id = 0;
    words >> id;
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
    // A wParam of 1 asks for the whole window frame to be painted.
    standin::Send(WM_NCPAINT, 1, 0);
    return true;
}

bool MessageCommand(Script&, const std::string&, Words& words)
{
    std::string message, w, l;
    words >> message >> w >> l;
    standin::Send(strtoul(message.c_str(), nullptr, 0), strtoul(w.c_str(), nullptr, 0),
                  strtol(l.c_str(), nullptr, 0));
    return true;
}

bool DeflectionCommand(Script&, const std::string& command, Words& words)
{
    double degrees = 0;
    words >> degrees;
    // Only the name "elevator" picks the elevator variable; every other name this handler serves
    // sets the trim.
    standin::SetVariable(command == "elevator" ? VarElevatorDeflection : VarTrimDeflection,
                         Radians(degrees));
    return true;
}

bool InhibitCommand(Script&, const std::string&, Words& words)
{
    // Two int32 make the eight bytes that SetVariableRaw copies; the second stays 0, and the type
    // is 1.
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

bool ReplaceMenuBarCommand(Script&, const std::string&, Words&)
{
    // The new bar is set before the old one is destroyed, so the window never holds a destroyed
    // menu.
    HMENU old = GetMenu(standin::MainWindow());
    SetMenu(standin::MainWindow(), standin::BuildHostMenuBar());
    DestroyMenu(old);
    return true;
}

bool WriteCommand(Script&, const std::string&, Words& words)
{
    std::string path;
    words >> path;
    std::string text = Rest(words), out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a backslash followed by 'n' becomes CR LF: "a\nb" writes "a", CR LF, "b". Any other
        // backslash, even a final one, is written as it stands.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += "\r\n";
            ++i;
        } else {
            out += text[i];
        }
    }
    return standin::WriteFileText(path.c_str(), out);
}

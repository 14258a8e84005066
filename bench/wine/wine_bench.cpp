// varimond-wine-bench: what the release module costs inside the stand-in host, each figure
// measured side by side with its baseline in one run.
//
//   varimond-wine-bench [--rounds N] [--quick] [--verbose]
//
// Timing under an emulated CPU is noisy, so nothing is measured once: every figure alternates
// batches of the measured and the baseline operation (measured first in even rounds, baseline
// first in odd ones) and takes the median of the per-round ratios, and the medians of the
// per-call times. The program prints one table; scripts/bench.sh runs it with the native figures.
//
// Figures:
//   pass-through   a message the module only hands on, through the module's procedure and
//                  through the host's own procedure alone (the window procedure swapped back and
//                  forth, as DeinitModule would put the host's back);
//   menu refresh   ApplyMenuEntries with the entries in place (the module's own code, linked
//                  from varimond_code), against the bare menu reads it cannot do without;
//   aircraft load  the aircraft-loaded notification through the module on a realistic aircraft,
//                  against reading both of its files once;
//   ticks          WM_TIMER through the module, idle and during a hold, against the host alone;
//   trim switch    a tick of the switch's run against a tick of a take-off trim run, and an idle
//                  tick with the four buttons chosen on one stick against one with two (the
//                  module started anew for each batch), on the host's clock, in five times the
//                  rounds of shorter batches;
//   take-off trim  the first run of an aircraft whose take-off trim is the last of 1,000 saved,
//                  through the module (its load, the button seen up, the press that reads the
//                  section), against the same load and one bare GetPrivateProfileSectionA of it.
#include <windows.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../src/base/angles.h"
#include "../../src/base/takeoff_trims_file.h"
#include "../../src/window/menu_bar.h"
#include "../../src/window/menu_table.h"
#include "aircraft_file_writer.h"
#include "import_patch.h"
#include "menu_reader.h"
#include "menu_helpers.h"
#include "standin.h"
#include "text_files.h"
#include "wine_helpers.h"

namespace {

double ticksPerSecond = 0.0;
bool verbose = false;    // every round's times, to see how noisy a run is

double Now()
{
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / ticksPerSecond;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

struct Side {
    const char* name;
    int calls;    // per batch
};

struct Comparison {
    double measured;      // seconds per call, median over the rounds
    double baseline;
    double ratio;         // median of the per-round ratios
    double spread;        // the ratios' interquartile range, to show how noisy the run was
    double difference;    // seconds per call, median of the per-round differences
};

// begin runs before every batch of its side (untimed); call once per call (timed).
template <typename BeginM, typename CallM, typename BeginB, typename CallB>
Comparison Compare(int rounds, int calls, BeginM beginMeasured, CallM measured, BeginB beginBaseline,
                   CallB baseline)
{
    auto batch = [calls](auto& begin, auto& call) {
        begin();
        double start = Now();
        for (int i = 0; i < calls; ++i)
            call();
        return (Now() - start) / calls;
    };
    batch(beginMeasured, measured);    // warm-up: caches, first-time paths
    batch(beginBaseline, baseline);
    std::vector<double> m, b, r, d;
    for (int round = 0; round < rounds; ++round) {
        double tm, tb;
        if (round % 2 == 0) {
            tm = batch(beginMeasured, measured);
            tb = batch(beginBaseline, baseline);
        } else {
            tb = batch(beginBaseline, baseline);
            tm = batch(beginMeasured, measured);
        }
        m.push_back(tm);
        b.push_back(tb);
        r.push_back(tm / tb);
        d.push_back(tm - tb);
        if (verbose)
            printf("    round %2d: measured %9.2f us, baseline %9.2f us, ratio %.3f\n", round,
                   tm * 1e6, tb * 1e6, tm / tb);
    }
    std::vector<double> sorted = r;
    std::sort(sorted.begin(), sorted.end());
    double spread = sorted[sorted.size() * 3 / 4] - sorted[sorted.size() / 4];
    return {Median(m), Median(b), Median(r), spread, Median(d)};
}

struct Row {
    std::string figure;
    std::string baseline;
    Comparison result;
    double target;    // highest acceptable ratio; 0: a figure without a target
    std::string note;
    bool conditionMissed = false;    // a condition beside the time (nothing created) failed
    double targetMicros = 0.0;       // highest acceptable difference, measured less baseline, in
                                     // microseconds (its median over the rounds); 0: none
};

bool Missed(const Row& row)
{
    return row.conditionMissed || (row.target > 0 && row.result.ratio > row.target) ||
           (row.targetMicros > 0 && row.result.difference * 1e6 > row.targetMicros);
}

std::vector<Row> rows;

std::string Micros(double seconds)
{
    char text[32];
    snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
    return text;
}

void PrintTable()
{
    printf("\n%-44s %11s  %-42s %11s  %8s  %9s  %s\n", "Figure", "measured", "baseline", "baseline",
           "ratio", "target", "result");
    int missed = 0;
    for (const Row& row : rows) {
        char ratio[32], target[32];
        snprintf(ratio, sizeof ratio, "%.3fx", row.result.ratio);
        if (row.target > 0)
            snprintf(target, sizeof target, "<=%.2fx", row.target);
        else if (row.targetMicros > 0)
            snprintf(target, sizeof target, "+%.2f us", row.targetMicros);
        else
            snprintf(target, sizeof target, "-");
        bool hasTarget = row.target > 0 || row.targetMicros > 0;
        const char* result = Missed(row) ? "MISSED" : hasTarget ? "met" : "figure";
        missed += Missed(row) ? 1 : 0;
        printf("%-44s %11s  %-42s %11s  %8s  %9s  %s\n", row.figure.c_str(),
               Micros(row.result.measured).c_str(), row.baseline.c_str(),
               Micros(row.result.baseline).c_str(), ratio, target, result);
        if (!row.note.empty())
            printf("    %s\n", row.note.c_str());
    }
    printf("\nratios: median of per-round ratios; spread (interquartile range of the ratios):");
    for (const Row& row : rows)
        printf(" %.3f", row.result.spread);
    printf("\n%d target(s) missed\n", missed);
}

// --- the simulator folder ---

bool Fail(const char* what)
{
    fprintf(stderr, "varimond-wine-bench: %s (error %lu)\n", what, GetLastError());
    return false;
}

// A realistic "aircraft.cfg": the sections a simulator aircraft carries, a few KB of them, with
// the trim keys where the simulator puts them.
std::string FullAircraftCfg(const std::string& title)
{
    std::string cfg = SampleAircraftCfg(title, -1.0, 1.0, "b737");
    char line[160];
    for (int variation = 1; variation <= 4; ++variation) {
        snprintf(line, sizeof line,
                 "\r\n[fltsim.%d]\r\ntitle=%s livery %d\r\nsim=b737\r\nmodel=\r\npanel=\r\n"
                 "sound=\r\ntexture=%d\r\nkb_checklists=b737_check\r\nui_manufacturer=Boeing\r\n",
                 variation, title.c_str(), variation, variation);
        cfg += line;
    }
    const char* sections[] = {"weight_and_balance", "contact_points", "GeneralEngineData",
                              "jet_engine", "TurbineEngineData", "Views", "lights", "flaps.0",
                              "electrical", "hydraulic_system", "Radios", "autopilot",
                              "brakes", "gear_warning_system", "fuel", "keyboard_response",
                              "direction_indicators", "attitude_indicators", "turn_indicators",
                              "airspeed_indicators", "stall_warning", "pitot_static",
                              "exits", "effects", "pitot_static", "forcefeedback"};
    int section = 0;
    for (const char* name : sections) {
        cfg += std::string("\r\n[") + name + "]\r\n";
        for (int key = 0; key < 8; ++key) {
            snprintf(line, sizeof line, "%s_value_%d=%d.%03d, %d.%d, -%d.5  // comment %d\r\n", name,
                     key, section * 10 + key, key * 7, key, section, key + 1, key);
            cfg += line;
        }
        ++section;
    }
    return cfg;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return standin::WriteFileText(path.c_str(), std::string(bytes.begin(), bytes.end()));
}


// The baseline of an aircraft load: each file opened and read to its end once.
uint8_t readBuffer[256 * 1024];
void ReadWholeFile(const char* path)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD read = 0;
    while (ReadFile(file, readBuffer, sizeof readBuffer, &read, nullptr) && read > 0) {
    }
    CloseHandle(file);
}

// The reads that applying one entry already in place cannot do without, with the positions of
// the matching popups known beforehand: per level one item count and one item read per position
// up to the matching popup, then the item by its command and its one modification.
struct BareEntry {
    std::vector<HMENU> levels;    // the menu bar, "&Modules", then each popup down to the item's
    std::vector<int> matchAt;     // in each level, the position of the next level's popup
    HMENU itemMenu;               // the popup that holds the item
    UINT commandId;
    UINT checkFlag;
    std::string path;             // "&Modules|&Varimond|...|<item text>"
    std::string itemText;
};

void BareMenuReads(HWND window, const std::vector<BareEntry>& entries)
{
    for (const BareEntry& entry : entries) {
        if (GetMenu(window) != entry.levels[0])
            return;
        for (size_t level = 0; level < entry.levels.size(); ++level) {
            HMENU menu = entry.levels[level];
            if (GetMenuItemCount(menu) <= entry.matchAt[level])
                return;
            for (int position = 0; position <= entry.matchAt[level]; ++position) {
                char text[260];
                MENUITEMINFOA info;
                memset(&info, 0, sizeof info);
                info.cbSize = sizeof info;
                info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
                info.dwTypeData = text;
                info.cch = sizeof text;
                GetMenuItemInfoA(menu, position, TRUE, &info);
            }
        }
        MENUITEMINFOA info;
        memset(&info, 0, sizeof info);
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID;
        if (GetMenuItemInfoA(entry.itemMenu, entry.commandId, FALSE, &info))
            ModifyMenuA(entry.itemMenu, entry.commandId, MF_BYCOMMAND | MF_STRING | entry.checkFlag,
                        entry.commandId, entry.itemText.c_str());
    }
}

int FindPopupPosition(HMENU menu, const char* text, HMENU* popup)
{
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        char itemText[260] = "";
        MENUITEMINFOA info;
        memset(&info, 0, sizeof info);
        info.cbSize = sizeof info;
        info.fMask = MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = itemText;
        info.cch = sizeof itemText;
        if (GetMenuItemInfoA(menu, position, TRUE, &info) && info.hSubMenu &&
            strcmp(itemText, text) == 0) {
            *popup = info.hSubMenu;
            return position;
        }
    }
    return -1;
}

// The module's own menu items, read back from the menu bar the release module built.
// The items of a popup and of the popups in it, each with the levels above it.
bool CollectEntries(HMENU popup, const BareEntry& above, std::vector<BareEntry>& entries)
{
    std::vector<MenuItemSeen> items = MenuItems(popup);
    for (size_t position = 0; position < items.size(); ++position) {
        const MenuItemSeen& item = items[position];
        if (item.text == "<unreadable>")
            return false;
        BareEntry entry = above;
        entry.path += "|" + item.text;
        if (item.popup) {
            entry.levels.push_back(popup);
            entry.matchAt.push_back(static_cast<int>(position));
            if (!CollectEntries(item.popup, entry, entries))
                return false;
            continue;
        }
        entry.itemMenu = popup;
        entry.commandId = item.id;
        entry.checkFlag = item.checked ? MF_CHECKED : MF_UNCHECKED;
        entry.itemText = item.text;
        entries.push_back(entry);
    }
    return true;
}

bool ModuleEntries(HWND window, std::vector<BareEntry>& entries)
{
    HMENU bar = GetMenu(window), modules = nullptr, varimond = nullptr;
    int modulesAt = FindPopupPosition(bar, "&Modules", &modules);
    int varimondAt = modulesAt < 0 ? -1 : FindPopupPosition(modules, "&Varimond", &varimond);
    if (varimondAt < 0)
        return false;
    BareEntry above{{bar, modules}, {modulesAt, varimondAt}, nullptr, 0, 0,
                    "&Modules|&Varimond", ""};
    return CollectEntries(varimond, above, entries) && !entries.empty();
}

// The least a subclass procedure can do.
WNDPROC forwardTo = nullptr;
LRESULT CALLBACK ForwardByCallWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcA(forwardTo, window, message, wParam, lParam);
}

// Where an aircraft load's time goes: the module's own calls of the file and profile functions,
// timed by redirecting its imports (after the measured rows, which run unpatched).
enum TimedCall { CallCreateFile, CallReadFile, CallSetFilePointer, CallCloseHandle,
                 CallGetProfileString, CallGetCurrentDirectory, TimedCallCount };
const char* const kTimedCallNames[TimedCallCount] = {
    "CreateFileA", "ReadFile", "SetFilePointer", "CloseHandle", "GetPrivateProfileStringA",
    "GetCurrentDirectoryA"};
double callSeconds[TimedCallCount];
int callCount[TimedCallCount];

struct CallTimer {
    TimedCall call;
    double start;
    explicit CallTimer(TimedCall which) : call(which), start(Now()) {}
    ~CallTimer()
    {
        callSeconds[call] += Now() - start;
        ++callCount[call];
    }
};

HANDLE(WINAPI* realCreateFileA)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
BOOL(WINAPI* realReadFile)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);
DWORD(WINAPI* realSetFilePointer)(HANDLE, LONG, PLONG, DWORD);
BOOL(WINAPI* realCloseHandle)(HANDLE);
DWORD(WINAPI* realGetPrivateProfileStringA)(LPCSTR, LPCSTR, LPCSTR, LPSTR, DWORD, LPCSTR);
DWORD(WINAPI* realGetCurrentDirectoryA)(DWORD, LPSTR);

HANDLE WINAPI TimedCreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD disposition, DWORD flags, HANDLE otherFile)
{
    CallTimer timer(CallCreateFile);
    return realCreateFileA(name, access, share, security, disposition, flags, otherFile);
}
BOOL WINAPI TimedReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD read, LPOVERLAPPED overlapped)
{
    CallTimer timer(CallReadFile);
    return realReadFile(file, buffer, size, read, overlapped);
}
DWORD WINAPI TimedSetFilePointer(HANDLE file, LONG low, PLONG high, DWORD method)
{
    CallTimer timer(CallSetFilePointer);
    return realSetFilePointer(file, low, high, method);
}
BOOL WINAPI TimedCloseHandle(HANDLE handle)
{
    CallTimer timer(CallCloseHandle);
    return realCloseHandle(handle);
}
DWORD WINAPI TimedGetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText,
                                           LPSTR buffer, DWORD size, LPCSTR file)
{
    CallTimer timer(CallGetProfileString);
    return realGetPrivateProfileStringA(section, key, defaultText, buffer, size, file);
}
DWORD WINAPI TimedGetCurrentDirectoryA(DWORD size, LPSTR buffer)
{
    CallTimer timer(CallGetCurrentDirectory);
    return realGetCurrentDirectoryA(size, buffer);
}

template <typename F>
bool TimeModuleImport(const char* name, F& real, F timed)
{
    real = reinterpret_cast<F>(standin::PatchModuleImport(standin::ModuleHandle(), "KERNEL32.dll",
                                                          name, reinterpret_cast<void*>(timed)));
    return real != nullptr;
}

template <typename Load>
void PrintAircraftLoadBreakdown(Load load)
{
    // A call the module does not import stays at 0.
    bool patched = TimeModuleImport("CreateFileA", realCreateFileA, TimedCreateFileA) |
                   TimeModuleImport("ReadFile", realReadFile, TimedReadFile) |
                   TimeModuleImport("SetFilePointer", realSetFilePointer, TimedSetFilePointer) |
                   TimeModuleImport("CloseHandle", realCloseHandle, TimedCloseHandle) |
                   TimeModuleImport("GetPrivateProfileStringA", realGetPrivateProfileStringA,
                                    TimedGetPrivateProfileStringA) |
                   TimeModuleImport("GetCurrentDirectoryA", realGetCurrentDirectoryA,
                                    TimedGetCurrentDirectoryA);
    if (!patched) {
        printf("\n(no breakdown: the module's imports could not be redirected)\n");
        return;
    }
    const int loads = 100;
    double start = Now();
    for (int i = 0; i < loads; ++i)
        load();
    double perLoad = (Now() - start) / loads;
    printf("\nWhere an aircraft load's time goes (%d loads, %.1f us each, timed calls included):\n",
           loads, perLoad * 1e6);
    double timed = 0;
    for (int call = 0; call < TimedCallCount; ++call) {
        printf("  %-26s %2d calls per load %9.1f us\n", kTimedCallNames[call], callCount[call] / loads,
               callSeconds[call] / loads * 1e6);
        timed += callSeconds[call];
    }
    printf("  %-26s %18s %9.1f us\n", "the rest (module code, host)", "", (perLoad - timed / loads) * 1e6);
}

// --- the run ---

struct BenchOptions {
    int rounds = 31;
    double scale = 1.0;    // share of the calls per batch (--quick)
    DWORD settleMs = 6000;
};

// The host with the release module started in it, and the two window procedures the figures
// swap: the module's, or the host's own alone.
struct BenchHost {
    BenchOptions options;
    HWND window = nullptr;
    WNDPROC hostProc = nullptr;
    WNDPROC moduleProc = nullptr;
    const ScriptableDinput* dinput = nullptr;
};

int Calls(const BenchHost& bench, int calls)
{
    return std::max(1, static_cast<int>(calls * bench.options.scale));
}

// The window procedure as InitModule and DeinitModule swap it.
void Hook(const BenchHost& bench)
{
    SetWindowLongA(bench.window, GWL_WNDPROC, reinterpret_cast<LONG>(bench.moduleProc));
}

void Unhook(const BenchHost& bench)
{
    SetWindowLongA(bench.window, GWL_WNDPROC, reinterpret_cast<LONG>(bench.hostProc));
}

void LoadBenchAircraft()
{
    standin::LoadAircraft("aircraft\\b737", "aircraft\\b737\\b737", "Boeing 737-800",
                          DegreesToRadians(20.0));
}

// The bench's one joystick, of this many hats, on a DirectInput with nothing else: the
// scriptable DirectInput keeps every device object a start created, up to SdiMaxObjects.
void AttachBenchStick(const BenchHost& bench, int hats)
{
    bench.dinput->Reset();
    bench.dinput->AddJoystick("Bench Stick");
    bench.dinput->SetHatCount(0, hats);
}

// The module stopped and started again with these settings on a fresh bench stick, and the
// aircraft loaded.
void RestartModule(const BenchHost& bench, const std::string& settings, int hats = 0)
{
    Hook(bench);    // the module's own procedure on the window, so that stop gives it back
    standin::DeinitModule();
    AttachBenchStick(bench, hats);
    standin::WriteFileText("modules\\varimond.ini", settings);
    standin::InitModule();
    LoadBenchAircraft();
}

bool ParseOptions(int argc, char** argv, BenchOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            options.rounds = atoi(argv[++i]);
        } else if (strcmp(argv[i], "--settle") == 0 && i + 1 < argc) {
            options.settleMs = static_cast<DWORD>(atoi(argv[++i]));
        } else if (strcmp(argv[i], "--verbose") == 0) {
            verbose = true;
        } else if (strcmp(argv[i], "--quick") == 0) {
            options.rounds = 5;
            options.scale = 0.2;
        } else {
            fprintf(stderr, "usage: varimond-wine-bench [--rounds N] [--settle MS] [--quick] "
                            "[--verbose]\n");
            return false;
        }
    }
    if (options.rounds < 1)
        options.rounds = 1;
    return true;
}

// A fresh simulator folder, made the current directory, with the release module, default
// settings and a realistic aircraft of 303 records.
bool PrepareSimulatorFolder(std::vector<uint8_t>& air)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string sim = std::string(temp) + "varimond-wine-bench\\";
    for (const char* folder : {"", "modules", "aircraft", "aircraft\\b737"})
        CreateDirectoryA((sim + folder).c_str(), nullptr);
    if (!SetCurrentDirectoryA(sim.c_str()))
        return Fail("cannot enter the simulator folder");
    if (!CopyFileA((ProgramFolder() + "varimond.dll").c_str(), "modules\\varimond.dll", FALSE))
        return Fail("cannot copy varimond.dll");
    // Default settings: no log, as pilots run it.
    if (!standin::WriteFileText("modules\\varimond.ini", "[varimond]\r\n"))
        return Fail("cannot write the settings file");
    DeleteFileA("modules\\varimond.log");
    air = SampleAirFile(20.0, -0.85, 6861, 300);
    if (!WriteBytes("aircraft\\b737\\b737.air", air) ||
        !standin::WriteFileText("aircraft\\b737\\aircraft.cfg", FullAircraftCfg("Boeing 737-800")))
        return Fail("cannot write the aircraft");
    return true;
}

// The host window, a joystick, the release module started, a paint and the aircraft loaded.
bool StartModuleInHost(BenchHost& bench)
{
    standin::SetRecording(false);
    bench.dinput = standin::Joysticks();
    if (!bench.dinput)
        return Fail("no scriptable dinput.dll beside the program");
    AttachBenchStick(bench, 0);
    if (!standin::CreateMainWindow())
        return Fail("cannot create the host window");
    bench.window = standin::MainWindow();
    bench.hostProc = reinterpret_cast<WNDPROC>(GetWindowLongA(bench.window, GWL_WNDPROC));
    std::string error;
    if (!standin::LoadModule(standin::FullPath("modules\\varimond.dll").c_str(), &error)) {
        fprintf(stderr, "varimond-wine-bench: %s\n", error.c_str());
        return false;
    }
    standin::InitModule();
    bench.moduleProc = reinterpret_cast<WNDPROC>(GetWindowLongA(bench.window, GWL_WNDPROC));
    if (bench.moduleProc == bench.hostProc)
        return Fail("the module did not hook the window");
    standin::Send(WM_NCPAINT, 1);
    LoadBenchAircraft();
    return true;
}

// Pass-through: a message the host answers at once, so the module's share shows most; and one
// the host hands to DefWindowProc; then where the time goes.
void PassThroughFigures(const BenchHost& bench)
{
    int rounds = bench.options.rounds;
    auto hooked = [&] { Hook(bench); };
    auto unhooked = [&] { Unhook(bench); };
    auto echo = [] { standin::Send(standin::kHostEchoMessage, 7, 0); };
    // The whole pass-through is the platform's CallWindowProcA and the module's own share
    // together: a figure. The module's target is on its own share, two rows below.
    const char* platformShare =
        "a procedure that only calls CallWindowProcA costs as much: see the two rows below";
    rows.push_back({"pass-through message (host answers at once)", "same message, host procedure only",
                    Compare(rounds, Calls(bench, 1000), hooked, echo, unhooked, echo), 0.0,
                    platformShare});
    auto move = [] { standin::Send(WM_MOUSEMOVE, 0, MAKELPARAM(100, 80)); };
    rows.push_back({"pass-through WM_MOUSEMOVE (DefWindowProc)", "same message, host procedure only",
                    Compare(rounds, Calls(bench, 1000), hooked, move, unhooked, move), 0.0,
                    platformShare});
    // Where the time goes: the least any subclass procedure does, hand the message on with
    // CallWindowProcA, against the module's procedure and against the host alone.
    forwardTo = bench.hostProc;
    auto forwarder = [&] {
        SetWindowLongA(bench.window, GWL_WNDPROC, reinterpret_cast<LONG>(ForwardByCallWindowProc));
    };
    rows.push_back({"  the module's procedure", "a procedure only calling CallWindowProcA",
                    Compare(rounds, Calls(bench, 1000), hooked, echo, forwarder, echo), 1.05,
                    "the module's own share of a pass-through message"});
    rows.push_back({"  a procedure only calling CallWindowProcA", "same message, host procedure only",
                    Compare(rounds, Calls(bench, 1000), forwarder, echo, unhooked, echo), 0.0,
                    "the platform's share: CallWindowProcA itself"});
}

// Ticks, per call: idle (the trim button read once), and every tick of a hold. The DirectInput
// call record is emptied before every batch, so each batch records alike. Answers the time of
// WM_TIMER at the host alone.
double TickFigures(const BenchHost& bench)
{
    int rounds = bench.options.rounds;
    auto tick = [] { standin::Send(WM_TIMER, 0, 0); };
    auto unhooked = [&] { Unhook(bench); };
    auto hookedFreshRecord = [&] {
        Hook(bench);
        bench.dinput->ClearCalls();
    };
    Hook(bench);
    standin::Tick(2);    // the first read fails and acquires the device
    Comparison idle = Compare(rounds, Calls(bench, 1000), hookedFreshRecord, tick, unhooked, tick);
    rows.push_back({"tick, idle (one trim button read)", "WM_TIMER, host procedure only", idle, 0.0,
                    "the module's share per tick: " + Micros(idle.measured - idle.baseline)});

    bench.dinput->SetButton(0, 0, 0x80);
    Hook(bench);
    standin::Tick(2);    // the hold begins
    Comparison hold = Compare(rounds, Calls(bench, 1000), hookedFreshRecord, tick, unhooked, tick);
    bench.dinput->SetButton(0, 0, 0);
    Hook(bench);
    standin::Tick(1);    // the hold ends
    rows.push_back({"tick of a hold (3 variable reads, 1 event)", "WM_TIMER, host procedure only",
                    hold, 0.0, "the module's share per tick: " + Micros(hold.measured - hold.baseline)});

    // A tick of a take-off trim run: the module started again with a take-off trim button on the
    // joystick's button 1 and a take-off trim of 20 degrees for the aircraft, the trim at -20
    // degrees and a rate (0.1 degree a second, on the machine's clock) that keeps the run going
    // through the whole measurement. Both buttons are on one stick, read once a tick.
    RestartModule(bench, "[varimond]\r\nTakeoffTrimButton=0001\r\nTrimRateDegreesPerSecond=0.1\r\n"
                         "[varimond take-off trims]\r\nAircraft1=Boeing 737-800\r\nTrim1=20.0\r\n");
    standin::SetVariable(VarTrimDeflection, DegreesToRadians(-20.0));
    standin::Tick(2);    // the take-off trim button seen up
    bench.dinput->SetButton(0, 1, 0x80);
    standin::Tick(1);    // the run begins
    bench.dinput->SetButton(0, 1, 0);
    Comparison run = Compare(rounds, Calls(bench, 1000), hookedFreshRecord, tick, unhooked, tick);
    rows.push_back({"tick of a take-off trim run (1 read, 1 event)", "WM_TIMER, host procedure only",
                    run, 0.0,
                    "the module's share per tick: " + Micros(run.measured - run.baseline) +
                        " (a hold's: " + Micros(hold.measured - hold.baseline) + ")"});
    RestartModule(bench, "[varimond]\r\n");
    return idle.baseline;
}

// The trim switch's figures. The module's GetTickCount goes by the host's clock here, as in the
// tests: each tick moves it on by 50 ms, as the simulator's timer, so a run moves at every tick.
DWORD WINAPI HostTickCount()
{
    return standin::HostClock();
}

// The four buttons on the bench stick: the trim button (the trigger), the take-off trim button
// (button 1) and the trim switch on hat 0 (up and down, a hat direction being the dearer read),
// a take-off trim of 20 degrees saved for the aircraft and the trim's rate at 0.1 degree a second:
// a batch of 200 ticks (10 s of the host's time) moves the trim 1 degree, far from the end of
// either run from -15 degrees.
const char kTwoRoles[] = "[varimond]\r\nTrimButton=0000\r\nTakeoffTrimButton=0001\r\n"
                         "TrimRateDegreesPerSecond=0.1\r\n"
                         "[varimond take-off trims]\r\nAircraft1=Boeing 737-800\r\nTrim1=20.0\r\n";
const char kFourRoles[] = "[varimond]\r\nTrimButton=0000\r\nTakeoffTrimButton=0001\r\n"
                          "TrimUpButton=0080\r\nTrimDownButton=0082\r\n"
                          "TrimRateDegreesPerSecond=0.1\r\n"
                          "[varimond take-off trims]\r\nAircraft1=Boeing 737-800\r\nTrim1=20.0\r\n";

// What ticks asked of the stick and sent to the host (untimed, after the measured batches).
struct TickCounts {
    int ticks;
    int reads;     // GetDeviceState calls
    int events;    // events the host got
};

TickCounts CountTicks(const BenchHost& bench, int ticks)
{
    bench.dinput->ClearCalls();
    uint64_t eventsBefore = standin::Recorded().eventCount;
    standin::Tick(ticks);
    int reads = 0;
    for (int i = 0; i < bench.dinput->CallCount(); ++i) {
        SdiCall call;
        if (bench.dinput->CallAt(i, &call) && call.method == SdiGetDeviceState)
            ++reads;
    }
    return {ticks, reads, static_cast<int>(standin::Recorded().eventCount - eventsBefore)};
}

std::string Counted(const char* what, const TickCounts& counts)
{
    char text[120];
    snprintf(text, sizeof text, "%s %d reads, %d events in %d ticks", what, counts.reads,
             counts.events, counts.ticks);
    return text;
}

// A tick of the switch's run against a tick of a take-off trim run, in the module with the four
// buttons: each batch begins from idle (an aircraft load ends what runs; the trim at -15 degrees;
// every button seen up), then the switch pushed up and held past its 400 ms, or the take-off trim
// button pressed and let go; both runs read the stick once a tick and send one event. Then an
// idle tick with the four buttons against one with two, the module started anew with the one or
// the other settings before each batch: the difference is the module's share that two more
// buttons add, the host's the same on both sides.
void SwitchFigures(const BenchHost& bench, double hostAloneTick)
{
    // Five times the rounds, of a fifth of the ticks: a batch of 200 ticks (about 1 ms under
    // qemu) is less often cut by another program's time slice on a loaded machine, and the
    // median of more rounds moves less from run to run; each batch is begun anew anyway.
    int rounds = bench.options.rounds * 5;
    int calls = Calls(bench, 200);
    void* machineClock = standin::PatchModuleImport(standin::ModuleHandle(), "KERNEL32.dll",
                                                    "GetTickCount",
                                                    reinterpret_cast<void*>(HostTickCount));
    RestartModule(bench, kFourRoles, 1);
    standin::Tick(2);    // the first read fails and acquires the device
    auto tick = [] { standin::Tick(1); };
    auto fromIdle = [&] {
        Hook(bench);
        bench.dinput->SetHat(0, 0, SDI_HAT_CENTRED);
        bench.dinput->SetButton(0, 1, 0);
        LoadBenchAircraft();
        standin::SetVariable(VarTrimDeflection, DegreesToRadians(-15.0));
        standin::Tick(1);
    };
    auto switchRun = [&] {
        fromIdle();
        bench.dinput->SetHat(0, 0, 0);    // up: one step, then the wait
        standin::Tick(1);
        standin::AdvanceHostClock(400);
        standin::Tick(2);    // the motor starts, and moves
        bench.dinput->ClearCalls();
    };
    auto takeoffRun = [&] {
        fromIdle();
        bench.dinput->SetButton(0, 1, 0x80);
        standin::Tick(1);    // the run begins
        bench.dinput->SetButton(0, 1, 0);
        standin::Tick(1);
        bench.dinput->ClearCalls();
    };
    Comparison run = Compare(rounds, calls, switchRun, tick, takeoffRun, tick);
    switchRun();
    TickCounts switchCounts = CountTicks(bench, 100);
    takeoffRun();
    TickCounts takeoffCounts = CountTicks(bench, 100);
    rows.push_back({"tick of a trim switch's run (hat, 4 buttons)", "tick of a take-off trim run, same module",
                    run, 1.05,
                    "the module's share per tick: " + Micros(run.measured - hostAloneTick) +
                        " against " + Micros(run.baseline - hostAloneTick) + " (WM_TIMER alone " +
                        Micros(hostAloneTick) + "); " + Counted("switch:", switchCounts) + ", " +
                        Counted("take-off:", takeoffCounts)});
    // A run's every tick reads the stick once and sends one event.
    rows.back().conditionMissed = switchCounts.reads != switchCounts.ticks ||
                                  switchCounts.events != switchCounts.ticks ||
                                  takeoffCounts.reads != takeoffCounts.ticks ||
                                  takeoffCounts.events != takeoffCounts.ticks;

    auto idleWith = [&](const char* settings) {
        RestartModule(bench, settings, 1);
        standin::Tick(2);    // the first read fails and acquires the device
        bench.dinput->ClearCalls();
    };
    Comparison idle = Compare(
        rounds, calls, [&] { idleWith(kFourRoles); }, tick,
        [&] { idleWith(kTwoRoles); }, tick);
    idleWith(kFourRoles);
    TickCounts fourCounts = CountTicks(bench, 100);
    idleWith(kTwoRoles);
    TickCounts twoCounts = CountTicks(bench, 100);
    rows.push_back({"tick, idle, 4 buttons chosen on one stick", "tick, idle, 2 of them chosen", idle,
                    0.0,
                    "the module's share with four less its share with two: " +
                        Micros(idle.difference) + " a tick (median of the per-round differences); " +
                        Counted("four:", fourCounts) + ", " + Counted("two:", twoCounts)});
    rows.back().targetMicros = 0.3;
    // One read of the stick a tick, whatever the number of its buttons in use; an idle tick sends
    // nothing.
    rows.back().conditionMissed = fourCounts.reads != fourCounts.ticks || fourCounts.events != 0 ||
                                  twoCounts.reads != twoCounts.ticks || twoCounts.events != 0;

    if (machineClock)
        standin::PatchModuleImport(standin::ModuleHandle(), "KERNEL32.dll", "GetTickCount",
                                   machineClock);
    RestartModule(bench, "[varimond]\r\n");
}

// Aircraft load: the notification through the module, against reading both files once.
void AircraftLoadFigure(const BenchHost& bench)
{
    Hook(bench);
    auto readBoth = [] {
        ReadWholeFile("aircraft\\b737\\b737.air");
        ReadWholeFile("aircraft\\b737\\aircraft.cfg");
    };
    auto nothing = [] {};
    // File calls wait on the wine server, whose answers vary with what else runs: here the two
    // sides alternate call by call, ten pairs per round.
    rows.push_back({"aircraft-loaded notification", "reading .air and aircraft.cfg once",
                    Compare(bench.options.rounds * Calls(bench, 10), 1, nothing, LoadBenchAircraft,
                            nothing, readBoth),
                    3.0, ""});
}

// The first run of an aircraft whose take-off trim is the last of 1,000 saved (the section written
// as saves write it: flight model, a realistic title, "%.4f" degrees): each call loads the aircraft
// (which forgets the take-off trim known), sees the take-off trim button up, and presses it, so
// that the run reads the section; against the same load and one bare GetPrivateProfileSectionA of
// that section, the floor of reading it.
char takeoffSection[kTakeoffTrimSectionSize];

bool TakeoffTrimFirstRunFigure(const BenchHost& bench)
{
    const char* wantedModel = "SimObjects\\Airplanes\\Maker 1000 Model\\wanted";
    std::string text = "[varimond]\r\nTakeoffTrimButton=0001\r\nTrimRateDegreesPerSecond=10\r\n"
                       "[varimond take-off trims]\r\n";
    char line[600];
    for (int n = 1; n <= kMostTakeoffTrimAircraft; ++n) {
        bool wanted = n == kMostTakeoffTrimAircraft;
        snprintf(line, sizeof line,
                 "FlightModel%d=SimObjects\\Airplanes\\Maker %d Model\\%s\r\n"
                 "Aircraft%d=Maker %d Model, livery %d of the club's fleet\r\nTrim%d=%.4f\r\n",
                 n, n, wanted ? "wanted" : "model", n, n, n, n, n * 0.0125 - 5.0);
        text += line;
    }
    // The aircraft: a 20 degree limit from its aircraft.cfg, an .air file with nothing else.
    for (const char* folder : {"SimObjects", "SimObjects\\Airplanes",
                               "SimObjects\\Airplanes\\Maker 1000 Model"})
        CreateDirectoryA(folder, nullptr);
    std::vector<uint8_t> air = BuildAirFile({});
    if (!standin::WriteFileText("SimObjects\\Airplanes\\Maker 1000 Model\\wanted.air",
                                std::string(air.begin(), air.end())) ||
        !standin::WriteFileText("SimObjects\\Airplanes\\Maker 1000 Model\\aircraft.cfg",
                                SampleAircraftCfg("Maker 1000", 20.0)))
        return Fail("cannot write the aircraft of the take-off trim figure");
    Hook(bench);    // the module's own procedure on the window, so that stop gives it back
    standin::DeinitModule();
    if (!standin::WriteFileText("modules\\varimond.ini", text))
        return Fail("cannot write the take-off trims");
    standin::InitModule();
    std::string path = standin::FullPath("modules\\varimond.ini");
    char name[64];
    MakeTakeoffTrimSectionName(name, sizeof name, "varimond");
    auto load = [&] {
        standin::LoadAircraft("SimObjects\\Airplanes\\Maker 1000 Model", wantedModel,
                              "Maker 1000 Model, a new livery", DegreesToRadians(20.0));
    };
    auto firstRun = [&] {
        load();
        standin::SetVariable(VarTrimDeflection, 0.0);
        bench.dinput->SetButton(0, 1, 0);
        standin::Send(WM_TIMER, 0, 0);    // the take-off trim button seen up
        bench.dinput->SetButton(0, 1, 0x80);
        standin::Send(WM_TIMER, 0, 0);    // the press: the run reads the take-off trim
    };
    auto bare = [&] {
        load();
        GetPrivateProfileSectionA(name, takeoffSection, sizeof takeoffSection, path.c_str());
    };
    auto nothing = [] {};
    standin::Tick(2);    // the stick acquired
    Comparison c = Compare(bench.options.rounds, Calls(bench, 20), nothing, firstRun, nothing, bare);
    // A run goes to the take-off trim found: 7.5 degrees at 10 degrees a second, on the machine's
    // clock.
    firstRun();
    bench.dinput->SetButton(0, 1, 0);
    standin::SetRecording(true);
    standin::ClearRecords();
    Sleep(1000);
    standin::Tick(1);
    const double expected = kMostTakeoffTrimAircraft * 0.0125 - 5.0;
    int32_t last = standin::Recorded().events.empty() ? 0 : standin::Recorded().events.back().value;
    int32_t target = static_cast<int32_t>(expected / 20.0 * 16383.0);
    standin::SetRecording(false);
    char note[160];
    snprintf(note, sizeof note, "%lu-byte section; the run ended on %d (the command of %.4f degrees: %d)",
             static_cast<unsigned long>(text.size()), static_cast<int>(last), expected,
             static_cast<int>(target));
    rows.push_back({"first run of an aircraft, 1,000 saved", "its load, GetPrivateProfileSectionA", c,
                    2.0, note});
    rows.back().conditionMissed = last != target;
    RestartModule(bench, "[varimond]\r\n");
    return true;
}

// Menu refresh: this program's copy of the module code applies the same five entries to the
// menu bar the release module filled; nothing may be created. Then WM_NCPAINT with and without
// the module.
bool MenuRefreshFigures(const BenchHost& bench)
{
    int rounds = bench.options.rounds;
    HWND window = bench.window;
    Hook(bench);
    std::vector<BareEntry> entries;
    if (!ModuleEntries(window, entries))
        return Fail("the module's entries are not in the menu bar");
    ClearMenuTable();
    for (const BareEntry& entry : entries)
        AddMenuEntry(static_cast<int32_t>(entry.commandId), entry.path.c_str(),
                     entry.checkFlag != 0);
    // This program's own menu calls, counted: its copy of the module code makes them.
    HMODULE self = GetModuleHandleA(nullptr);
    standin::CountedImport* createMenu = standin::CountModuleImport(self, "USER32.dll", "CreateMenu");
    standin::CountedImport* appendMenu = standin::CountModuleImport(self, "USER32.dll", "AppendMenuA");
    if (!createMenu || !appendMenu)
        return Fail("cannot count this program's menu calls");
    int itemsBefore = TotalMenuItems(GetMenu(window));
    auto nothing = [] {};
    Comparison c = Compare(
        rounds, Calls(bench, 100), nothing, [&] { ApplyMenuEntries(window); }, nothing,
        [&] { BareMenuReads(window, entries); });
    int itemsAfter = TotalMenuItems(GetMenu(window));
    char note[160];
    snprintf(note, sizeof note,
             "%d entries; during the run: %d menus created, %d items appended; menu items "
             "%d before, %d after",
             static_cast<int>(entries.size()), static_cast<int>(createMenu->calls),
             static_cast<int>(appendMenu->calls), itemsBefore, itemsAfter);
    rows.push_back({"ApplyMenuEntries, entries in place", "the bare menu reads", c, 2.0, note});
    rows.back().conditionMissed =
        createMenu->calls != 0 || appendMenu->calls != 0 || itemsBefore != itemsAfter;

    // The other way to see it: WM_NCPAINT through the module and without it. The host's
    // DefWindowProc paints the frame and the menu bar, which buries the refresh.
    auto hooked = [&] { Hook(bench); };
    auto unhooked = [&] { Unhook(bench); };
    auto paint = [] { standin::Send(WM_NCPAINT, 1, 0); };
    Comparison p = Compare(rounds, Calls(bench, 20), hooked, paint, unhooked, paint);
    rows.push_back({"WM_NCPAINT (refresh and the host's painting)", "WM_NCPAINT, host procedure only",
                    p, 0.0, "the module's share per paint: " + Micros(p.measured - p.baseline)});
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    setvbuf(stdout, nullptr, _IONBF, 0);
    BenchHost bench;
    if (!ParseOptions(argc, argv, bench.options))
        return 2;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    ticksPerSecond = static_cast<double>(frequency.QuadPart);

    std::vector<uint8_t> air;
    if (!PrepareSimulatorFolder(air) || !StartModuleInHost(bench))
        return 1;
    printf("varimond-wine-bench: %d rounds; aircraft: %lu-byte .air of %d records, %lu-byte "
           "aircraft.cfg\n",
           bench.options.rounds, static_cast<unsigned long>(air.size()), 300 + 3,
           static_cast<unsigned long>(FileSize("aircraft\\b737\\aircraft.cfg")));
    // Wine starts its session's services with the first program of a run; while they come up,
    // calls that go through the wine server (file and profile calls above all) take several
    // times longer at random. Let them settle before measuring.
    Sleep(bench.options.settleMs);

    PassThroughFigures(bench);
    double hostAloneTick = TickFigures(bench);
    SwitchFigures(bench, hostAloneTick);
    AircraftLoadFigure(bench);
    if (!TakeoffTrimFirstRunFigure(bench))
        return 1;
    if (!MenuRefreshFigures(bench))
        return 1;

    PrintTable();
    PrintAircraftLoadBreakdown(LoadBenchAircraft);
    standin::DeinitModule();
    standin::UnloadModule();
    standin::DestroyMainWindow();
    return 0;
}

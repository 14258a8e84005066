// The stand-in host itself, without varimond: its script command table against the README's,
// the modules of a folder (load order, skipped files, both unload orders), the neighbour module
// alone, and the FPU control word that the host keeps for every call into a module.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "menu_reader.h"

namespace {

// The rows of the README's stand-in host command table.
std::vector<std::string> ReadmeCommandRows(const std::string& readme)
{
    std::vector<std::string> lines = TextLines(readme), rows;
    size_t header = 0;
    while (header < lines.size() && lines[header] != "| Command | Does |")
        ++header;
    for (size_t i = header + 2; i < lines.size() && lines[i].rfind("|", 0) == 0; ++i)
        rows.push_back(lines[i]);
    return rows;
}


std::string Hex(unsigned value)
{
    char text[16];
    snprintf(text, sizeof text, "0x%04x", value);
    return text;
}

// The fixture's fresh simulator folder, and the host's window.
class HostTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ASSERT_TRUE(standin::CreateMainWindow());
        hostProc_ = WindowProcOf(standin::MainWindow());
    }

    // A file of this program's folder (neighbour.dll, dinput.dll) as modules\<name>.
    void CopyToModules(const char* source, const std::string& name)
    {
        std::string from = ProgramFolder() + source, to = SimPath("modules\\" + name);
        ASSERT_TRUE(CopyFileA(from.c_str(), to.c_str(), FALSE)) << from << " -> " << to;
    }

    // The neighbour as the only module, started.
    NeighbourRecord* StartNeighbour()
    {
        CopyToModules("neighbour.dll", "neighbour.dll");
        standin::LoadModuleFolder();
        standin::StartModules();
        return standin::NeighbourAt(0);
    }

    WNDPROC hostProc_ = nullptr;
};

// The popups and items of the menu bar's "&Modules" popups, as "&Modules: &Other, &Neighbour"
// lines, one per popup of that name.
std::vector<std::string> ModulesPopups(HMENU bar)
{
    std::vector<std::string> popups;
    for (const MenuItemSeen& item : MenuItems(bar)) {
        if (item.text != kModulesMenuText || !item.popup)
            continue;
        std::string line = item.text + ":";
        for (const MenuItemSeen& inner : MenuItems(item.popup))
            line += " " + inner.text + "=" + std::to_string(inner.id);
        popups.push_back(line);
    }
    return popups;
}

int32_t __stdcall LaterHandler(int32_t, int32_t, void*) { return 5; }

// The host's notification slot, as a module finds it through its ImportTable.
HostNotifyHandlerFn* NotifySlotOf(HMODULE module)
{
    auto* imports = reinterpret_cast<ImportTableRecord*>(GetProcAddress(module, "ImportTable"));
    for (const ImportEntry& entry : imports->entries) {
        if (entry.tableId == kHostTableNotify)
            return reinterpret_cast<HostNotifyHandlerFn*>(static_cast<char*>(entry.table) +
                                                          kHostNotifyHandlerOffset);
    }
    return nullptr;
}

}  // namespace

// The README's command table is the program's own table: every row of one is a row of the
// other. README.md is copied beside this program by the build.
TEST(StandinCommandsTest, ReadmeTableIsTheProgramsTable)
{
    std::string readme = standin::ReadFileText((ProgramFolder() + "README.md").c_str());
    std::vector<std::string> documented = ReadmeCommandRows(readme);
    ASSERT_FALSE(documented.empty()) << "no \"| Command | Does |\" table in README.md";
    std::string output;
    int exitCode = RunProgram(
        "\"" + ProgramFolder() + "standin.exe\" --help-markdown", &output);
    ASSERT_EQ(0, exitCode) << output;
    std::vector<std::string> program;
    for (const std::string& line : TextLines(output)) {
        if (line.rfind("| `", 0) == 0)
            program.push_back(line);
    }
    std::set<std::string> inReadme(documented.begin(), documented.end());
    std::set<std::string> inProgram(program.begin(), program.end());
    for (const std::string& row : program)
        EXPECT_TRUE(inReadme.count(row)) << "standin --help-markdown has, README.md lacks: " << row;
    for (const std::string& row : documented)
        EXPECT_TRUE(inProgram.count(row)) << "README.md has, standin lacks: " << row;
    EXPECT_EQ(program.size(), documented.size()) << "a row twice in one of them";

    // Every command of the table is in the usage that --help prints, and an unknown command
    // prints the same list.
    std::string help;
    ASSERT_EQ(0, RunProgram("\"" + ProgramFolder() + "standin.exe\" --help", &help))
        << help;
    std::string script = ProgramFolder() + "host-test-unknown.txt";
    ASSERT_TRUE(standin::WriteFileText(script.c_str(), "no-such-command 1\n"));
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string unknown;
    EXPECT_EQ(1, RunProgram("\"" + ProgramFolder() + "standin.exe\" --quiet \"" +
                                               temp + ".\" modules\\none.dll \"" + script + "\"",
                                           &unknown))
        << unknown;
    DeleteFileA(script.c_str());
    EXPECT_NE(std::string::npos, unknown.find("unknown command no-such-command")) << unknown;
    for (const std::string& row : program) {
        std::string name = row.substr(3, row.find_first_of(" `", 3) - 3);
        EXPECT_NE(std::string::npos, help.find("\n  " + name + " ")) << name << " not in:\n" << help;
        EXPECT_NE(std::string::npos, unknown.find("\n  " + name + " ")) << name << " not in:\n"
                                                                         << unknown;
    }
}

// Every DLL of modules\ in the order of the file names without case; a file that is no DLL, and
// a DLL without the two records, are skipped with the reason; anything else is not looked at.
TEST_F(HostTest, FolderLoadsModulesInNameOrderAndSkipsOthers)
{
    CopyToModules("neighbour.dll", "Zulu.dll");
    CopyToModules("neighbour.dll", "alpha.dll");
    CopyToModules("neighbour.dll", "Mike.DLL");
    CopyToModules("dinput.dll", "helper.dll");    // a DLL, but not a module
    ASSERT_TRUE(standin::WriteFileText("modules\\broken.dll", "not a program"));
    ASSERT_TRUE(standin::WriteFileText("modules\\notes.txt", "not a DLL"));
    ASSERT_TRUE(CreateDirectoryA("modules\\folder.dll", nullptr));

    std::vector<std::string> seen;
    for (const standin::FolderEntry& entry : standin::LoadModuleFolder())
        seen.push_back(entry.file + (entry.loaded ? ": loaded" : ": skipped, " + entry.reason));
    std::vector<std::string> expected = {
        "alpha.dll: loaded",
        "broken.dll: skipped, LoadLibrary failed with error 193",
        "helper.dll: skipped, the module exports no ImportTable or Linkage",
        "Mike.DLL: loaded",
        "Zulu.dll: loaded"};
    EXPECT_EQ(expected, seen) << "seen:\n" << Listed(seen);

    standin::StartModules();
    std::vector<std::string> calls = {"load alpha.dll", "load Mike.DLL", "load Zulu.dll",
                                      "InitModule alpha.dll", "InitModule Mike.DLL",
                                      "InitModule Zulu.dll"};
    EXPECT_EQ(calls, standin::Recorded().moduleCalls) << "seen:\n" << Listed(standin::Recorded().moduleCalls);
    ASSERT_EQ(3, standin::ModuleCount());
    for (int i = 0; i < standin::ModuleCount(); ++i) {
        NeighbourRecord* neighbour = standin::NeighbourAt(i);
        ASSERT_NE(nullptr, neighbour) << standin::ModuleAt(i).file;
        // Each got the host's tables: the slot was there to chain.
        EXPECT_EQ(1u, neighbour->initCalls) << standin::ModuleAt(i).file;
        EXPECT_EQ(1u, neighbour->windowHooked) << standin::ModuleAt(i).file;
        EXPECT_EQ(1u, neighbour->slotHooked) << standin::ModuleAt(i).file;
        EXPECT_TRUE(standin::ModuleAt(i).started) << standin::ModuleAt(i).file;
    }
}

struct UnloadOrderCase {
    standin::UnloadOrder order;
    std::vector<std::string> stopCalls;
    std::vector<std::string> leftHooks;    // "after: hook"
};

class UnloadOrderTest : public HostTest, public ::testing::WithParamInterface<UnloadOrderCase> {};

// Two neighbours, a.dll loaded and started before b.dll, both chained on the window and the
// slot, both see every message and notification. Stopped in the reverse order each puts back
// what it found: the host's own hooks come back. In the load order a goes first and puts back
// the host's, then b puts back a's, which is gone: the host shows both hooks left behind.
TEST_P(UnloadOrderTest, StopTakesTheModulesInTheChosenOrder)
{
    const UnloadOrderCase& c = GetParam();
    CopyToModules("neighbour.dll", "a.dll");
    CopyToModules("neighbour.dll", "b.dll");
    standin::SetUnloadOrder(c.order);
    standin::LoadModuleFolder();
    standin::StartModules();
    NeighbourRecord* a = standin::NeighbourAt(0);
    NeighbourRecord* b = standin::NeighbourAt(1);
    ASSERT_TRUE(a && b);
    uint32_t aMessages = a->messages, bMessages = b->messages;
    uint64_t hostMessages = standin::Recorded().hostMessages;
    standin::Send(standin::kHostEchoMessage, 3, 0);
    standin::Send(WM_TIMER, 0, 0);
    standin::KeyEvent(EventTrimUp);
    uint32_t reachedHost = static_cast<uint32_t>(standin::Recorded().hostMessages - hostMessages);
    EXPECT_EQ(2u, reachedHost);
    EXPECT_EQ(reachedHost, a->messages - aMessages);
    EXPECT_EQ(reachedHost, b->messages - bMessages);
    EXPECT_EQ(1u, a->notifications);
    EXPECT_EQ(1u, b->notifications);

    standin::ClearRecords();
    standin::StopModules();
    EXPECT_EQ(c.stopCalls, standin::Recorded().moduleCalls)
        << "seen:\n" << Listed(standin::Recorded().moduleCalls);
    std::vector<std::string> left;
    for (const standin::LeftHook& hook : standin::Recorded().leftHooks)
        left.push_back(hook.after + ": " + hook.hook);
    EXPECT_EQ(c.leftHooks, left) << "seen:\n" << Listed(left);
    if (c.leftHooks.empty()) {
        EXPECT_EQ(hostProc_, WindowProcOf(standin::MainWindow()));
        EXPECT_EQ(standin::HostHandler(), standin::NotifySlot());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, UnloadOrderTest,
    ::testing::Values(
        UnloadOrderCase{standin::UnloadOrder::ReverseOrder,
                        {"DeinitModule b.dll", "unload b.dll", "DeinitModule a.dll", "unload a.dll"},
                        {}},
        UnloadOrderCase{standin::UnloadOrder::LoadOrder,
                        {"DeinitModule a.dll", "unload a.dll", "DeinitModule b.dll", "unload b.dll"},
                        {"DeinitModule b.dll: window procedure",
                         "DeinitModule b.dll: notification slot"}}));

struct NeighbourMessageCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    LRESULT result;
    bool reachesHost;
};

// The neighbour alone counts every message and passes it on, except its own command, which it
// answers; the host's results come back unchanged.
TEST_F(HostTest, NeighbourCountsAndPassesOnEveryMessage)
{
    NeighbourRecord* neighbour = StartNeighbour();
    ASSERT_NE(nullptr, neighbour);
    ASSERT_NE(hostProc_, WindowProcOf(standin::MainWindow()));
    const NeighbourMessageCase cases[] = {
        {"echo", standin::kHostEchoMessage, 0x1234, static_cast<LRESULT>(0x1234 ^ standin::kHostEchoPattern), true},
        {"WM_TIMER", WM_TIMER, 0, 0, true},
        {"another command", WM_COMMAND, 101, standin::kHostCommandResult, true},
        {"its own command", WM_COMMAND, kNeighbourCommandId, 0, false},
    };
    for (const NeighbourMessageCase& c : cases) {
        uint32_t messages = neighbour->messages, commands = neighbour->commands;
        uint64_t host = standin::Recorded().hostMessages;
        EXPECT_EQ(c.result, standin::Send(c.message, c.wParam, 0)) << c.name;
        EXPECT_EQ(1u, neighbour->messages - messages) << c.name;
        EXPECT_EQ(c.message, neighbour->lastMessage) << c.name;
        EXPECT_EQ(c.reachesHost ? 1u : 0u, standin::Recorded().hostMessages - host) << c.name;
        EXPECT_EQ(c.reachesHost ? 0u : 1u, neighbour->commands - commands) << c.name;
    }
}

// Its handler sees every notification and passes each on with the host's result.
TEST_F(HostTest, NeighbourCountsAndPassesOnEveryNotification)
{
    NeighbourRecord* neighbour = StartNeighbour();
    ASSERT_NE(nullptr, neighbour);
    ASSERT_NE(standin::HostHandler(), standin::NotifySlot());
    standin::SetHostNotifyResult(42);
    const struct { int32_t kind, code; } cases[] = {
        {NotifyEvent, EventTrimUp}, {NotifyEvent, EventTrimDown}, {NotifyEvent, 12345},
        {NotifyAircraftLoadedKind, NotifyAircraftLoadedCode}, {3, 7}};
    uint32_t record[8] = {};
    for (const auto& c : cases) {
        uint32_t notifications = neighbour->notifications;
        uint64_t host = standin::Recorded().notificationCount;
        EXPECT_EQ(42, standin::Notify(c.kind, c.code, record)) << c.kind << " " << c.code;
        EXPECT_EQ(1u, neighbour->notifications - notifications) << c.kind << " " << c.code;
        EXPECT_EQ(c.kind, neighbour->lastNotifyKind);
        EXPECT_EQ(c.code, neighbour->lastNotifyCode);
        EXPECT_EQ(1u, standin::Recorded().notificationCount - host) << c.kind << " " << c.code;
    }
}

// Its entry goes under the bar's one "&Modules" popup, whether the bar had one or not, however
// often the frame is painted, and again into a new menu bar.
TEST_F(HostTest, NeighbourMenuEntryUnderOneModulesPopup)
{
    const std::string entry = std::string(kNeighbourMenuText) + "=" + std::to_string(kNeighbourCommandId);
    struct Case {
        const char* name;
        bool barHasModules;
        std::string expected;
    } cases[] = {
        {"bar without &Modules", false, std::string(kModulesMenuText) + ": " + entry},
        {"bar with &Modules of another module", true,
         std::string(kModulesMenuText) + ": &Other=777 " + entry},
    };
    NeighbourRecord* neighbour = StartNeighbour();
    ASSERT_NE(nullptr, neighbour);
    HWND window = standin::MainWindow();
    for (const Case& c : cases) {
        HMENU bar = standin::BuildHostMenuBar();
        if (c.barHasModules) {
            HMENU modules = CreatePopupMenu();
            AppendMenuA(modules, MF_STRING, 777, "&Other");
            AppendMenuA(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(modules), kModulesMenuText);
        }
        HMENU old = GetMenu(window);
        SetMenu(window, bar);
        DestroyMenu(old);
        uint32_t paints = neighbour->ncPaints;
        for (int i = 0; i < 200; ++i)
            standin::Send(WM_NCPAINT, 1, 0);
        EXPECT_EQ(200u, neighbour->ncPaints - paints) << c.name;
        std::vector<std::string> popups = ModulesPopups(GetMenu(window));
        EXPECT_EQ(std::vector<std::string>{c.expected}, popups) << c.name << "; seen:\n" << Listed(popups);
        EXPECT_EQ(5, GetMenuItemCount(GetMenu(window)))
            << c.name << ": File, Aircraft, Options, Help, Modules";
    }
}

// At stop it puts back what it saved, whatever is there: a procedure and a handler put in after
// it are cut out of the chain, the host's own are back.
TEST_F(HostTest, NeighbourPutsBackWhatItSavedAtStop)
{
    NeighbourRecord* neighbour = StartNeighbour();
    ASSERT_NE(nullptr, neighbour);
    HWND window = standin::MainWindow();
    WNDPROC neighbourProc = WindowProcOf(window);
    // Someone else hooks both after it.
    SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG>(DefWindowProcA));
    *NotifySlotOf(standin::ModuleAt(0).handle) = LaterHandler;
    ASSERT_NE(neighbourProc, WindowProcOf(window));

    standin::DeinitModule(0);
    EXPECT_EQ(1u, neighbour->deinitCalls);
    EXPECT_EQ(hostProc_, WindowProcOf(window));
    EXPECT_EQ(standin::HostHandler(), standin::NotifySlot());
    standin::UnloadModule(0);
    EXPECT_TRUE(standin::Recorded().leftHooks.empty()) << standin::Recorded().leftHooks[0].after;
}

struct FpuParseCase {
    const char* text;
    bool valid;
    uint16_t word;
};

TEST(FpuControlWordTest, PresetsAndHexadecimalWords)
{
    const FpuParseCase cases[] = {
        {"d3d", true, 0x007F},    {"default", true, 0x027F}, {"0x037f", true, 0x037F},
        {"27f", true, 0x027F},    {"", false, 0},            {"D3D", true, 0x007F},
        {"d3d3d", false, 0},
        {"0x10000", false, 0},    {"7f ", false, 0},         {"fast", false, 0}};
    for (const FpuParseCase& c : cases) {
        uint16_t word = 0xBEEF;
        EXPECT_EQ(c.valid, standin::ParseFpuControlWord(c.text, &word)) << "\"" << c.text << "\"";
        if (c.valid)
            EXPECT_EQ(Hex(c.word), Hex(word)) << "\"" << c.text << "\"";
    }
}

// The word the host is given is the thread's, in effect: at 24 bits a value just below an
// integer after scaling rounds up to it; at 53 bits it stays below.
TEST_F(HostTest, FpuControlWordSetsThePrecision)
{
    const struct { uint16_t word; int32_t truncated; } cases[] = {{standin::kFpuDirect3D, 3175},
                                                                    {standin::kFpuDefault, 3174}};
    for (const auto& c : cases) {
        standin::SetFpuControlWord(c.word);
        EXPECT_EQ(Hex(c.word), Hex(standin::CurrentFpuControlWord()));
        volatile double deflection = 0.04363323129985824, limit = 0.22514747350726852, scale = 16383.0;
        volatile double command = deflection / limit * scale;
        EXPECT_EQ(c.truncated, static_cast<int32_t>(command)) << "control word " << Hex(c.word);
    }
}

// Every call into a module runs with the host's word; a module that returns with another is
// recorded with the call, and the host's word is back after it. A module that leaves the word
// alone is not recorded.
TEST_F(HostTest, FpuControlWordKeptAndChangesRecorded)
{
    NeighbourRecord* neighbour = nullptr;
    standin::SetFpuControlWord(standin::kFpuDirect3D);
    neighbour = StartNeighbour();
    ASSERT_NE(nullptr, neighbour);
    uint32_t record[8] = {};
    struct Call {
        const char* call;
        std::function<void()> run;
    } calls[] = {
        {"message 0x8052", [] { standin::Send(standin::kHostEchoMessage, 1, 0); }},
        {"message 0x0111", [] { standin::Send(WM_COMMAND, kNeighbourCommandId, 0); }},
        {"notification 8 65615", [] { standin::KeyEvent(EventTrimUp); }},
        {"notification 3 7", [&] { standin::Notify(3, 7, record); }},
        {"DeinitModule neighbour.dll", [] { standin::DeinitModule(0); }},
        {"InitModule neighbour.dll", [] { standin::InitModule(0); }},
    };
    for (uint16_t leave : {uint16_t(0), standin::kFpuDefault, uint16_t(0x0C7F)}) {
        neighbour->leaveControlWord = leave;
        for (const Call& call : calls) {
            standin::ClearRecords();
            call.run();
            const std::vector<standin::FpuChange>& changes = standin::Recorded().fpuChanges;
            EXPECT_EQ(Hex(standin::kFpuDirect3D), Hex(standin::CurrentFpuControlWord()))
                << call.call << ", module leaves " << Hex(leave);
            if (!leave) {
                EXPECT_TRUE(changes.empty()) << call.call << ": " << changes[0].call;
                continue;
            }
            ASSERT_EQ(1u, changes.size()) << call.call << ", module leaves " << Hex(leave);
            EXPECT_EQ(call.call, changes[0].call);
            EXPECT_EQ(Hex(standin::kFpuDirect3D), Hex(changes[0].calledWith)) << call.call;
            EXPECT_EQ(Hex(leave), Hex(changes[0].returnedWith)) << call.call;
            EXPECT_EQ(1u, standin::Recorded().fpuChangeCount) << call.call;
        }
    }
    neighbour->leaveControlWord = 0;
}

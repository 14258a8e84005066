// The module frame in the stand-in host: naming, files, the log, start-up failures, the version
// stamp, what DeinitModule gives back, and the host services as the module uses them.
#include <windows.h>

#include <math.h>

#include "aircraft_file_writer.h"
#include "fixture.h"
#include "import_patch.h"

namespace {

int32_t __stdcall SentinelHandler(int32_t, int32_t, void*) { return 77; }

}  // namespace

class ModuleNameTest : public ModuleTest, public ::testing::WithParamInterface<const char*> {};

// The module is named after its file: section, settings file, log file, log prefix, box caption.
TEST_P(ModuleNameTest, NameFollowsTheModuleFile)
{
    std::string file = GetParam();
    std::string name = file.substr(0, file.rfind('.'));
    // A setting in the module's own section proves which section and file were read.
    WriteSettings("[" + name + "]\r\nLogging=1\r\nTrimButton=0102\r\n", name);
    WriteSettings("[varimond]\r\nLogging=1\r\nTrimButton=0304\r\n", "varimond-decoy");
    StartModule(file);
    StopModule();
    std::vector<std::string> lines = LogLines(name);
    ASSERT_GE(lines.size(), 2u) << Visible(ReadLog(name));
    EXPECT_EQ(name + ":InitModule", lines[0]);
    EXPECT_NE(std::find(lines.begin(), lines.end(), name + ":Read profile: TrimButton = 0102(258)"),
              lines.end())
        << Visible(ReadLog(name));
    for (const std::string& line : lines)
        EXPECT_EQ(0u, line.rfind(name + ":", 0)) << line;

    // Without a simulator window the box carries the module's name.
    standin::DestroyMainWindow();
    standin::ClearRecords();
    StartModule(file, false);
    StopModule();
    ASSERT_EQ(1u, standin::Recorded().boxes.size());
    EXPECT_EQ(name, standin::Recorded().boxes[0].caption);
    EXPECT_EQ("FS Window NOT found - Module " + name + " won't work",
              standin::Recorded().boxes[0].text);
}

INSTANTIATE_TEST_SUITE_P(Files, ModuleNameTest,
                         ::testing::Values("varimond.dll", "other.dll", "a.b.dll"));

struct LoggingCase {
    const char* settings;    // null: no settings file at all
    bool logs;
};

class LoggingKeyTest : public ModuleTest, public ::testing::WithParamInterface<LoggingCase> {};

TEST_P(LoggingKeyTest, LoggingKeyDecidesAboutTheLog)
{
    const LoggingCase& c = GetParam();
    if (c.settings)
        WriteSettings(c.settings);
    // A log left by an earlier run: recreated when logging is on, untouched when it is off.
    const std::string earlier = "varimond:from an earlier run\r\n";
    ASSERT_TRUE(standin::WriteFileText(SimPath("modules\\varimond.log").c_str(), earlier));
    StartModule();
    StopModule();
    std::string log = ReadLog();
    if (!c.logs) {
        EXPECT_EQ(earlier, log);
        return;
    }
    ASSERT_EQ(0u, log.find("varimond:InitModule\r\n")) << Visible(log);
    EXPECT_EQ(std::string::npos, log.find("earlier run"));
    // Every line ends with CR LF, and there is no other line break.
    size_t lineEnds = 0;
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i] == '\n') {
            ++lineEnds;
            EXPECT_TRUE(i > 0 && log[i - 1] == '\r') << "bare LF at " << i;
        }
        if (log[i] == '\r')
            EXPECT_TRUE(i + 1 < log.size() && log[i + 1] == '\n') << "bare CR at " << i;
    }
    EXPECT_EQ(LogLines().size(), lineEnds);
}

INSTANTIATE_TEST_SUITE_P(Values, LoggingKeyTest,
                         ::testing::Values(LoggingCase{nullptr, false},
                                           LoggingCase{"[varimond]\r\nTrimFrequency=20\r\n", false},
                                           LoggingCase{"[varimond]\r\nLogging=\r\n", false},
                                           LoggingCase{"[varimond]\r\nLogging=0\r\n", false},
                                           LoggingCase{"[varimond]\r\nLogging=1\r\n", true},
                                           LoggingCase{"[varimond]\r\nLogging=7\r\n", true},
                                           LoggingCase{"[other]\r\nLogging=1\r\n", false}));

// Each line is in the file as soon as it is logged, while the module still holds the log: a viewer
// that opens it for reading, sharing reading and writing as viewers of growing logs do, reads every
// line written so far, and more as the module writes them. A second writer is refused.
TEST_F(ModuleTest, LogIsFlushedPerLineAndReadableWhileFlying)
{
    WriteSettings("[varimond]\r\nLogging=1\r\n");
    WriteAircraft("c172", SampleAirFile(20.0), SampleAircraftCfg("Cessna", -1));
    StartModule();
    std::string path = SimPath("modules\\varimond.log");
    uint64_t afterStart = FileSize(path);
    EXPECT_GT(afterStart, 0u);
    HANDLE viewer = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, viewer) << "error " << GetLastError();
    auto readMore = [viewer]() {
        std::string text;
        char buffer[4096];
        DWORD read = 0;
        while (ReadFile(viewer, buffer, sizeof buffer, &read, nullptr) && read > 0)
            text.append(buffer, read);
        return text;
    };
    std::string seen = readMore();
    EXPECT_EQ(afterStart, seen.size());
    EXPECT_EQ(0u, seen.find("varimond:InitModule\r\n")) << Visible(seen);
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(INVALID_HANDLE_VALUE, writer) << "a second writer";
    if (writer != INVALID_HANDLE_VALUE)
        CloseHandle(writer);

    LoadAircraft("c172");
    uint64_t afterAircraft = FileSize(path);
    seen += readMore();
    EXPECT_EQ(afterAircraft, seen.size()) << "the lines of the aircraft, read while flying";
    CloseHandle(viewer);
    StopModule();
    std::string log = ReadLog();
    EXPECT_EQ(log.find("varimond:elevator trim limit from the .air file"), afterStart)
        << Visible(log);
    EXPECT_EQ(log.size(), afterAircraft) << Visible(log);
    EXPECT_EQ(Visible(log), Visible(seen));
}

TEST_F(ModuleTest, NoWindowGivesFailureAAndAnInertModule)
{
    WriteSettings("[varimond]\r\nLogging=1\r\n");
    ASSERT_TRUE(standin::CreateMainWindow("OTHERSIM"));    // a window, but not the simulator's
    WNDPROC hostProc = WindowProcOf(standin::MainWindow());
    int menuItems = GetMenuItemCount(GetMenu(standin::MainWindow()));
    LoadModule();
    standin::CountedImport* setTimer =
        standin::CountModuleImport(standin::ModuleHandle(), "USER32.dll", "SetTimer");
    ASSERT_NE(nullptr, setTimer);
    InitModule();

    ASSERT_EQ(1u, standin::Recorded().boxes.size());
    const standin::MessageBoxSeen& box = standin::Recorded().boxes[0];
    EXPECT_EQ("FS Window NOT found - Module varimond won't work", box.text);
    EXPECT_EQ("varimond", box.caption);
    EXPECT_EQ(0x30u, box.style);

    // Inert: no hook, no notification handler, no menu entries, no ticks.
    EXPECT_EQ(hostProc, WindowProcOf(standin::MainWindow()));
    EXPECT_EQ(standin::HostHandler(), standin::NotifySlot());
    standin::Send(WM_NCPAINT, 1);
    EXPECT_EQ(menuItems, GetMenuItemCount(GetMenu(standin::MainWindow())));
    EXPECT_EQ(0, setTimer->calls);

    // The host puts another handler in its slot; DeinitModule must leave it there.
    HostNotifyHandlerFn* slot = reinterpret_cast<HostNotifyHandlerFn*>(
        static_cast<char*>(reinterpret_cast<ImportTableRecord*>(
                               GetProcAddress(standin::ModuleHandle(), "ImportTable"))
                               ->entries[1]
                               .table) +
        kHostNotifyHandlerOffset);
    *slot = SentinelHandler;
    StopModule();
    EXPECT_EQ(SentinelHandler, *slot);
    EXPECT_EQ(std::vector<std::string>({"varimond:InitModule",
                                        "varimond:FindWindow(\"FS98MAIN\") returned null"}),
              LogLines());
}

// A simulator window of another process cannot be subclassed: failure B.
TEST_F(ModuleTest, WindowOfAnotherProcessGivesFailureB)
{
    WriteSettings("[varimond]\r\nLogging=1\r\n");
    std::string script = SimPath("window.txt");
    ASSERT_TRUE(standin::WriteFileText(script.c_str(), "window\r\nrun 60000\r\n"));
    // Ended with the test, however it ends: no window of it is left for later tests to find.
    ChildProcess other;
    std::string error;
    ASSERT_TRUE(other.Start("\"" + ProgramFolder() + "standin.exe\" --quiet \"" + SimFolder() +
                                ".\" \"" + ReleaseModulePath() + "\" \"" + script + "\"",
                            &error))
        << error;
    HWND foreign = nullptr;
    for (int waited = 0; waited < 30000 && !foreign; waited += 50) {
        Sleep(50);
        foreign = FindWindowA("FS98MAIN", nullptr);
    }
    ASSERT_NE(nullptr, foreign) << "no FS98MAIN window of the second standin.exe in 30 s; it printed:\n"
                                << other.Output();
    WNDPROC foreignProc = WindowProcOf(foreign);

    StartModule("varimond.dll", false);
    ASSERT_EQ(1u, standin::Recorded().boxes.size());
    EXPECT_EQ("FS Window Hook inop - varimond won't work", standin::Recorded().boxes[0].text);
    EXPECT_EQ("varimond", standin::Recorded().boxes[0].caption);
    EXPECT_EQ(0x30u, standin::Recorded().boxes[0].style);
    EXPECT_EQ(standin::HostHandler(), standin::NotifySlot());
    StopModule();
    EXPECT_EQ(foreignProc, WindowProcOf(foreign));
    EXPECT_EQ(std::vector<std::string>(
                  {"varimond:InitModule",
                   "varimond:SetWindowLong(\"handle, GWL_WNDPROC, proc\") returned null"}),
              LogLines());
}

// A stop gives back what the start took, and forgets it: a second stop finds nothing to give back,
// logs nothing, keeps nothing in place, and the module unloads at FreeLibrary.
TEST_F(ModuleTest, DeinitGivesBackWindowProcedureAndSlotOnce)
{
    WriteSettings("[varimond]\r\nLogging=1\r\n");
    ASSERT_TRUE(standin::CreateMainWindow());
    WNDPROC hostProc = WindowProcOf(standin::MainWindow());
    StartModule();
    EXPECT_NE(hostProc, WindowProcOf(standin::MainWindow()));
    EXPECT_NE(standin::HostHandler(), standin::NotifySlot());
    HostNotifyHandlerFn slotBefore = standin::HostHandler();

    standin::DeinitModule();
    EXPECT_EQ(hostProc, WindowProcOf(standin::MainWindow()));
    EXPECT_EQ(slotBefore, standin::NotifySlot());
    // The log is complete and closed: it can be opened exclusively.
    HANDLE log = CreateFileA(SimPath("modules\\varimond.log").c_str(), GENERIC_READ, 0, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, log);
    if (log != INVALID_HANDLE_VALUE)
        CloseHandle(log);
    std::string text = ReadLog();
    EXPECT_GE(text.size(), 2u);
    EXPECT_EQ("\r\n", text.substr(text.size() - 2));

    std::string modulePath = SimPath("modules\\varimond.dll");
    standin::DeinitModule();
    EXPECT_EQ(hostProc, WindowProcOf(standin::MainWindow()));
    EXPECT_EQ(slotBefore, standin::NotifySlot());
    EXPECT_EQ(Visible(text), Visible(ReadLog()));
    StopModule();
    EXPECT_EQ(nullptr, GetModuleHandleA(modulePath.c_str())) << "the module was kept loaded";
}

// A host that destroyed its main window before the stop: there is no window procedure to give
// back or keep, so nothing is said about one and nothing is kept loaded for it; the notification
// slot is given back as always.
TEST_F(ModuleTest, DeinitAfterTheWindowWasDestroyed)
{
    WriteSettings("[varimond]\r\nLogging=1\r\n");
    StartModule();
    LoadTwentyDegreeAircraft();
    std::string modulePath = SimPath("modules\\varimond.dll");
    standin::DestroyMainWindow();
    StopModule();
    EXPECT_EQ(standin::HostHandler(), standin::NotifySlot());
    EXPECT_EQ(std::vector<std::string>(), LoggedMessages({"DeinitModule"}));
    EXPECT_EQ(nullptr, GetModuleHandleA(modulePath.c_str())) << "the module was kept loaded";
}

// DeinitModule without InitModule does nothing: no file, no change to the host.
TEST_F(ModuleTest, DeinitWithoutAStartDoesNothing)
{
    WriteSettings("[varimond]\r\nLogging=1\r\n");
    ASSERT_TRUE(standin::CreateMainWindow());
    WNDPROC hostProc = WindowProcOf(standin::MainWindow());
    LoadModule();
    standin::DeinitModule();
    EXPECT_EQ(hostProc, WindowProcOf(standin::MainWindow()));
    EXPECT_EQ(standin::HostHandler(), standin::NotifySlot());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(SimPath("modules\\varimond.log").c_str()));
    std::string modulePath = SimPath("modules\\varimond.dll");
    StopModule();
    EXPECT_EQ(nullptr, GetModuleHandleA(modulePath.c_str()));
}

// A second InitModule without a stop between does nothing but say so, whether the first found the
// simulator's window or not: the window is subclassed once, the box shown once, and the module
// works as after one start.
TEST_F(ModuleTest, SecondInitModuleIsIgnored)
{
    WriteSettings("[varimond]\r\nLogging=1\r\n");
    StartModule();
    LoadTwentyDegreeAircraft();
    WNDPROC moduleProc = WindowProcOf(standin::MainWindow());
    HostNotifyHandlerFn moduleHandler = standin::NotifySlot();
    standin::InitModule();
    EXPECT_EQ(moduleProc, WindowProcOf(standin::MainWindow()));
    EXPECT_EQ(moduleHandler, standin::NotifySlot());
    EXPECT_EQ(static_cast<LRESULT>(7 ^ standin::kHostEchoPattern),
              standin::Send(standin::kHostEchoMessage, 7));
    EXPECT_EQ(StepSends(204), TrimUpStep());
    StopModule();
    std::vector<std::string> log = LogLines();
    EXPECT_EQ(std::vector<std::string>({"InitModule", "InitModule: already started, ignored"}),
              LoggedMessages({"InitModule"}));
    EXPECT_EQ(9u, LoggedMessages({"Adding menu"}).size()) << Listed(log);

    // Without the simulator's window: one box, and the second start only logs its line.
    standin::DestroyMainWindow();
    standin::ClearRecords();
    StartModule("varimond.dll", false);
    standin::InitModule();
    StopModule();
    EXPECT_EQ(1u, standin::Recorded().boxes.size());
    EXPECT_EQ(std::vector<std::string>({"varimond:InitModule",
                                        "varimond:FindWindow(\"FS98MAIN\") returned null",
                                        "varimond:InitModule: already started, ignored"}),
              LogLines());
}

// The tick timer lives from start to stop: after DeinitModule no WM_TIMER of the module reaches
// the host's own procedure, and a start after that stop sets it again.
TEST_F(ModuleTest, TickTimerEndsAtStop)
{
    WriteSettings("[varimond]\r\nTrimFrequency=100\r\n");
    LoadModule();
    standin::CountedImport* killTimer =
        standin::CountModuleImport(standin::ModuleHandle(), "USER32.dll", "KillTimer");
    ASSERT_NE(nullptr, killTimer) << "the module never ends a timer";
    HWND window = standin::MainWindow();
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start == 1 ? "first start" : "start after a stop");
        InitModule();
        standin::ClearRecords();
        // Bounded: at 100 ticks a second the first timer messages come within a fraction of it.
        for (int waited = 0; waited < 10000 && standin::Recorded().hostTimerMessages == 0; waited += 50)
            standin::RunMessageLoop(50);
        EXPECT_LT(0u, standin::Recorded().hostTimerMessages) << "no tick in 10 s";
        standin::DeinitModule();
        EXPECT_EQ(start, killTimer->calls);
        standin::ClearRecords();
        standin::RunMessageLoop(300);
        EXPECT_EQ(0u, standin::Recorded().hostTimerMessages) << "ticks after the stop";
        EXPECT_FALSE(KillTimer(window, 0)) << "the module's timer outlived its stop";
    }
}

// The version word of Linkage holds the host's product version before InitModule runs.
TEST(VersionStamp, LinkageCarriesTheHostProductVersion)
{
    struct Case { const char* version; const char* expected; };
    const Case cases[] = {{"9.0", "0x0900"}, {"9.1", "0x0900"}, {"10.0", "0x0a00"},
                          {"none", "0x0900"}};
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string script = std::string(temp) + "varimond-linkage.txt";
    ASSERT_TRUE(standin::WriteFileText(script.c_str(), "load\r\nlinkage\r\nunload\r\n"));
    for (const Case& c : cases) {
        std::string output;
        int exitCode = RunProgram("\"" + ProgramFolder() + "standin.exe\" --quiet --product-version " +
                                      c.version + " \"" + temp + ".\" \"" + ReleaseModulePath() +
                                      "\" \"" + script + "\"",
                                  &output);
        EXPECT_EQ(0, exitCode) << c.version << ": " << output;
        EXPECT_NE(std::string::npos, output.find(std::string("Linkage version ") + c.expected))
            << "product version " << c.version << " gave: " << output;
    }
}

// Both binaries pilots get, the release module and the trim inspector, carry their own version
// resource with the project's version (CMake's project() gives the resource source and this test
// the same numbers), the project's name and its copyright.
TEST(ReleaseBinaries, CarryTheirVersionResource)
{
    struct Binary {
        std::string path;
        DWORD fileType;
        const char* description;
        const char* fileName;
        const char* internalName;
    };
    const Binary binaries[] = {
        {ReleaseModulePath(), VFT_DLL, "Varimond elevator trim module for the flight simulator",
         "varimond.dll", "varimond"},
        {ProgramFolder() + "varimond-inspector.exe", VFT_APP,
         "Varimond trim inspector: the elevator trim limit of each aircraft",
         "varimond-inspector.exe", "varimond-inspector"},
    };
    for (const Binary& binary : binaries) {
        SCOPED_TRACE(binary.path);
        DWORD ignored = 0;
        DWORD size = GetFileVersionInfoSizeA(binary.path.c_str(), &ignored);
        ASSERT_GT(size, 0u);
        std::vector<char> block(size);
        ASSERT_TRUE(GetFileVersionInfoA(binary.path.c_str(), 0, size, block.data()));
        struct { const char* key; const char* expected; } strings[] = {
            {"CompanyName", "The varimond project"},
            {"ProductName", "Varimond"},
            {"FileDescription", binary.description},
            {"FileVersion", VARIMOND_VERSION},
            {"ProductVersion", VARIMOND_VERSION},
            {"LegalCopyright", "Copyright (c) 2026 the varimond authors"},
            {"OriginalFilename", binary.fileName},
            {"InternalName", binary.internalName}};
        for (const auto& s : strings) {
            std::string key = std::string("\\StringFileInfo\\040904b0\\") + s.key;
            char* value = nullptr;
            UINT length = 0;
            ASSERT_TRUE(VerQueryValueA(block.data(), key.c_str(), reinterpret_cast<void**>(&value),
                                       &length))
                << key;
            EXPECT_STREQ(s.expected, value) << key;
        }
        VS_FIXEDFILEINFO* info = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &length));
        const DWORD versionHigh = (VARIMOND_VERSION_MAJOR << 16) | VARIMOND_VERSION_MINOR;
        const DWORD versionLow = VARIMOND_VERSION_PATCH << 16;
        EXPECT_EQ(binary.fileType, info->dwFileType);
        EXPECT_EQ(versionHigh, info->dwFileVersionMS);
        EXPECT_EQ(versionLow, info->dwFileVersionLS);
        EXPECT_EQ(versionHigh, info->dwProductVersionMS);
        EXPECT_EQ(versionLow, info->dwProductVersionLS);
    }
}

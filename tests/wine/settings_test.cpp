// The settings file as the running module reads and writes it, and the host services as the
// module calls them.
#include <windows.h>

#include "aircraft_files.h"
#include "fixture.h"
#include "script.h"

namespace {

bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string MenuText()
{
    return DescribeMenu(GetMenu(standin::MainWindow()));
}

}  // namespace

// TrimButton is read as hexadecimal: what the module logs shows the text and the number read.
TEST_F(ModuleTest, HexadecimalSettingIsParsedAndLogged)
{
    struct Case {
        const char* line;        // the settings line, null for no key
        const char* expected;    // the log line, null for none
    };
    const Case cases[] = {
        {"TrimButton=0102", "Read profile: TrimButton = 0102(258)"},
        {"TrimButton=0", "Read profile: TrimButton = 0(0)"},
        {"TrimButton=xyz", "Read profile: TrimButton = xyz(0)"},
        {"TrimButton=0x1A", "Read profile: TrimButton = 0x1A(26)"},
        {"TrimButton=FFFF", "Read profile: TrimButton = FFFF(65535)"},
        {"TrimButton=-1", "Read profile: TrimButton = -1(-1)"},
        {"TrimButton=12345", "Read profile: TrimButton = 12345(74565)"},
        {"TrimButton=  7f", "Read profile: TrimButton = 7f(127)"},
        {"TrimButton=ffffffffff", "Read profile: TrimButton = ffffffffff(2147483647)"},
        // Only the first 15 characters of a value are seen.
        {"TrimButton=00000000000000123456", "Read profile: TrimButton = 000000000000001(1)"},
        {"TrimButton=", nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "(no key)");
        WriteSettings(std::string("[varimond]\r\nLogging=1\r\n") + (c.line ? c.line : "") + "\r\n");
        StartModule();
        StopModule();
        std::vector<std::string> lines = LogLines();
        bool anyRead = false;
        for (const std::string& line : lines)
            anyRead = anyRead || line.find("Read profile:") != std::string::npos;
        if (c.expected)
            EXPECT_TRUE(Contains(lines, std::string("varimond:") + c.expected)) << Visible(ReadLog());
        else
            EXPECT_FALSE(anyRead) << Visible(ReadLog());
    }
}

// Booleans read as integers, shown as check marks; a switch from the menu writes "1" or "0".
TEST_F(ModuleTest, BooleanSettingsReadAndWritten)
{
    struct Case {
        const char* settings;
        bool adjustChecked;
        bool wheelChecked;
    };
    const Case cases[] = {
        {"", true, false},
        {"AdjustTrimIncrements=0\r\nTrimWithMouseWheel=1\r\n", false, true},
        {"AdjustTrimIncrements=2\r\nTrimWithMouseWheel=-3\r\n", true, true},
        {"AdjustTrimIncrements=1\r\nTrimWithMouseWheel=0\r\n", true, false},
        // The platform reads an empty value as a missing one: the default.
        {"AdjustTrimIncrements=\r\nTrimWithMouseWheel=\r\n", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        WriteSettings(std::string("[varimond]\r\n") + c.settings);
        StartModule();
        standin::Send(WM_NCPAINT, 1);
        std::string menu = MenuText();
        EXPECT_EQ(c.adjustChecked, menu.find("[x] &Adjust Trim Increments") != std::string::npos)
            << menu;
        EXPECT_EQ(c.wheelChecked, menu.find("[x] Trim with &Mouse Wheel") != std::string::npos)
            << menu;
        StopModule();
        standin::DestroyMainWindow();
    }
}

TEST_F(ModuleTest, MenuSwitchWritesTheBooleanAtOnce)
{
    WriteSettings("[varimond]\r\nAdjustTrimIncrements=0\r\n");
    StartModule();
    char value[16];
    std::string ini = SimPath("modules\\varimond.ini");
    standin::Send(WM_COMMAND, 44446);
    GetPrivateProfileStringA("varimond", "AdjustTrimIncrements", "", value, sizeof value, ini.c_str());
    EXPECT_STREQ("1", value);
    standin::Send(WM_COMMAND, 44446);
    GetPrivateProfileStringA("varimond", "AdjustTrimIncrements", "", value, sizeof value, ini.c_str());
    EXPECT_STREQ("0", value);
    standin::Send(WM_COMMAND, 44447);
    GetPrivateProfileStringA("varimond", "TrimWithMouseWheel", "", value, sizeof value, ini.c_str());
    EXPECT_STREQ("1", value);
}

// The settings and log files lie under the current directory's "modules" folder.
TEST_F(ModuleTest, FilesLieUnderTheCurrentDirectory)
{
    WriteSettings("[varimond]\r\nLogging=1\r\n");
    StartModule();
    StopModule();
    EXPECT_FALSE(ReadLog().empty());
    // Another current directory: the module looks for modules\varimond.ini there, finds none,
    // and so writes no log.
    ASSERT_TRUE(CreateDirectoryA(SimPath("elsewhere").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(SimPath("elsewhere\\modules").c_str(), nullptr));
    ASSERT_TRUE(SetCurrentDirectoryA(SimPath("elsewhere").c_str()));
    std::string error;
    ASSERT_TRUE(standin::LoadModule(SimPath("modules\\varimond.dll").c_str(), &error)) << error;
    standin::InitModule();
    standin::Send(WM_COMMAND, 44446);    // writes AdjustTrimIncrements=0 into elsewhere\modules
    standin::DeinitModule();
    standin::UnloadModule();
    SetCurrentDirectoryA(SimFolder().c_str());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(SimPath("elsewhere\\modules\\varimond.log").c_str()));
    std::string elsewhere = standin::ReadFileText(SimPath("elsewhere\\modules\\varimond.ini").c_str());
    EXPECT_NE(std::string::npos, elsewhere.find("AdjustTrimIncrements=0")) << elsewhere;
}

// A current directory so long that "modules\varimond.ini" would not fit in a path: the module
// uses no cut path (which would name another file) and runs without settings and log.
TEST_F(ModuleTest, TooLongCurrentDirectoryMeansNoSettingsFile)
{
    std::string deep = SimFolder();
    while (deep.size() < 240)
        deep += "d";
    ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr)) << deep;
    std::string module = SimPath("modules\\varimond.dll");
    ASSERT_TRUE(CopyFileA(ReleaseModulePath().c_str(), module.c_str(), FALSE));
    ASSERT_TRUE(standin::CreateMainWindow());
    ASSERT_TRUE(SetCurrentDirectoryA(deep.c_str()));
    std::string error;
    ASSERT_TRUE(standin::LoadModule(module.c_str(), &error)) << error;
    standin::InitModule();
    standin::Send(WM_COMMAND, 44446);    // a switch that cannot be saved holds until the end
    standin::Send(WM_NCPAINT, 1);
    std::string menu = MenuText();
    standin::DeinitModule();
    standin::UnloadModule();
    SetCurrentDirectoryA(SimFolder().c_str());
    EXPECT_NE(std::string::npos, menu.find("&Adjust Trim Increments")) << menu;
    EXPECT_EQ(std::string::npos, menu.find("[x] &Adjust Trim Increments")) << menu;
    // Nothing was written anywhere under the long folder, not even a cut name.
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((deep + "\\*").c_str(), &found);
    int entries = 0;
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (strcmp(found.cFileName, ".") && strcmp(found.cFileName, ".."))
                ++entries;
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    EXPECT_EQ(0, entries);
}

// Variables of BCD types (14, 15) are read as four decimal digits: seen through the trim value
// that a trim key step computes from VarTrimDeflection.
TEST_F(ModuleTest, ReadVariableDecodesBcdTypes)
{
    WriteAircraft("c172", SampleAirFile(20.0), SampleAircraftCfg("Cessna", -1));
    StartModule();
    LoadAircraft("c172");
    struct Case {
        int32_t type;
        uint32_t bcd;
        int32_t expected;    // trunc((digits + 0.25 deg in radians) / 20 deg * 16383)
    };
    const Case cases[] = {{14, 0x1234, 57916560}, {15, 0x0009, 422609},
                          {14, 0x00AF, 5397596},  // digits are not checked: 10 * 10 + 15
                          {15, 0xFFFF0000, 204}}; // only the low 16 bits count
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bcd);
        uint32_t raw[2] = {c.bcd, 0xDEADBEEF};
        standin::SetVariableRaw(VarTrimDeflection, c.type, raw);
        standin::ClearRecords();
        standin::KeyEvent(EventTrimUp);
        standin::Tick();
        ASSERT_EQ(1u, standin::Recorded().events.size());
        EXPECT_EQ(EventTrimSet, standin::Recorded().events[0].event);
        EXPECT_EQ(c.expected, standin::Recorded().events[0].value);
    }
}

// On-screen texts: the capture prompt goes in mode 1 (host mode 7, flag 1); clearing it sends
// "-" with flag 0.
TEST_F(ModuleTest, ShowTextMapsModesAndEmptyText)
{
    StartModule();
    standin::Send(WM_COMMAND, 44444);
    EXPECT_EQ(0, standin::Send(WM_KEYDOWN, VK_ESCAPE));
    const auto& texts = standin::Recorded().texts;
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ("Varimond: Press Trim Button on Joystick, ESC to cancel", texts[0].text);
    EXPECT_EQ(7, texts[0].hostMode);
    EXPECT_EQ(1, texts[0].flag);
    EXPECT_EQ(0, texts[0].reserved);
    EXPECT_EQ("-", texts[1].text);
    EXPECT_EQ(7, texts[1].hostMode);
    EXPECT_EQ(0, texts[1].flag);
}

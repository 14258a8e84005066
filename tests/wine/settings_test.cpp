// The settings file as the running module reads and writes it, and the host services as the
// module calls them.
#include <windows.h>

#include "../../src/frame/frame_settings.h"
#include "../../src/trim/trim_settings.h"
#include "aircraft_files.h"
#include "fixture.h"
#include "script.h"

namespace {

std::string MenuText()
{
    return DescribeMenu(GetMenu(standin::MainWindow()));
}

}  // namespace

// TrimButton is read as hexadecimal and logged with the text and the number read. The parser's
// table is the native ParseHexValue test; here what the module adds: the log line, the 15
// characters of a value it sees, and no line for an empty value.
TEST_F(ModuleTest, HexadecimalSettingIsParsedAndLogged)
{
    struct Case {
        const char* line;        // the settings line
        const char* expected;    // the log line, null for none
    };
    const Case cases[] = {
        {"TrimButton=0102", "Read profile: TrimButton = 0102(258)"},
        {"TrimButton=00000000000000123456", "Read profile: TrimButton = 000000000000001(1)"},
        {"TrimButton=", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WriteSettings(std::string("[varimond]\r\nLogging=1\r\n") + c.line + "\r\n");
        StartModule();
        StopModule();
        std::vector<std::string> lines = LogLines();
        std::vector<std::string> reads;
        for (const std::string& line : lines) {
            if (line.find("Read profile:") != std::string::npos)
                reads.push_back(line);
        }
        std::vector<std::string> expected;
        if (c.expected)
            expected.push_back(std::string("varimond:") + c.expected);
        EXPECT_EQ(expected, reads) << Visible(ReadLog());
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
    struct Step {
        int32_t command;
        const char* key;
        const char* value;    // in the file right after the command
    };
    const Step steps[] = {
        {CmdAdjustTrimIncrements, "AdjustTrimIncrements", "1"},
        {CmdAdjustTrimIncrements, "AdjustTrimIncrements", "0"},
        {CmdTrimWithMouseWheel, "TrimWithMouseWheel", "1"},
        {CmdTrimWithMouseWheel, "TrimWithMouseWheel", "0"},
    };
    std::string ini = SimPath("modules\\varimond.ini");
    for (const Step& step : steps) {
        standin::Send(WM_COMMAND, step.command);
        char value[16];
        GetPrivateProfileStringA("varimond", step.key, "(none)", value, sizeof value, ini.c_str());
        EXPECT_STREQ(step.value, value) << "after command " << step.command << ":\n" << ReadSettings();
    }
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
    standin::Send(WM_COMMAND, CmdAdjustTrimIncrements);    // writes AdjustTrimIncrements=0 there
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
    standin::Send(WM_COMMAND, CmdAdjustTrimIncrements);    // cannot be saved: holds until the end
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

// Variables of BCD types (14, 15) are read as four decimal digits, seen through the trim value
// that a trim key step computes from VarTrimDeflection. The decoding's table is the native
// ReadVariable test; here that the module's reads go through it.
TEST_F(ModuleTest, ReadVariableDecodesBcdTypes)
{
    StartModule();
    // A limit of 100000 degrees (1745 radians), so that a trim of 1234 radians lies within it.
    WriteAircraft("huge", SampleAirFile(100000.0), SampleAircraftCfg("Huge", -1));
    LoadAircraft("huge");
    uint32_t raw[2] = {0x1234, 0xDEADBEEF};
    standin::SetVariableRaw(VarTrimDeflection, 14, raw);
    standin::ClearRecords();
    standin::KeyEvent(EventTrimUp);
    standin::Tick();
    // trunc((1234 + 0.25 degree in radians) / 100000 degrees * 16383)
    EXPECT_EQ(EventList({{EventTrimSet, 11583}}), SentEvents());
}

// The module's tables of settings keys (the trim's and the frame's) against what pilots and developers read: the sample
// settings file shipped to pilots and the README's settings table name every key of the table
// with its built-in default (a key whose default is empty only in a comment of the sample file),
// and neither names a key the module does not have.
TEST(SettingsKeys, SampleFileAndReadmeNameEveryKeyWithItsDefault)
{
    const std::vector<std::string> ini =
        TextLines(standin::ReadFileText((ProgramFolder() + "sample-varimond.ini").c_str()));
    const std::vector<std::string> readme =
        TextLines(standin::ReadFileText((ProgramFolder() + "README.md").c_str()));
    ASSERT_FALSE(ini.empty());
    ASSERT_FALSE(readme.empty());
    std::vector<SettingKey> keys(kTrimSettingKeys, kTrimSettingKeys + TrimSettingCount);
    keys.insert(keys.end(), kFrameSettingKeys, kFrameSettingKeys + FrameSettingCount);
    std::vector<std::string> names;
    for (const SettingKey& key : keys) {
        SCOPED_TRACE(key.name);
        names.push_back(key.name);
        const std::string entry = std::string(key.name) + "=" + key.builtInDefault;
        if (key.builtInDefault[0] != '\0') {
            EXPECT_TRUE(Contains(ini, entry)) << "no line " << entry << " in the sample file";
        } else {
            EXPECT_TRUE(Contains(ini, ";" + entry)) << "no comment ;" << entry;
            EXPECT_FALSE(Contains(ini, entry)) << "set in the sample file, not only named";
        }
        const std::string cell =
            key.builtInDefault[0] != '\0' ? "`" + std::string(key.builtInDefault) + "`" : "empty";
        const std::string row = "| `" + std::string(key.name) + "` | " + cell + " |";
        bool found = false;
        for (const std::string& line : readme)
            found = found || line.compare(0, row.size(), row) == 0;
        EXPECT_TRUE(found) << "no README row beginning " << row;
    }
    // Every key the sample file sets is one of the module's.
    for (const std::string& line : ini) {
        if (line.empty() || line[0] == ';' || line[0] == '[')
            continue;
        std::string name = line.substr(0, line.find('='));
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), name))
            << "the sample file sets " << name << ", which the module does not read";
    }
    // Every row of the README's settings table is one of the module's keys.
    auto heading = std::find(readme.begin(), readme.end(), "| Key | Default | Meaning |");
    ASSERT_NE(readme.end(), heading) << "no settings table in the README";
    for (auto row = heading + 2; row != readme.end() && row->compare(0, 3, "| `") == 0; ++row) {
        std::string name = row->substr(3, row->find('`', 3) - 3);
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), name))
            << "the README's settings table names " << name << ", which the module does not read";
    }
}


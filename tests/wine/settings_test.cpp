// The settings file as the running module reads and writes it, and the host services as the
// module calls them.
#include <windows.h>

#include <string.h>

#include <algorithm>

#include "../../src/frame/frame_settings.h"
#include "../../src/trim/trim_settings.h"
#include "aircraft_file_writer.h"
#include "fixture.h"

namespace {

std::string MenuText()
{
    return DescribeMenu(GetMenu(standin::MainWindow()));
}

}  // namespace

// TrimButton is read as a button value and logged with the text and the code read; a value that is
// no button is no button, and the log says so with the text as written (a comment after a blank
// is the pilot's, not the value's). The parser's table is the native ParseButtonValue test; here
// what the module adds: the log lines, and none for an empty value.
TEST_F(ModuleTest, ButtonSettingIsParsedAndLogged)
{
    const std::string refused = " is not a button (hex digits such as 0005, or none): none used";
    const std::string notOnAStick =
        " is not a button (a stick's buttons are 00 to 7f, its hats 80 to 8f): none used";
    struct Case {
        const char* line;        // the settings line
        std::string expected;    // the log line, "" for none
    };
    const Case cases[] = {
        {"TrimButton=0102", "Read profile: TrimButton = 0102(258)"},
        {"TrimButton=0x1A", "Read profile: TrimButton = 0x1A(26)"},
        {"TrimButton=0005 ; the red one", "Read profile: TrimButton = 0005(5)"},
        {"TrimButton=none", "Read profile: TrimButton = none(65535)"},
        {"TrimButton=FFFF", "Read profile: TrimButton = FFFF(65535)"},
        {"TrimButton=-1", "Read profile: TrimButton = -1(65535)"},
        {"TrimButton=00000000000000123456", "TrimButton=00000000000000123456" + refused},
        {"TrimButton=0005;red", "TrimButton=0005;red" + refused},
        {"TrimButton=0080", "Read profile: TrimButton = 0080(128)"},
        {"TrimButton=018f ; hat 3 left", "Read profile: TrimButton = 018f(399)"},
        {"TrimButton=0090", "TrimButton=0090" + notOnAStick},
        {"TrimButton=01ff ; the hat", "TrimButton=01ff ; the hat" + notOnAStick},
        {"TrimButton=xyz", "TrimButton=xyz" + refused},
        {"TrimButton=", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WriteSettings(std::string("[varimond]\r\nLogging=1\r\n") + c.line + "\r\n");
        StartModule();
        StopModule();
        std::vector<std::string> expected;
        if (!c.expected.empty())
            expected.push_back(c.expected);
        EXPECT_EQ(expected, LoggedMessages({"Read profile:", "TrimButton="})) << Visible(ReadLog());
    }
}

// The switches take a pilot's words: yes/no, on/off, true/false in any case, or a whole number (0
// off, any other on). Any other text gives the key's default, and the log says so with the text
// as written. The values in use are in the log's "Settings:" line, and the menu's check marks
// follow them. Logging is a switch too: a word switches the log on, any other text leaves it off.
TEST_F(ModuleTest, SwitchesTakeAPilotsWords)
{
    struct Case {
        const char* text;     // of AdjustTrimIncrements, TrimWithMouseWheel and ShowTrimPosition
        int adjust;           // in use; the defaults are 1, 0, 0
        int others;
    };
    const Case cases[] = {
        {"", 1, 0},        // the platform reads an empty value as a missing one: the default
        {"0", 0, 0},       {"1", 1, 1},       {"2", 1, 1},        {"-3", 1, 1},
        {"yes", 1, 1},     {"NO", 0, 0},      {"On", 1, 1},       {"off", 0, 0},
        {"TRUE", 1, 1},    {"False", 0, 0},   {" yes ", 1, 1},
        {"1abc", 1, 0},    {"0x1", 1, 0},     {"maybe", 1, 0},    {"1.0", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const std::string text = c.text;
        WriteSettings("[varimond]\r\nLogging=Yes\r\nAdjustTrimIncrements=" + text +
                      "\r\nTrimWithMouseWheel=" + text + "\r\nShowTrimPosition=" + text + "\r\n");
        StartModule();
        standin::Send(WM_NCPAINT, 1);
        std::string menu = MenuText();
        StopModule();
        standin::DestroyMainWindow();
        EXPECT_EQ(c.adjust == 1, menu.find("[x] &Adjust Trim Increments") != std::string::npos)
            << menu;
        EXPECT_EQ(c.others == 1, menu.find("[x] Trim with &Mouse Wheel") != std::string::npos)
            << menu;
        const std::string inUse = "AdjustTrimIncrements=" + std::to_string(c.adjust) +
                                  ", TrimWithMouseWheel=" + std::to_string(c.others) +
                                  ", ShowTrimPosition=" + std::to_string(c.others);
        std::vector<std::string> settings = LoggedMessages({"Settings: "});
        ASSERT_EQ(1u, settings.size()) << Listed(LogLines());
        EXPECT_NE(std::string::npos, settings[0].find(inUse)) << settings[0];
        // A text that is no switch (after the platform took the blanks off it) is refused.
        bool refused = c.adjust == 1 && c.others == 0 && !text.empty();
        std::vector<std::string> refusals;
        if (refused) {
            for (const char* key : {"AdjustTrimIncrements", "TrimWithMouseWheel", "ShowTrimPosition"})
                refusals.push_back(std::string(key) + "=" + text +
                                   " is not a switch (0 or 1, yes or no, on or off, true or false): " +
                                   (std::string(key) == "AdjustTrimIncrements" ? "1" : "0") +
                                   " used");
        }
        EXPECT_EQ(refusals, LoggedMessages({"AdjustTrimIncrements=", "TrimWithMouseWheel=",
                                            "ShowTrimPosition="}));
    }
    // Logging: a word switches the log on; any other text gives the default, off, so no log
    // (and no line to say why).
    for (const char* logging : {"on", "TRUE", "1", "maybe", "0", "off"}) {
        SCOPED_TRACE(logging);
        DeleteFileA(SimPath("modules\\varimond.log").c_str());
        WriteSettings(std::string("[varimond]\r\nLogging=") + logging + "\r\n");
        StartModule();
        StopModule();
        bool on = std::string("on TRUE 1").find(logging) != std::string::npos;
        EXPECT_EQ(on, GetFileAttributesA(SimPath("modules\\varimond.log").c_str()) !=
                          INVALID_FILE_ATTRIBUTES);
    }
}

// Right after the settings are read, one line of the log lists every key with the value in use,
// as the file would hold it: the trim button in four hex digits, the joystick's name as it is
// (empty when none), the step with as many decimals as it needs.
TEST_F(ModuleTest, SettingsInUseAreLoggedOnce)
{
    const std::string defaults =
        "Settings: TrimButton=0000, TrimButtonJoystick=, AdjustTrimIncrements=1, "
        "TrimWithMouseWheel=0, ShowTrimPosition=0, TrimStepDegrees=0.25, TakeoffTrimButton=ffff, "
        "TakeoffTrimButtonJoystick=, TrimRateDegreesPerSecond=1, TrimUpButton=ffff, "
        "TrimUpButtonJoystick=, TrimDownButton=ffff, TrimDownButtonJoystick=, TrimFrequency=20, "
        "Logging=1";
    auto withStep = [&](const std::string& step) {
        std::string line = defaults;
        return line.replace(line.find("0.25"), 4, step);
    };
    auto withRate = [&](const std::string& rate) {
        std::string line = defaults;
        return line.replace(line.find("TrimRateDegreesPerSecond=1"), 26, "TrimRateDegreesPerSecond=" + rate);
    };
    struct Case {
        const char* settings;
        std::string line;
    };
    const Case cases[] = {
        {"", defaults},
        {"TrimButton=000c\r\nTrimButtonJoystick= My Stick \r\nAdjustTrimIncrements=no\r\n"
         "TrimWithMouseWheel=yes\r\nShowTrimPosition=1\r\nTrimStepDegrees=0.125\r\n"
         "TrimFrequency=30\r\n",
         "Settings: TrimButton=000c, TrimButtonJoystick=My Stick, AdjustTrimIncrements=0, "
         "TrimWithMouseWheel=1, ShowTrimPosition=1, TrimStepDegrees=0.125, TakeoffTrimButton=ffff, "
         "TakeoffTrimButtonJoystick=, TrimRateDegreesPerSecond=1, TrimUpButton=ffff, "
         "TrimUpButtonJoystick=, TrimDownButton=ffff, TrimDownButtonJoystick=, TrimFrequency=30, "
         "Logging=1"},
        {"TrimStepDegrees=0.50\r\n", withStep("0.5")},
        {"TrimStepDegrees=5\r\n", withStep("5")},
        {"TrimStepDegrees=1.0\r\n", withStep("1")},
        {"TrimStepDegrees=0.01\r\n", withStep("0.01")},
        {"TrimStepDegrees=abc\r\n", defaults},
        {"TrimRateDegreesPerSecond=2.5\r\n", withRate("2.5")},
        {"TrimRateDegreesPerSecond=11\r\n", defaults},
        {"TrimRateDegreesPerSecond=0.05\r\n", defaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        WriteSettings(std::string("[varimond]\r\nLogging=1\r\n") + c.settings);
        StartModule();
        StopModule();
        // Once, after what reading the settings logs and before the menu entries.
        std::vector<std::string> lines = LoggedMessages(
            {"Settings: ", "Read profile", "TrimStepDegrees=", "TrimRateDegreesPerSecond=", "Adding menu"});
        const std::string settings = c.settings;
        std::vector<std::string> expected;
        if (settings.find("TrimButton=000c") != std::string::npos)
            expected.push_back("Read profile: TrimButton = 000c(12)");
        if (settings.find("abc") != std::string::npos)
            expected.push_back("TrimStepDegrees=abc is not a step from 0.01 to 5 degrees: 0.25 used");
        for (const char* refused : {"11", "0.05"}) {
            if (settings == "TrimRateDegreesPerSecond=" + std::string(refused) + "\r\n")
                expected.push_back("TrimRateDegreesPerSecond=" + std::string(refused) +
                                   " is not a rate from 0.1 to 10 degrees a second: 1.0 used");
        }
        expected.push_back(c.line);
        int position = 0;
        for (const char* path : kMenuPaths)
            expected.push_back("Adding menu " + std::string(path) + " at position " +
                               std::to_string(position++));
        EXPECT_EQ(Listed(expected), Listed(lines));
    }
}

// Numbers, switches and buttons are read strictly: a comment after a blank is the pilot's (a ';'
// right after the value is not), a value of more than 63 characters is not used, and what is used
// instead is logged; the tick rate in use is at least 10 and at most 100 a second, and a rate that
// is no whole number is the number it begins with, as the log says. The "Settings:" line shows
// what is in use.
TEST_F(ModuleTest, ValuesAreReadStrictly)
{
    const std::string longSwitch(64, '1');
    const std::string longStep = "0." + std::string(62, '5');
    struct Case {
        std::string line;
        std::string inUse;      // in the "Settings:" line
        std::string logged;     // "" for nothing
    };
    const Case cases[] = {
        {"TrimFrequency=5", "TrimFrequency=10", ""},
        {"TrimFrequency=0", "TrimFrequency=10", ""},
        {"TrimFrequency=1000", "TrimFrequency=100", ""},
        {"TrimFrequency=30 ; smoother", "TrimFrequency=30", ""},
        {"TrimFrequency=25.5", "TrimFrequency=25",
         "TrimFrequency=25.5 is not a whole number of ticks a second: 25 used"},
        {"TrimFrequency=abc", "TrimFrequency=10",
         "TrimFrequency=abc is not a whole number of ticks a second: 10 used"},
        // Past the integer range: its end, not a wrap.
        {"TrimFrequency=2147483648", "TrimFrequency=100", ""},
        {"TrimFrequency=99999999999", "TrimFrequency=100", ""},
        {"TrimFrequency=-2147483649", "TrimFrequency=10", ""},
        {"TrimFrequency=99999999999abc", "TrimFrequency=100",
         "TrimFrequency=99999999999abc is not a whole number of ticks a second: 100 used"},
        {"TrimFrequency=-4294967266.5", "TrimFrequency=10",
         "TrimFrequency=-4294967266.5 is not a whole number of ticks a second: 10 used"},
        {"ShowTrimPosition=1 ; on", "ShowTrimPosition=1", ""},
        {"ShowTrimPosition=1\t; on", "ShowTrimPosition=1", ""},
        {"ShowTrimPosition=1;on", "ShowTrimPosition=0",
         "ShowTrimPosition=1;on is not a switch (0 or 1, yes or no, on or off, true or false): 0 used"},
        {"ShowTrimPosition=" + longSwitch, "ShowTrimPosition=0",
         "ShowTrimPosition=" + longSwitch +
             " is not a switch (0 or 1, yes or no, on or off, true or false): 0 used"},
        {"TrimStepDegrees=0.5 ; half a degree", "TrimStepDegrees=0.5", ""},
        {"TrimStepDegrees=" + longStep, "TrimStepDegrees=0.25",
         "TrimStepDegrees=" + longStep + " is not a step from 0.01 to 5 degrees: 0.25 used"},
        {"TakeoffTrimButton=0003 ; the red one", "TakeoffTrimButton=0003", ""},
        {"TakeoffTrimButton=Off", "TakeoffTrimButton=ffff", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WriteSettings("[varimond]\r\nLogging=1\r\n" + c.line + "\r\n");
        StartModule();
        StopModule();
        std::vector<std::string> settings = LoggedMessages({"Settings: "});
        ASSERT_EQ(1u, settings.size());
        EXPECT_NE(std::string::npos, settings[0].find(c.inUse + ",")) << settings[0];
        std::string key = c.line.substr(0, c.line.find('=') + 1);
        std::vector<std::string> logged = LoggedMessages({key.c_str()});
        EXPECT_EQ(c.logged.empty() ? std::vector<std::string>() : std::vector<std::string>({c.logged}),
                  logged);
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

namespace {

// A key the sample settings file sets to another value than its built-in default.
struct SampleValue {
    const char* key;
    const char* value;
};
// A pilot who copies the sample has no trim button until Trim Button... chooses one: the
// built-in default, the first stick's first button, is the trigger on many sticks.
const SampleValue kSampleValuesBesideTheDefaults[] = {{"TrimButton", "none"}};

const char* SampleValueOf(const SettingKey& key)
{
    for (const SampleValue& sample : kSampleValuesBesideTheDefaults) {
        if (strcmp(sample.key, key.name) == 0)
            return sample.value;
    }
    return key.builtInDefault;
}

}  // namespace

// The module's tables of settings keys (the trim's and the frame's) against what pilots and
// developers read: the sample settings file shipped to pilots sets every key of the table to its
// built-in default (a joystick's name empty, so that a save writes the name on that line), except
// the keys it sets otherwise on purpose, each to its value above; the README's settings table
// gives every key with its built-in default, and the sample's own value where it differs; neither
// names a key the module does not have.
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
        const char* sampleValue = SampleValueOf(key);
        const bool sampleIsDefault = strcmp(sampleValue, key.builtInDefault) == 0;
        if (!sampleIsDefault) {
            const std::string sampleEntry = std::string(key.name) + "=" + sampleValue;
            EXPECT_TRUE(Contains(ini, sampleEntry)) << "no line " << sampleEntry << " in the sample file";
            EXPECT_FALSE(Contains(ini, entry)) << "the sample file sets the default " << entry << " too";
        } else {
            EXPECT_TRUE(Contains(ini, entry)) << "no line " << entry << " in the sample file";
        }
        const std::string cell =
            key.builtInDefault[0] != '\0' ? "`" + std::string(key.builtInDefault) + "`" : "empty";
        const std::string row = "| `" + std::string(key.name) + "` | " + cell + " |";
        const std::string* rowFound = nullptr;
        for (const std::string& line : readme) {
            if (!rowFound && line.compare(0, row.size(), row) == 0)
                rowFound = &line;
        }
        EXPECT_TRUE(rowFound != nullptr) << "no README row beginning " << row;
        if (rowFound && !sampleIsDefault) {
            const std::string named = std::string("the sample file: `") + sampleValue + "`";
            EXPECT_NE(std::string::npos, rowFound->find(named))
                << "the README's row does not say " << named << ": " << *rowFound;
        }
    }
    // Every key set otherwise in the sample file is one of the module's.
    for (const SampleValue& sample : kSampleValuesBesideTheDefaults) {
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), sample.key))
            << sample.key << " is set otherwise in the sample file but is no key of the module's";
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


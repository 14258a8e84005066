// The aircraft's trim parameters as the running module reads them on an aircraft load: which
// limit it uses (seen in the module's log and in the trim event that a trim key step sends), the
// notifications it passes on, and the trim inspector run on a folder of aircraft.
#include <windows.h>

#include <math.h>
#include <string.h>

#include <map>
#include <sstream>

#include "aircraft_file_writer.h"
#include "fixture.h"

namespace {

const char kLogging[] = "[varimond]\r\nLogging=1\r\n";

// The module's messages about aircraft files, in order.
class AircraftTest : public ModuleTest {
protected:
    std::vector<std::string> AircraftMessages() const
    {
        return LoggedMessages({"Path too long", "Couldn't read from airfile", "No elevator trim limit",
                               "Unusable elevator trim limit", "Changed trim variables",
                               "elevator "});
    }
};

// The five lines of every aircraft load.
std::vector<std::string> TrimLines(const std::string& title, const char* radians,
                                   const char* degrees, const char* pitchMoment,
                                   const char* effectiveness, const char* elevatorMoment)
{
    return {"Changed trim variables for " + title,
            std::string("elevator trim limit = ") + radians + " rad (" + degrees + " deg)",
            std::string("elevator trim pitch moment = ") + pitchMoment,
            std::string("elevator trim effectiveness = ") + effectiveness,
            std::string("elevator pitch moment = ") + elevatorMoment};
}

// Where the limit came from, as the log says it.
std::string AirLimit(const char* value, const char* unit)
{
    return std::string("elevator trim limit from the .air file: ") + value + ", read as " + unit;
}
std::string CfgLimit(const char* value)
{
    return std::string("elevator trim limit from aircraft.cfg: ") + value + " deg";
}

// An "aircraft.cfg" with the given texts for the trim limit and effectiveness (null: no key).
std::string Cfg(const char* limit, const char* effectiveness = nullptr, const char* sim = "plane")
{
    std::string cfg = std::string("[fltsim.0]\r\ntitle=Test plane\r\nsim=") + sim + "\r\n\r\n";
    cfg += "[flight_tuning]\r\npitch_stability=1.0\r\n";
    if (effectiveness)
        cfg += std::string("elevator_trim_effectiveness=") + effectiveness + "\r\n";
    cfg += "\r\n[airplane_geometry]\r\nwing_area=174.0\r\n";
    if (limit)
        cfg += std::string("elevator_trim_limit=") + limit + "\r\n";
    cfg += "elevator_up_limit=28.0\r\n";
    return cfg;
}


std::string ToText(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

AirRecordContent Limit(double degrees) { return {0x0320, RecordWithDouble(96, 64, degrees)}; }

// Trim-up steps from 0, trunc(0.25 / limit in degrees * 16383); without a usable limit the key
// is the simulator's own.
const KeyStep kStep20 = StepSends(204), kStep15 = StepSends(273), kStep25 = StepSends(163),
              kStep24 = StepSends(170), kStep19_5 = StepSends(210), kNoStep = StepPassedOn();

// An aircraft.cfg shaped like those of real aircraft: section names in other cases and with
// blanks after the bracket, blanks and tabs around '=', comments after the values, LF and CR LF
// line ends in one file, text in the Windows code page.
std::string RealCfg(const char* limit)
{
    std::string cfg = "[FLTSIM.0]  \r\ntitle = Il-86 A\xe9roflot ; the airline's colours\r\n"
                      "sim = plane ; \r\n\n[General]\natc_type=ILYUSHIN\n\n";
    cfg += "[Flight_Tuning]\r\nelevator_trim_effectiveness\t=\t1.2\t\t// 4/11 Code controlled\r\n";
    cfg += "\r\n[AIRPLANE_GEOMETRY] \t\r\nwing_area = 3444.0\r\n";
    if (limit)
        cfg += std::string("elevator_trim_limit = ") + limit + "\r\n";
    return cfg;
}

}  // namespace

struct LimitCase {
    const char* name;
    std::vector<uint8_t> air;    // empty: no .air file
    std::string cfg;             // empty: no aircraft.cfg
    std::vector<std::string> lines;
    KeyStep step;
};

// The first aircraft after start: what each pair of files gives, with the exact log lines. Which
// fields a .air file gives (records cut, repeated, hidden, lengths that wrap) is the native
// WalkAirRecords test, and that the module reads the file as that walk is ModuleTest.
// AirFileReadsMatchTheWalkOverMemory; here what the module makes of the two files.
TEST_F(AircraftTest, TrimLimitFromTheAircraftsFiles)
{
    const std::string missingAir =
        "Couldn't read from airfile " + SimPath("aircraft\\plane\\plane.air");
    const std::string noLimit = "No elevator trim limit found for plane: no trim commands";
    const std::string air20 = AirLimit("20.000000", "degrees"), cfg15 = CfgLimit("15.000000");
    const LimitCase cases[] = {
        {"the 20 degree example", SampleAirFile(20.0, -0.85, 6861), Cfg(nullptr),
         Concat({{air20}, TrimLines("plane", "0.349066", "20.0", "-0.850000", "1.000000", "1.000000")}),
         kStep20},
        {"aircraft.cfg overrides the .air record", SampleAirFile(20.0, -0.85, 6861),
         Cfg("15", "0.75"),
         Concat({{cfg15}, TrimLines("plane", "0.261799", "15.0", "-0.850000", "0.750000", "1.000000")}),
         kStep15},
        {"a limit of 0 in aircraft.cfg counts as absent", SampleAirFile(20.0), Cfg("0", "0"),
         Concat({{air20}, TrimLines("plane", "0.349066", "20.0", "-0.850000", "1.000000", "1.000000")}),
         kStep20},
        {"an unparsable limit in aircraft.cfg counts as absent", SampleAirFile(20.0), Cfg("abc"),
         Concat({{air20}, TrimLines("plane", "0.349066", "20.0", "-0.850000", "1.000000", "1.000000")}),
         kStep20},
        {"a real .air file: its 140-byte record holds radians (24 degrees)", RealAirFile(0.418879),
         RealCfg(nullptr),
         Concat({{AirLimit("0.418879", "radians")},
                 TrimLines("plane", "0.418879", "24.0", "-0.850000", "1.200000", "1.000000")}),
         kStep24},
        {"a real .air file: 0.34 radians (19.5 degrees)", RealAirFile(0.34), RealCfg(nullptr),
         Concat({{AirLimit("0.340000", "radians")},
                 TrimLines("plane", "0.340000", "19.5", "-0.850000", "1.200000", "1.000000")}),
         kStep19_5},
        {"a real aircraft.cfg: the number before the comment counts", RealAirFile(0.34),
         RealCfg("24 ;/ 19.5 Degrees"),
         Concat({{CfgLimit("24.000000")},
                 TrimLines("plane", "0.418879", "24.0", "-0.850000", "1.200000", "1.000000")}),
         kStep24},
        {"a real .air file without record 0x0320: aircraft.cfg alone", RealAirFile(-1),
         RealCfg("15\t\t// 4/11 Code controlled"),
         Concat({{CfgLimit("15.000000")},
                 TrimLines("plane", "0.261799", "15.0", "-0.850000", "1.200000", "1.000000")}),
         kStep15},
        {"a real .air file without record 0x0320, no limit anywhere", RealAirFile(-1),
         RealCfg(nullptr),
         Concat({{noLimit}, TrimLines("plane", "0.000000", "0.0", "-0.850000", "1.200000", "1.000000")}),
         kNoStep},
        {"a .air file without the limit record",
         BuildAirFile({{0x1101, PitchMomentRecord(2.5, 2765)}}), Cfg(nullptr, "1.25"),
         Concat({{noLimit}, TrimLines("plane", "0.000000", "0.0", "2.500000", "1.250000", "-1.000000")}),
         kNoStep},
        {"a .air file without the limit record, the limit from aircraft.cfg",
         BuildAirFile({{0x1101, PitchMomentRecord(2.5, 2765)}}), Cfg("25"),
         Concat({{CfgLimit("25.000000")},
                 TrimLines("plane", "0.436332", "25.0", "2.500000", "1.000000", "-1.000000")}),
         kStep25},
        {"the .air file missing, the limit from aircraft.cfg", {}, Cfg("15"),
         Concat({{missingAir, cfg15},
                 TrimLines("plane", "0.261799", "15.0", "0.000000", "1.000000", "0.000000")}),
         kStep15},
        {"the .air file missing, no limit anywhere", {}, Cfg(nullptr),
         Concat({{missingAir, noLimit},
                 TrimLines("plane", "0.000000", "0.0", "0.000000", "1.000000", "0.000000")}),
         kNoStep},
        {"aircraft.cfg missing", SampleAirFile(20.0, 1.5, 4813), "",
         Concat({{air20}, TrimLines("plane", "0.349066", "20.0", "1.500000", "1.000000", "0.000000")}),
         kStep20},
        {"a negative limit in the .air file", SampleAirFile(-20.0, -0.85, 6861), Cfg(nullptr),
         Concat({{AirLimit("-20.000000", "radians"),
                  "Unusable elevator trim limit -20.000000 rad: no trim commands for plane"},
                 TrimLines("plane", "0.000000", "0.0", "-0.850000", "1.000000", "1.000000")}),
         kNoStep},
        {"a negative limit in aircraft.cfg", SampleAirFile(20.0), Cfg("-5"),
         Concat({{CfgLimit("-5.000000"),
                  "Unusable elevator trim limit -5.000000 deg: no trim commands for plane"},
                 TrimLines("plane", "0.000000", "0.0", "-0.850000", "1.000000", "1.000000")}),
         kNoStep},
        {"an infinite limit in aircraft.cfg", SampleAirFile(20.0), Cfg("1e999"),
         Concat({{CfgLimit("*"), "Unusable elevator trim limit * deg: no trim commands for plane"},
                 TrimLines("plane", "0.000000", "0.0", "-0.850000", "1.000000", "1.000000")}),
         kNoStep},
        {"a NaN limit in the .air file", SampleAirFile(NAN), Cfg(nullptr),
         Concat({{"elevator trim limit from the .air file: *, read as degrees",
                  "Unusable elevator trim limit * deg: no trim commands for plane"},
                 TrimLines("plane", "0.000000", "0.0", "-0.850000", "1.000000", "1.000000")}),
         kNoStep},
    };
    WriteSettings(kLogging);
    std::string folder = SimPath("aircraft\\plane\\");
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAircraft("plane", c.air, c.cfg);
        if (c.air.empty())
            ASSERT_TRUE(DeleteFileA((folder + "plane.air").c_str()));
        if (c.cfg.empty())
            ASSERT_TRUE(DeleteFileA((folder + "aircraft.cfg").c_str()));
        StartModule();
        LoadAircraft("plane");
        KeyStep step = TrimUpStep();
        StopModule();
        EXPECT_EQ(c.step, step);
        EXPECT_LINES(c.lines, AircraftMessages());
    }
}

// When neither file gives a limit there is no usable limit, also after an aircraft that had one:
// another aircraft's limit would scale this one's commands wrongly. The trim keys are then the
// simulator's, as before the first aircraft; an aircraft with a limit takes them over again.
// Pitch moments the .air file lacks stay as they were.
TEST_F(AircraftTest, NoLimitFoundMeansNoUsableLimit)
{
    WriteSettings(kLogging);
    WriteAircraft("first", SampleAirFile(20.0, -0.85, 6861), Cfg(nullptr, nullptr, "first"));
    WriteAircraft("bare", BuildAirFile({{0x0300, std::vector<uint8_t>(16, 1)}}), Cfg(nullptr));
    WriteAircraft("nofile", {}, Cfg(nullptr));
    ASSERT_TRUE(DeleteFileA(SimPath("aircraft\\nofile\\nofile.air").c_str()));
    WriteAircraft("broken", SampleAirFile(20.0), Cfg("-1"));
    StartModule();

    const char* order[] = {"first", "bare", "first", "nofile", "broken", "bare", "first"};
    const KeyStep steps[] = {kStep20, kNoStep, kStep20, kNoStep, kNoStep, kNoStep, kStep20};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(order[i]);
        LoadAircraft(order[i]);
        EXPECT_EQ(steps[i], TrimUpStep());
    }
    StopModule();
    auto none = [](const std::string& title) {
        return "No elevator trim limit found for " + title + ": no trim commands";
    };
    const std::vector<std::string> first =
        Concat({{AirLimit("20.000000", "degrees")},
             TrimLines("first", "0.349066", "20.0", "-0.850000", "1.000000", "1.000000")});
    std::vector<std::string> expected = first;
    expected = Concat({expected, {none("bare")}});
    expected = Concat({expected, TrimLines("bare", "0.000000", "0.0", "-0.850000", "1.000000", "1.000000")});
    expected = Concat({expected, first});
    expected = Concat({expected, {"Couldn't read from airfile " + SimPath("aircraft\\nofile\\nofile.air"),
                               none("nofile")}});
    expected = Concat({expected, TrimLines("nofile", "0.000000", "0.0", "-0.850000", "1.000000", "1.000000")});
    expected = Concat({expected, {CfgLimit("-1.000000"),
                               "Unusable elevator trim limit -1.000000 deg: no trim commands for broken"}});
    expected = Concat({expected, TrimLines("broken", "0.000000", "0.0", "-0.850000", "1.000000", "1.000000")});
    expected = Concat({expected, {none("bare")}});
    expected = Concat({expected, TrimLines("bare", "0.000000", "0.0", "-0.850000", "1.000000", "1.000000")});
    expected = Concat({expected, first});
    EXPECT_LINES(expected, AircraftMessages());
}

// The host's aircraft record as the stand-in host builds it, for notifications made by hand.
// Everything the module does not act on goes on to the host's handler unchanged, and the host's
// result comes back; the aircraft load reaches the host after the module read the files.
TEST_F(AircraftTest, NotificationsReachTheHost)
{
    WriteSettings(kLogging);
    WriteAircraft("plane", SampleAirFile(20.0), Cfg(nullptr));
    StartModule();
    AircraftNotification aircraft("aircraft\\plane", "aircraft\\plane\\plane", "plane");
    struct Case {
        int32_t kind;
        int32_t code;
        int32_t hostResult;
    };
    const Case cases[] = {
        {16, 95, 5},    {16, 97, 0},   {16, 0, -3},          {4, 96, 11},
        {0, 96, 1},     {8, 65600, 9}, {8, EventTrimSet, 2}, {17, 96, 123456},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " code " << c.code);
        standin::ClearRecords();
        standin::SetHostNotifyResult(c.hostResult);
        EXPECT_EQ(c.hostResult, standin::Notify(c.kind, c.code, &aircraft.record));
        const auto& seen = standin::Recorded().notifications;
        ASSERT_EQ(1u, seen.size());
        EXPECT_EQ(c.kind, seen[0].kind);
        EXPECT_EQ(c.code, seen[0].code);
    }
    // The aircraft load itself: read, then passed on with the host's result.
    standin::ClearRecords();
    standin::SetHostNotifyResult(42);
    EXPECT_EQ(42, standin::Notify(NotifyAircraftLoadedKind, NotifyAircraftLoadedCode, &aircraft.record));
    ASSERT_EQ(1u, standin::Recorded().notifications.size());
    EXPECT_EQ(NotifyAircraftLoadedKind, standin::Recorded().notifications[0].kind);
    EXPECT_EQ(NotifyAircraftLoadedCode, standin::Recorded().notifications[0].code);
    // ...also when neither file can be read.
    standin::ClearRecords();
    AircraftNotification nowhere("aircraft\\none", "aircraft\\none\\none", "none");
    EXPECT_EQ(42, standin::Notify(NotifyAircraftLoadedKind, NotifyAircraftLoadedCode, &nowhere.record));
    EXPECT_EQ(1u, standin::Recorded().notifications.size());
    StopModule();
    // Only the two aircraft-loaded notifications were read.
    std::vector<std::string> lines = AircraftMessages();
    EXPECT_LINES(Concat({{AirLimit("20.000000", "degrees")},
                         TrimLines("plane", "0.349066", "20.0", "-0.850000", "1.000000", "1.000000"),
                         {"Couldn't read from airfile " + SimPath("aircraft\\none\\none.air"),
                          "No elevator trim limit found for none: no trim commands"},
                         TrimLines("none", "0.000000", "0.0", "-0.850000", "1.000000", "1.000000")}),
                 lines);
}

// Paths that do not fit 260 characters are logged and not used (no cut path names another file);
// the other file of the aircraft is still read.
TEST_F(AircraftTest, TooLongAircraftPathsAreNotUsed)
{
    WriteSettings(kLogging);
    WriteAircraft("plane", SampleAirFile(20.0), Cfg("15"));
    std::string currentDir = SimFolder().substr(0, SimFolder().size() - 1);
    std::string longRelative = "aircraft\\" + std::string(300, 'a');
    // Fits with the simulator's folder, but not with ".air" appended.
    std::string almost = "aircraft\\" + std::string(258 - currentDir.size() - 1 - 9, 'b');
    ASSERT_EQ(258u, currentDir.size() + 1 + almost.size());
    std::string beyondWithFolder = "aircraft\\" + std::string(250, 'c');
    std::string longFolder = "aircraft\\" + std::string(254, 'd');    // the host sends 263 characters
    struct Case {
        const char* name;
        std::string folder;
        std::string air;
        std::vector<std::string> lines;
        KeyStep step;
    };
    const Case cases[] = {
        {".air path longer than a path buffer", "aircraft\\plane", longRelative,
         Concat({{"Path too long, not used: " + longRelative.substr(0, 40) + "...",
                  "Couldn't read from airfile ", CfgLimit("15.000000")},
                 TrimLines("plane", "0.261799", "15.0", "0.000000", "1.000000", "0.000000")}),
         kStep15},
        {".air path too long with the simulator's folder", "aircraft\\plane", beyondWithFolder,
         Concat({{"Path too long, not used: " + currentDir + "\\" + beyondWithFolder,
                  "Couldn't read from airfile ", CfgLimit("15.000000")},
                 TrimLines("plane", "0.261799", "15.0", "0.000000", "1.000000", "0.000000")}),
         kStep15},
        {".air path too long with its suffix", "aircraft\\plane", almost,
         Concat({{"Path too long, not used: " + currentDir + "\\" + almost + ".air",
                  "Couldn't read from airfile ", CfgLimit("15.000000")},
                 TrimLines("plane", "0.261799", "15.0", "0.000000", "1.000000", "0.000000")}),
         kStep15},
        {"aircraft folder longer than a path buffer", longFolder, "aircraft\\plane\\plane",
         Concat({{"Path too long, not used: " + longFolder.substr(0, 40) + "...",
               AirLimit("20.000000", "degrees")},
                 TrimLines("plane", "0.349066", "20.0", "-0.850000", "1.000000", "1.000000")}),
         kStep20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartModule();
        standin::LoadAircraft(c.folder.c_str(), c.air.c_str(), "plane", kTwentyDegrees);
        KeyStep step = TrimUpStep();
        StopModule();
        EXPECT_EQ(c.step, step);
        EXPECT_LINES(c.lines, AircraftMessages());
    }
}

// --- the trim inspector ---

namespace {

struct InspectorRow {
    std::string limitDegrees, limitRadians, source, unit, usable, trimPitchMoment, effectiveness,
        elevatorPitchMoment, airFile, title, flightModelKey;
};

// The CSV rows by aircraft name; other lines (messages) are collected apart.
std::map<std::string, InspectorRow> ParseCsv(const std::string& output,
                                             std::vector<std::string>* otherLines)
{
    std::map<std::string, InspectorRow> rows;
    for (const std::string& line : TextLines(output)) {
        std::vector<std::string> fields;
        std::stringstream parts(line);
        std::string field;
        while (std::getline(parts, field, ','))
            fields.push_back(field);
        if (line.empty())
            continue;
        if (line.back() == ',')
            fields.push_back("");
        if (fields.size() != 14 || fields[0] == "aircraft") {
            if (fields.empty() || fields[0] != "aircraft")
                otherLines->push_back(line);
            continue;
        }
        rows[fields[0]] = {fields[1], fields[2], fields[3], fields[4], fields[5], fields[6],
                           fields[7], fields[8], fields[9], fields[10], fields[13]};
    }
    return rows;
}

std::string InspectorCommand(const std::string& arguments)
{
    return "\"" + ProgramFolder() + "varimond-inspector.exe\" " + arguments;
}

}  // namespace

// The inspector, run on a folder of aircraft, shows for each the limit the module will use and
// where it comes from; a folder it cannot read gets a message and the scan goes on.
TEST_F(ModuleTest, InspectorShowsEachAircraftsLimitAndSource)
{
    auto cfgFor = [](const char* sim, const char* limit) { return Cfg(limit, nullptr, sim); };
    WriteAircraft("c172", SampleAirFile(20.0, -0.85, 6861), cfgFor("c172", nullptr));
    WriteAircraft("b737", SampleAirFile(20.0, 2.5, 4813), cfgFor("b737", "15"));
    WriteAircraft("glider", BuildAirFile({{0, {}}, Limit(20.0)}), cfgFor("glider", nullptr));
    WriteAircraft("zero", SampleAirFile(12.0), cfgFor("zero", "0"));
    WriteAircraft("negative", SampleAirFile(-5.0), cfgFor("negative", nullptr));
    // The sim= key picks the flight model among several.
    WriteAircraft("simkey", SampleAirFile(30.0), cfgFor("real", nullptr));
    ASSERT_TRUE(standin::WriteFileText(SimPath("aircraft\\simkey\\real.air").c_str(),
                                       ToText(SampleAirFile(25.0))));
    // No sim= key: the one .air file of the folder.
    WriteAircraft("nosim", {}, "[fltsim.0]\r\ntitle=No sim key\r\n");
    ASSERT_TRUE(DeleteFileA(SimPath("aircraft\\nosim\\nosim.air").c_str()));
    ASSERT_TRUE(standin::WriteFileText(SimPath("aircraft\\nosim\\other.air").c_str(),
                                       ToText(SampleAirFile(18.0))));
    // No .air file at all: aircraft.cfg alone.
    WriteAircraft("cfgonly", {}, cfgFor("cfgonly", "14"));
    ASSERT_TRUE(DeleteFileA(SimPath("aircraft\\cfgonly\\cfgonly.air").c_str()));
    // Two .air files and no sim= key: which one the aircraft uses cannot be told.
    WriteAircraft("ambiguous", SampleAirFile(20.0), "[fltsim.0]\r\ntitle=Ambiguous\r\n");
    ASSERT_TRUE(standin::WriteFileText(SimPath("aircraft\\ambiguous\\second.air").c_str(),
                                       ToText(SampleAirFile(22.0))));
    // Real aircraft: the .air limit in radians; sim= and title= with comments after them.
    WriteAircraft("dr1050", RealAirFile(0.418879), cfgFor("dr1050", nullptr));
    WriteAircraft("il86", {}, "[FLTSIM.0] \r\ntitle = Il-86 A\xe9roflot ; the airline's colours \r\n"
                              "sim = il86_050107 ; \r\n\n[AIRPLANE_GEOMETRY]\n"
                              "elevator_trim_limit = 24 ;/ 19.5 Degrees\r\n");
    ASSERT_TRUE(DeleteFileA(SimPath("aircraft\\il86\\il86.air").c_str()));
    ASSERT_TRUE(standin::WriteFileText(SimPath("aircraft\\il86\\il86_050107.air").c_str(),
                                       ToText(RealAirFile(0.34))));
    WriteAircraft("il86cfg", RealAirFile(0.34),
                  "[fltsim.0]\r\ntitle=Il-86 // no limit in here\r\nsim=il86cfg\t\t// 4/11\r\n");
    // Not an aircraft: no aircraft.cfg.
    ASSERT_TRUE(CreateDirectoryA(SimPath("aircraft\\textures").c_str(), nullptr));

    std::string output;
    int exitCode = RunProgram(InspectorCommand("--csv \"" + SimPath("aircraft") + "\""), &output);
    EXPECT_EQ(1, exitCode) << output;    // one folder could not be read
    std::vector<std::string> messages;
    std::map<std::string, InspectorRow> rows = ParseCsv(output, &messages);

    struct Expected {
        const char* name;
        const char* degrees;
        const char* radians;
        const char* source;
        const char* unit;
        const char* usable;
        const char* airFile;
    };
    const Expected expected[] = {
        {"c172", "20.000000", "0.349066", "air", "deg", "yes", "c172.air"},
        {"b737", "15.000000", "0.261799", "aircraft.cfg", "deg", "yes", "b737.air"},
        {"glider", "", "", "none", "", "no", "glider.air"},
        {"zero", "12.000000", "0.209440", "air", "deg", "yes", "zero.air"},
        {"negative", "-286.478898", "0.000000", "air", "rad", "no", "negative.air"},
        {"simkey", "25.000000", "0.436332", "air", "deg", "yes", "real.air"},
        {"nosim", "18.000000", "0.314159", "air", "deg", "yes", "other.air"},
        {"cfgonly", "14.000000", "0.244346", "aircraft.cfg", "deg", "yes", "cfgonly.air (cannot open)"},
        {"dr1050", "23.999999", "0.418879", "air", "rad", "yes", "dr1050.air"},
        {"il86", "24.000000", "0.418879", "aircraft.cfg", "deg", "yes", "il86_050107.air"},
        {"il86cfg", "19.480565", "0.340000", "air", "rad", "yes", "il86cfg.air"},
    };
    EXPECT_EQ(sizeof expected / sizeof expected[0], rows.size()) << output;
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        auto found = rows.find(e.name);
        ASSERT_NE(rows.end(), found) << output;
        const InspectorRow& row = found->second;
        EXPECT_EQ(e.degrees, row.limitDegrees);
        EXPECT_EQ(e.radians, row.limitRadians);
        EXPECT_EQ(e.source, row.source);
        EXPECT_EQ(e.unit, row.unit);
        EXPECT_EQ(e.usable, row.usable);
        EXPECT_EQ(e.airFile, row.airFile);
    }
    EXPECT_EQ("-0.850000", rows["c172"].trimPitchMoment);
    EXPECT_EQ("1.000000", rows["c172"].elevatorPitchMoment);
    EXPECT_EQ("2.500000", rows["b737"].trimPitchMoment);
    EXPECT_EQ("0.000000", rows["b737"].elevatorPitchMoment);
    EXPECT_EQ("1.000000", rows["b737"].effectiveness);
    EXPECT_EQ("No sim key", rows["nosim"].title);
    EXPECT_EQ("Il-86 A\xe9roflot", rows["il86"].title);
    EXPECT_EQ("Il-86", rows["il86cfg"].title);
    // The flight model as the host names it to the module: the .air file that sim= names, or the
    // folder's only one, relative to the simulator's folder, without ".air".
    EXPECT_EQ("aircraft\\il86\\il86_050107", rows["il86"].flightModelKey);
    EXPECT_EQ("aircraft\\nosim\\other", rows["nosim"].flightModelKey);
    EXPECT_EQ("aircraft\\simkey\\real", rows["simkey"].flightModelKey);
    ASSERT_EQ(1u, messages.size()) << output;
    EXPECT_NE(std::string::npos, messages[0].find("ambiguous")) << messages[0];
    EXPECT_NE(std::string::npos, messages[0].find("cannot tell which one")) << messages[0];

    // The table, for one aircraft folder and for the simulator's folder (which holds "aircraft").
    output.clear();
    EXPECT_EQ(0, RunProgram(InspectorCommand("\"" + SimPath("aircraft\\c172") + "\" \"" +
                                             SimPath("aircraft\\glider") + "\""),
                            &output))
        << output;
    std::vector<std::string> lines = TextLines(output);
    ASSERT_GE(lines.size(), 3u) << output;
    EXPECT_EQ(0u, lines[0].find("Aircraft  Limit (deg)  Limit (rad)  Source")) << lines[0];
    auto words = [](const std::string& line) {
        std::vector<std::string> all;
        std::istringstream in(line);
        for (std::string word; in >> word;)
            all.push_back(word);
        return all;
    };
    std::vector<std::string> c172 = words(lines[1]);
    std::vector<std::string> glider = words(lines[2]);
    ASSERT_GE(c172.size(), 6u) << lines[1];
    EXPECT_EQ((std::vector<std::string>{"c172", "20.0", "0.349066", ".air", "record", "(deg)"}),
              std::vector<std::string>(c172.begin(), c172.begin() + 6))
        << lines[1];
    ASSERT_GE(glider.size(), 4u) << lines[2];
    EXPECT_EQ((std::vector<std::string>{"glider", "-", "-", "none"}),
              std::vector<std::string>(glider.begin(), glider.begin() + 4))
        << lines[2];
    EXPECT_NE(std::string::npos, output.find("sends no trim commands for this aircraft")) << output;
    EXPECT_NE(std::string::npos, output.find("trim keys and wheel to the simulator"))
        << output;

    // The simulator's folder (given without its last backslash, which would escape the quote).
    output.clear();
    std::string simFolder = SimFolder().substr(0, SimFolder().size() - 1);
    EXPECT_EQ(1, RunProgram(InspectorCommand("\"" + simFolder + "\" \"" + SimPath("nowhere") + "\""),
                            &output))
        << output;
    EXPECT_NE(std::string::npos, output.find("nowhere: no such folder")) << output;
    int rowsSeen = 0;
    for (const std::string& line : TextLines(output)) {
        std::vector<std::string> cells = words(line);
        if (cells.size() >= 4 && cells[0] == "b737") {
            ++rowsSeen;
            EXPECT_EQ((std::vector<std::string>{"b737", "15.0", "0.261799", "aircraft.cfg"}),
                      std::vector<std::string>(cells.begin(), cells.begin() + 4))
                << line;
        }
        if (cells.size() >= 4 && cells[0] == "negative") {
            ++rowsSeen;
            EXPECT_EQ((std::vector<std::string>{"negative", "-286.5", "unusable", ".air"}),
                      std::vector<std::string>(cells.begin(), cells.begin() + 4))
                << line;
        }
        if (cells.size() >= 6 && cells[0] == "dr1050") {
            ++rowsSeen;
            EXPECT_EQ((std::vector<std::string>{"dr1050", "24.0", "0.418879", ".air", "record", "(rad)"}),
                      std::vector<std::string>(cells.begin(), cells.begin() + 6))
                << line;
        }
    }
    EXPECT_EQ(3, rowsSeen) << output;
    EXPECT_NE(std::string::npos, output.find("is below 1.0, so it is read as radians")) << output;
}

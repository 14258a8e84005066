// varimond-inspector.exe started the way pilots start it: double-clicked in the simulator's folder
// or in its "modules" folder, so with no arguments. Which aircraft folder it then reads, when it
// holds its console window open, how wide its table is, and what --version and --help print; a
// row per aircraft variant, and each variant's saved take-off trim as the module finds it.
#include <algorithm>
#include <map>
#include <sstream>

#include "../../src/base/takeoff_trim_section.h"
#include "aircraft_file_writer.h"
#include "fixture.h"

namespace {

const char kPausePrompt[] = "Press Enter to close this window.";
constexpr size_t kReportWidth = 100;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string ReleaseInspector() { return ProgramFolder() + "varimond-inspector.exe"; }

// The release inspector run to its end with these arguments; its exit code.
int RunInspector(const std::string& arguments, std::string* output)
{
    return RunProgram(Quoted(ReleaseInspector()) + " " + arguments, output);
}

std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The first `count` words of the table row whose first word is the aircraft's name; empty when
// there is no such row.
std::vector<std::string> RowStart(const std::vector<std::string>& lines, const std::string& name,
                                  size_t count)
{
    for (const std::string& line : lines) {
        std::vector<std::string> words = Words(line);
        if (words.size() >= count && words[0] == name)
            return std::vector<std::string>(words.begin(), words.begin() + count);
    }
    return {};
}

const std::string* LineStartingWith(const std::vector<std::string>& lines, const std::string& start)
{
    for (const std::string& line : lines) {
        if (line.compare(0, start.size(), start) == 0)
            return &line;
    }
    return nullptr;
}

// The note under the table that begins with `lead`, its wrapped lines joined with single blanks;
// empty when there is none.
std::string NoteText(const std::vector<std::string>& lines, const std::string& lead)
{
    const std::string* first = LineStartingWith(lines, lead);
    if (!first)
        return "";
    std::string text;
    for (const std::string* line = first; line != lines.data() + lines.size(); ++line) {
        if (line != first && (line->empty() || (*line)[0] != ' '))
            break;
        for (const std::string& word : Words(line == first ? line->substr(lead.size()) : *line))
            text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

}  // namespace

class InspectorTest : public ModuleTest {
protected:
    // The release inspector copied into a folder of the simulator folder ("" for the folder
    // itself); its path.
    std::string PlaceInspector(const std::string& folder)
    {
        std::string target = SimPath(folder.empty() ? "" : folder + "\\");
        CreateDirectoryA(target.c_str(), nullptr);
        target += "varimond-inspector.exe";
        EXPECT_TRUE(CopyFileA(ReleaseInspector().c_str(), target.c_str(), FALSE))
            << target << ": error " << GetLastError();
        return target;
    }

    // Two aircraft: the Cessna's limit from its .air record, the 737's from aircraft.cfg.
    void WriteTwoAircraft()
    {
        WriteAircraft("c172", SampleAirFile(20.0), SampleAircraftCfg("Cessna Skyhawk", -1, 1.0, "c172"));
        WriteAircraft("b737", SampleAirFile(20.0), SampleAircraftCfg("Boeing 737", 15, 1.0, "b737"));
    }
};

// With no arguments the program reads <its folder>\aircraft, or <its folder>\..\aircraft when its
// folder is "modules". With neither, it exits with 1, lists the paths it tried and shows a
// command line naming a folder. Standard input is a pipe with one Enter in it: not a console,
// so the program must not stop to wait.
TEST_F(InspectorTest, WithoutArgumentsReportsOnTheAircraftFolderFromWhereItLies)
{
    WriteTwoAircraft();
    struct Case {
        const char* inspectorFolder;    // within the simulator folder
        bool finds;
    };
    const Case cases[] = {{"modules", true}, {"", true}, {"modules\\tools", false},
                          {"tools", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("inspector in \"") + c.inspectorFolder + "\"");
        std::string inspector = PlaceInspector(c.inspectorFolder);
        std::string output;
        ChildInput enter;
        enter.text = "\r\n";
        int exitCode = RunProgram(Quoted(inspector), &output, 60000, enter);
        std::vector<std::string> lines = TextLines(output);
        EXPECT_EQ(std::string::npos, output.find(kPausePrompt)) << output;
        if (!c.finds) {
            EXPECT_EQ(1, exitCode) << output;
            std::string folder = inspector.substr(0, inspector.find_last_of('\\'));
            EXPECT_NE(std::string::npos, output.find("No aircraft folder found. Looked for:"))
                << output;
            EXPECT_TRUE(Contains(lines, "  " + folder + "\\aircraft")) << output;
            EXPECT_NE(std::string::npos,
                      output.find("varimond-inspector \"C:\\Program Files\\Flight Simulator\\Aircraft\""))
                << output;
            EXPECT_EQ(nullptr, LineStartingWith(lines, "Aircraft  ")) << output;
            continue;
        }
        EXPECT_EQ(0, exitCode) << output;
        ASSERT_FALSE(lines.empty());
        // The folder's path, its start cut with "..." when the line would be too long.
        const std::string lead = "Aircraft in ", folder = SimPath("aircraft");
        ASSERT_EQ(lead, lines[0].substr(0, lead.size())) << output;
        std::string shown = lines[0].substr(lead.size());
        EXPECT_LE(lines[0].size(), kReportWidth) << lines[0];
        EXPECT_TRUE(shown == folder ||
                    (shown.compare(0, 3, "...") == 0 && folder.size() > shown.size() &&
                     folder.compare(folder.size() - (shown.size() - 3), std::string::npos,
                                    shown, 3, std::string::npos) == 0))
            << "the folder is " << folder << "; the line: " << lines[0];
        EXPECT_EQ((std::vector<std::string>{"c172", "20.0", "0.349066", ".air", "record", "(deg)"}),
                  RowStart(lines, "c172", 6))
            << output;
        EXPECT_EQ((std::vector<std::string>{"b737", "15.0", "0.261799", "aircraft.cfg"}),
                  RowStart(lines, "b737", 4))
            << output;
    }
}

// The "Press Enter" pause keeps a double-clicked program's window open: it comes only without
// arguments and in a console of its own (GetConsoleProcessList counts one process). Run from
// cmd.exe (two processes in the console), with --no-pause or with a folder, the program exits.
TEST_F(InspectorTest, WaitsForEnterOnlyWhenAloneInANewConsole)
{
    WriteTwoAircraft();
    std::string inspector = PlaceInspector("modules");
    struct Case {
        const char* name;
        std::string commandLine;
        bool waits;
    };
    char system[MAX_PATH];
    GetSystemDirectoryA(system, sizeof system);
    const Case cases[] = {
        {"double-click", Quoted(inspector), true},
        {"--no-pause", Quoted(inspector) + " --no-pause", false},
        {"a folder", Quoted(inspector) + " " + Quoted(SimPath("aircraft\\c172")), false},
        {"from a prompt", Quoted(std::string(system) + "\\cmd.exe") + " /c " + Quoted(inspector),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildProcess child;
        std::string error;
        ChildInput console;
        console.newConsole = true;
        ASSERT_TRUE(child.Start(c.commandLine, &error, console)) << error;
        int exitCode = -1;
        if (!c.waits) {
            ASSERT_TRUE(child.Wait(60000, &exitCode)) << "still running:\n" << child.Output();
            EXPECT_EQ(0, exitCode) << child.Output();
            EXPECT_EQ(std::string::npos, child.Output().find(kPausePrompt)) << child.Output();
            EXPECT_FALSE(RowStart(TextLines(child.Output()), "c172", 1).empty()) << child.Output();
            continue;
        }
        // The prompt comes after the report; then the program reads its console.
        bool prompted = false;
        for (int i = 0; i < 600 && !prompted && !child.Wait(100, &exitCode); ++i)
            prompted = child.Output().find(kPausePrompt) != std::string::npos;
        ASSERT_TRUE(prompted) << "ended with " << exitCode << " without the prompt:\n"
                              << child.Output();
        EXPECT_FALSE(child.Wait(1000, &exitCode)) << "ended without Enter:\n" << child.Output();
        EXPECT_FALSE(RowStart(TextLines(child.Output()), "c172", 1).empty()) << child.Output();
        child.End();
    }
}

// An 80-odd character title, folder and flight model: the plain table cuts them with "..." so no
// line passes column 100, and prints a note under the table for each of its headings. With --all
// three more columns appear and nothing is cut; --csv writes the texts whole.
TEST_F(InspectorTest, DefaultReportFitsInAHundredColumns)
{
    const std::string longTitle = "Douglas DC-3 Dakota of the Royal Air Force Transport Command, "
                                  "as flown over the Hump in 1944, with the long range tanks";
    const std::string longFolder = "douglas_dc3_dakota_raf_transport_command_1944";
    const std::string longModel = "dc3_dakota_flight_model_with_revised_trim_tab_2024";
    WriteAircraft("c172", SampleAirFile(20.0), SampleAircraftCfg("Cessna Skyhawk", -1, 1.0, "c172"));
    // The flight model that sim= names, beside the one named after the folder.
    std::vector<uint8_t> air = SampleAirFile(16.0);
    WriteAircraft(longFolder, air, SampleAircraftCfg(longTitle, -1, 1.0, longModel));
    ASSERT_TRUE(standin::WriteFileText(
        SimPath("aircraft\\" + longFolder + "\\" + longModel + ".air").c_str(),
        std::string(air.begin(), air.end())));
    std::string folder = Quoted(SimPath("aircraft"));

    const std::vector<std::string> defaultHeadings = {"Aircraft", "Limit (deg)", "Limit (rad)",
                                                      "Source", "Flight model", "Title"};
    const std::vector<std::string> allHeadings = {
        "Aircraft", "Limit (deg)", "Limit (rad)", "Source", "Trim pitch moment",
        "Trim effectiveness", "Elev. pitch moment", "Flight model", "Title"};
    struct Case {
        const char* arguments;
        const std::vector<std::string>& headings;
        bool cut;
    };
    const Case cases[] = {{"", defaultHeadings, true}, {"--all ", allHeadings, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("arguments: ") + c.arguments);
        std::string output;
        ASSERT_EQ(0, RunProgram(Quoted(ReleaseInspector()) + " " + c.arguments + folder, &output))
            << output;
        std::vector<std::string> lines = TextLines(output);
        ASSERT_FALSE(lines.empty());
        const std::string& header = lines[0];
        for (const std::string& heading : c.headings) {
            EXPECT_NE(std::string::npos, header.find(heading)) << header;
            // Its note: the heading at the start of a line, then what the column shows.
            const std::string* note = LineStartingWith(lines, heading + "  ");
            EXPECT_TRUE(note && Words(note->substr(heading.size())).size() >= 3)
                << "no note for " << heading << ":\n" << output;
        }
        EXPECT_EQ(c.headings.size() == allHeadings.size(),
                  header.find("Trim pitch moment") != std::string::npos)
            << header;
        const std::string* row = LineStartingWith(lines, longFolder.substr(0, 10));
        ASSERT_NE(nullptr, row) << output;
        EXPECT_EQ((std::vector<std::string>{"c172", "20.0", "0.349066"}), RowStart(lines, "c172", 3))
            << output;
        if (c.cut) {
            for (const std::string& line : lines)
                EXPECT_LE(line.size(), kReportWidth) << line;
            EXPECT_EQ(std::string::npos, row->find(longTitle)) << *row;
            EXPECT_EQ("...", row->substr(row->size() - 3)) << *row;
            EXPECT_NE(std::string::npos, row->find(longTitle.substr(0, 5))) << *row;
            EXPECT_NE(std::string::npos, output.find("\n...")) << "no note on the cut texts:\n" << output;
        } else {
            EXPECT_NE(std::string::npos, row->find(longFolder)) << *row;
            EXPECT_NE(std::string::npos, row->find(longModel + ".air")) << *row;
            EXPECT_EQ(longTitle, row->substr(row->size() - longTitle.size())) << *row;
        }
    }

    std::string csv;
    ASSERT_EQ(0, RunProgram(Quoted(ReleaseInspector()) + " --csv " + folder, &csv)) << csv;
    EXPECT_NE(std::string::npos,
              csv.find(longFolder + ",16.000000,0.279253,air,deg,yes,-0.850000,1.000000,1.000000," +
                       longModel + ".air,\"" + longTitle + "\","))
        << csv;
}

// --version: the project's version, built into the program; --help: the usage line, exit 0.
TEST_F(InspectorTest, PrintsItsVersionAndUsage)
{
    struct Case {
        const char* arguments;
        int exitCode;
        std::string expectedStart;
    };
    const Case cases[] = {
        {"--version", 0, std::string("varimond-inspector ") + VARIMOND_VERSION + "\n"},
        {"--help", 0,
         "usage: varimond-inspector [--csv] [--all] [--no-pause] [--settings <file>] [<folder>...]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string output;
        EXPECT_EQ(c.exitCode, RunProgram(Quoted(ReleaseInspector()) + " " + c.arguments, &output))
            << output;
        output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
        EXPECT_EQ(c.expectedStart, output.substr(0, c.expectedStart.size())) << output;
    }
}

// A flight model's file that is missing, or no .air file at all, shows its reason in the
// "Flight model" column. Where the folder, file name and title are too long for the line, the
// file name gives up characters and the reason stays whole, and no line passes column 100.
TEST_F(InspectorTest, TheReasonBesideAFlightModelIsNeverCut)
{
    const std::string longName = "airbus_a318_112_cfm56_sharklets_flight_model_revision_2009";
    const std::string longTitle = "Airbus A318-112 of Air France in the livery of 2009, "
                                  "with sharklets and the CFM56-5B engines";
    struct Case {
        std::string folder;
        std::string sim;       // the sim= key; no .air file of that name lies in the folder
        std::string shown;     // what the row must show whole
        std::string nameStart; // the start of the file name, when it must be shortened
    };
    const Case cases[] = {
        {"a318_air_france_2009_with_sharklets_and_cfm_engines", "A318", "A318.air (cannot open)",
         ""},
        {"a318_long_flight_model_name_of_the_2009_revision", longName, "... (cannot open)",
         longName.substr(0, 9)},
        {"a318_without_any_flight_model_file_in_its_folder", "", "(no .air file)", ""},
    };
    for (const Case& c : cases) {
        WriteAircraft(c.folder, {}, SampleAircraftCfg(longTitle, 20, 1.0, c.sim));
        std::string air = SimPath("aircraft\\" + c.folder + "\\" + c.folder + ".air");
        ASSERT_TRUE(DeleteFileA(air.c_str())) << air;
    }
    std::string output;
    EXPECT_EQ(0, RunInspector(Quoted(SimPath("aircraft")), &output)) << output;
    std::vector<std::string> lines = TextLines(output);
    for (const std::string& line : lines)
        EXPECT_LE(line.size(), kReportWidth) << line;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // The folder's name is cut too: the row is the one that starts with its first words.
        const std::string* row = LineStartingWith(lines, c.folder.substr(0, 7));
        if (!row) {
            ADD_FAILURE() << "no row:\n" << output;
            continue;
        }
        EXPECT_NE(std::string::npos, row->find(c.shown)) << *row;
        if (!c.nameStart.empty())
            EXPECT_NE(std::string::npos, row->find(c.nameStart)) << *row;
    }
}

// An option the program does not know, written as Windows or Unix programs write theirs, is
// named as unknown with a pointer to --help (exit 2), and nothing is inspected. A folder that
// does not exist is named as such, with the same pointer; the other folders are still read and
// the exit code is 1. A folder whose name begins with "-" is still a folder.
TEST_F(InspectorTest, UnknownOptionsAndMissingFoldersPointToHelp)
{
    WriteAircraft("c172", SampleAirFile(20.0), SampleAircraftCfg("Cessna", -1, 1.0, "c172"));
    ASSERT_TRUE(CreateDirectoryA(SimPath("-dash").c_str(), nullptr));
    ASSERT_TRUE(standin::WriteFileText(SimPath("-dash\\aircraft.cfg").c_str(),
                                       SampleAircraftCfg("Dash", 15, 1.0, "dash")));
    const std::string aircraft = Quoted(SimPath("aircraft"));
    const std::string longOption = "-" + std::string(300, 'x');
    const std::string help = "varimond-inspector --help";
    struct Case {
        std::string arguments;
        int exitCode;
        std::string message;    // a line of the output starts with it ("" for none)
        bool reports;           // the table comes
    };
    const Case cases[] = {
        {"/h", 2, "/h: unknown option", false},
        {"-x", 2, "-x: unknown option", false},
        {"--colour", 2, "--colour: unknown option", false},
        {"/h " + aircraft, 2, "/h: unknown option", false},
        {aircraft + " -x", 2, "-x: unknown option", false},
        {longOption, 2, longOption + ": unknown option", false},
        {Quoted(SimPath("nowhere")), 1, SimPath("nowhere") + ": no such folder", false},
        {Quoted(SimPath("nowhere")) + " " + aircraft, 1, SimPath("nowhere") + ": no such folder",
         true},
        {"-dash", 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.substr(0, 120));
        std::string output;
        EXPECT_EQ(c.exitCode, RunInspector(c.arguments, &output)) << output;
        std::vector<std::string> lines = TextLines(output);
        if (c.message.empty()) {
            EXPECT_EQ(std::string::npos, output.find(help)) << output;
        } else {
            const std::string* line = LineStartingWith(lines, c.message);
            EXPECT_TRUE(line && line->find(help) != std::string::npos) << output;
        }
        EXPECT_EQ(nullptr, LineStartingWith(lines, "usage:")) << output;
        EXPECT_EQ(c.reports, LineStartingWith(lines, "Aircraft  ") != nullptr) << output;
    }
}

// The simulator's "modules" folder named on the command line gives the report that the program
// gives when it lies in that folder and is started without arguments (less the line that says
// where it found the aircraft), however the folder is written.
TEST_F(InspectorTest, TheModulesFolderAsArgumentReportsAsTheRunFromThere)
{
    WriteTwoAircraft();
    std::string fromThere;
    ChildInput enter;
    enter.text = "\r\n";
    ASSERT_EQ(0, RunProgram(Quoted(PlaceInspector("modules")), &fromThere, 60000, enter))
        << fromThere;
    std::vector<std::string> expected = TextLines(fromThere);
    ASSERT_GE(expected.size(), 3u) << fromThere;
    ASSERT_EQ("Aircraft in ", expected[0].substr(0, 12)) << fromThere;
    expected.erase(expected.begin(), expected.begin() + 2);

    const std::string arguments[] = {Quoted(SimPath("modules")), "modules", "MODULES\\.",
                                     "--no-pause modules"};
    for (const std::string& argument : arguments) {
        SCOPED_TRACE(argument);
        std::string output;
        EXPECT_EQ(0, RunInspector(argument, &output)) << output;
        EXPECT_EQ(expected, TextLines(output)) << output;
    }
}

// An aircraft that neither file gives a limit has none the module can use, as one whose limit
// is not a positive number: the note under the table says that the module then sends no trim
// commands for it and leaves its trim keys and wheel to the simulator.
TEST_F(InspectorTest, NoLimitAndAnUnusableOneHaveTheSameNote)
{
    WriteAircraft("glider", RealAirFile(-1), SampleAircraftCfg("Glider", -1, 1.0, "glider"));
    WriteAircraft("homebuilt", SampleAirFile(-5.0),
                  SampleAircraftCfg("Homebuilt", -1, 1.0, "homebuilt"));
    const std::string leftToTheSimulator = "The module sends no trim commands for this aircraft "
                                           "and leaves its trim keys and wheel to the simulator.";
    struct Case {
        const char* aircraft;
        std::vector<std::string> rowStart;
        const char* lead;
        std::string note;
    };
    const Case cases[] = {
        {"glider", {"glider", "-", "-", "none"}, "none: ",
         "neither file gives a limit. " + leftToTheSimulator},
        {"homebuilt", {"homebuilt", "-286.5", "unusable", ".air"}, "unusable: ",
         "the limit is not a positive number. " + leftToTheSimulator},
    };
    std::string output;
    EXPECT_EQ(0, RunInspector(Quoted(SimPath("aircraft")), &output)) << output;
    std::vector<std::string> lines = TextLines(output);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aircraft);
        EXPECT_EQ(c.rowStart, RowStart(lines, c.aircraft, c.rowStart.size())) << output;
        EXPECT_EQ(c.note, NoteText(lines, c.lead)) << output;
    }
}

namespace {

// The CSV's fields of a line (quoted fields with commas and doubled quotes as the program writes
// them).
std::vector<std::string> CsvFields(const std::string& line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// The CSV as records of named fields: the heading line names them.
std::vector<std::map<std::string, std::string>> CsvRecords(const std::string& csv)
{
    std::vector<std::string> lines = TextLines(csv);
    std::vector<std::map<std::string, std::string>> records;
    if (lines.empty())
        return records;
    std::vector<std::string> names = CsvFields(lines[0]);
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> fields = CsvFields(lines[i]);
        std::map<std::string, std::string> record;
        for (size_t f = 0; f < names.size() && f < fields.size(); ++f)
            record[names[f]] = fields[f];
        records.push_back(record);
    }
    return records;
}

std::string Describe(const std::map<std::string, std::string>& record)
{
    std::string text;
    for (const auto& field : record)
        text += field.first + "=" + field.second + " ";
    return text;
}

// The table's rows of one aircraft folder, in order.
std::vector<std::string> RowsOf(const std::vector<std::string>& lines, const std::string& name)
{
    std::vector<std::string> rows;
    for (const std::string& line : lines) {
        std::vector<std::string> words = Words(line);
        if (words.size() > 3 && words[0] == name)
            rows.push_back(line);
    }
    return rows;
}

// A Cessna with three variants: the land plane (c172.air, 20 degrees), a float plane with its own
// flight model (c172_float.air, 16 degrees) and a livery without sim= (the land plane's).
const char kCessnaVariants[] =
    "[fltsim.0]\r\ntitle=Cessna Skyhawk\r\nsim=c172\r\n\r\n"
    "[fltsim.1]\r\ntitle=Cessna Skyhawk Floats\r\nsim=c172_float\r\n\r\n"
    "[fltsim.2]\r\ntitle=Cessna Skyhawk Red ; the club's\r\n\r\n"
    "[airplane_geometry]\r\nwing_area=174.0\r\n";

}  // namespace

class InspectorVariantTest : public InspectorTest {
protected:
    void WriteCessnaVariants()
    {
        WriteAircraft("c172", SampleAirFile(20.0), kCessnaVariants);
        std::vector<uint8_t> floats = SampleAirFile(16.0);
        ASSERT_TRUE(standin::WriteFileText(SimPath("aircraft\\c172\\c172_float.air").c_str(),
                                           std::string(floats.begin(), floats.end())));
    }
};

// Each [fltsim.N] section is a row with its own title and flight model: the float plane's own
// .air file and limit are shown, and a variant without sim= flies the lowest one's flight model.
TEST_F(InspectorVariantTest, EachVariantIsARowWithItsOwnFlightModel)
{
    WriteCessnaVariants();
    std::string csv;
    ASSERT_EQ(0, RunInspector("--csv " + Quoted(SimPath("aircraft")), &csv)) << csv;
    struct Expected {
        const char* title;
        const char* airFile;
        const char* limit;
        const char* flightModelKey;
    };
    const Expected expected[] = {
        {"Cessna Skyhawk", "c172.air", "20.000000", "aircraft\\c172\\c172"},
        {"Cessna Skyhawk Floats", "c172_float.air", "16.000000", "aircraft\\c172\\c172_float"},
        {"Cessna Skyhawk Red", "c172.air", "20.000000", "aircraft\\c172\\c172"},
    };
    std::vector<std::map<std::string, std::string>> records = CsvRecords(csv);
    ASSERT_EQ(3u, records.size()) << csv;
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(Describe(records[i]));
        EXPECT_EQ("c172", records[i]["aircraft"]);
        EXPECT_EQ(expected[i].title, records[i]["title"]);
        EXPECT_EQ(expected[i].airFile, records[i]["air_file"]);
        EXPECT_EQ(expected[i].limit, records[i]["limit_deg"]);
        EXPECT_EQ(expected[i].flightModelKey, records[i]["flight_model_key"]);
        EXPECT_EQ("", records[i]["takeoff_trim_deg"]) << "no settings file was read";
    }
    // The table: three rows of c172, the float plane's with its own limit.
    std::string output;
    ASSERT_EQ(0, RunInspector(Quoted(SimPath("aircraft")), &output)) << output;
    std::vector<std::string> lines = TextLines(output);
    std::vector<std::string> rows = RowsOf(lines, "c172");
    ASSERT_EQ(3u, rows.size()) << output;
    EXPECT_EQ("16.0", Words(rows[1])[1]) << rows[1];
    EXPECT_NE(std::string::npos, rows[1].find("c172_float.air")) << rows[1];
    EXPECT_EQ(std::string::npos, lines[0].find("Take-off trim")) << "no settings file: " << lines[0];
}

// Run from the modules folder, given that folder, or given the settings file, the report shows
// each variant's take-off trim as the module finds it in [varimond take-off trims]: by its flight
// model ('/' or '\\' and any case), else by an older entry's title; "-" for none saved. Every line
// stays within 100 columns, and the CSV has the degrees as saved.
TEST_F(InspectorVariantTest, ShowsEachVariantsTakeoffTrimAsTheModuleFindsIt)
{
    WriteCessnaVariants();
    WriteAircraft("b737", SampleAirFile(20.0), SampleAircraftCfg("Boeing 737", 15, 1.0, "b737"));
    WriteSettings("[varimond]\r\nLogging=0\r\n[varimond take-off trims]\r\n"
                  "FlightModel1=AIRCRAFT/C172/C172_FLOAT\r\nAircraft1=Cessna Skyhawk Floats\r\n"
                  "Trim1=-1.2500\r\nAircraft2=Cessna Skyhawk\r\nTrim2=2.5000\r\n"
                  "FlightModel3=aircraft\\b737\\b737\r\nAircraft3=Boeing 737\r\nTrim3=two\r\n");
    std::string inspector = PlaceInspector("modules");
    ChildInput enter;
    enter.text = "\r\n";
    std::string fromModules;
    ASSERT_EQ(0, RunProgram(Quoted(inspector), &fromModules, 60000, enter)) << fromModules;

    struct Run {
        const char* name;
        std::string arguments;
    };
    const Run runs[] = {
        {"the modules folder", Quoted(SimPath("modules"))},
        {"--settings", "--settings " + Quoted(SimPath("modules\\varimond.ini")) + " " +
                           Quoted(SimPath("aircraft"))},
    };
    std::vector<std::string> outputs = {fromModules};
    for (const Run& run : runs) {
        std::string output;
        EXPECT_EQ(0, RunInspector(run.arguments, &output)) << run.name << ":\n" << output;
        outputs.push_back(output);
    }
    for (const std::string& output : outputs) {
        std::vector<std::string> lines = TextLines(output);
        const std::string* header = LineStartingWith(lines, "Aircraft  ");
        ASSERT_NE(nullptr, header) << output;
        EXPECT_NE(std::string::npos, header->find("Take-off trim")) << *header;
        for (const std::string& line : lines)
            EXPECT_LE(line.size(), kReportWidth) << line;
        // The take-off trim is the word after the source (".air record (deg)", "aircraft.cfg").
        std::vector<std::string> boeing = RowsOf(lines, "b737"), cessna = RowsOf(lines, "c172");
        ASSERT_EQ(1u, boeing.size()) << output;
        ASSERT_EQ(3u, cessna.size()) << output;
        EXPECT_EQ("unreadable", Words(boeing[0])[4]) << boeing[0];
        EXPECT_EQ("2.50", Words(cessna[0])[6]) << "the older pair of its title: " << cessna[0];
        EXPECT_EQ("-1.25", Words(cessna[1])[6]) << "its flight model's triple: " << cessna[1];
        // The red livery flies the land plane's flight model, which has no triple, and its title
        // is no older entry's: nothing saved.
        EXPECT_EQ("-", Words(cessna[2])[6]) << cessna[2];
        EXPECT_FALSE(NoteText(lines, "unreadable: ").empty()) << output;
        EXPECT_NE(std::string::npos, NoteText(lines, "Take-off trims: ").find("varimond.ini"))
            << output;
    }

    std::string csv;
    ASSERT_EQ(0, RunInspector("--csv " + Quoted(SimPath("modules")), &csv)) << csv;
    std::map<std::string, std::string> saved;
    for (auto& record : CsvRecords(csv))
        saved[record["title"]] = record["takeoff_trim_deg"];
    EXPECT_EQ("-1.2500", saved["Cessna Skyhawk Floats"]) << csv;
    EXPECT_EQ("2.5000", saved["Cessna Skyhawk"]) << csv;
    EXPECT_EQ("", saved["Cessna Skyhawk Red"]) << csv;
    EXPECT_EQ("unreadable", saved["Boeing 737"]) << csv;

    // A settings file that is not there: said so, the report without the column, exit code 1.
    std::string output;
    EXPECT_EQ(1, RunInspector("--settings " + Quoted(SimPath("modules\\other.ini")) + " " +
                                  Quoted(SimPath("aircraft")),
                              &output))
        << output;
    std::vector<std::string> lines = TextLines(output);
    const std::string* message = LineStartingWith(lines, SimPath("modules\\other.ini") + ": no such settings file");
    EXPECT_TRUE(message && message->find("varimond-inspector --help") != std::string::npos) << output;
    const std::string* header = LineStartingWith(lines, "Aircraft  ");
    EXPECT_TRUE(header && header->find("Take-off trim") == std::string::npos) << output;
}

// A take-off trims' section longer than the module reads: the inspector names the section and the
// number from which nothing was read, and shows the entries read whole.
TEST_F(InspectorVariantTest, ASectionLongerThanTheModuleReadsIsNamed)
{
    WriteCessnaVariants();
    std::string text = "[varimond]\r\nLogging=0\r\n[varimond take-off trims]\r\n"
                       "FlightModel1=aircraft\\c172\\c172_float\r\nAircraft1=Cessna Skyhawk Floats\r\n"
                       "Trim1=-1.2500\r\n";
    // 999 more entries of 300-character names: longer than the module's buffer.
    for (int n = 2; n <= kMostTakeoffTrimAircraft; ++n) {
        std::string number = std::to_string(n);
        text += "FlightModel" + number + "=" + std::string(300, 'f') + number + "\r\n";
        text += "Aircraft" + number + "=" + std::string(300, 't') + "\r\n";
    }
    ASSERT_GT(text.size(), kTakeoffTrimSectionSize);
    WriteSettings(text);
    const std::string settings = SimPath("modules\\varimond.ini");
    std::string output;
    EXPECT_EQ(0, RunInspector("--settings " + Quoted(settings) + " " + Quoted(SimPath("aircraft")),
                              &output))
        << output;
    std::vector<std::string> lines = TextLines(output);
    const std::string* message = LineStartingWith(
        lines, settings + ": the section [varimond take-off trims] is longer than the module reads; "
                          "entries from number ");
    ASSERT_NE(nullptr, message) << output;
    EXPECT_NE(std::string::npos, message->find(" on were not read")) << *message;
    std::vector<std::string> cessna = RowsOf(lines, "c172");
    ASSERT_EQ(3u, cessna.size()) << output;
    EXPECT_EQ("-1.25", Words(cessna[1])[6]) << "its entry was read whole: " << cessna[1];
}

// An aircraft whose flight model file cannot be opened and whose aircraft.cfg gives no limit: the
// note under the table gives that as the reason, not "neither file gives a limit".
TEST_F(InspectorTest, AFlightModelThatCannotBeOpenedIsTheReason)
{
    WriteAircraft("c172", {}, SampleAircraftCfg("Cessna", -1, 1.0, "c172"));
    ASSERT_TRUE(DeleteFileA(SimPath("aircraft\\c172\\c172.air").c_str()));
    WriteAircraft("glider", RealAirFile(-1), SampleAircraftCfg("Glider", -1, 1.0, "glider"));
    std::string output;
    EXPECT_EQ(0, RunInspector(Quoted(SimPath("aircraft")), &output)) << output;
    std::vector<std::string> lines = TextLines(output);
    EXPECT_EQ((std::vector<std::string>{"c172", "-", "-", "none"}), RowStart(lines, "c172", 4)) << output;
    const std::string leftToTheSimulator = "The module sends no trim commands for this aircraft "
                                           "and leaves its trim keys and wheel to the simulator.";
    EXPECT_EQ("aircraft.cfg gives no limit either (Source none). " + leftToTheSimulator,
              NoteText(lines, "c172.air cannot be opened: "))
        << output;
    // The glider's files were both read: its note stays.
    EXPECT_EQ("neither file gives a limit. " + leftToTheSimulator, NoteText(lines, "none: ")) << output;

    // Alone, the aircraft that cannot be opened gets no "neither file" note.
    std::string alone;
    EXPECT_EQ(0, RunInspector(Quoted(SimPath("aircraft\\c172")), &alone)) << alone;
    EXPECT_EQ(std::string::npos, alone.find("neither file gives a limit")) << alone;
    EXPECT_NE(std::string::npos, alone.find("c172.air cannot be opened")) << alone;
}

// The trim inspector: for each aircraft variant of a folder (each [fltsim.N] section of its
// aircraft.cfg), the elevator trim limit that the module will use, where it comes from, and the
// three values the module logs, read with the module's own code (ReadAircraftTrim) from the same
// two files; with the module's settings file, each variant's saved take-off trim, found with the
// module's own reader of that section (ReadTakeoffTrimSection, FindTakeoffTrim).
//
//   varimond-inspector [--csv] [--all] [--no-pause] [--settings <file>] [<folder>...]
//   varimond-inspector --help | --version
//
// A folder is an aircraft folder (it holds aircraft.cfg), a folder whose subfolders are aircraft
// folders (the simulator's "aircraft" folder), a simulator folder that holds "aircraft", or the
// simulator's "modules" folder (the aircraft folder beside it).
// Without a folder, the aircraft folder is found from where the program lies; started by a
// double-click it then waits for Enter, so that its window stays open to be read.
// Exit code: 0 when every aircraft was read, 1 when some folder could not be (or none was found,
// or does not exist), 2 for an unknown option.
#include <windows.h>

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../src/aircraft/aircraft_files.h"
#include "../../src/aircraft/trim_limit.h"
#include "../../src/base/angles.h"
#include "../../src/base/takeoff_trims_file.h"
#include "../../src/base/text.h"

namespace {

// Where a message about the command line points the pilot.
const char kHelpCommand[] = "varimond-inspector --help";

struct Row {
    std::string name;       // the aircraft's folder name
    std::string folder;     // full path of the folder
    std::string title;
    std::string airName;    // file name of the flight model ("" when the folder has none)
    std::string airFile;    // that name, then what is wrong with it
    size_t airProblemSize;  // the length of what is wrong at the end of airFile (0: nothing)
    bool airOpened;
    AircraftTrimReading reading;
    // The flight model as the host names it to the module: the .air file's path relative to the
    // simulator's folder, without ".air" ("aircraft\c172\c172"); the key of its take-off trim.
    std::string flightModelKey;
    bool takeoffFound = false;   // the take-off trims' section has an entry for it
    bool takeoffRead = false;    // and its degrees are a number the module takes
    double takeoffDegrees = 0.0;
    int takeoffNumber = 0;
};

// The module's settings file, when the report shows the take-off trims.
struct Settings {
    std::string path;          // empty: no take-off trims in the report
    std::string simFolder;     // the folder above its "modules" folder
    std::vector<char> buffer;  // the section, as the module reads it
    TakeoffTrimSection section = {};
};

bool IsFolder(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CanOpenForReading(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

std::string WithoutTrailingSeparator(std::string path)
{
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/'))
        path.pop_back();
    return path;
}

std::string LastPart(const std::string& path)
{
    size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string FullPath(const std::string& path)
{
    char full[MAX_PATH * 4];
    DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full)
        return path;
    return WithoutTrailingSeparator(full);
}

// Names in a folder: subfolders (folders true) or files matching a pattern, sorted.
bool ListFolder(const std::string& folder, const char* pattern, bool folders,
                std::vector<std::string>& names, DWORD& error)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES;
    }
    do {
        bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (strcmp(found.cFileName, ".") == 0 || strcmp(found.cFileName, "..") == 0)
            continue;
        if (isFolder == folders)
            names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return lstrcmpiA(a.c_str(), b.c_str()) < 0;
    });
    return true;
}

// A value of aircraft.cfg as the simulator reads it: it ends before an inline comment (";" or
// "//"), and blanks at its end are dropped. Real files carry such comments after their values.
std::string ProfileText(const std::string& file, const char* section, const char* key)
{
    char text[MAX_PATH];
    GetPrivateProfileStringA(section, key, "", text, sizeof text, file.c_str());
    std::string value = text;
    size_t comment = std::min(value.find(';'), value.find("//"));
    if (comment != std::string::npos)
        value.erase(comment);
    size_t end = value.find_last_not_of(" \t");
    value.erase(end == std::string::npos ? 0 : end + 1);
    return value;
}

// An aircraft variant: a [fltsim.N] section of aircraft.cfg, its title= and sim=.
struct Variant {
    long number;
    std::string title;
    std::string sim;
};

// The variants of an aircraft in the order of their numbers. A variant without sim= flies the
// flight model of the lowest-numbered one that has one (the one the whole aircraft was shown
// with before each variant had its row); an aircraft.cfg without [fltsim.N] gives one variant
// without title or sim=.
std::vector<Variant> FindVariants(const std::string& cfg)
{
    std::vector<char> names(65536);
    DWORD length = GetPrivateProfileSectionNamesA(names.data(), names.size(), cfg.c_str());
    std::vector<Variant> variants;
    for (const char* name = names.data(); name < names.data() + length && *name;
         name += strlen(name) + 1) {
        if (_strnicmp(name, "fltsim.", 7) != 0)
            continue;
        char* end = nullptr;
        long number = strtol(name + 7, &end, 10);
        if (end == name + 7 || *end != '\0' || number < 0)
            continue;
        variants.push_back({number, ProfileText(cfg, name, "title"), ProfileText(cfg, name, "sim")});
    }
    std::stable_sort(variants.begin(), variants.end(),
                     [](const Variant& a, const Variant& b) { return a.number < b.number; });
    if (variants.empty())
        variants.push_back({0, "", ""});
    std::string lowestSim;
    for (const Variant& variant : variants) {
        if (lowestSim.empty())
            lowestSim = variant.sim;
    }
    for (Variant& variant : variants) {
        if (variant.sim.empty())
            variant.sim = lowestSim;
    }
    return variants;
}

bool StartsWithFolder(const std::string& path, const std::string& folder)
{
    return path.size() > folder.size() + 1 && (path[folder.size()] == '\\' || path[folder.size()] == '/') &&
           _strnicmp(path.c_str(), folder.c_str(), folder.size()) == 0;
}

// The flight model text the host gives the module for an aircraft folder's .air file (its name
// without ".air"): the path relative to the simulator's folder. An aircraft outside that folder
// is named from its parent folder on, as it would be in the simulator's own "aircraft" folder.
std::string FlightModelKey(const std::string& simFolder, const std::string& folder,
                           const std::string& airBase)
{
    std::string relative;
    if (!simFolder.empty() && StartsWithFolder(folder, simFolder)) {
        relative = folder.substr(simFolder.size() + 1);
    } else {
        size_t last = folder.find_last_of("\\/");
        size_t parent = last == std::string::npos || last == 0 ? std::string::npos
                                                               : folder.find_last_of("\\/", last - 1);
        relative = parent == std::string::npos ? LastPart(folder) : folder.substr(parent + 1);
    }
    return relative + "\\" + airBase;
}

// The saved take-off trim of a row, as the module would find it for that aircraft.
void FindRowTakeoffTrim(const Settings& settings, Row& row)
{
    if (settings.path.empty() || row.flightModelKey.empty())
        return;
    TakeoffTrimEntry entry =
        FindTakeoffTrim(settings.section, row.flightModelKey.c_str(), row.title.c_str());
    row.takeoffFound = entry.found;
    row.takeoffNumber = entry.number;
    row.takeoffRead = TakeoffTrimDegrees(entry, &row.takeoffDegrees);
}

bool InspectAircraft(const std::string& folder, const Settings& settings, std::vector<Row>& rows)
{
    std::string cfg = folder + "\\aircraft.cfg";
    if (!CanOpenForReading(cfg)) {
        fprintf(stderr, "%s: cannot read aircraft.cfg (error %lu): not inspected\n",
                folder.c_str(), GetLastError());
        return false;
    }
    std::vector<Variant> variants = FindVariants(cfg);
    // Without any sim= the aircraft flies the only .air file of its folder.
    std::string onlyAirFile;
    if (variants[0].sim.empty()) {
        std::vector<std::string> airFiles;
        DWORD error = 0;
        if (!ListFolder(folder, "*.air", false, airFiles, error)) {
            fprintf(stderr, "%s: cannot list the folder (error %lu): not inspected\n",
                    folder.c_str(), error);
            return false;
        }
        if (airFiles.size() > 1) {
            fprintf(stderr,
                    "%s: %u .air files and no sim= key in aircraft.cfg: cannot tell which one "
                    "the aircraft uses; not inspected\n",
                    folder.c_str(), static_cast<unsigned>(airFiles.size()));
            return false;
        }
        if (airFiles.size() == 1)
            onlyAirFile = airFiles[0];
    }
    for (const Variant& variant : variants) {
        Row row;
        row.name = LastPart(folder);
        row.folder = folder;
        row.title = variant.title;
        std::string air;
        if (!variant.sim.empty())
            row.airName = variant.sim + ".air";
        else
            row.airName = onlyAirFile;
        if (!row.airName.empty()) {
            air = folder + "\\" + row.airName;
            row.flightModelKey = FlightModelKey(settings.simFolder, folder,
                                                row.airName.substr(0, row.airName.size() - 4));
        }
        row.airFile = row.airName;

        AircraftPaths paths;
        memset(&paths, 0, sizeof paths);
        CopyText(paths.title, sizeof paths.title, row.title.c_str());
        if (!CopyText(paths.airPath, sizeof paths.airPath, air.c_str()) ||
            !CopyText(paths.cfgPath, sizeof paths.cfgPath, cfg.c_str())) {
            fprintf(stderr, "%s: path longer than the module's %d characters: not inspected\n",
                    folder.c_str(), kAircraftPathSize - 1);
            return false;
        }
        // As for the first aircraft after the simulator starts: values that the .air file does
        // not hold stay 0.
        memset(&row.reading, 0, sizeof row.reading);
        ReadAircraftTrim(paths, row.reading);
        row.airOpened = row.reading.airFileOpened;
        std::string problem = row.airOpened           ? ""
                              : row.airName.empty() ? "(no .air file)"
                                                    : " (cannot open)";
        row.airFile += problem;
        row.airProblemSize = problem.size();
        FindRowTakeoffTrim(settings, row);
        rows.push_back(row);
    }
    return true;
}

// Where the simulator's aircraft folder is seen from a folder in it: "aircraft" in that folder,
// and, when it is the simulator's "modules" folder, "aircraft" beside it.
std::vector<std::string> AircraftFolderCandidates(const std::string& folder)
{
    std::vector<std::string> candidates = {folder + "\\aircraft"};
    size_t separator = folder.find_last_of("\\/");
    if (separator != std::string::npos && lstrcmpiA(LastPart(folder).c_str(), "modules") == 0)
        candidates.push_back(folder.substr(0, separator) + "\\aircraft");
    return candidates;
}

// An aircraft folder, a folder of aircraft folders, a simulator folder holding "aircraft", or the
// simulator's "modules" folder: the folders the program looks in when it lies there.
bool InspectFolder(const std::string& argument, const Settings& settings, std::vector<Row>& rows)
{
    std::string folder = FullPath(argument);
    if (!IsFolder(folder)) {
        fprintf(stderr, "%s: no such folder; %s tells which folders it reads.\n", argument.c_str(),
                kHelpCommand);
        return false;
    }
    if (IsFile(folder + "\\aircraft.cfg"))
        return InspectAircraft(folder, settings, rows);
    std::vector<std::string> trees = AircraftFolderCandidates(folder);
    trees.insert(trees.begin(), folder);
    for (const std::string& tree : trees) {
        if (!IsFolder(tree))
            continue;
        std::vector<std::string> subfolders;
        DWORD error = 0;
        if (!ListFolder(tree, "*", true, subfolders, error)) {
            fprintf(stderr, "%s: cannot list the folder (error %lu)\n", tree.c_str(), error);
            return false;
        }
        bool allRead = true;
        size_t aircraft = 0;
        for (const std::string& name : subfolders) {
            std::string sub = tree + "\\" + name;
            if (!IsFile(sub + "\\aircraft.cfg"))
                continue;    // not an aircraft (texture, panel, sound folders and the like)
            ++aircraft;
            allRead = InspectAircraft(sub, settings, rows) && allRead;
        }
        if (aircraft > 0)
            return allRead;
    }
    fprintf(stderr, "%s: no aircraft found (no aircraft.cfg in it or in its subfolders)\n",
            folder.c_str());
    return false;
}

std::string Number(const char* format, double value)
{
    if (isnan(value))
        return "nan";
    if (isinf(value))
        return value > 0 ? "inf" : "-inf";
    char text[64];
    snprintf(text, sizeof text, format, value);
    return text;
}

const char* SourceName(const Row& row, bool csv)
{
    switch (row.reading.limit.source) {
    case LimitFromAirFile:
        if (csv)
            return "air";
        return row.reading.limit.inRadians ? ".air record (rad)" : ".air record (deg)";
    case LimitFromAircraftCfg: return "aircraft.cfg";
    default: return "none";
    }
}

// The limit in degrees, whichever unit its file holds it in.
double LimitDegrees(const TrimLimitChoice& limit)
{
    return limit.inRadians ? RadiansToDegrees(limit.fileValue) : limit.fileValue;
}

// A row's saved take-off trim: the degrees in that format, "unreadable" when its entry holds no
// number the module takes, and "" when none is saved (or no settings file is read).
std::string TakeoffTrimText(const Row& row, const char* format)
{
    if (!row.takeoffFound)
        return "";
    return row.takeoffRead ? Number(format, row.takeoffDegrees) : "unreadable";
}

std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

void PrintCsv(const std::vector<Row>& rows)
{
    printf("aircraft,limit_deg,limit_rad,source,file_unit,usable,trim_pitch_moment,"
           "elevator_trim_effectiveness,elevator_pitch_moment,air_file,title,folder,"
           "takeoff_trim_deg,flight_model_key\n");
    for (const Row& row : rows) {
        const AircraftTrimReading& r = row.reading;
        bool found = r.limit.source != LimitFromNowhere;
        bool usable = r.limit.usable;
        std::string degrees = found ? Number("%f", LimitDegrees(r.limit)) : "";
        std::string radians = found ? Number("%f", r.limit.radians) : "";
        const char* unit = !found ? "" : r.limit.inRadians ? "rad" : "deg";
        printf("%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s\n", CsvField(row.name).c_str(),
               degrees.c_str(), radians.c_str(), SourceName(row, true), unit, usable ? "yes" : "no",
               Number("%f", r.trimPitchMoment).c_str(), Number("%f", r.trimEffectiveness).c_str(),
               Number("%f", r.elevatorPitchMoment).c_str(), CsvField(row.airFile).c_str(),
               CsvField(row.title).c_str(), CsvField(row.folder).c_str(),
               TakeoffTrimText(row, "%.4f").c_str(), CsvField(row.flightModelKey).c_str());
    }
}

// Every line of the default report (the table without --all, and the notes) fits in a console
// window of 100 columns.
constexpr size_t kReportWidth = 100;

// A column of the table and the note that explains it.
struct Column {
    const char* heading;
    bool rightAligned;
    bool cutToFit;       // a long text is cut with "..." so that the line fits kReportWidth
    bool onlyWithAll;    // shown with --all (the CSV has every column)
    const char* meaning;
    bool onlyWithSettings = false;    // shown when a settings file's take-off trims are read
};

const Column kColumns[] = {
    {"Aircraft", false, true, false, "The aircraft's folder."},
    {"Limit (deg)", true, false, false, "The elevator trim limit in degrees."},
    {"Limit (rad)", true, false, false,
     "The same limit in radians: the module's trim commands are fractions of it."},
    {"Source", false, false, false,
     "The file the limit comes from: aircraft.cfg ([airplane_geometry] elevator_trim_limit, "
     "which wins when it is set and not 0) or the .air file's record 0x0320 (rad or deg: the "
     "unit its value is read in)."},
    {"Take-off trim", true, false, false,
     "The take-off trim saved for this flight model in the settings file, in degrees, found as "
     "the module finds it: by the flight model's path (the same file under any livery), else by "
     "the title of an older entry that has none; - when none is saved (the module runs to "
     "neutral).",
     true},
    {"Trim pitch moment", true, false, true,
     "The .air file's elevator trim pitch moment (record 0x1101), as the module logs it."},
    {"Trim effectiveness", true, false, true,
     "[flight_tuning] elevator_trim_effectiveness of aircraft.cfg (1 when not set), as the module "
     "logs it."},
    {"Elev. pitch moment", true, false, true,
     "The .air file's elevator pitch moment (record 0x1101), as the module logs it."},
    {"Flight model", false, true, false,
     "The .air file the aircraft uses: the one named by sim= in aircraft.cfg, or else the only "
     ".air file of its folder."},
    {"Title", false, true, false, "The title= of aircraft.cfg."},
};
constexpr int kColumnCount = sizeof kColumns / sizeof kColumns[0];
constexpr size_t kColumnGap = 2;

// A text of at most `width` characters: a longer one keeps its start and ends with "...".
std::string CutToWidth(const std::string& text, size_t width)
{
    if (text.size() <= width)
        return text;
    if (width <= 3)
        return std::string(width, '.');
    return text.substr(0, width - 3) + "...";
}

// A path of at most `width` characters: a longer one keeps its end (the folders nearest the
// aircraft) and starts with "...".
std::string CutPathToWidth(const std::string& path, size_t width)
{
    if (path.size() <= width || width <= 3)
        return path.size() <= width ? path : std::string(width, '.');
    return "..." + path.substr(path.size() - (width - 3));
}

// A cell of the table: its text, and how much of its end stays whole when the text is cut: what
// is wrong with a flight model's file is the point of its cell, so its file name gives way.
struct Cell {
    Cell(std::string text, size_t wholeEnd = 0) : text(std::move(text)), wholeEnd(wholeEnd) {}
    std::string text;
    size_t wholeEnd;
};

// Enough of a file name to tell it, and the whole name of most flight models.
constexpr size_t kLeastNameWidth = 12;

// The fewest characters a cell may be cut to: the end that stays whole and the start of the
// name before it; any other text may be cut down to "...".
size_t LeastWidth(const Cell& cell)
{
    if (cell.wholeEnd == 0)
        return 0;
    return cell.wholeEnd + std::min(cell.text.size() - cell.wholeEnd, kLeastNameWidth);
}

// A cell of at most `width` characters (at least LeastWidth): a longer one is cut before the end
// that stays whole.
std::string CutCell(const Cell& cell, size_t width)
{
    if (cell.text.size() <= width)
        return cell.text;
    size_t nameSize = cell.text.size() - cell.wholeEnd;
    return CutToWidth(cell.text.substr(0, nameSize), width - cell.wholeEnd) +
           cell.text.substr(nameSize);
}

// Prints a paragraph wrapped at kReportWidth: its first line after `lead` (padded to
// `leadWidth`), the others indented by as much.
void PrintWrapped(const std::string& lead, const std::string& text, size_t leadWidth = 0)
{
    std::string indent(std::max(lead.size(), leadWidth), ' ');
    std::string line = lead + indent.substr(lead.size());
    bool lineHasWords = false;
    for (size_t start = text.find_first_not_of(' '); start != std::string::npos;
         start = text.find_first_not_of(' ', start)) {
        size_t end = std::min(text.find(' ', start), text.size());
        std::string word = text.substr(start, end - start);
        start = end;
        if (lineHasWords && line.size() + 1 + word.size() > kReportWidth) {
            printf("%s\n", line.c_str());
            line = indent;
            lineHasWords = false;
        }
        if (lineHasWords)
            line += ' ';
        line += CutToWidth(word, kReportWidth - indent.size());
        lineHasWords = true;
    }
    printf("%s\n", line.c_str());
}

// A paragraph of the notes after a blank line.
void PrintNote(const std::string& lead, const std::string& text)
{
    printf("\n");
    PrintWrapped(lead, text);
}

// The widths of the columns shown: each as wide as its heading and its longest cell; while the
// line would be wider than `lineWidth`, the widest column that may be cut gives up a character
// (down to the width of its heading, and to no less than any of its cells may be cut to).
std::vector<size_t> FitColumns(const std::vector<int>& shown,
                               const std::vector<std::vector<Cell>>& cells, size_t lineWidth)
{
    std::vector<size_t> widths, leastWidths;
    size_t total = kColumnGap * (shown.size() - 1);
    for (int c : shown) {
        size_t width = strlen(kColumns[c].heading), least = width;
        for (const auto& line : cells) {
            width = std::max(width, line[c].text.size());
            least = std::max(least, LeastWidth(line[c]));
        }
        widths.push_back(width);
        leastWidths.push_back(least);
        total += width;
    }
    while (total > lineWidth) {
        size_t widest = shown.size();
        for (size_t i = 0; i < shown.size(); ++i) {
            const Column& column = kColumns[shown[i]];
            if (column.cutToFit && widths[i] > leastWidths[i] &&
                (widest == shown.size() || widths[i] > widths[widest]))
                widest = i;
        }
        if (widest == shown.size())
            break;    // only the fixed columns are left: they fit in any case
        --widths[widest];
        --total;
    }
    return widths;
}

void PrintTable(const std::vector<Row>& rows, bool all, const Settings& settings)
{
    const bool takeoffShown = !settings.path.empty();
    std::vector<int> shown;
    for (int c = 0; c < kColumnCount; ++c) {
        if ((all || !kColumns[c].onlyWithAll) && (takeoffShown || !kColumns[c].onlyWithSettings))
            shown.push_back(c);
    }
    std::vector<std::vector<Cell>> cells;
    bool anyNone = false, anyUnusable = false, anyWithoutAir = false, anyRadians = false;
    bool anyCut = false, anyUnreadableTrim = false;
    // Aircraft without a limit whose flight model file could not be read: that is the reason, one
    // note per file.
    std::vector<std::string> unopenedWithoutLimit;
    for (const Row& row : rows) {
        const AircraftTrimReading& r = row.reading;
        bool found = r.limit.source != LimitFromNowhere;
        bool usable = r.limit.usable;
        if (!found && !row.airOpened) {
            std::string reason = row.airName.empty() ? "No .air file"
                                                     : row.airName + " cannot be opened";
            if (std::find(unopenedWithoutLimit.begin(), unopenedWithoutLimit.end(), reason) ==
                unopenedWithoutLimit.end())
                unopenedWithoutLimit.push_back(reason);
        }
        anyNone = anyNone || (!found && row.airOpened);
        anyUnreadableTrim = anyUnreadableTrim || (row.takeoffFound && !row.takeoffRead);
        anyUnusable = anyUnusable || (found && !usable);
        anyWithoutAir = anyWithoutAir || !row.airOpened;
        anyRadians = anyRadians || (r.limit.source == LimitFromAirFile && r.limit.inRadians);
        cells.push_back({row.name, found ? Number("%.1f", LimitDegrees(r.limit)) : "-",
                         !found ? "-" : usable ? Number("%f", r.limit.radians) : "unusable",
                         std::string(SourceName(row, false)),
                         row.takeoffFound ? TakeoffTrimText(row, "%.2f") : "-",
                         Number("%f", r.trimPitchMoment),
                         Number("%f", r.trimEffectiveness), Number("%f", r.elevatorPitchMoment),
                         Cell(row.airFile, row.airProblemSize), row.title});
    }
    // With --all the pilot asked for every column: the lines are as long as they need to be.
    std::vector<size_t> widths = FitColumns(shown, cells, all ? SIZE_MAX : kReportWidth);
    auto printLine = [&](const std::vector<Cell>& line) {
        std::string text;
        for (size_t i = 0; i < shown.size(); ++i) {
            const Column& column = kColumns[shown[i]];
            std::string cell = CutCell(line[shown[i]], widths[i]);
            anyCut = anyCut || cell.size() < line[shown[i]].text.size();
            std::string pad(widths[i] - cell.size(), ' ');
            text += column.rightAligned ? pad + cell : cell + pad;
            if (i + 1 < shown.size())
                text += std::string(kColumnGap, ' ');
        }
        while (!text.empty() && text.back() == ' ')
            text.pop_back();    // no blanks at the end of a line
        printf("%s\n", text.c_str());
    };
    std::vector<Cell> headings;
    for (const Column& column : kColumns)
        headings.push_back(Cell(column.heading));
    printLine(headings);
    for (const auto& line : cells)
        printLine(line);

    // The notes: what each column shows, then what its special values mean, a paragraph each.
    size_t leadWidth = 0;
    for (int c : shown)
        leadWidth = std::max(leadWidth, strlen(kColumns[c].heading) + kColumnGap);
    printf("\n");
    for (int c : shown)
        PrintWrapped(kColumns[c].heading, kColumns[c].meaning, leadWidth);
    if (anyCut)
        PrintWrapped("...", "A text too long for the line is cut; --csv shows it whole.",
                     leadWidth);
    if (!all)
        PrintNote("--all: ", "adds the pitch moments and the trim effectiveness that the module "
                             "logs; --csv gives every column with the whole texts.");
    if (anyRadians)
        PrintNote(".air record (rad): ",
                  "the .air value is below 1.0, so it is read as radians (as the simulator's own "
                  "files hold it); a value of 1.0 or more is read as degrees.");
    // Without a usable limit of its own an aircraft gets nothing from the module, whatever
    // aircraft was loaded before it.
    const std::string leftToTheSimulator = " The module sends no trim commands for this aircraft "
                                           "and leaves its trim keys and wheel to the simulator.";
    if (anyNone)
        PrintNote("none: ", "neither file gives a limit." + leftToTheSimulator);
    for (const std::string& reason : unopenedWithoutLimit)
        PrintNote(reason + ": ", "aircraft.cfg gives no limit either (Source none)." +
                                     leftToTheSimulator);
    if (takeoffShown) {
        const std::string lead = "Take-off trims: ";
        PrintNote(lead, "from " + CutPathToWidth(settings.path, kReportWidth - lead.size() - 6) +
                            ", as the module reads them.");
    }
    if (anyUnreadableTrim)
        PrintNote("unreadable: ", "the saved take-off trim is not a number of degrees; the module "
                                  "logs it and runs the trim to neutral.");
    if (anyUnusable)
        PrintNote("unusable: ", "the limit is not a positive number." + leftToTheSimulator);
    if (all && anyWithoutAir)
        PrintNote("(cannot open), (no .air file): ",
                  "without its .air file the module keeps the previous aircraft's pitch moments "
                  "(shown here as 0).");
}

const char kUsage[] =
    "usage: varimond-inspector [--csv] [--all] [--no-pause] [--settings <file>] [<folder>...]\n"
    "       varimond-inspector --help | --version\n"
    "  Shows, for each aircraft variant ([fltsim.N] of aircraft.cfg), the elevator trim\n"
    "  limit that the varimond module will use, where it comes from (.air record or\n"
    "  aircraft.cfg), the values it logs, and its saved take-off trim.\n"
    "  <folder>: an aircraft folder (holding aircraft.cfg), a folder of aircraft folders,\n"
    "  a simulator folder holding \"aircraft\", or its \"modules\" folder. Without a\n"
    "  folder: the \"aircraft\" folder beside this program, or beside the \"modules\"\n"
    "  folder it lies in.\n"
    "  --csv: comma-separated values with every column instead of a table.\n"
    "  --all: the table with the pitch moments and the trim effectiveness too.\n"
    "  --no-pause: never wait for Enter (started by a double-click and given no\n"
    "  arguments, it waits before its window closes).\n"
    "  --settings <file>: the module's settings file (modules\\varimond.ini), whose\n"
    "  take-off trims are shown; without it, varimond.ini of the \"modules\" folder when\n"
    "  the program lies there or that folder is given.\n";

// The folder this program lies in, without its last backslash; empty when its path is too long.
std::string ProgramFolder()
{
    char path[MAX_PATH * 4];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return "";
    std::string folder = path;
    size_t separator = folder.find_last_of("\\/");
    return separator == std::string::npos ? "" : folder.substr(0, separator);
}

// The aircraft folder found from where the program lies, or empty after saying where it looked.
std::string FindAircraftFolder()
{
    std::string programFolder = ProgramFolder();
    if (programFolder.empty()) {
        fprintf(stderr, "The path of this program is too long to look for the aircraft folder "
                        "beside it.\n");
    } else {
        std::vector<std::string> candidates = AircraftFolderCandidates(programFolder);
        for (const std::string& candidate : candidates) {
            if (IsFolder(candidate))
                return candidate;
        }
        fprintf(stderr, "No aircraft folder found. Looked for:\n");
        for (const std::string& candidate : candidates)
            fprintf(stderr, "  %s\n", candidate.c_str());
    }
    fprintf(stderr,
            "Put varimond-inspector.exe in the simulator's folder or in its \"modules\" folder,\n"
            "or name the folder in a command prompt, for example:\n"
            "  varimond-inspector \"C:\\Program Files\\Flight Simulator\\Aircraft\"\n");
    return "";
}

// Started by a double-click, the program has a console window of its own, which closes when it
// ends; started from a prompt, it shares the prompt's console. Only a console that no other
// process shares is held open.
bool AloneInItsConsole()
{
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (input == nullptr || input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode))
        return false;
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

void WaitForEnter()
{
    printf("\nPress Enter to close this window.\n");
    fflush(stdout);
    for (int c = getchar(); c != '\n' && c != EOF; c = getchar()) {
    }
}

struct Arguments {
    bool csv = false;
    bool all = false;
    bool noPause = false;
    bool help = false;
    bool version = false;
    std::string settings;    // --settings <file>
    std::vector<std::string> unknownOptions;
    std::vector<std::string> folders;
};

Arguments ParseArguments(int argc, char** argv)
{
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--csv")
            arguments.csv = true;
        else if (argument == "--all")
            arguments.all = true;
        else if (argument == "--no-pause")
            arguments.noPause = true;
        else if (argument == "--help" || argument == "-h" || argument == "/?")
            arguments.help = true;
        else if (argument == "--version")
            arguments.version = true;
        else if (argument == "--settings" && i + 1 < argc)
            arguments.settings = argv[++i];
        else if (argument == "--settings")
            arguments.unknownOptions.push_back("--settings without a file");
        // An option as Windows or Unix programs write theirs; a folder may still begin so.
        else if ((argument[0] == '-' || argument[0] == '/') && !IsFolder(argument))
            arguments.unknownOptions.push_back(argument);
        else
            arguments.folders.push_back(argument);
    }
    return arguments;
}

bool IsModulesFolder(const std::string& folder)
{
    return lstrcmpiA(LastPart(folder).c_str(), "modules") == 0;
}

// The settings file whose take-off trims the report shows: the one given, or varimond.ini in the
// simulator's "modules" folder when the program lies there and was given no folder, or when a
// folder given is that "modules" folder. Empty when there is none; false after saying that a file
// given does not exist.
bool ChooseSettingsFile(const Arguments& arguments, std::string* path)
{
    path->clear();
    if (!arguments.settings.empty()) {
        std::string given = FullPath(arguments.settings);
        if (!IsFile(given)) {
            fprintf(stderr, "%s: no such settings file; %s tells which file it reads.\n",
                    arguments.settings.c_str(), kHelpCommand);
            return false;
        }
        *path = given;
        return true;
    }
    std::vector<std::string> candidates;
    if (arguments.folders.empty())
        candidates.push_back(ProgramFolder());
    for (const std::string& folder : arguments.folders)
        candidates.push_back(FullPath(folder));
    for (const std::string& folder : candidates) {
        if (!folder.empty() && IsModulesFolder(folder) && IsFile(folder + "\\varimond.ini")) {
            *path = folder + "\\varimond.ini";
            return true;
        }
    }
    return true;
}

// Reads the take-off trims' section of the settings file as the module does: the module's name
// is the file's name without ".ini", the simulator's folder the one above the file's folder.
bool ReadSettings(const std::string& path, Settings& settings)
{
    std::string fileName = LastPart(path);
    std::string moduleName = fileName;
    if (moduleName.size() > 4 && lstrcmpiA(moduleName.c_str() + moduleName.size() - 4, ".ini") == 0)
        moduleName.erase(moduleName.size() - 4);
    std::string folder = path.substr(0, path.size() - fileName.size());
    folder = WithoutTrailingSeparator(folder);
    size_t separator = folder.find_last_of("\\/");
    settings.simFolder = separator == std::string::npos ? "" : folder.substr(0, separator);
    settings.buffer.assign(kTakeoffTrimSectionSize, '\0');
    if (!ReadTakeoffTrimSection(path.c_str(), moduleName.c_str(), settings.buffer.data(),
                                settings.buffer.size(), &settings.section)) {
        fprintf(stderr, "%s: cannot read its take-off trims (the module's name \"%s\" is too "
                        "long)\n", path.c_str(), moduleName.c_str());
        return false;
    }
    settings.path = path;
    if (settings.section.cut) {
        char name[kTakeoffTrimSectionNameSize];
        MakeTakeoffTrimSectionName(name, sizeof name, moduleName.c_str());    // the read made it
        fprintf(stderr, "%s: the section [%s] is longer than the module reads; entries from %s on "
                        "were not read\n",
                path.c_str(), name,
                settings.section.cutNumber > 0
                    ? ("number " + std::to_string(settings.section.cutNumber)).c_str()
                    : "its last read line");
    }
    return true;
}

int Inspect(const Arguments& arguments)
{
    std::string settingsPath;
    bool settingsRead = ChooseSettingsFile(arguments, &settingsPath);
    Settings settings;
    if (!settingsPath.empty())
        settingsRead = ReadSettings(settingsPath, settings) && settingsRead;
    std::vector<std::string> folders = arguments.folders;
    bool foundFromProgram = folders.empty();
    if (foundFromProgram) {
        std::string aircraft = FindAircraftFolder();
        if (aircraft.empty())
            return 1;
        folders.push_back(aircraft);
    }
    std::vector<Row> rows;
    bool allRead = settingsRead;
    for (const std::string& folder : folders)
        allRead = InspectFolder(folder, settings, rows) && allRead;
    fflush(stderr);
    if (arguments.csv) {
        PrintCsv(rows);
    } else if (!rows.empty()) {
        if (foundFromProgram)
            printf("%s\n\n", ("Aircraft in " + CutPathToWidth(FullPath(folders[0]),
                                                               kReportWidth - 12)).c_str());
        PrintTable(rows, arguments.all, settings);
    }
    return allRead ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    Arguments arguments = ParseArguments(argc, argv);
    if (!arguments.unknownOptions.empty()) {
        for (const std::string& option : arguments.unknownOptions)
            fprintf(stderr, "%s: unknown option; %s lists the options.\n", option.c_str(),
                    kHelpCommand);
        return 2;
    }
    if (arguments.help || arguments.version) {
        if (arguments.version)
            printf("varimond-inspector %s\n", VARIMOND_VERSION);
        if (arguments.help)
            fputs(kUsage, stdout);
        return 0;
    }
    int exitCode = Inspect(arguments);
    fflush(stdout);
    if (argc == 1 && AloneInItsConsole())
        WaitForEnter();
    return exitCode;
}

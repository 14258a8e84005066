// The trim inspector: for each aircraft of a folder, the elevator trim limit that the module will
// use, where it comes from, and the three values the module logs, read with the module's own
// code (ReadAircraftTrim) from the same two files.
//
//   varimond-inspector [--csv] <folder>...
//
// A folder is an aircraft folder (it holds aircraft.cfg), a folder whose subfolders are aircraft
// folders (the simulator's "aircraft" folder), or a simulator folder that holds "aircraft".
// Exit code: 0 when every aircraft was read, 1 when some folder could not be, 2 for bad usage.
#include <windows.h>

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../src/aircraft/aircraft_files.h"
#include "../../src/aircraft/trim_limit.h"
#include "../../src/base/text.h"

namespace {

struct Row {
    std::string name;       // the aircraft's folder name
    std::string folder;     // full path of the folder
    std::string title;
    std::string airFile;    // file name of the flight model, or what is wrong with it
    bool airOpened;
    AircraftTrimReading reading;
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

// The flight model that the aircraft uses, as the simulator finds it: the sim= key of the
// aircraft's lowest [fltsim.N] section that has one. The title comes from that section, or from
// the lowest [fltsim.N] section when none names a flight model.
void FindSimKey(const std::string& cfg, std::string& sim, std::string& title)
{
    std::vector<char> names(65536);
    DWORD length = GetPrivateProfileSectionNamesA(names.data(), names.size(), cfg.c_str());
    long lowestWithSim = -1, lowest = -1;
    std::string firstTitle;
    for (const char* name = names.data(); name < names.data() + length && *name;
         name += strlen(name) + 1) {
        if (_strnicmp(name, "fltsim.", 7) != 0)
            continue;
        char* end = nullptr;
        long number = strtol(name + 7, &end, 10);
        if (end == name + 7 || *end != '\0' || number < 0)
            continue;
        if (lowest < 0 || number < lowest) {
            lowest = number;
            firstTitle = ProfileText(cfg, name, "title");
        }
        std::string value = ProfileText(cfg, name, "sim");
        if (value.empty() || (lowestWithSim >= 0 && number >= lowestWithSim))
            continue;
        lowestWithSim = number;
        sim = value;
        title = ProfileText(cfg, name, "title");
    }
    if (lowestWithSim < 0)
        title = firstTitle;
}

bool InspectAircraft(const std::string& folder, std::vector<Row>& rows)
{
    std::string cfg = folder + "\\aircraft.cfg";
    if (!CanOpenForReading(cfg)) {
        fprintf(stderr, "%s: cannot read aircraft.cfg (error %lu): not inspected\n",
                folder.c_str(), GetLastError());
        return false;
    }
    Row row;
    row.name = LastPart(folder);
    row.folder = folder;
    std::string sim;
    FindSimKey(cfg, sim, row.title);
    std::string air;
    if (!sim.empty()) {
        air = folder + "\\" + sim + ".air";
        row.airFile = sim + ".air";
    } else {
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
        if (airFiles.size() == 1) {
            air = folder + "\\" + airFiles[0];
            row.airFile = airFiles[0];
        }
    }

    AircraftPaths paths;
    memset(&paths, 0, sizeof paths);
    CopyText(paths.title, sizeof paths.title, row.title.c_str());
    if (!CopyText(paths.airPath, sizeof paths.airPath, air.c_str()) ||
        !CopyText(paths.cfgPath, sizeof paths.cfgPath, cfg.c_str())) {
        fprintf(stderr, "%s: path longer than the module's %d characters: not inspected\n",
                folder.c_str(), kAircraftPathSize - 1);
        return false;
    }
    // As for the first aircraft after the simulator starts: values that the .air file does not
    // hold stay 0.
    memset(&row.reading, 0, sizeof row.reading);
    ReadAircraftTrim(paths, row.reading);
    row.airOpened = row.reading.airFileOpened;
    if (!row.airOpened)
        row.airFile = row.airFile.empty() ? "(no .air file)" : row.airFile + " (cannot open)";
    rows.push_back(row);
    return true;
}

// An aircraft folder, a folder of aircraft folders, or a simulator folder holding "aircraft".
bool InspectFolder(const std::string& argument, std::vector<Row>& rows)
{
    std::string folder = FullPath(argument);
    if (!IsFolder(folder)) {
        fprintf(stderr, "%s: no such folder\n", argument.c_str());
        return false;
    }
    if (IsFile(folder + "\\aircraft.cfg"))
        return InspectAircraft(folder, rows);
    for (const std::string& tree : {folder, folder + "\\aircraft"}) {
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
            allRead = InspectAircraft(sub, rows) && allRead;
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
           "elevator_trim_effectiveness,elevator_pitch_moment,air_file,title,folder\n");
    for (const Row& row : rows) {
        const AircraftTrimReading& r = row.reading;
        bool found = r.limit.source != LimitFromNowhere;
        bool usable = r.limit.usable;
        std::string degrees = found ? Number("%f", LimitDegrees(r.limit)) : "";
        std::string radians = found ? Number("%f", r.limit.radians) : "";
        const char* unit = !found ? "" : r.limit.inRadians ? "rad" : "deg";
        printf("%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s\n", CsvField(row.name).c_str(),
               degrees.c_str(), radians.c_str(), SourceName(row, true), unit, usable ? "yes" : "no",
               Number("%f", r.trimPitchMoment).c_str(), Number("%f", r.trimEffectiveness).c_str(),
               Number("%f", r.elevatorPitchMoment).c_str(), CsvField(row.airFile).c_str(),
               CsvField(row.title).c_str(), CsvField(row.folder).c_str());
    }
}

void PrintTable(const std::vector<Row>& rows)
{
    const char* headings[] = {"Aircraft",          "Limit (deg)",        "Limit (rad)",
                              "Source",            "Trim pitch moment", "Trim effectiveness",
                              "Elev. pitch moment", "Flight model",      "Title"};
    const int columns = sizeof headings / sizeof headings[0];
    const bool rightAligned[columns] = {false, true, true, false, true, true, true, false, false};
    std::vector<std::vector<std::string>> cells;
    bool anyNone = false, anyUnusable = false, anyWithoutAir = false, anyRadians = false;
    for (const Row& row : rows) {
        const AircraftTrimReading& r = row.reading;
        bool found = r.limit.source != LimitFromNowhere;
        bool usable = r.limit.usable;
        anyNone = anyNone || !found;
        anyUnusable = anyUnusable || (found && !usable);
        anyWithoutAir = anyWithoutAir || !row.airOpened;
        anyRadians = anyRadians || (r.limit.source == LimitFromAirFile && r.limit.inRadians);
        cells.push_back({row.name, found ? Number("%.1f", LimitDegrees(r.limit)) : "-",
                         !found ? "-" : usable ? Number("%f", r.limit.radians) : "unusable",
                         SourceName(row, false), Number("%f", r.trimPitchMoment),
                         Number("%f", r.trimEffectiveness), Number("%f", r.elevatorPitchMoment),
                         row.airFile, row.title});
    }
    size_t widths[columns];
    for (int c = 0; c < columns; ++c) {
        widths[c] = strlen(headings[c]);
        for (const auto& line : cells)
            widths[c] = std::max(widths[c], line[c].size());
    }
    auto printLine = [&](const std::vector<std::string>& line) {
        std::string text;
        for (int c = 0; c < columns; ++c) {
            std::string cell = line[c];
            std::string pad(widths[c] - cell.size(), ' ');
            if (c == columns - 1)
                pad.clear();    // no blanks at the end of a line
            text += rightAligned[c] ? pad + cell : cell + pad;
            if (c < columns - 1)
                text += "  ";
        }
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        printf("%s\n", text.c_str());
    };
    printLine(std::vector<std::string>(headings, headings + columns));
    for (const auto& line : cells)
        printLine(line);
    if (anyRadians)
        printf("\n.air record (rad): the .air value is below 1.0, so it is read as radians (as the "
               "simulator's\n      own files hold it); a value of 1.0 or more is read as "
               "degrees.\n");
    if (anyNone)
        printf("\nnone: neither file gives a limit. When this is the first aircraft loaded, the "
               "module does not trim it\n      and leaves the trim keys and wheel to the simulator; "
               "otherwise it keeps the previous aircraft's limit.\n");
    if (anyUnusable)
        printf("\nunusable: the limit is not a positive number. The module sends no trim commands "
               "for this aircraft\n      and leaves its trim keys and wheel to the simulator.\n");
    if (anyWithoutAir)
        printf("\nWithout its .air file the module keeps the previous aircraft's pitch moments "
               "(shown here as 0).\n");
}

int Usage()
{
    fprintf(stderr,
            "usage: varimond-inspector [--csv] <folder>...\n"
            "  Shows, for each aircraft, the elevator trim limit that the varimond module will\n"
            "  use, where it comes from (.air record or aircraft.cfg), and the values it logs.\n"
            "  <folder>: an aircraft folder (holding aircraft.cfg), a folder of aircraft folders,\n"
            "  or a simulator folder holding \"aircraft\".\n"
            "  --csv: comma-separated values instead of a table.\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    bool csv = false;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--csv") == 0)
            csv = true;
        else if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0 ||
                 strcmp(argv[i], "/?") == 0)
            return Usage();
        else if (argv[i][0] == '-' && argv[i][1] == '-')
            return Usage();
        else
            folders.push_back(argv[i]);
    }
    if (folders.empty())
        return Usage();
    std::vector<Row> rows;
    bool allRead = true;
    for (const std::string& folder : folders)
        allRead = InspectFolder(folder, rows) && allRead;
    fflush(stderr);
    if (csv)
        PrintCsv(rows);
    else if (!rows.empty())
        PrintTable(rows);
    return allRead ? 0 : 1;
}

/*
 * Tests how a take-off trim settings section is read and how a save into it is planned, using
 * texts built the way the profile function fills a caller's buffer. MakeSection and ReadSection
 * build that buffer: whole, or cut with two terminators. View hands it to ViewTakeoffTrimSection,
 * and the tests then call FindTakeoffTrim, PlanTakeoffTrimSave and TakeoffTrimDegrees on the
 * resulting view. Written copies the profile function's write of one key, so a planned save can be
 * replayed one key at a time and read back after each write. The last tests check that 1,000 of
 * the longest entries fit the buffer, that a cut entry is never used, and that nothing past the
 * buffer is read.
 */
#include "../../src/base/takeoff_trim_section.h"

#include <gtest/gtest.h>

#include <ctype.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

// A section as GetPrivateProfileSectionA gives it: each line terminated, an empty one at the end;
// the answer is the count of characters before that last terminator. The rest of the caller's
// buffer follows.
struct SectionText {
    // The section's lines with their terminators, then the final terminator and filler that stands
    // for the unused rest of the caller's buffer.
    std::string bytes;
    // What the profile function would answer: the characters up to, but not including, the
    // section's last terminator.
    size_t returned;
};

// For {"A=1", "B=2"} the bytes are "A=1\0B=2\0\0zzzzzzzz" and returned is 8, so a reader that went
// past the answer would meet the z's.
SectionText MakeSection(const std::vector<std::string>& lines)
{
    SectionText text;
    for (const std::string& line : lines) {
        text.bytes += line;
        text.bytes += '\0';
    }
    // Taken before the closing terminator is appended, since the profile function does not count
    // that one.
    text.returned = text.bytes.size();
    text.bytes += '\0';
    // Filler past the section: it lies within the capacity View passes but past the answer, and
    // must never be read as an entry.
    text.bytes += "zzzzzzzz";
    return text;
}

TakeoffTrimSection View(const SectionText& text)
{
    // The whole string is passed as the capacity, so the view has to stop at the answer, not at
    // the end of the buffer.
    return ViewTakeoffTrimSection(text.bytes.data(), text.bytes.size(), text.returned);
}

std::string Lines(const std::vector<std::string>& lines)
{
    // Joins the lines with " | " for SCOPED_TRACE, so a failing case prints the section it read.
    std::string all;
    for (const std::string& line : lines)
        all += " | " + line;
    return all;
}

// Gives the save kind as text, so EXPECT_STREQ prints readable names; "?" for a value outside the
// four kinds.
const char* KindName(TakeoffTrimSaveKind kind)
{
    switch (kind) {
    case TakeoffTrimSaveKind::InPlace: return "in place";
    case TakeoffTrimSaveKind::NewEntry: return "new entry";
    case TakeoffTrimSaveKind::Full: return "full";
    case TakeoffTrimSaveKind::SectionCut: return "section cut";
    }
    return "?";
}

// The save of an aircraft no entry names: the number it takes, the lowest free one.
TakeoffTrimSave PlanNewAircraft(const TakeoffTrimSection& section)
{
    // Neither this flight model nor this title appears in any section these tests build, so the
    // plan can only be a new entry, "full" or "section cut".
    return PlanTakeoffTrimSave(section, "aircraft\\new\\new", "New");
}

struct LookupCase {
    const char* what;
    std::vector<std::string> lines;
    const char* flightModel;
    const char* title;
    int number;    // 0: not found
    bool hasFlightModel;
    bool hasTrim;
    // The trim value with its quotes and surrounding blanks removed; "" where no trim is expected.
    const char* trimText;
};

// Two entries of one family: entry 1 matches its flight model whatever the title, and entry 2
// matches its own variant's flight model.
const std::vector<std::string> kLiveries = {
    "FlightModel1=aircraft\\c172\\c172", "Aircraft1=Cessna Skyhawk Red", "Trim1=1.2500",
    "FlightModel2=aircraft\\c172\\c172_float", "Aircraft2=Cessna Skyhawk Floats", "Trim2=-0.5000",
};

}  // namespace

TEST(TakeoffTrimSection, Lookup)
{
    // The table holds the rules of a lookup. Flight models compare ignoring ASCII case and
    // treating '/' and '\\' alike. Titles compare exactly, with a control character matching a
    // '?'. A title is used only for entries without a FlightModelN, or when no flight model is
    // given. The lowest number wins, the first line of a repeated key counts, and numbers run from
    // 1 to 1000 with no leading zero.
    const LookupCase cases[] = {
        {"a livery sharing the flight model", kLiveries, "aircraft\\c172\\c172",
         "Cessna Skyhawk Blue", 1, true, true, "1.2500"},
        {"the variant with its own", kLiveries, "aircraft\\c172\\c172_float",
         "Cessna Skyhawk Red", 2, true, true, "-0.5000"},
        {"'/' for '\\'", kLiveries, "aircraft/c172/c172", "x", 1, true, true, "1.2500"},
        {"'\\' for '/'", {"FlightModel4=a/b/c", "Trim4=3.0000"}, "A\\B\\C", "x", 4, true, true,
         "3.0000"},
        {"letter case", kLiveries, "AIRCRAFT\\C172\\C172_FLOAT", "x", 2, true, true, "-0.5000"},
        {"letter case and '/' at once", kLiveries, "AIRCRAFT/C172/C172", "x", 1, true, true,
         "1.2500"},
        {"a separator at the end is another file", {"FlightModel1=a\\b", "Trim1=1.0"}, "a\\b\\",
         "x", 0, false, false, ""},
        {"a blank is a character", {"FlightModel1=a b", "Trim1=1.0"}, "ab", "x", 0, false, false,
         ""},
        {"only ASCII letters ignore case", {"FlightModel1=\xc4", "Trim1=1.0"}, "\xe4", "x", 0,
         false, false, ""},
        {"a prefix is another aircraft", {"FlightModel1=aircraft\\c172\\c172", "Trim1=1.0"},
         "aircraft\\c172\\c172_float", "Other", 0, false, false, ""},
        {"a longer saved one is another aircraft",
         {"FlightModel1=aircraft\\c172\\c172_float", "Trim1=1.0"}, "aircraft\\c172\\c172", "Other",
         0, false, false, ""},
        {"an older file's pair by its title", {"Aircraft1=Cessna Skyhawk", "Trim1=2.0000"},
         "aircraft\\c172\\c172", "Cessna Skyhawk", 1, false, true, "2.0000"},
        {"a title that begins another's is another aircraft",
         {"Aircraft1=Cessna Skyhawk", "Trim1=2.0000"}, "aircraft\\c172\\c172", "Cessna", 0, false,
         false, ""},
        {"a longer title is another aircraft", {"Aircraft1=Cessna", "Trim1=2.0000"},
         "aircraft\\c172\\c172", "Cessna Skyhawk", 0, false, false, ""},
        {"a pair's title compares letter case", {"Aircraft1=Cessna Skyhawk", "Trim1=2.0000"},
         "aircraft\\c172\\c172", "cessna skyhawk", 0, false, false, ""},
        {"a title taken by a triple is not a pair",
         {"FlightModel1=aircraft\\b737\\b737", "Aircraft1=Cessna", "Trim1=2.0"},
         "aircraft\\c172\\c172", "Cessna", 0, false, false, ""},
        {"the flight model wins over an earlier pair",
         {"Aircraft1=Cessna", "Trim1=1.0", "FlightModel2=aircraft\\c172\\c172", "Aircraft2=Cessna",
          "Trim2=2.0"},
         "aircraft\\c172\\c172", "Cessna", 2, true, true, "2.0"},
        {"the lowest pair of a title",
         {"Aircraft7=Cessna", "Trim7=7.0", "Aircraft3=Cessna", "Trim3=3.0"}, "fm", "Cessna", 3,
         false, true, "3.0"},
        {"a gap hides nothing",
         {"FlightModel1=a", "Trim1=1.0", "FlightModel3=b", "Trim3=3.0"}, "b", "x", 3, true, true,
         "3.0"},
        {"a hand-made duplicate: the lowest number",
         {"FlightModel5=a", "Trim5=5.0", "FlightModel2=A", "Trim2=2.0"}, "a", "x", 2, true, true,
         "2.0"},
        {"a repeated key: its first line counts",
         {"FlightModel1=a", "FlightModel1=b", "Trim1=1.0", "Trim1=9.0"}, "b", "x", 0, false, false,
         ""},
        {"a repeated trim: its first line counts",
         {"FlightModel1=a", "Trim1=1.0", "Trim1=9.0"}, "a", "x", 1, true, true, "1.0"},
        {"control characters in the title as '?'", {"Aircraft1=Cessna?X", "Trim1=1.0"}, "fm",
         "Cessna\tX", 1, false, true, "1.0"},
        {"a '?' does not stand for any character", {"Aircraft1=Cessna?X", "Trim1=1.0"}, "fm",
         "CessnaYX", 0, false, false, ""},
        {"no flight model: a triple's title",
         {"FlightModel1=aircraft\\glider\\glider", "Aircraft1=Glider", "Trim1=0.5"}, "", "Glider",
         1, true, true, "0.5"},
        {"no flight model: a pair's title", {"Aircraft2=Glider", "Trim2=0.5"}, "", "Glider", 2,
         false, true, "0.5"},
        {"no flight model, no title", {"Aircraft1=", "Trim1=0.5"}, "", "", 0, false, false, ""},
        {"a flight model never matches an empty one", {"FlightModel1=", "Trim1=0.5"}, "", "x", 0,
         false, false, ""},
        {"an empty FlightModelN leaves a pair",
         {"FlightModel3=", "Aircraft3=Cessna", "Trim3=4.0"}, "fm", "Cessna", 3, false, true, "4.0"},
        {"quoted values",
         {"FlightModel1=\"aircraft\\c172\\c172\"", "Aircraft1=' Padded '", "Trim1=\"1.5\""},
         "aircraft\\c172\\c172", "x", 1, true, true, "1.5"},
        {"a quoted title with blanks", {"Aircraft1=\" Padded \"", "Trim1=1.5"}, "fm", " Padded ",
         1, false, true, "1.5"},
        {"unmatched quotes stay", {"Aircraft1=\"Cessna'", "Trim1='1.5"}, "fm", "\"Cessna'", 1,
         false, true, "'1.5"},
        {"blanks around keys and values",
         {"  FlightModel1 \t= \taircraft\\c 172\\c172  ", "\tTrim1 =  1.5 "},
         "aircraft\\c 172\\c172", "x", 1, true, true, "1.5"},
        {"keys in any case", {"flightmodel1=a", "TRIM1=1.5"}, "a", "x", 1, true, true, "1.5"},
        {"Trim01 and Trim0 are no entries", {"FlightModel1=a", "Trim01=1.5", "Trim0=2.5"}, "a",
         "x", 1, true, false, ""},
        {"numbers past 1000 are no entries", {"FlightModel1001=a", "Trim1001=1.5"}, "a", "x", 0,
         false, false, ""},
        {"FlightModel1000 is", {"FlightModel1000=a", "Trim1000=1.5"}, "a", "x", 1000, true, true,
         "1.5"},
        {"comments and lines without '='",
         {"; FlightModel1=a", "FlightModel1 a", "=a", "FlightModel=a", "FlightModel1x=a",
          "FlightModel2=a", "Trim2=2.0"},
         "a", "x", 2, true, true, "2.0"},
        {"a value holding '='", {"FlightModel1=a=b", "Trim1=1.0"}, "a=b", "x", 1, true, true,
         "1.0"},
        {"an empty section", {}, "a", "x", 0, false, false, ""},
    };
    for (const LookupCase& c : cases) {
        // Names the case, the aircraft and the lines, so a failure inside the loop shows which row
        // broke.
        SCOPED_TRACE(std::string(c.what) + ": flight model \"" + c.flightModel + "\", title \"" +
                     c.title + "\"; lines" + Lines(c.lines));
        SectionText text = MakeSection(c.lines);
        TakeoffTrimEntry entry = FindTakeoffTrim(View(text), c.flightModel, c.title);
        // found must agree with a nonzero number: a found entry never has number 0, and a missing
        // one never has another number.
        EXPECT_EQ(c.number != 0, entry.found);
        EXPECT_EQ(c.number, entry.number);
        EXPECT_EQ(c.hasFlightModel, entry.hasFlightModel);
        EXPECT_EQ(c.hasTrim, entry.hasTrim);
        // EXPECT_STREQ treats a null pointer as different from "", so an entry without a trim must
        // still give an empty string.
        EXPECT_STREQ(c.trimText, entry.trimText);
    }
}

namespace {

// Entries from..to, each with a flight model, a title and a trim.
std::vector<std::string> Numbered(int from, int to)
{
    std::vector<std::string> lines;
    for (int n = from; n <= to; ++n) {
        std::string number = std::to_string(n);
        // For n = 5: "FlightModel5=aircraft\\a5", "Aircraft5=A5", "Trim5=1.0000"; every flight
        // model and title is distinct, so each entry matches only itself.
        lines.push_back("FlightModel" + number + "=aircraft\\a" + number);
        lines.push_back("Aircraft" + number + "=A" + number);
        lines.push_back("Trim" + number + "=1.0000");
    }
    return lines;
}

}  // namespace

// A new aircraft takes the lowest number that has neither AircraftN nor FlightModelN (of whatever
// value): a TrimN alone, a line of no entry and a repeated key take none; none is free when 1,000
// are saved.
TEST(TakeoffTrimSection, NewAircraftTakeTheLowestFreeNumber)
{
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        // 0 means no number is free; the plan's kind is then "full".
        int freeNumber;    // 0: none, the save is refused
    };
    // Only AircraftN and FlightModelN lines take a number. A number that the table's lines give no
    // such line, even when a TrimN holds it, stays free.
    const Case cases[] = {
        {"empty", {}, 1},
        {"triples", kLiveries, 3},
        {"a gap is free", {"FlightModel1=a", "Trim1=1", "Aircraft3=b", "Trim3=3"}, 2},
        {"a TrimN alone takes no number", {"Trim1=1", "Aircraft2=b", "FlightModel3=c"}, 1},
        {"AircraftN or FlightModelN takes a number, empty too",
         {"Aircraft1=a", "FlightModel2=b", "FlightModel3=", "Aircraft4=", "Trim5=1"}, 5},
        {"lines of no entry take no number",
         {"Trim01=1", "Trim0=1", "Trim1001=1", "Aircraft01=a", "FlightModel0=b", "Other1=1",
          "no equals", "; Aircraft1=a", "Aircraft1 a", "Aircraft2=b"},
         1},
        {"a repeated key takes its own number only",
         {"Aircraft1=a", "aircraft1=b", "Trim2=1", "trim2=2"}, 2},
        {"999 saved: the last number", Numbered(1, 999), 1000},
        {"1000 saved: none", Numbered(1, 1000), 0},
        {"the first free after the most", Numbered(2, 1000), 1},
    };
    for (const Case& c : cases) {
        // Cut to 300 characters, since the Numbered sections run to 3,000 lines.
        SCOPED_TRACE(std::string(c.what) + ": lines" + Lines(c.lines).substr(0, 300));
        SectionText text = MakeSection(c.lines);
        TakeoffTrimSave save = PlanNewAircraft(View(text));
        EXPECT_EQ(c.freeNumber, save.number);
        // A free number always gives a new entry; none gives "full", never a number.
        EXPECT_STREQ(c.freeNumber != 0 ? "new entry" : "full", KindName(save.kind));
    }
}

namespace {

// The section after the profile function wrote key=value into it: the key's first line replaced
// (keys compare without ASCII case), or a line added at the end.
std::vector<std::string> Written(std::vector<std::string> lines, const std::string& key,
                                 const std::string& value)
{
    // Lowers ASCII letters only; the cast to unsigned char keeps tolower's argument in range for
    // bytes above 127.
    auto lower = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        return text;
    };
    for (std::string& line : lines) {
        size_t equals = line.find('=');
        // Only the text before the first '=' is compared, without trimming blanks, so "Trim2" and
        // "trim2" are one key.
        if (equals != std::string::npos && lower(line.substr(0, equals)) == lower(key)) {
            // Only the first matching line is replaced, written with the key's spelling as given;
            // a later duplicate stays as it was.
            line = key + "=" + value;
            return lines;
        }
    }
    // A key that no line holds is appended after the last line.
    lines.push_back(key + "=" + value);
    return lines;
}

// The section as read, whole or cut: a cut one as the profile function leaves a buffer too small
// (an entry cut at its end, two terminators, the answer the capacity less two).
struct ReadSection {
    SectionText text;
    ReadSection(const std::vector<std::string>& lines, bool cut) : text(MakeSection(lines))
    {
        if (!cut)
            return;
        // A cut read: the whole text, then an entry missing its end, then two terminators. The cut
        // entry's flight model, "aircraft\\cu", is one the table uses to test that a cut entry is
        // never matched.
        text.bytes = text.bytes.substr(0, text.returned) + "FlightModel999=aircraft\\cu" +
                     std::string(2, '\0');
        // The answer is the capacity less two, the terminators not counted, which is how
        // ViewTakeoffTrimSection can tell the section was cut.
        text.returned = text.bytes.size() - 2;
    }
    TakeoffTrimSection View() const
    {
        return ViewTakeoffTrimSection(text.bytes.data(), text.bytes.size(), text.returned);
    }
};

// For a plan of three keys this gives "Trim Aircraft FlightModel", in the order they are written,
// and "" when the plan writes nothing.
std::string KeysOf(const TakeoffTrimSave& save)
{
    std::string keys;
    for (int i = 0; i < save.keyCount; ++i)
        keys += (i ? " " : "") + std::string(TakeoffTrimKeyName(save.keys[i]));
    return keys;
}

struct SaveCase {
    const char* what;
    std::vector<std::string> lines;
    bool cut;
    const char* flightModel;
    const char* title;
    TakeoffTrimSaveKind kind;
    int number;
    // In every row that writes keys, Trim comes first, so a save that stops early leaves no entry
    // of the aircraft with its old trim.
    const char* keys;    // in the order written
};

// Shared by SavePlan and EveryPrefixOfASaveIsRight, so every plan checked here is also replayed
// key by key.
std::vector<SaveCase> SaveCases()
{
    using K = TakeoffTrimSaveKind;
    std::vector<std::string> strayTrim = Numbered(1, 999);
    // A TrimN alone takes no number, so with 999 entries, number 1000 is still free and its stray
    // trim is overwritten.
    strayTrim.push_back("Trim1000=9.0000");
    return {
        {"a new flight model: the lowest free number", kLiveries, false, "aircraft\\b737",
         "Boeing", K::NewEntry, 3, "Trim Aircraft FlightModel"},
        {"a livery: in place", kLiveries, false, "aircraft\\c172\\c172", "Cessna Blue",
         K::InPlace, 1, "Trim Aircraft"},
        {"an older pair gets its flight model", {"Aircraft1=Cessna", "Trim1=1.0"}, false,
         "aircraft\\c172\\c172", "Cessna", K::InPlace, 1, "Trim Aircraft FlightModel"},
        {"an empty FlightModelN is written", {"FlightModel1=", "Aircraft1=Cessna", "Trim1=1.0"},
         false, "aircraft\\c172\\c172", "Cessna", K::InPlace, 1, "Trim Aircraft FlightModel"},
        {"no flight model: by the title", kLiveries, false, "", "Glider", K::NewEntry, 3,
         "Trim Aircraft"},
        {"no flight model, in place", {"Aircraft4=Glider", "Trim4=1.0"}, false, "", "Glider",
         K::InPlace, 4, "Trim Aircraft"},
        {"a stray TrimN: its number is free, the trim overwritten",
         {"Trim1=9.0", "FlightModel2=b", "Aircraft2=B", "Trim2=1.0"}, false, "a", "A", K::NewEntry,
         1, "Trim Aircraft FlightModel"},
        {"a stray AircraftN of another title holds its number",
         {"Aircraft1=Other"}, false, "a", "A", K::NewEntry, 2, "Trim Aircraft FlightModel"},
        {"a pair of this title with another flight model's number stays",
         {"FlightModel1=x", "Aircraft1=A", "Trim1=1.0"}, false, "a", "A", K::NewEntry, 2,
         "Trim Aircraft FlightModel"},
        {"999 saved: the 1000th", Numbered(1, 999), false, "aircraft\\b737", "Boeing",
         K::NewEntry, 1000, "Trim Aircraft FlightModel"},
        {"999 saved and a stray Trim1000", strayTrim, false, "aircraft\\b737", "Boeing",
         K::NewEntry, 1000, "Trim Aircraft FlightModel"},
        {"1000 saved: no room", Numbered(1, 1000), false, "aircraft\\b737", "Boeing", K::Full, 0,
         ""},
        {"1000 saved: in place", Numbered(1, 1000), false, "aircraft\\a1000", "A", K::InPlace,
         1000, "Trim Aircraft"},
        {"a cut section: in place", kLiveries, true, "aircraft\\c172\\c172_float", "Floats",
         K::InPlace, 2, "Trim Aircraft"},
        {"a cut section: a new aircraft", kLiveries, true, "aircraft\\b737", "Boeing",
         K::SectionCut, 0, ""},
        {"a cut section: the cut entry's aircraft is new", kLiveries, true, "aircraft\\cu",
         "Cut", K::SectionCut, 0, ""},
    };
}

}  // namespace

TEST(TakeoffTrimSection, SavePlan)
{
    for (const SaveCase& c : SaveCases()) {
        SCOPED_TRACE(std::string(c.what) + ": \"" + c.flightModel + "\", \"" + c.title + "\"");
        // The read is cut exactly as the row asks, and the cut entry is added after the row's own
        // lines.
        ReadSection read(c.lines, c.cut);
        TakeoffTrimSave save = PlanTakeoffTrimSave(read.View(), c.flightModel, c.title);
        EXPECT_STREQ(KindName(c.kind), KindName(save.kind));
        EXPECT_EQ(c.number, save.number);
        // const char* against std::string compares contents, so an empty keys string means a plan
        // of no keys.
        EXPECT_EQ(c.keys, KeysOf(save));
    }
}

// A save that fails after any of its writes leaves the section reading as before, as no entry for
// the aircraft, or as the aircraft's entry with its new trim: never an entry without it, another
// aircraft's entry changed, or a number taken from another aircraft. After the last write the
// aircraft finds its entry.
TEST(TakeoffTrimSection, EveryPrefixOfASaveIsRight)
{
    const char* const kNewTrim = "2.5000";
    // Titles are looked up together with this flight model, so only the title can match.
    const char* const kProbe = "aircraft\\no such";    // a flight model no entry has
    for (const SaveCase& c : SaveCases()) {
        const std::string model = c.flightModel, title = c.title;
        ReadSection before(c.lines, c.cut);
        TakeoffTrimSave save = PlanTakeoffTrimSave(before.View(), c.flightModel, c.title);
        // Other aircraft the section names, by a flight model or a title (some of a long section),
        // and their entries.
        std::vector<std::pair<std::string, int>> others;
        // In sections longer than 30 lines, only every 97th line is checked: for the 3,000-line
        // sections, that is 31 lines.
        for (size_t i = 0; i < c.lines.size(); i += c.lines.size() > 30 ? 97 : 1) {
            const std::string& line = c.lines[i];
            size_t equals = line.find('=');
            std::string value = line.substr(equals + 1);
            bool isModel = line.compare(0, 11, "FlightModel") == 0;
            // Lines that name the aircraft being saved are skipped, since their entries are meant
            // to change; empty values name no aircraft.
            if (value.empty() || (isModel ? value == model : value == title))
                continue;
            // A flight model is looked up with an empty title, and a title with kProbe, so each
            // lookup tests one rule.
            TakeoffTrimEntry entry = isModel ? FindTakeoffTrim(before.View(), value.c_str(), "")
                                             : FindTakeoffTrim(before.View(), kProbe, value.c_str());
            // The prefix 'M' or 'T' records how to look the name up again; the number is what it
            // found before any write, 0 for none.
            others.push_back({(isModel ? "M" : "T") + value, entry.number});
        }
        std::vector<std::string> lines = c.lines;
        // written 0 is the section as it was, and written == keyCount is the whole save, so every
        // prefix of the save is read back.
        for (int written = 0; written <= save.keyCount; ++written) {
            SCOPED_TRACE(std::string(c.what) + ": " + std::to_string(written) + " of \"" +
                         KeysOf(save) + "\" written");
            if (written > 0) {
                TakeoffTrimKey key = save.keys[written - 1];
                // Each key gets the value a real save would write: the new trim, the title, or the
                // flight model.
                const std::string value = key == TakeoffTrimKeyTrim       ? kNewTrim
                                          : key == TakeoffTrimKeyAircraft ? title
                                                                          : model;
                // The key is the role's name followed by the planned number, e.g. "Trim3".
                lines = Written(lines, TakeoffTrimKeyName(key) + std::to_string(save.number), value);
            }
            // Read back with the same cut flag, so a cut section stays cut after the writes.
            ReadSection after(lines, c.cut);
            TakeoffTrimEntry entry = FindTakeoffTrim(after.View(), c.flightModel, c.title);
            if (written == 0 || !entry.found) {
                // No entry is allowed only before the last write, or for a plan that writes
                // nothing at all.
                EXPECT_TRUE(written < save.keyCount || save.keyCount == 0)
                    << "the whole save leaves no entry";
            } else {
                EXPECT_EQ(save.number, entry.number);
                // Once the aircraft finds an entry, it must be at the planned number and already
                // carry the new trim.
                EXPECT_STREQ(kNewTrim, entry.trimText) << "an entry of the aircraft without its trim";
            }
            for (const auto& other : others) {
                const std::string& name = other.first;
                TakeoffTrimEntry found =
                    name[0] == 'M' ? FindTakeoffTrim(after.View(), name.c_str() + 1, "")
                                   : FindTakeoffTrim(after.View(), kProbe, name.c_str() + 1);
                // Every other aircraft must find the same number as before the save, 0 included.
                EXPECT_EQ(other.second, found.number) << "the entry of " << name;
            }
        }
    }
}

TEST(TakeoffTrimSection, Degrees)
{
    struct Case {
        // nullptr leaves the entry without a TrimN line, so its trim is read as absent.
        const char* trimLine;    // nullptr: no TrimN
        bool read;
        double degrees;
    };
    // A value followed by a blank and a ';' comment is read, however long the comment runs.
    const std::string longComment = "1.25 ; " + std::string(400, 'c');
    // 300 digits are refused, where 1.25 with a long comment is read.
    const std::string longDigits = "1." + std::string(300, '0');
    const std::string longLine = "Trim1=" + longComment, longDigitsLine = "Trim1=" + longDigits;
    // A ';' needs a blank before it to start a comment, a decimal comma is no number, and neither
    // is an exponent or a word.
    const Case cases[] = {
        {"Trim1=1.2500", true, 1.25},        {"Trim1=-3.7500", true, -3.75},
        {"Trim1=1.25 ; nose up", true, 1.25}, {"Trim1=\"2.5\"", true, 2.5},
        {"Trim1=0.0000", true, 0.0},         {longLine.c_str(), true, 1.25},
        {"Trim1=1.25;nose up", false, 0},    {"Trim1=2,5", false, 0},
        {"Trim1=", false, 0},                {"Trim1=up", false, 0},
        {"Trim1=1e3", false, 0},             {longDigitsLine.c_str(), false, 0},
        {nullptr, false, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = {"FlightModel1=a"};
        if (c.trimLine)
            lines.push_back(c.trimLine);
        SCOPED_TRACE("lines" + Lines(lines).substr(0, 120));
        SectionText text = MakeSection(lines);
        TakeoffTrimEntry entry = FindTakeoffTrim(View(text), "a", "x");
        // The 99.0 sentinel shows that degrees is left untouched whenever the text is not read.
        double degrees = 99.0;
        EXPECT_EQ(c.read, TakeoffTrimDegrees(entry, &degrees)) << "trim text \"" << entry.trimText << "\"";
        EXPECT_EQ(c.read ? c.degrees : 99.0, degrees) << "trim text \"" << entry.trimText << "\"";
    }
    // A zeroed entry, as a failed lookup would leave it, gives false.
    TakeoffTrimEntry none = {};
    double degrees = 99.0;
    EXPECT_FALSE(TakeoffTrimDegrees(none, &degrees));
    EXPECT_EQ(99.0, degrees);
}

namespace {

// Name('f', 5, 257) is "f5\\" followed by 'f's up to 257 characters; the length must be at least
// the prefix's, e.g. 6 for "f1000\\".
std::string Name(char letter, int number, size_t length)
{
    std::string name = std::string(1, letter) + std::to_string(number) + "\\";
    return name + std::string(length - name.size(), letter);
}

// The longest section varimond writes: 1,000 triples, names of 259 characters with blanks at
// both ends (so a save puts them in quotes), the longest trims.
std::vector<std::string> FullSectionLines()
{
    std::vector<std::string> lines;
    for (int n = 1; n <= kMostTakeoffTrimAircraft; ++n) {
        std::string number = std::to_string(n);
        // Quote, blank, 257-character name, blank, quote: the value is 261 characters, and the
        // name read back is 259 characters with its blanks.
        lines.push_back("FlightModel" + number + "=\" " + Name('f', n, 257) + " \"");
        lines.push_back("Aircraft" + number + "=\" " + Name('t', n, 257) + " \"");
        // (kTakeoffTrimTrimLength - 4) ones, then ".000": the longest trim text, exactly
        // kTakeoffTrimTrimLength characters.
        lines.push_back("Trim" + number + "=" + std::string(kTakeoffTrimTrimLength - 4, '1') + ".000");
    }
    return lines;
}

}  // namespace

TEST(TakeoffTrimSection, AThousandLongestEntriesFit)
{
    SectionText text = MakeSection(FullSectionLines());
    // At size - 2 or more, the profile function would answer as for a cut section, so the section
    // must end below that.
    ASSERT_LT(text.returned, kTakeoffTrimSectionSize - 2) << "the buffer of " << kTakeoffTrimSectionSize;
    // The remainder of the buffer is filled with 'z's, up to the full size the caller passes.
    text.bytes.resize(kTakeoffTrimSectionSize, 'z');    // the rest of the caller's buffer
    TakeoffTrimSection section = View(text);
    // The full section still fits whole, so no entry counts as cut.
    EXPECT_FALSE(section.cut);
    const int numbers[] = {1, 2, 500, 999, 1000};
    for (int n : numbers) {
        // A capital 'F' against the saved 'f': letter case is ignored, while the blanks that the
        // quotes kept must match.
        std::string flightModel = " " + Name('F', n, 257) + " ";
        TakeoffTrimEntry entry = FindTakeoffTrim(section, flightModel.c_str(), "x");
        EXPECT_EQ(n, entry.number) << "flight model of " << n;
        std::string title = " " + Name('t', n, 257) + " ";
        entry = FindTakeoffTrim(section, "", title.c_str());
        EXPECT_EQ(n, entry.number) << "title of " << n;
        // The entry is found by its title, yet it has a flight model, since every entry here is a
        // triple.
        EXPECT_TRUE(entry.hasFlightModel) << n;
    }
    TakeoffTrimSave save = PlanNewAircraft(section);
    // All 1,000 numbers are taken, so a new aircraft cannot be saved.
    EXPECT_STREQ("full", KindName(save.kind)) << "a save of a 1,001st aircraft took " << save.number;
}

// The profile function fills a buffer that is too small with what fits, the last entry cut, and
// two terminators; it answers the capacity less two.
TEST(TakeoffTrimSection, ACutEntryIsNeverUsed)
{
    const std::vector<std::string> lines = {"FlightModel1=a", "Trim1=1.0", "FlightModel2=b",
                                            "Trim2=2.2500", "FlightModel3=c", "Trim3=3.0"};
    const SectionText whole = MakeSection(lines);
    struct Case {
        size_t cutAfter;    // characters of the text that fit before the two terminators
        int trimsRead;      // the highest TrimN whose line is whole
        // The number of the entry whose key the cut ends in, once that number could be read whole;
        // otherwise 0.
        int cutNumber;
    };
    // "FlightModel1=a\0Trim1=1.0\0FlightModel2=b\0Trim2=2.2500\0..." : 15, 10, 15, 13 characters.
    const Case cases[] = {
        {15 + 10 + 15 + 12, 1, 2},        // Trim2=2.250 cut: not 2.25
        {15 + 10 + 15 + 13, 1, 2},        // Trim2=2.2500 whole but at the end: still not used
        {15 + 10 + 15 + 13 + 1 + 8, 2, 0}, // "FlightMo": its key is cut
        {15 + 10 + 15 + 4, 1, 0},         // "Trim": no number read
        {5, 0, 0},
    };
    for (const Case& c : cases) {
        // The first cutAfter characters of the whole text, then the two terminators the profile
        // function writes.
        std::string buffer = whole.bytes.substr(0, c.cutAfter) + std::string(2, '\0');
        SCOPED_TRACE("buffer \"" + buffer + "\"");
        // Answer = capacity - 2, the way the profile function answers a buffer that is too small.
        TakeoffTrimSection section = ViewTakeoffTrimSection(buffer.data(), buffer.size(), buffer.size() - 2);
        EXPECT_TRUE(section.cut);
        EXPECT_EQ(c.cutNumber, section.cutNumber);
        for (int n = 1; n <= 3; ++n) {
            std::string flightModel(1, static_cast<char>('a' + n - 1));
            TakeoffTrimEntry entry = FindTakeoffTrim(section, flightModel.c_str(), "x");
            // A TrimN is used only if its line is whole and not the last before the cut, since the
            // last one may be missing its end: 2.250 is not 2.25.
            EXPECT_EQ(n <= c.trimsRead, entry.hasTrim) << "number " << n << ", trim \"" << entry.trimText << "\"";
        }
        TakeoffTrimSave save = PlanNewAircraft(section);
        // A cut section could hide an entry of this aircraft, so a new entry is refused in every
        // case.
        EXPECT_STREQ("section cut", KindName(save.kind))
            << "a new aircraft after a cut took " << save.number;
    }
}

// Whatever the profile function answered, nothing past the buffer is read, and a text without
// terminators gives no entry.
TEST(TakeoffTrimSection, NothingPastTheBuffer)
{
    // No terminator anywhere: the buffer holds no complete line.
    const char unterminated[] = {'F', 'l', 'i', 'g', 'h', 't', 'M', 'o', 'd', 'e', 'l', '1', '=', 'a'};
    struct Case {
        size_t capacity, returned;
    };
    // Answers that are zero, inside the buffer, its whole size and far past it, then capacities of
    // 1 and 0.
    const Case cases[] = {{sizeof unterminated, 0}, {sizeof unterminated, 5},
                          {sizeof unterminated, sizeof unterminated},
                          {sizeof unterminated, 1000000}, {1, 0}, {0, 0}};
    for (const Case& c : cases) {
        TakeoffTrimSection section = ViewTakeoffTrimSection(unterminated, c.capacity, c.returned);
        // Whatever the answer, the view's length never exceeds the capacity.
        EXPECT_LE(section.length, c.capacity) << "capacity " << c.capacity << ", answer " << c.returned;
        EXPECT_FALSE(FindTakeoffTrim(section, "a", "x").found)
            << "capacity " << c.capacity << ", answer " << c.returned;
    }
    // A null buffer gives an empty view whatever the capacity and answer say, and a lookup in it
    // finds nothing.
    TakeoffTrimSection none = ViewTakeoffTrimSection(nullptr, 100, 10);
    EXPECT_EQ(0u, none.length);
    EXPECT_FALSE(FindTakeoffTrim(none, "a", "x").found);
}

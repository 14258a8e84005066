// The take-off trims' section as the platform's profile function gives it, read with the module's
// own reader (ReadTakeoffTrimSection): every value the reader answers is the value a key read of
// that key gives (quotes, blanks around '=' and values, comment lines and lines without '=' as
// Windows and Wine hand them over), a buffer too small gives a cut section whose last entry is not
// used, and the longest section varimond writes fits its buffer.
#include <windows.h>

#include <string.h>

#include <string>
#include <vector>

#include "../../src/base/takeoff_trims_file.h"
#include "fixture.h"

namespace {

const char kSection[] = "varimond take-off trims";

std::string KeyRead(const std::string& iniPath, const std::string& key)
{
    char value[400];
    GetPrivateProfileStringA(kSection, key.c_str(), "", value, sizeof value, iniPath.c_str());
    return value;
}

// The caller's buffer for the longest section: static, as the module keeps it.
char sectionBuffer[kTakeoffTrimSectionSize];

// The number a save of an aircraft no entry names would take; 0 when the save is refused.
int FreeNumber(const TakeoffTrimSection& section)
{
    return PlanTakeoffTrimSave(section, "aircraft\\new\\new", "New").number;
}

}  // namespace

class TakeoffTrimsFileTest : public ModuleTest {
protected:
    std::string Ini() const { return SimPath("modules\\varimond.ini"); }
    TakeoffTrimSection Read(char* buffer = sectionBuffer, size_t capacity = sizeof sectionBuffer)
    {
        TakeoffTrimSection section;
        EXPECT_TRUE(ReadTakeoffTrimSection(Ini().c_str(), "varimond", buffer, capacity, &section));
        return section;
    }
};

// Each line as a pilot may write it; FlightModelN and TrimN are what a key read of them gives.
TEST_F(TakeoffTrimsFileTest, ValuesAreWhatAKeyReadGives)
{
    const std::vector<std::string> lines = {
        "FlightModel1=aircraft\\a\\a",      "Trim1=1.5000",
        "  FlightModel2  =  aircraft\\b\\b  ", "\tTrim2\t=\t2.5\t",
        "FlightModel3=\"aircraft\\c\\c\"",  "Trim3=' 3.5 '",
        "; FlightModel4=aircraft\\d\\d",    "Trim4=4.0",
        "FlightModel5 aircraft\\e\\e",      "Trim5=5.0",
        "FlightModel6=\" aircraft\\f\\f \"", "Trim6=6.0 ; nose up",
        "FlightModel7='aircraft\\g\\g\"",   "Trim7=\"",
        "flightmodel8=aircraft\\h\\h",      "TRIM8=\"8.0\" ; quoted",
        "FlightModel9=",                    "Trim9=9",
    };
    std::string text = "[varimond]\r\nLogging=0\r\n[varimond take-off trims]\r\n";
    for (const std::string& line : lines)
        text += line + "\r\n";
    WriteSettings(text + "[other]\r\nFlightModel10=aircraft\\a\\a\r\n");
    TakeoffTrimSection section = Read();
    EXPECT_FALSE(section.cut);
    for (int n = 1; n <= 10; ++n) {
        std::string number = std::to_string(n);
        std::string flightModel = KeyRead(Ini(), "FlightModel" + number);
        std::string trim = KeyRead(Ini(), "Trim" + number);
        SCOPED_TRACE("number " + number + ": the key reads give FlightModel \"" + flightModel +
                     "\", Trim \"" + trim + "\"");
        if (flightModel.empty()) {
            TakeoffTrimEntry entry = FindTakeoffTrim(section, "aircraft\\x\\x", "x");
            EXPECT_FALSE(entry.found) << "found " << entry.number;
            continue;
        }
        TakeoffTrimEntry entry = FindTakeoffTrim(section, flightModel.c_str(), "x");
        EXPECT_EQ(n, entry.number);
        EXPECT_TRUE(entry.hasFlightModel);
        EXPECT_EQ(!trim.empty(), entry.hasTrim);
        EXPECT_EQ(trim, entry.trimText);
    }
    // The comment line and the line without '=' are no entries; the other section is not read.
    // Numbers 4 and 5 keep a TrimN alone, which is no entry: 4 is the first free.
    EXPECT_FALSE(FindTakeoffTrim(section, "aircraft\\d\\d", "x").found);
    EXPECT_FALSE(FindTakeoffTrim(section, "aircraft\\e\\e", "x").found);
    EXPECT_EQ(4, FreeNumber(section));
}

TEST_F(TakeoffTrimsFileTest, AnOlderFilesPairAndAVariant)
{
    WriteSettings("[varimond take-off trims]\r\nAircraft1=Cessna Skyhawk\r\nTrim1=2.0000\r\n"
                  "FlightModel2=aircraft\\c172\\c172_float\r\nAircraft2=Cessna Floats\r\n"
                  "Trim2=-1.2500\r\n");
    TakeoffTrimSection section = Read();
    TakeoffTrimEntry pair = FindTakeoffTrim(section, "aircraft\\c172\\c172", "Cessna Skyhawk");
    EXPECT_EQ(1, pair.number);
    EXPECT_FALSE(pair.hasFlightModel) << "a save adds FlightModel1";
    double degrees = 0;
    EXPECT_TRUE(TakeoffTrimDegrees(pair, &degrees));
    EXPECT_EQ(2.0, degrees);
    TakeoffTrimEntry floats = FindTakeoffTrim(section, "Aircraft/C172/C172_FLOAT", "Cessna Skyhawk");
    EXPECT_EQ(2, floats.number);
    EXPECT_TRUE(TakeoffTrimDegrees(floats, &degrees));
    EXPECT_EQ(-1.25, degrees);
    EXPECT_EQ(3, FreeNumber(section));
}

// No file, no section: an empty section, and the first number is free.
TEST_F(TakeoffTrimsFileTest, NoFileOrNoSection)
{
    TakeoffTrimSection none = Read();
    EXPECT_FALSE(none.cut);
    EXPECT_EQ(0u, none.length);
    EXPECT_EQ(1, FreeNumber(none));
    WriteSettings("[varimond]\r\nLogging=0\r\n");
    TakeoffTrimSection empty = Read();
    EXPECT_EQ(0u, empty.length);
    EXPECT_FALSE(FindTakeoffTrim(empty, "a", "b").found);
    TakeoffTrimSection unread;
    EXPECT_FALSE(ReadTakeoffTrimSection(Ini().c_str(), "varimond", sectionBuffer, 1, &unread));
    EXPECT_EQ(0u, unread.length);
}

// A buffer too small for the section: the profile function cuts it, and the reader uses the whole
// entries before the cut one only.
TEST_F(TakeoffTrimsFileTest, ACutSectionUsesItsWholeEntries)
{
    WriteSettings("[varimond take-off trims]\r\nFlightModel1=a\r\nTrim1=1.0\r\nFlightModel2=b\r\n"
                  "Trim2=2.2500\r\nFlightModel3=c\r\nTrim3=3.0\r\n");
    // "FlightModel1=a\0Trim1=1.0\0FlightModel2=b\0" is 40 characters; Trim2's value is cut.
    char small[40 + 10];
    TakeoffTrimSection section = Read(small, sizeof small);
    EXPECT_TRUE(section.cut);
    EXPECT_EQ(2, section.cutNumber);
    EXPECT_TRUE(FindTakeoffTrim(section, "a", "x").hasTrim);
    TakeoffTrimEntry cut = FindTakeoffTrim(section, "b", "x");
    EXPECT_EQ(2, cut.number);
    EXPECT_FALSE(cut.hasTrim) << "the cut trim \"" << cut.trimText << "\" was used";
    EXPECT_FALSE(FindTakeoffTrim(section, "c", "x").found);
    EXPECT_EQ(0, FreeNumber(section)) << "no save of a new aircraft after a cut";
}

// 1,000 aircraft with flight models and titles of 259 characters in quotes: the section fits the
// buffer whole, and the last one is found.
TEST_F(TakeoffTrimsFileTest, TheLongestSectionFits)
{
    std::string text = "[varimond take-off trims]\r\n";
    for (int n = 1; n <= kMostTakeoffTrimAircraft; ++n) {
        std::string number = std::to_string(n);
        std::string name = number + "\\";
        name += std::string(257 - name.size(), 'f');
        text += "FlightModel" + number + "=\" " + name + " \"\r\n";
        text += "Aircraft" + number + "=\" " + std::string(257, 't') + " \"\r\n";
        text += "Trim" + number + "=-" + std::string(kTakeoffTrimTrimLength - 6, '1') + ".0000\r\n";
    }
    WriteSettings(text);
    TakeoffTrimSection section = Read();
    EXPECT_FALSE(section.cut);
    std::string last = " 1000\\" + std::string(252, 'F') + " ";
    TakeoffTrimEntry entry = FindTakeoffTrim(section, last.c_str(), "x");
    EXPECT_EQ(1000, entry.number);
    EXPECT_EQ("-" + std::string(kTakeoffTrimTrimLength - 6, '1') + ".0000", entry.trimText);
    EXPECT_EQ(0, FreeNumber(section)) << "1,000 saved";
}

TEST(TakeoffTrimSectionName, IsTheModulesName)
{
    char name[32];
    EXPECT_TRUE(MakeTakeoffTrimSectionName(name, sizeof name, "varimond"));
    EXPECT_STREQ(kSection, name);
    EXPECT_FALSE(MakeTakeoffTrimSectionName(name, 10, "varimond"));
    EXPECT_STREQ("", name);
}

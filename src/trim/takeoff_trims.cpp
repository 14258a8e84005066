#include "takeoff_trims.h"

#include <string.h>

#include "../base/settings.h"
#include "../base/text.h"
#include "../base/value_parse.h"

namespace {

const char kSectionSuffix[] = "take-off trims";
// A bound on the pairs looked through, so that a file made by hand cannot hold the module up.
constexpr int kMostAircraft = 1000;
// Titles are kept to 255 characters, which the file gives back whole.
constexpr size_t kTitleSize = 256;

void KeyOf(char* key, size_t capacity, const char* name, int number)
{
    FormatText(key, capacity, "%s%d", name, number);
}

// The number of the pair that holds the title, or of the first free pair when none does (0 when
// the pairs run out).
int PairOf(const char* title, bool* found)
{
    char wanted[kTitleSize];
    CopyOneLineText(wanted, sizeof wanted, title);
    *found = false;
    for (int number = 1; number <= kMostAircraft; ++number) {
        char key[32];
        KeyOf(key, sizeof key, "Aircraft", number);
        char saved[kProfileTextSize];
        if (!ReadProfileTextIn(kSectionSuffix, key, saved, sizeof saved))
            return number;
        if (strcmp(saved, wanted) == 0) {
            *found = true;
            return number;
        }
    }
    return 0;
}

}  // namespace

bool FindTakeoffTrim(const char* title, double* degrees)
{
    if (!title || title[0] == '\0')
        return false;
    bool found = false;
    int number = PairOf(title, &found);
    if (!found)
        return false;
    char key[32];
    KeyOf(key, sizeof key, "Trim", number);
    char text[64];
    if (!ReadProfileTextIn(kSectionSuffix, key, text, sizeof text))
        return false;
    *degrees = ParseDecimalValue(text);
    return true;
}

bool SaveTakeoffTrim(const char* title, double degrees)
{
    bool found = false;
    int number = PairOf(title, &found);
    bool written = false;
    if (number > 0) {
        char key[32];
        char text[64];
        KeyOf(key, sizeof key, "Trim", number);
        FormatText(text, sizeof text, "%.4f", degrees);
        written = WriteProfileTextIn(kSectionSuffix, key, text);
        if (written && !found) {
            char line[kTitleSize];
            CopyOneLineText(line, sizeof line, title);
            KeyOf(key, sizeof key, "Aircraft", number);
            written = WriteProfileTextIn(kSectionSuffix, key, line);
        }
    }
    return written;
}

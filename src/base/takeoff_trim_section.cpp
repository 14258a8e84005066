#include "takeoff_trim_section.h"

#include <stdint.h>
#include <string.h>

#include "text.h"

namespace {

const char* const kKeyNames[kTakeoffTrimKeyCount] = {"FlightModel", "Aircraft", "Trim"};

enum KeyKind {
    KeyFlightModel = TakeoffTrimKeyFlightModel,
    KeyAircraft = TakeoffTrimKeyAircraft,
    KeyTrim = TakeoffTrimKeyTrim,
    KeyKindCount = kTakeoffTrimKeyCount,
    KeyOther = KeyKindCount
};

// One line of the section: its key's kind and number, its value as a key read gives it.
struct Entry {
    KeyKind kind;
    int number;
    const char* value;
    size_t valueLength;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether the text from begin to end is the name followed by a number from 1 to 1000 without
// leading zeros, names compared without ASCII case; the number then.
bool IsNumberedKey(const char* begin, const char* end, const char* name, int* number)
{
    size_t nameLength = strlen(name);
    if (static_cast<size_t>(end - begin) <= nameLength)
        return false;
    for (size_t i = 0; i < nameLength; ++i) {
        if (LowerAscii(begin[i]) != LowerAscii(name[i]))
            return false;
    }
    const char* digits = begin + nameLength;
    if (end - digits > 4 || *digits < '1' || *digits > '9')
        return false;
    int value = 0;
    for (const char* p = digits; p < end; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + (*p - '0');
    }
    if (value > kMostTakeoffTrimAircraft)
        return false;
    *number = value;
    return true;
}

// A line "key=value" of `length` characters.
Entry ReadEntry(const char* line, size_t length)
{
    Entry entry = {KeyOther, 0, nullptr, 0};
    const char* end = line + length;
    const char* equals = static_cast<const char*>(memchr(line, '=', length));
    if (!equals)
        return entry;
    const char* keyBegin = line;
    const char* keyEnd = equals;
    while (keyBegin < keyEnd && IsBlank(*keyBegin))
        ++keyBegin;
    while (keyEnd > keyBegin && IsBlank(keyEnd[-1]))
        --keyEnd;
    for (int kind = 0; kind < KeyKindCount; ++kind) {
        if (IsNumberedKey(keyBegin, keyEnd, kKeyNames[kind], &entry.number)) {
            entry.kind = static_cast<KeyKind>(kind);
            break;
        }
    }
    const char* value = equals + 1;
    while (value < end && IsBlank(*value))
        ++value;
    while (end > value && IsBlank(end[-1]))
        --end;
    if (end - value >= 2 && (*value == '"' || *value == '\'') && end[-1] == *value) {
        ++value;
        --end;
    }
    entry.value = value;
    entry.valueLength = static_cast<size_t>(end - value);
    return entry;
}

// Walks the whole entries of the section, calling visit(entry) for each line.
template <typename Visit>
void ForEachEntry(const TakeoffTrimSection& section, Visit visit)
{
    const char* end = section.text + section.length;
    for (const char* line = section.text; line < end;) {
        size_t length = BoundedLength(line, static_cast<size_t>(end - line));
        if (length == 0)
            break;    // the empty entry that ends the section
        visit(ReadEntry(line, length));
        line += length + 1;
    }
}

// One bit per number, 0 to 1000.
struct NumberSet {
    uint32_t bits[(kMostTakeoffTrimAircraft + 32) / 32] = {};
    bool Has(int n) const { return (bits[n / 32] >> (n % 32)) & 1u; }
    void Add(int n) { bits[n / 32] |= 1u << (n % 32); }
};

// The first line of each key, as a key read sees it.
struct FirstLines {
    NumberSet seen[KeyKindCount];
    bool IsFirst(const Entry& entry)
    {
        if (entry.kind == KeyOther || seen[entry.kind].Has(entry.number))
            return false;
        seen[entry.kind].Add(entry.number);
        return true;
    }
};

char PathSeparatorAlike(char c) { return c == '/' ? '\\' : LowerAscii(c); }

bool SameFlightModelText(const char* value, size_t length, const char* flightModel)
{
    for (size_t i = 0; i < length; ++i) {
        if (flightModel[i] == '\0' || PathSeparatorAlike(value[i]) != PathSeparatorAlike(flightModel[i]))
            return false;
    }
    return flightModel[length] == '\0';
}

// A title as the file keeps it: control characters as '?' (see CopyOneLineText).
char AsKept(char c)
{
    unsigned char code = static_cast<unsigned char>(c);
    return code < 0x20 || code == 0x7F ? '?' : c;
}

bool SameTitle(const char* value, size_t length, const char* title)
{
    for (size_t i = 0; i < length; ++i) {
        if (title[i] == '\0' || value[i] != AsKept(title[i]))
            return false;
    }
    return title[length] == '\0';
}

// The lowest number with neither AircraftN nor FlightModelN; 0 when 1,000 are saved.
int FreeNumber(const TakeoffTrimSection& section)
{
    NumberSet used;
    ForEachEntry(section, [&](const Entry& entry) {
        // A TrimN alone is no entry: a save failing after it left it so.
        if (entry.kind == KeyFlightModel || entry.kind == KeyAircraft)
            used.Add(entry.number);
    });
    for (int n = 1; n <= kMostTakeoffTrimAircraft; ++n) {
        if (!used.Has(n))
            return n;
    }
    return 0;
}

}  // namespace

const char* TakeoffTrimKeyName(TakeoffTrimKey key)
{
    return key < kTakeoffTrimKeyCount ? kKeyNames[key] : "";
}

TakeoffTrimSection ViewTakeoffTrimSection(const char* buffer, size_t capacity, size_t returned)
{
    TakeoffTrimSection section = {buffer, 0, false, 0};
    if (!buffer || capacity < 2)
        return section;
    // The profile function answers capacity - 2 when the section did not fit; the buffer then
    // holds a cut last entry and the end's two terminators.
    section.cut = returned >= capacity - 2;
    size_t limit = section.cut ? capacity : returned + 1;
    if (limit > capacity)
        limit = capacity;
    size_t whole = 0, lastStart = 0;
    bool any = false;
    for (size_t at = 0; at < limit;) {
        size_t length = BoundedLength(buffer + at, limit - at);
        if (length == 0)
            break;
        if (at + length == limit)
            break;    // no terminator within the buffer: never used
        lastStart = at;
        any = true;
        at += length + 1;
        whole = at;
    }
    if (section.cut && any) {
        Entry cutEntry = ReadEntry(buffer + lastStart, whole - lastStart - 1);
        if (cutEntry.kind != KeyOther)
            section.cutNumber = cutEntry.number;
        whole = lastStart;
    }
    section.length = whole;
    return section;
}

TakeoffTrimEntry FindTakeoffTrim(const TakeoffTrimSection& section, const char* flightModel,
                                 const char* title)
{
    TakeoffTrimEntry found = {};
    const bool byFlightModel = flightModel && flightModel[0] != '\0';
    const bool byTitle = title && title[0] != '\0';
    // One walk: which numbers have a flight model, which match the flight model or the title,
    // and where each number's trim is; the lowest numbers win after it.
    NumberSet withFlightModel, flightModelMatches, titleMatches;
    struct Value {
        const char* text;
        size_t length;
    } trims[kMostTakeoffTrimAircraft + 1];
    NumberSet withTrim;
    FirstLines first;
    ForEachEntry(section, [&](const Entry& entry) {
        if (!first.IsFirst(entry))
            return;
        switch (entry.kind) {
        case KeyFlightModel:
            if (entry.valueLength == 0)
                return;
            withFlightModel.Add(entry.number);
            if (byFlightModel && SameFlightModelText(entry.value, entry.valueLength, flightModel))
                flightModelMatches.Add(entry.number);
            return;
        case KeyAircraft:
            if (byTitle && SameTitle(entry.value, entry.valueLength, title))
                titleMatches.Add(entry.number);
            return;
        case KeyTrim:
            withTrim.Add(entry.number);
            trims[entry.number] = {entry.value, entry.valueLength};
            return;
        default:
            return;
        }
    });
    int number = 0;
    for (int n = 1; n <= kMostTakeoffTrimAircraft && number == 0; ++n) {
        if (flightModelMatches.Has(n))
            number = n;
    }
    // An older file's pair, or any entry for an aircraft without flight model.
    for (int n = 1; n <= kMostTakeoffTrimAircraft && number == 0; ++n) {
        if (titleMatches.Has(n) && !(byFlightModel && withFlightModel.Has(n)))
            number = n;
    }
    if (number == 0)
        return found;
    found.found = true;
    found.number = number;
    found.hasFlightModel = withFlightModel.Has(number);
    if (withTrim.Has(number)) {
        found.hasTrim = true;
        size_t length = trims[number].length < sizeof found.trimText - 1 ? trims[number].length
                                                                          : sizeof found.trimText - 1;
        memcpy(found.trimText, trims[number].text, length);
        found.trimText[length] = '\0';
    }
    return found;
}

bool TakeoffTrimDegrees(const TakeoffTrimEntry& entry, double* degrees)
{
    if (!entry.found || !entry.hasTrim)
        return false;
    char value[kValueSize];
    return ValueBeforeComment(entry.trimText, sizeof entry.trimText, value, sizeof value) &&
           ParseStrictDecimal(value, DecimalSign::Taken, degrees);
}

TakeoffTrimSave PlanTakeoffTrimSave(const TakeoffTrimSection& section, const char* flightModel,
                                    const char* title)
{
    TakeoffTrimSave save = {TakeoffTrimSaveKind::InPlace, 0, 0, {}};
    const bool hasFlightModel = flightModel && flightModel[0] != '\0';
    TakeoffTrimEntry entry = FindTakeoffTrim(section, flightModel, title);
    if (entry.found) {
        save.number = entry.number;
    } else if (section.cut) {
        save.kind = TakeoffTrimSaveKind::SectionCut;
        return save;
    } else {
        save.number = FreeNumber(section);
        save.kind = save.number != 0 ? TakeoffTrimSaveKind::NewEntry : TakeoffTrimSaveKind::Full;
        if (save.number == 0)
            return save;
    }
    save.keys[save.keyCount++] = TakeoffTrimKeyTrim;
    save.keys[save.keyCount++] = TakeoffTrimKeyAircraft;
    if (hasFlightModel && !entry.hasFlightModel)
        save.keys[save.keyCount++] = TakeoffTrimKeyFlightModel;
    return save;
}

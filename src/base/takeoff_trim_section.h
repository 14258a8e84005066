// The section of the settings file that keeps each aircraft's take-off trim
// ("[varimond take-off trims]"), read from the text GetPrivateProfileSectionA gives: one entry
// "key=value" after another, each terminated, an empty one at the end.
//
// Each aircraft saved is a numbered triple: FlightModelN (its flight model: the .air file's path
// relative to the simulator's folder, without ".air", as the host gives it), AircraftN (its
// title, for the pilot to read) and TrimN (degrees, "%.4f"). Files of the older version have pairs
// AircraftN/TrimN without FlightModelN. Keys compare without ASCII case, as INI keys do; a value
// is read as a key read gives it (blanks around dropped, then one pair of enclosing quotes, double
// or single). The numbers are 1 to 1000, written without leading zeros: "Trim01", "Trim0" and
// "Trim1001" are no entries (a save never writes them, and "Trim01" beside "Trim1" would be a
// second key of one number), nor are other keys and lines without '='. Of two lines with one key
// (a file edited by hand) the first counts, as for a key read.
//
// Nothing here keeps state or takes memory: the caller owns the buffer, and every answer is made
// by walking it again.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "value_parse.h"

// The most aircraft varimond keeps: a save of a new one is refused when this many are saved.
constexpr int kMostTakeoffTrimAircraft = 1000;
// The three keys of an entry.
enum TakeoffTrimKey : uint8_t { TakeoffTrimKeyFlightModel, TakeoffTrimKeyAircraft, TakeoffTrimKeyTrim };
constexpr int kTakeoffTrimKeyCount = 3;
// Its name, followed by the number in the file: "FlightModel", "Aircraft", "Trim".
const char* TakeoffTrimKeyName(TakeoffTrimKey key);

// The section's buffer: room for 1,000 triples with titles and flight models of 259 characters
// (quoted, when a save had to), trims of up to 24 characters, each entry's terminator, the
// empty entry at the end, and one more character, so that a section that fits never fills it.
constexpr size_t kTakeoffTrimNameLength = 259 + 2;
constexpr size_t kTakeoffTrimTrimLength = 24;
constexpr size_t kTakeoffTrimSectionSize =
    kMostTakeoffTrimAircraft * ((sizeof "FlightModel1000=" - 1 + kTakeoffTrimNameLength + 1) +
                                (sizeof "Aircraft1000=" - 1 + kTakeoffTrimNameLength + 1) +
                                (sizeof "Trim1000=" - 1 + kTakeoffTrimTrimLength + 1)) +
    2;

// The section as read: the entries the buffer holds whole.
struct TakeoffTrimSection {
    const char* text;    // the first entry
    size_t length;       // characters of the whole entries, their terminators included
    // The buffer came back full (the read answered its capacity - 2): the entry at its end may be
    // cut, so it is not used, and any entries of the file after it were not read.
    bool cut;
    // The number of that cut entry's key (for the log), when the key itself reached the buffer
    // whole and is an entry's; else 0.
    int cutNumber;
};

// The view of a buffer of `capacity` characters into which GetPrivateProfileSectionA answered
// `returned`. Nothing past the buffer is read, whatever `returned` says and whether or not the
// text is terminated.
TakeoffTrimSection ViewTakeoffTrimSection(const char* buffer, size_t capacity, size_t returned);

// The entry of one aircraft, as the lookup found it.
struct TakeoffTrimEntry {
    bool found;
    int number;
    // FlightModelN is there and not empty. False for an older file's pair, which a save of this
    // aircraft makes its own by adding FlightModelN; and for the entry of an aircraft without a
    // flight model, which is saved without one.
    bool hasFlightModel;
    bool hasTrim;    // TrimN is there (its first line)
    // TrimN's value as a key read gives it, cut to kValueReadSize - 1 characters (a longer one
    // then fills it, which the degrees reading refuses as a cut read).
    char trimText[kValueReadSize];
};

// The entry of the aircraft with this flight model text and title:
//  1. the lowest-numbered FlightModelN equal to the flight model, whole text, '/' and '\' alike,
//     ASCII letter case ignored (a flight model that begins with another's is another aircraft);
//  2. else the lowest-numbered AircraftN equal to the title, exactly as the file keeps titles
//     (control characters as '?'), whose number has no FlightModelN (an older file's pair);
//  3. an aircraft without a flight model (empty text) is keyed by its title alone: the
//     lowest-numbered AircraftN equal to the title, with or without FlightModelN, so that such an
//     aircraft finds the entry it saved even after one with a flight model took that title's pair.
// An empty title finds nothing by title. Not found: `found` false, number 0.
TakeoffTrimEntry FindTakeoffTrim(const TakeoffTrimSection& section, const char* flightModel,
                                 const char* title);

// The take-off trim of an entry, read as the module reads it: its value without a comment
// (ValueBeforeComment), then ParseStrictDecimal, the sign taken. False when the entry has no TrimN
// or its value is refused; *degrees is then not written.
bool TakeoffTrimDegrees(const TakeoffTrimEntry& entry, double* degrees);

// What a save of an aircraft's take-off trim does.
enum class TakeoffTrimSaveKind : uint8_t {
    InPlace,       // the aircraft's entry, found among the entries read, gets the trim
    // The lowest free number becomes the aircraft's: one with neither AircraftN nor FlightModelN
    // (of any value; a TrimN alone is no entry, and is overwritten).
    NewEntry,
    Full,          // a new aircraft, and kMostTakeoffTrimAircraft are saved: nothing written
    SectionCut,    // a new aircraft, and the section is longer than varimond reads: nothing
                   // written, since an unread entry may hold any number (this aircraft's too)
};

// A save: the number and the keys to write, in the order to write them. Each write replaces the
// key's first line or adds one, so every state a save failing part-way leaves reads as it did, as
// no entry, or as this aircraft's entry with its new trim: TrimN first (alone it is no entry),
// then AircraftN (with TrimN, a pair of this title), then FlightModelN when the entry has none
// and the aircraft has one. A save in place writes its own number's keys only.
struct TakeoffTrimSave {
    TakeoffTrimSaveKind kind;
    int number;    // InPlace and NewEntry; else 0
    int keyCount;  // 0 when nothing is written
    TakeoffTrimKey keys[kTakeoffTrimKeyCount];
};
// The save of the take-off trim of the aircraft with this flight model text (empty: none) and
// title (as the file keeps it), as FindTakeoffTrim finds it.
TakeoffTrimSave PlanTakeoffTrimSave(const TakeoffTrimSection& section, const char* flightModel,
                                    const char* title);

// The script's timeline: from the timeline command on, one line per tick (elevator, trim, the
// events sent) and per input (the script line, then what it caused), and a CSV row per tick for
// plotting, whose last column holds the inputs given since the tick before.
#pragma once
#include <stddef.h>

#include <string>

#include "script_state.h"

// One tick; on the timeline a line with elevator, trim and what was sent, and a CSV row.
void ScriptTick(Script& script);

// How much the host had recorded at a moment, to print what came after.
struct RecordCounts {
    size_t events;
    size_t texts;
    size_t notifications;
};
RecordCounts CountRecords();
// What the host recorded since then, a line each under the input or tick that caused it: events
// passed on to the simulator, events sent, texts shown.
void PrintNewRecords(const RecordCounts& since);

// An input on the timeline: its script line (not blank) now, and on the CSV, without its leading
// blanks, on the row of the next tick.
void TimelineInput(Script& script, const std::string& line);

bool TimelineCommand(Script& script, const std::string& command, Words& words);

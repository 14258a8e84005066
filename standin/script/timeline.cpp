/*
 * Prints the script's timeline and writes its CSV. CountRecords takes the sizes of the host's
 * recorded lists, and PrintNewRecords prints what was added after such a snapshot. ScriptTick runs
 * one host tick and, on the timeline, prints its line and writes a CSV row. TimelineInput echoes a
 * script line and collects it for the next tick's row. TimelineCommand opens the CSV and turns the
 * timeline on; all of its state lives in the Script.
 */
#include "timeline.h"

#include <stdio.h>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr char kCausedIndent[] = "                 -> ";

double Degrees(double radians) { return radians * 180.0 / kPi; }

// A CSV field: quoted when it holds a comma or a quote.
std::string CsvField(const std::string& text)
{
    // Text without a comma or quote stays as it is. Otherwise each quote is doubled and the whole
    // is quoted: a, "b" becomes "a, ""b""".
    if (text.find_first_of(",\"") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace

RecordCounts CountRecords()
{
    const standin::Records& records = standin::Recorded();
    return {records.events.size(), records.texts.size(), records.notifications.size()};
}

void PrintNewRecords(const RecordCounts& since)
{
    const char* indent = kCausedIndent;
    const standin::Records& records = standin::Recorded();
    // Only event notifications are printed; notifications of other kinds are skipped.
    for (size_t i = since.notifications; i < records.notifications.size(); ++i) {
        const standin::NotificationSeen& seen = records.notifications[i];
        if (seen.kind == NotifyEvent)
            printf("%sevent %d passed to the simulator\n", indent, seen.code);
    }
    for (size_t i = since.events; i < records.events.size(); ++i) {
        const standin::SentEvent& sent = records.events[i];
        // The trim after the event is kept in radians and printed in degrees.
        printf("%s%s %d, trim now %+.3f deg\n", indent, standin::EventName(sent.event), sent.value,
               Degrees(sent.trimAfter));
    }
    for (size_t i = since.texts; i < records.texts.size(); ++i)
        printf("%son screen: \"%s\"\n", indent, records.texts[i].text.c_str());
}

void ScriptTick(Script& script)
{
    if (!script.timeline) {
        standin::Tick();
        return;
    }
    RecordCounts before = CountRecords();
    standin::Tick();
    ++script.tickNumber;
    // The time comes from the tick count, not from a clock: tick 20 at 0.05 s per tick prints 1.00
    // s.
    double seconds = script.tickNumber * script.secondsPerTick;
    double elevator = Degrees(standin::Variable(VarElevatorDeflection));
    double trim = Degrees(standin::Variable(VarTrimDeflection));
    const standin::Records& records = standin::Recorded();
    std::string sent;
    for (size_t i = before.events; i < records.events.size(); ++i) {
        const standin::SentEvent& event = records.events[i];
        sent += std::string(standin::EventName(event.event)) + " " + std::to_string(event.value);
    }
    printf("tick %4d %6.2f s  elevator %+6.2f  trim %+7.3f  %s\n", script.tickNumber, seconds,
           elevator, trim, sent.c_str());
    // The tick's own notifications are not listed: only its events and texts.
    PrintNewRecords({before.events, before.texts, records.notifications.size()});
    if (script.timelineCsv) {
        fprintf(script.timelineCsv, "%d,%.3f,%.4f,%.4f,%s,%s\n", script.tickNumber, seconds,
                elevator, trim, sent.c_str(), CsvField(script.inputsSinceTick).c_str());
        // Flushed every row, so the CSV holds every tick even if the run stops early.
        fflush(script.timelineCsv);
    }
    // Cleared so that the next row holds only the inputs given after this tick.
    script.inputsSinceTick.clear();
}

void TimelineInput(Script& script, const std::string& line)
{
    printf("               %s\n", line.c_str());
    size_t first = line.find_first_not_of(" \t");
    // RunScriptLine calls this only for lines with a non-blank character, so first is never npos
    // here.
    script.inputsSinceTick += (script.inputsSinceTick.empty() ? "" : "; ") + line.substr(first);
}

bool TimelineCommand(Script& script, const std::string&, Words& words)
{
    std::string path;
    double milliseconds = 50;
    // Without a second number the tick stays 50 ms.
    words >> path >> milliseconds;
    script.timelineCsv = fopen(path.c_str(), "w");
    if (!script.timelineCsv)
        return false;
    fprintf(script.timelineCsv, "tick,seconds,elevator_deg,trim_deg,sent,input\n");
    script.secondsPerTick = milliseconds / 1000.0;
    // The host interval takes whole milliseconds: 12.5 becomes 12, while secondsPerTick keeps
    // 0.0125.
    standin::SetTickInterval(static_cast<uint32_t>(milliseconds));
    script.timeline = true;
    return true;
}

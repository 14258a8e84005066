/*
 * Holds the one Records instance behind Recorded(), the recording switch (on at start) and the
 * trace stream with its start tick; Trace writes nothing until SetTrace gives it a stream.
 */
#include "records.h"

#include <stdarg.h>

#include "../src/base/host_protocol.h"

namespace standin {
namespace {

Records records;
bool recording = true;
FILE* trace = nullptr;
DWORD traceStart = 0;

}  // namespace

Records& Recorded() { return records; }
// Resets every field, including the counters kept while recording is off.
void ClearRecords() { records = Records(); }
void SetRecording(bool on) { recording = on; }
bool Recording() { return recording; }

const char* EventName(int32_t event)
{
    switch (event) {
    case EventTrimDown: return "EventTrimDown";
    case EventTrimUp: return "EventTrimUp";
    case EventTrimSet: return "EventTrimSet";
    case EventTrimHoldSet: return "EventTrimHoldSet";
    default: return "event";
    }
}

void SetTrace(FILE* stream)
{
    trace = stream;
    traceStart = GetTickCount();
}

void StartTraceClock()
{
    if (!traceStart)
        traceStart = GetTickCount();
}

void Trace(const char* format, ...)
{
    if (!trace)
        return;
    // Unsigned DWORD subtraction gives the right elapsed time even after GetTickCount wraps.
    fprintf(trace, "[%6lu ms] ", static_cast<unsigned long>(GetTickCount() - traceStart));
    va_list arguments;
    va_start(arguments, format);
    vfprintf(trace, format, arguments);
    va_end(arguments);
    fputc('\n', trace);
    fflush(trace);
}

}  // namespace standin

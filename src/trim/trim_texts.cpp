#include "trim_texts.h"

#include <math.h>
#include <string.h>

#include "../base/text.h"

namespace {

// start, middle and end into the text, the middle cut so that start and end fit whole.
void JoinCuttingMiddle(char* text, size_t capacity, const char* start, const char* middle,
                       const char* end)
{
    if (capacity == 0)
        return;
    size_t used = strlen(start) + strlen(end);
    size_t room = capacity - 1 > used ? capacity - 1 - used : 0;
    FormatText(text, capacity, "%s%.*s%s", start, static_cast<int>(room), middle ? middle : "",
               end);
}

// A name into at most `room` characters: whole when it fits, else its start and its end around
// "...", so that two long names that differ only in their middle or end stay told apart.
void CutInMiddle(char* text, size_t capacity, const char* name, size_t room)
{
    if (!name)
        name = "";
    size_t length = strlen(name);
    if (length <= room) {
        FormatText(text, capacity, "%s", name);
        return;
    }
    if (room < 5) {
        FormatText(text, capacity, "%.*s", static_cast<int>(room), name);
        return;
    }
    size_t head = (room - 3 + 1) / 2;
    size_t tail = room - 3 - head;
    FormatText(text, capacity, "%.*s...%s", static_cast<int>(head), name, name + length - tail);
}

}  // namespace

void FormatDegreesAndDirection(char* text, size_t capacity, double degrees)
{
    char number[32];
    FormatText(number, sizeof number, "%.2f", fabs(degrees));
    if (strcmp(number, "0.00") == 0)
        FormatText(text, capacity, "0.00 deg");
    else
        FormatText(text, capacity, "%s deg %s", number, degrees > 0.0 ? "nose up" : "nose down");
}

void FormatTrimPosition(char* text, size_t capacity, double degrees)
{
    char trim[48];
    FormatDegreesAndDirection(trim, sizeof trim, degrees);
    FormatText(text, capacity, "Varimond: Trim %s", trim);
}

void FormatTakeoffTrimSaved(char* text, size_t capacity, const char* title, double degrees,
                            bool saved)
{
    char ending[80];
    FormatDegreesAndDirection(ending, sizeof ending, degrees);
    char whole[96];
    FormatText(whole, sizeof whole, " is %s%s", ending, saved ? "" : ", not saved");
    JoinCuttingMiddle(text, capacity, "Varimond: Take-off trim for ", title, whole);
}

void FormatCaptureResult(char* text, size_t capacity, const char* buttonTitle, int buttonIndex,
                         const char* stickName, bool saved)
{
    if (!stickName)
        stickName = "";
    if (saved) {
        char name[128];
        FormatText(name, sizeof name, "Button #%d on joystick %s", buttonIndex, stickName);
        FormatText(text, capacity, "Varimond: %s is %s", buttonTitle, name);
        return;
    }
    char start[128];
    FormatText(start, sizeof start, "Varimond: %s is Button #%d on joystick ", buttonTitle,
               buttonIndex);
    JoinCuttingMiddle(text, capacity, start, stickName, ", not saved");
}

void FormatCapturePrompt(char* text, size_t capacity, const char* buttonTitle)
{
    FormatText(text, capacity, "Varimond: Press %s on Joystick, ESC to cancel", buttonTitle);
}

void FormatButtonTaken(char* text, size_t capacity, const char* otherTitle)
{
    FormatText(text, capacity, "Varimond: That button is the %s", otherTitle);
}

void FormatButtonsMet(char* text, size_t capacity, const char* buttonTitle, const char* keeperTitle)
{
    FormatText(text, capacity, "Varimond: %s is the %s: choose another", buttonTitle, keeperTitle);
}

void FormatTakeoffRun(char* text, size_t capacity, RunTargetReason reason, const char* title,
                      double degrees, bool landed)
{
    if (reason == RunTargetReason::Saved) {
        char trim[48];
        FormatDegreesAndDirection(trim, sizeof trim, degrees);
        FormatText(text, capacity, landed ? "Varimond: Take-off trim set: %s"
                                          : "Varimond: Take-off trim: running to %s",
                   trim);
        return;
    }
    const char* start = reason == RunTargetReason::NoneSaved ? "Varimond: No take-off trim saved for "
                                                             : "Varimond: Take-off trim of ";
    const char* why = reason == RunTargetReason::NoneSaved    ? ""
                      : reason == RunTargetReason::NotANumber ? " is not a number"
                                                              : " not read (the settings file "
                                                                "holds more than varimond reads)";
    char ending[128];
    FormatText(ending, sizeof ending, "%s: %s", why,
               landed ? "trim set to neutral" : "running to neutral");
    JoinCuttingMiddle(text, capacity, start, title && title[0] ? title : "this aircraft", ending);
}

void FormatTakeoffRunStopped(char* text, size_t capacity, double degrees)
{
    char trim[48];
    FormatDegreesAndDirection(trim, sizeof trim, degrees);
    FormatText(text, capacity, "Varimond: Take-off trim run stopped at %s", trim);
}

void FormatMissingSticks(char* text, size_t capacity, const MissingStick* sticks, int count)
{
    if (capacity == 0)
        return;
    // What the clauses take without their names, and so the room left for the names.
    size_t fixed = strlen("Varimond: ");
    size_t lengths[kMostMissingSticks];
    int sized = count < kMostMissingSticks ? count : kMostMissingSticks;
    for (int i = 0; i < sized; ++i) {
        const MissingStick& stick = sticks[i];
        fixed += i > 0 ? 2 : 0;
        for (int t = 0; t < stick.titleCount; ++t)
            fixed += strlen(stick.titles[t]) + (t == 0 ? 0 : t + 1 < stick.titleCount ? 2 : 5);
        fixed += strlen(" joystick \"\"") +
                 strlen(stick.beyondTable ? " is not among the first 8" : " is not attached");
        lengths[i] = stick.name ? strlen(stick.name) : 0;
    }
    // The room is shared out: each name takes what it needs up to an equal share of what is left,
    // shortest first, so that short names stay whole and long ones are cut alike.
    size_t room = capacity - 1 > fixed ? capacity - 1 - fixed : 0;
    size_t rooms[kMostMissingSticks];
    bool given[kMostMissingSticks] = {};
    for (int left = sized; left > 0; --left) {
        int shortest = -1;
        for (int i = 0; i < sized; ++i) {
            if (!given[i] && (shortest < 0 || lengths[i] < lengths[shortest]))
                shortest = i;
        }
        size_t share = room / static_cast<size_t>(left);
        rooms[shortest] = lengths[shortest] < share ? lengths[shortest] : share;
        given[shortest] = true;
        room -= rooms[shortest];
    }
    FormatText(text, capacity, "Varimond: ");
    for (int i = 0; i < sized; ++i) {
        const MissingStick& stick = sticks[i];
        if (i > 0)
            AppendText(text, capacity, "; ");
        for (int t = 0; t < stick.titleCount; ++t) {
            if (t > 0)
                AppendText(text, capacity, t + 1 < stick.titleCount ? ", " : " and ");
            AppendText(text, capacity, stick.titles[t]);
        }
        char name[kTrimNameSize];
        CutInMiddle(name, sizeof name, stick.name, rooms[i]);
        AppendText(text, capacity, " joystick \"");
        AppendText(text, capacity, name);
        AppendText(text, capacity,
                   stick.beyondTable ? "\" is not among the first 8" : "\" is not attached");
    }
}

void FormatTriggerByDefault(char* text, size_t capacity, const char* buttonTitle,
                            const char* stickName)
{
    char start[128];
    FormatText(start, sizeof start, "Varimond: The %s is the trigger (Button #0 on joystick ",
               buttonTitle);
    const char ending[] = "): choose yours in Modules > Varimond > Settings...";
    size_t used = strlen(start) + strlen(ending);
    char name[kTrimNameSize];
    CutInMiddle(name, sizeof name, stickName, capacity - 1 > used ? capacity - 1 - used : 0);
    FormatText(text, capacity, "%s%s%s", start, name, ending);
}

/*
 * Builds the texts the trim shows on the simulator's screen, in the settings dialog or in the log,
 * each written into a caller's buffer of a given capacity. A TextForm picks between the screen
 * form, which puts the module's name in front, and the dialog form. Where an aircraft's title or a
 * joystick's name can be long, the fixed words are measured first and only the name is cut, by
 * JoinCuttingMiddle or CutInMiddle. The fixed words are therefore kept whenever they fit. Degrees
 * are written through FormatDegreesAndDirection, which turns the sign into nose up or nose down.
 */
#include "trim_texts.h"

#include <math.h>
#include <string.h>

#include "../base/text.h"
#include "../joystick/stick_names.h"

namespace {

// start, middle and end into the text, the middle cut so that start and end fit whole.
void JoinCuttingMiddle(char* text, size_t capacity, const char* start, const char* middle,
                       const char* end)
{
    // A zero capacity leaves no room even for the terminator, and capacity - 1 below needs at
    // least 1.
    if (capacity == 0)
        return;
    size_t used = strlen(start) + strlen(end);
    // The middle gets what is left after start, end and the terminator. A capacity of 30 with a
    // 20-character start and a 5-character end leaves 4. If start and end alone fill the buffer,
    // the middle gets nothing.
    size_t room = capacity - 1 > used ? capacity - 1 - used : 0;
    FormatText(text, capacity, "%s%.*s%s", start, static_cast<int>(room), middle ? middle : "",
               end);
}

// A name into at most `room` characters: whole when it fits, else its start and its end around
// "...", so that two long names that differ only in their middle or end stay told apart.
void CutInMiddle(char* text, size_t capacity, const char* name, size_t room)
{
    // A null name is treated as an empty one.
    if (!name)
        name = "";
    size_t length = strlen(name);
    if (length <= room) {
        FormatText(text, capacity, "%s", name);
        return;
    }
    // Below 5 characters there is no room for "..." with a character on each side, so the name is
    // simply cut at its end.
    if (room < 5) {
        FormatText(text, capacity, "%.*s", static_cast<int>(room), name);
        return;
    }
    // Three characters go to the dots, and the head takes the odd one. A room of 10 on a
    // 20-character name gives a head of 4 and a tail of 3: 4 + 3 + 3 = 10.
    size_t head = (room - 3 + 1) / 2;
    size_t tail = room - 3 - head;
    FormatText(text, capacity, "%.*s...%s", static_cast<int>(head), name, name + length - tail);
}

// The module's name before a text on the simulator's screen; the dialog's line goes without.
const char* Prefix(TextForm form)
{
    return form == TextForm::Screen ? "Varimond: " : "";
}

// How a stick past the sticks read is said: "is not among the first 8".
void FormatBeyondTable(char* text, size_t capacity)
{
    FormatText(text, capacity, "is not among the first %d", kMaxJoysticks);
}

}  // namespace

void FormatDegreesAndDirection(char* text, size_t capacity, double degrees)
{
    char number[32];
    // The magnitude is printed first and compared as text. A value that rounds to 0.00, such as
    // -0.004, therefore shows no direction.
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

// Only the dialog's prompt offers Delete for none. The screen's prompt names the module and offers
// ESC alone.
void FormatCapturePrompt(char* text, size_t capacity, TextForm form, const char* buttonTitle)
{
    if (form == TextForm::Screen)
        FormatText(text, capacity, "Varimond: Press %s on Joystick, ESC to cancel", buttonTitle);
    else
        FormatText(text, capacity, "Press the %s on a joystick (Esc cancels, Delete for none)",
                   buttonTitle);
}

void FormatButtonTaken(char* text, size_t capacity, TextForm form, const char* otherTitle)
{
    FormatText(text, capacity, "%sThat button is the %s%s", Prefix(form), otherTitle,
               form == TextForm::Dialog ? ": press another" : "");
}

void FormatNoJoystick(char* text, size_t capacity, TextForm form)
{
    FormatText(text, capacity, "%sNo joystick found", Prefix(form));
}

void FormatCaptureResult(char* text, size_t capacity, const char* buttonTitle, ButtonCode code,
                         const char* stickName, bool saved)
{
    if (saved) {
        char name[128];    // as ever: a long stick's name cut here
        FormatButtonName(name, sizeof name, code, stickName);
        FormatText(text, capacity, "Varimond: %s is %s", buttonTitle, name);
        return;
    }
    // When the button was not saved, only the button's name is cut, so the ", not saved" ending is
    // kept whenever the prefix and the ending fit.
    char name[kTrimNameSize + 64];
    FormatButtonName(name, sizeof name, code, stickName);
    char start[128];
    FormatText(start, sizeof start, "Varimond: %s is ", buttonTitle);
    JoinCuttingMiddle(text, capacity, start, name, ", not saved");
}

void FormatButtonsMet(char* text, size_t capacity, const char* buttonTitle, const char* keeperTitle)
{
    FormatText(text, capacity, "Varimond: %s is the %s: choose another", buttonTitle, keeperTitle);
}

void FormatTakeoffTrimSaved(char* text, size_t capacity, TextForm form, const char* title,
                            double degrees, bool saved)
{
    char ending[80];
    FormatDegreesAndDirection(ending, sizeof ending, degrees);
    char whole[96];
    // The degrees and the not-saved remark form the ending, so only the aircraft's title is cut
    // when the text is too long.
    FormatText(whole, sizeof whole, " is %s%s", ending, saved ? "" : ", not saved");
    char start[48];
    FormatText(start, sizeof start, "%sTake-off trim for ", Prefix(form));
    JoinCuttingMiddle(text, capacity, start, title, whole);
}

void FormatNoAircraftToSave(char* text, size_t capacity, TextForm form)
{
    FormatText(text, capacity, "%sNo aircraft to save a take-off trim for", Prefix(form));
}

void FormatNoLimitToSave(char* text, size_t capacity, TextForm form)
{
    FormatText(text, capacity, "%sThis aircraft has no elevator trim limit: no take-off trim saved",
               Prefix(form));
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
    // Any reason other than NoneSaved and NotANumber takes the wording about a settings file that
    // was read only in part. A null or empty title becomes "this aircraft". The ending says the
    // trim was set to neutral when landed, and that it is running there otherwise.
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

void FormatTakeoffRunPaused(char* text, size_t capacity)
{
    FormatText(text, capacity, "Varimond: Take-off trim run paused: the simulator holds the trim");
}

void FormatNoLimitToRun(char* text, size_t capacity)
{
    FormatText(text, capacity,
               "Varimond: This aircraft has no elevator trim limit: no take-off trim run");
}

void FormatNoLimitToSwitch(char* text, size_t capacity)
{
    FormatText(text, capacity,
               "Varimond: This aircraft has no elevator trim limit: the trim switch does nothing");
}

void FormatMissingSticks(char* text, size_t capacity, const MissingStick* sticks, int count)
{
    if (capacity == 0)
        return;
    // What the clauses take without their names, and so the room left for the names.
    char beyond[48];
    FormatBeyondTable(beyond, sizeof beyond);
    // fixed counts every character except the names. That is the prefix and "; " between sticks.
    // It is also each stick's titles with their joiners: nothing before the first, ", " (2) in the
    // middle and " and " (5) before the last. The quotes, the spaces and the closing clause are
    // counted too.
    size_t fixed = strlen("Varimond: ");
    size_t lengths[kMostMissingSticks];
    // Only the first kMostMissingSticks sticks are written, because lengths and rooms hold no
    // more.
    int sized = count < kMostMissingSticks ? count : kMostMissingSticks;
    for (int i = 0; i < sized; ++i) {
        const MissingStick& stick = sticks[i];
        fixed += i > 0 ? 2 : 0;
        for (int t = 0; t < stick.titleCount; ++t)
            fixed += strlen(stick.titles[t]) + (t == 0 ? 0 : t + 1 < stick.titleCount ? 2 : 5);
        fixed += strlen(" joystick \"\" ") + strlen(stick.beyondTable ? beyond : "is not attached");
        lengths[i] = stick.name ? strlen(stick.name) : 0;
    }
    // The room is shared out: each name takes what it needs up to an equal share of what is left,
    // shortest first, so that short names stay whole and long ones are cut alike.
    size_t room = capacity - 1 > fixed ? capacity - 1 - fixed : 0;
    size_t rooms[kMostMissingSticks];
    bool given[kMostMissingSticks] = {};
    // Example: a room of 20 for names of 4, 30 and 30 characters. The 4 goes first with a share of
    // 6 and takes 4, leaving 16. Each 30 then gets 8: 16 / 2, then 8 / 1.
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
        // Each name is cut to its share, so the parts appended below are written in the same order
        // as they were counted above.
        CutInMiddle(name, sizeof name, stick.name, rooms[i]);
        AppendText(text, capacity, " joystick \"");
        AppendText(text, capacity, name);
        AppendText(text, capacity, "\" ");
        AppendText(text, capacity, stick.beyondTable ? beyond : "is not attached");
    }
}

void FormatTriggerByDefault(char* text, size_t capacity, const char* buttonTitle,
                            ButtonCode code, const char* stickName)
{
    char start[128];
    FormatText(start, sizeof start, "Varimond: The %s is the trigger (", buttonTitle);
    const char ending[] = "): choose yours in Modules > Varimond > Settings...";
    // The button's name takes what the rest leaves, its stick's name cut in the middle.
    char probe[64];
    // Formatting with a one-character stick name measures the button's name without its stick; the
    // - 1 removes that character. The stick's name then gets whatever is left.
    FormatButtonName(probe, sizeof probe, code, "?");
    size_t used = strlen(start) + strlen(probe) - 1 + strlen(ending);
    char stick[kTrimNameSize];
    // The guard keeps capacity - 1 - used from wrapping when the fixed parts already fill the
    // buffer. The stick's name then gets no room.
    CutInMiddle(stick, sizeof stick, stickName, capacity - 1 > used ? capacity - 1 - used : 0);
    char name[kTrimNameSize + 64];
    FormatButtonName(name, sizeof name, code, stick);
    FormatText(text, capacity, "%s%s%s", start, name, ending);
}

void FormatTriggerByDefaultLog(char* line, size_t capacity, const char* buttonTitle,
                               ButtonCode code, const char* stickName)
{
    char name[kTrimNameSize + 64];
    FormatButtonName(name, sizeof name, code, stickName);
    FormatText(line, capacity,
               "The %s is the trigger (%s): choose yours in Modules > Varimond > Settings...",
               buttonTitle, name);
}

void FormatNoLimitLog(char* line, size_t capacity)
{
    FormatText(line, capacity,
               "No usable elevator trim limit: trim keys and wheel left to the simulator");
}

// The log writes signed degrees with %.2f, without the nose up or nose down words the screen texts
// use.
void FormatRunFromLog(char* line, size_t capacity, double fromDegrees, double toDegrees)
{
    FormatText(line, capacity, "Take-off trim run from %.2f deg to %.2f deg", fromDegrees,
               toDegrees);
}

void FormatRunEndedLog(char* line, size_t capacity, double degrees, const char* why)
{
    FormatText(line, capacity, "Take-off trim run ended at %.2f deg: %s", degrees, why);
}

void FormatSectionCutLog(char* line, size_t capacity, const char* settingsPath, int cutNumber)
{
    // A positive number names the first entry that was not read. Zero or less only says that the
    // cut fell after the last whole entry.
    if (cutNumber > 0)
        FormatText(line, capacity,
                   "Take-off trims: %s holds more than varimond reads: nothing read from number %d "
                   "on", settingsPath, cutNumber);
    else
        FormatText(line, capacity,
                   "Take-off trims: %s holds more than varimond reads: nothing read after the "
                   "last whole entry", settingsPath);
}

void FormatTakeoffTrimNotANumberLog(char* line, size_t capacity, const char* title,
                                    const char* text)
{
    FormatText(line, capacity, "Take-off trim of %s is not a number of degrees: \"%s\" not used",
               title, text);
}

void FormatTakeoffTrimSavedLog(char* line, size_t capacity, const char* title, double degrees)
{
    // Four decimals keep more of the saved value in the log than the two the screen shows.
    FormatText(line, capacity, "Take-off trim for %s saved: %.4f deg", title, degrees);
}

void FormatNotSavedLog(char* line, size_t capacity, const char* settingsPath, const char* what)
{
    FormatText(line, capacity, "Cannot write %s: the %s is not saved", settingsPath, what);
}

void FormatNoRoomLog(char* line, size_t capacity, int most, const char* title)
{
    FormatText(line, capacity,
               "Take-off trims: %d aircraft saved, the most varimond keeps: %s not saved", most,
               title);
}

void FormatSectionCutNotSavedLog(char* line, size_t capacity, const char* settingsPath,
                                 const char* title)
{
    FormatText(line, capacity, "Take-off trims: %s holds more than varimond reads: %s not saved",
               settingsPath, title);
}

void FormatNoJoystickLog(char* line, size_t capacity, const char* buttonTitle)
{
    FormatText(line, capacity, "No joystick found: %s... starts no capture", buttonTitle);
}

void FormatButtonInUseLog(char* line, size_t capacity, const char* logTitle, ButtonCode code,
                          const char* stickName)
{
    // No button is logged as "none", without a button name or a joystick name.
    if (code == kNoButton) {
        FormatText(line, capacity, "%s: none", logTitle);
        return;
    }
    char name[kTrimNameSize + 64];
    FormatButtonName(name, sizeof name, code, stickName);
    FormatText(line, capacity, "%s is %s", logTitle, name);
}

void FormatMissingStickLog(char* line, size_t capacity, const char* logTitle, const char* stickName,
                           bool beyondTable, const char* lowerTitle)
{
    char beyond[48];
    FormatBeyondTable(beyond, sizeof beyond);
    // The " joysticks" tail completes the "is not among the first" clause in the log's wording,
    // where the screen's text ends at the number.
    FormatText(line, capacity, "%s's joystick \"%s\" %s%s: no %s", logTitle, stickName,
               beyondTable ? beyond : "is not attached", beyondTable ? " joysticks" : "",
               lowerTitle);
}

void FormatButtonsMetLog(char* line, size_t capacity, const char* logTitle, const char* keeperTitle,
                         ButtonCode code, const char* stickName, const char* lowerTitle)
{
    char name[kTrimNameSize + 64];
    FormatButtonName(name, sizeof name, code, stickName);
    FormatText(line, capacity, "%s is the %s (%s): no %s", logTitle, keeperTitle, name, lowerTitle);
}

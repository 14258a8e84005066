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

void FormatMissingStick(char* text, size_t capacity, const char* buttonTitle,
                        const char* stickName, bool beyondTable)
{
    char start[64];
    FormatText(start, sizeof start, "Varimond: %s joystick \"", buttonTitle);
    JoinCuttingMiddle(text, capacity, start, stickName,
                      beyondTable ? "\" is not among the first 8" : "\" is not attached");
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

#include "trim_texts.h"

#include <string.h>

#include "../base/text.h"

void FormatTrimPosition(char* text, size_t capacity, double degrees)
{
    FormatText(text, capacity, "Varimond: Trim %+.2f deg", degrees);
}

void FormatCaptureResult(char* text, size_t capacity, const char* buttonTitle, int buttonIndex,
                         const char* stickName, bool saved)
{
    if (capacity == 0)
        return;
    if (!stickName)
        stickName = "";
    if (saved) {
        char name[128];
        FormatText(name, sizeof name, "Button #%d on joystick %s", buttonIndex, stickName);
        FormatText(text, capacity, "Varimond: %s is %s", buttonTitle, name);
        return;
    }
    const char kEnding[] = ", not saved";
    char start[128];
    FormatText(start, sizeof start, "Varimond: %s is Button #%d on joystick ", buttonTitle,
               buttonIndex);
    size_t used = strlen(start) + strlen(kEnding);
    size_t room = capacity - 1 > used ? capacity - 1 - used : 0;
    FormatText(text, capacity, "%s%.*s%s", start, static_cast<int>(room), stickName, kEnding);
}

/*
 * Reads and answers message boxes on the thread whose call to WatchMessageBoxes set the hook. Its
 * CBT hook sees each window about to be activated, and IsMessageBox keeps only the boxes USER32
 * built. ReadBoxChild collects their text, icon and visible standard buttons, and BoxStyle turns
 * these back into MB_* flags for Records::boxes. A posted WM_COMMAND then presses OK, else Yes,
 * else Cancel.
 */
#include "message_boxes.h"

#include <windows.h>

#include <string.h>

#include <string>

#include "records.h"

namespace standin {
namespace {

// Null until the hook is set; a failed SetWindowsHookExA leaves it null, so the next
// WatchMessageBoxes tries again.
HHOOK boxHook = nullptr;

struct BoxReading {
    std::string text;
    HICON icon = nullptr;
    // Indexed by control ID: the standard IDs IDOK through IDCONTINUE are 1 to 11, so 12 entries
    // hold them all.
    bool buttons[12] = {};
};

BOOL CALLBACK ReadBoxChild(HWND child, LPARAM context)
{
    BoxReading& reading = *reinterpret_cast<BoxReading*>(context);
    char className[32] = "";
    GetClassNameA(child, className, sizeof className);
    int id = GetDlgCtrlID(child);
    if (lstrcmpiA(className, "Button") == 0) {
        if (id > 0 && id < 12 && IsWindowVisible(child))
            reading.buttons[id] = true;
    } else if (lstrcmpiA(className, "Static") == 0) {
        LONG style = GetWindowLongA(child, GWL_STYLE);
        if ((style & SS_TYPEMASK) == SS_ICON) {
            reading.icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
        } else {
            char text[1024] = "";
            GetWindowTextA(child, text, sizeof text);
            // Empty statics are skipped, so one met later cannot erase the message text; of
            // several non-empty ones the last enumerated wins.
            if (text[0])
                reading.text = text;
        }
    }
    return TRUE;
}

uint32_t BoxStyle(const BoxReading& reading)
{
    uint32_t style = MB_OK;
    const bool* b = reading.buttons;
    // Larger sets are tested first: a box with Yes, No and Cancel would otherwise read back as
    // MB_YESNO. No match leaves MB_OK.
    if (b[IDABORT] && b[IDRETRY] && b[IDIGNORE]) style = MB_ABORTRETRYIGNORE;
    else if (b[IDYES] && b[IDNO] && b[IDCANCEL]) style = MB_YESNOCANCEL;
    else if (b[IDYES] && b[IDNO]) style = MB_YESNO;
    else if (b[IDRETRY] && b[IDCANCEL]) style = MB_RETRYCANCEL;
    else if (b[IDOK] && b[IDCANCEL]) style = MB_OKCANCEL;
    struct { LPCSTR id; uint32_t flag; } icons[] = {
        {IDI_HAND, MB_ICONHAND}, {IDI_QUESTION, MB_ICONQUESTION},
        {IDI_EXCLAMATION, MB_ICONEXCLAMATION}, {IDI_ASTERISK, MB_ICONASTERISK}};
    for (const auto& icon : icons) {
        // Matched by handle against LoadIconA's predefined icons; the null test keeps a box
        // without an icon from matching a failed LoadIconA. Example: Yes and No with the question
        // icon give MB_YESNO | MB_ICONQUESTION.
        if (reading.icon && reading.icon == LoadIconA(nullptr, icon.id))
            style |= icon.flag;
    }
    return style;
}

LRESULT CALLBACK BoxHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        HWND box = reinterpret_cast<HWND>(wParam);
        if (IsMessageBox(box)) {
            BoxReading reading;
            EnumChildWindows(box, ReadBoxChild, reinterpret_cast<LPARAM>(&reading));
            char caption[260] = "";
            GetWindowTextA(box, caption, sizeof caption);
            MessageBoxSeen seen = {reading.text, caption, BoxStyle(reading)};
            Recorded().boxes.push_back(seen);
            Trace("message box \"%s\" caption \"%s\" style 0x%x", seen.text.c_str(),
                  seen.caption.c_str(), seen.style);
            // Answered like a pilot would: OK (or the first button there is).
            int answer = reading.buttons[IDOK] ? IDOK : reading.buttons[IDYES] ? IDYES : IDCANCEL;
            // Posted rather than sent, so the click reaches the box through its own modal loop
            // after the hook returns; lParam holds the button's handle as a real click would.
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(box, answer)));
        }
    }
    // Passed on for every code, so other hooks on the thread still see each event.
    return CallNextHookEx(boxHook, code, wParam, lParam);
}

}  // namespace

// A message box is a dialog that USER32 makes from its own template: its instance is USER32's
// (Windows) or none (Wine). A dialog from a program's or a module's template has that file's
// instance, and is left to whoever drives it (support/dialog_driver.h).
bool IsMessageBox(HWND window)
{
    char className[32] = "";
    GetClassNameA(window, className, sizeof className);
    if (strcmp(className, "#32770") != 0)
        return false;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongA(window, GWL_HINSTANCE));
    return !instance || instance == GetModuleHandleA("user32.dll");
}

void WatchMessageBoxes()
{
    if (!boxHook)
        boxHook = SetWindowsHookExA(WH_CBT, BoxHook, nullptr, GetCurrentThreadId());
}

}  // namespace standin

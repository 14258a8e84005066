/*
 * Sees a dialog as a pilot would, by asking the platform. OwnedWindows lists the main window's
 * owned windows, and ChooseDialog picks the driveable dialog among them. DialogControls walks the
 * dialog's children, and DescribeControl reads each child's class, kind, text, check state,
 * enabled and visible flags, and focus. FindControl then matches a control by id or by its visible
 * text. Failures are reported through Refuse, which stores the reason and returns false.
 */
#include "dialog_controls.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "standin.h"

namespace standin {
namespace {

bool IsClass(HWND window, const char* name)
{
    // Class names are compared without regard to case.
    return lstrcmpiA(ClassOf(window).c_str(), name) == 0;
}

// Whether the main window owns the window, itself or through windows it owns.
bool OwnedByMainWindow(HWND window)
{
    HWND main = MainWindow();
    // Walks the owner chain up to its top, where GetWindow returns null. A dialog opened from
    // another owned dialog still counts.
    for (HWND owner = GetWindow(window, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER)) {
        if (owner == main)
            return true;
    }
    return false;
}

BOOL CALLBACK CollectOwnedWindow(HWND window, LPARAM list)
{
    if (IsWindowVisible(window) && OwnedByMainWindow(window))
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    // Returning TRUE keeps the enumeration going over every window of the thread.
    return TRUE;
}

bool IsDriveableDialog(HWND window)
{
    // #32770 is the platform's dialog class. Message boxes share that class and are left out here.
    return IsClass(window, "#32770") && !IsMessageBox(window);
}

// A control's text as a pilot reads it: without the '&' that marks a mnemonic ("&&" is one '&').
std::string WithoutMnemonic(const std::string& text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // "&&Save" becomes "&Save" and "Show &frame" becomes "Show frame". A lone trailing '&' is
        // kept.
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

bool IsWholeNumber(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

std::string Kind(HWND control, const std::string& className)
{
    LONG style = GetWindowLongA(control, GWL_STYLE);
    if (lstrcmpiA(className.c_str(), "Button") == 0) {
        switch (style & BS_TYPEMASK) {
        case BS_DEFPUSHBUTTON: return "default button";
        case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE: return "check box";
        case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return "radio button";
        case BS_GROUPBOX: return "group box";
        // Covers BS_PUSHBUTTON and every other button style not listed above.
        default: return "push button";
        }
    }
    if (lstrcmpiA(className.c_str(), "Edit") == 0)
        return "field";
    if (lstrcmpiA(className.c_str(), "Static") == 0) {
        int type = style & SS_TYPEMASK;
        return type == SS_ICON || type == SS_BITMAP || type == SS_ENHMETAFILE ? "picture" : "text";
    }
    return className;
}

bool IsCheckable(const std::string& kind)
{
    return kind == "check box" || kind == "radio button";
}

}  // namespace

std::string ClassOf(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::vector<HWND> OwnedWindows()
{
    std::vector<HWND> windows;
    HWND main = MainWindow();
    // Without a main window, the result is an empty list.
    if (main)
        EnumThreadWindows(GetWindowThreadProcessId(main, nullptr), CollectOwnedWindow,
                          reinterpret_cast<LPARAM>(&windows));
    return windows;
}

HWND ChooseDialog(const std::vector<HWND>& candidates, const std::string& caption)
{
    HWND disabled = nullptr;
    for (HWND window : candidates) {
        if (!IsDriveableDialog(window) || (!caption.empty() && WindowCaption(window) != caption))
            continue;
        // A dialog behind another modal dialog is disabled. The first enabled match is returned,
        // and the first disabled match only when no match is enabled.
        if (IsWindowEnabled(window))
            return window;
        if (!disabled)
            disabled = window;
    }
    return disabled;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

bool Refuse(std::string* error, const std::string& reason)
{
    // Always returns false, so callers can return its result directly.
    if (error)
        *error = reason;
    return false;
}

HWND FocusOfDialogThread(HWND dialog)
{
    GUITHREADINFO info;
    memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    // GetGUIThreadInfo answers for another thread's focus; on failure no control counts as
    // focused.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

DialogControl DescribeControl(HWND control, HWND focus)
{
    DialogControl seen;
    seen.window = control;
    seen.id = GetDlgCtrlID(control);
    seen.className = ClassOf(control);
    seen.kind = Kind(control, seen.className);
    // WM_GETTEXT goes to the control's thread: a second thread reads an edit field's text too.
    int length = static_cast<int>(SendMessageA(control, WM_GETTEXTLENGTH, 0, 0));
    // One byte more than the reported length holds the terminating null, and a negative length
    // counts as zero.
    std::vector<char> text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
    SendMessageA(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    seen.text = text.data();
    // For controls that are not check boxes or radio buttons, check stays -1.
    if (IsCheckable(seen.kind))
        seen.check = static_cast<int>(SendMessageA(control, BM_GETCHECK, 0, 0));
    seen.enabled = IsWindowEnabled(control) != FALSE;
    seen.visible = IsWindowVisible(control) != FALSE;
    // With the default null focus, no control counts as focused.
    seen.focused = control && control == focus;
    return seen;
}

std::string NamedControl(const DialogControl& control)
{
    return control.kind + " " + std::to_string(control.id) + " " + Quoted(control.text);
}

std::string WindowCaption(HWND window)
{
    char caption[256] = "";
    GetWindowTextA(window, caption, sizeof caption);
    return caption;
}

HWND FindDialog(const std::string& caption)
{
    return ChooseDialog(OwnedWindows(), caption);
}

bool IsDialogOpen(HWND dialog)
{
    return dialog && IsWindow(dialog) && IsWindowVisible(dialog);
}

std::vector<DialogControl> DialogControls(HWND dialog)
{
    std::vector<DialogControl> controls;
    if (!IsWindow(dialog))
        return controls;
    HWND focus = FocusOfDialogThread(dialog);
    // The z order of the dialog's own controls, which is the tab order.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        controls.push_back(DescribeControl(child, focus));
    return controls;
}

std::string DescribeDialog(HWND dialog)
{
    std::string text;
    for (const DialogControl& control : DialogControls(dialog)) {
        char id[16];
        // Pads the id to five columns so the lines align.
        snprintf(id, sizeof id, "%5d", control.id);
        text += std::string(id) + " " + control.kind + " " + Quoted(control.text);
        std::vector<std::string> states;
        if (control.check >= 0)
            states.push_back(control.check == BST_CHECKED ? "checked"
                             : control.check == BST_INDETERMINATE ? "indeterminate" : "unchecked");
        if (!control.enabled)
            states.push_back("disabled");
        if (!control.visible)
            states.push_back("hidden");
        if (control.focused)
            states.push_back("focus");
        for (size_t i = 0; i < states.size(); ++i)
            text += (i ? ", " : " ") + states[i];
        text += "\n";
    }
    return text;
}

HWND FindControl(HWND dialog, const std::string& name, std::string* error)
{
    if (!IsDialogOpen(dialog)) {
        Refuse(error, "no dialog is open");
        return nullptr;
    }
    // The '#' is stripped only when something follows it, so "#" alone is matched as text.
    std::string id = name.size() > 1 && name[0] == '#' ? name.substr(1) : name;
    std::vector<DialogControl> controls = DialogControls(dialog);
    // Ids are tried before texts, so a name like "12" finds control 12 even when a label reads
    // "12".
    if (IsWholeNumber(id)) {
        for (const DialogControl& control : controls) {
            if (std::to_string(control.id) == id)
                return control.window;
        }
    }
    std::string wanted = WithoutMnemonic(name);
    for (const DialogControl& control : controls) {
        if (control.kind == "field")
            continue;    // what a field holds is no name of it
        std::string plain = WithoutMnemonic(control.text);
        // The mnemonic is removed from both sides, so "Trim limit", "&Trim limit" and "Trim
        // &limit" all match a label "&Trim limit:".
        if (plain == wanted || (!plain.empty() && plain.back() == ':' &&
                                plain.substr(0, plain.size() - 1) == wanted))
            return control.window;
    }
    Refuse(error, "no control " + Quoted(name) + " in the dialog " + Quoted(WindowCaption(dialog)));
    return nullptr;
}

bool ReadControlText(HWND dialog, const std::string& name, std::string* text, std::string* error)
{
    HWND control = FindControl(dialog, name, error);
    if (!control)
        return false;
    *text = DescribeControl(control).text;
    return true;
}

}  // namespace standin

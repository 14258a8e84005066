#include "dialog_actions.h"

#include "dialog_controls.h"

namespace standin {
namespace {

// The control a pilot can act on: shown and enabled.
bool Usable(const DialogControl& control, const char* action, std::string* error)
{
    if (!control.visible)
        return Refuse(error, NamedControl(control) + " is hidden: a pilot cannot " + action + " it");
    if (!control.enabled)
        return Refuse(error, NamedControl(control) + " is disabled: a pilot cannot " + action + " it");
    return true;
}

}  // namespace

bool SetField(HWND dialog, const std::string& name, const std::string& text, std::string* error)
{
    HWND control = FindControl(dialog, name, error);
    if (!control)
        return false;
    DialogControl seen = DescribeControl(control);
    if (seen.kind == "text") {
        // A label names the field after it in the tab order.
        HWND next = GetWindow(control, GW_HWNDNEXT);
        if (next && DescribeControl(next).kind == "field")
            seen = DescribeControl(next);
    }
    if (seen.kind != "field")
        return Refuse(error, NamedControl(seen) + " is no field");
    if (!Usable(seen, "type into", error))
        return false;
    if (GetWindowLongA(seen.window, GWL_STYLE) & ES_READONLY)
        return Refuse(error, NamedControl(seen) + " is read-only: a pilot cannot type into it");
    // The focus as a click into the field gives it, through the dialog so that its default button
    // follows; then the text, which tells the dialog (EN_CHANGE) as typing does.
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(seen.window), TRUE);
    if (!SendMessageA(seen.window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())))
        return Refuse(error, NamedControl(seen) + " refused the text " + Quoted(text));
    return true;
}

bool Click(HWND dialog, const std::string& name, std::string* error)
{
    HWND control = FindControl(dialog, name, error);
    if (!control)
        return false;
    DialogControl seen = DescribeControl(control);
    if (lstrcmpiA(seen.className.c_str(), "Button") != 0 || seen.kind == "group box")
        return Refuse(error, NamedControl(seen) + " is no button");
    if (!Usable(seen, "click", error))
        return false;
    // The button's own mouse handling: pressed and released over it, then BN_CLICKED.
    SendMessageA(control, BM_CLICK, 0, 0);
    return true;
}

bool SetCheck(HWND dialog, const std::string& name, bool checked, std::string* error)
{
    HWND control = FindControl(dialog, name, error);
    if (!control)
        return false;
    DialogControl seen = DescribeControl(control);
    if (seen.check < 0)
        return Refuse(error, NamedControl(seen) + " is no check box");
    int wanted = checked ? BST_CHECKED : BST_UNCHECKED;
    if (seen.kind == "radio button" && !checked && seen.check != BST_UNCHECKED)
        return Refuse(error, NamedControl(seen) + " is a radio button: a click cannot uncheck it");
    // A three-state box may need two clicks.
    for (int clicks = 0; clicks < 3 && seen.check != wanted; ++clicks) {
        if (!Click(dialog, std::to_string(seen.id), error))
            return false;
        if (!IsWindow(control))
            return Refuse(error, "the dialog closed at the click of " + NamedControl(seen));
        seen = DescribeControl(control);
    }
    if (seen.check != wanted)
        return Refuse(error, NamedControl(seen) + " stays " +
                                 (seen.check == BST_CHECKED ? "checked" : "unchecked") + " when clicked");
    return true;
}

}  // namespace standin

// A modal dialog and its controls as a pilot sees them: which open dialog the main window owns,
// its controls in the tab order with their kinds, texts and states, and a control found by what
// a pilot reads on it. The other rooms of the dialog driver stand on this one.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace standin {

// One control of a dialog, as the platform reports it.
struct DialogControl {
    HWND window = nullptr;
    int id = 0;
    std::string className;    // "Button", "Edit", "Static", ...
    // "push button", "default button", "check box", "radio button", "group box", "field", "text",
    // "picture", or the class name for others.
    std::string kind;
    std::string text;         // as the control holds it, with the '&' of its mnemonic
    int check = -1;           // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE; -1: no check box
    bool enabled = false;
    bool visible = false;
    bool focused = false;
};

// The open dialog (class #32770, not a message box) that the main window owns, itself or through
// another window it owns, with this caption (any caption when empty); of several, one that is
// enabled (the one in front). Null when there is none.
HWND FindDialog(const std::string& caption = "");
// Whether the dialog is still open: a window, and shown (EndDialog hides it at once).
bool IsDialogOpen(HWND dialog);
std::string WindowCaption(HWND window);

// Its controls in their order (the tab order), and the same a line each:
//   1002 check box "&Realistic trim" checked, focus
// with "unchecked", "checked" or "indeterminate" for check boxes, then "disabled", "hidden",
// "focus" where they hold.
std::vector<DialogControl> DialogControls(HWND dialog);
std::string DescribeDialog(HWND dialog);

// A control by what a pilot sees: its id ("1004" or "#1004"), or its text with or without the '&'
// of its mnemonic (a label's also without its ':'); a field's own text never names it. Null, with
// the reason in *error, when none is.
HWND FindControl(HWND dialog, const std::string& name, std::string* error = nullptr);

// The control's text; a static control's line of text.
bool ReadControlText(HWND dialog, const std::string& name, std::string* text,
                     std::string* error = nullptr);

// --- for the driver's other rooms ---

// The shown top-level windows of the main window's thread that it owns, dialogs or not.
std::vector<HWND> OwnedWindows();
// The first of the candidates that is a dialog with the caption (any when empty), preferring one
// that is enabled.
HWND ChooseDialog(const std::vector<HWND>& candidates, const std::string& caption);
std::string ClassOf(HWND window);
// The control as the platform reports it now; focused only when it is `focus`.
DialogControl DescribeControl(HWND control, HWND focus = nullptr);
// How a failure names a control: its kind, id and text (check box 1003 "Show &frame rate").
std::string NamedControl(const DialogControl& control);
// The window with the keyboard focus on the dialog's thread, asked from any thread.
HWND FocusOfDialogThread(HWND dialog);
// The text in double quotes, as failures quote captions, names and texts.
std::string Quoted(const std::string& text);
// The reason into *error (when there is one); false.
bool Refuse(std::string* error, const std::string& reason);

}  // namespace standin

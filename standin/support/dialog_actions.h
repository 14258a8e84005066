// What a pilot does to a dialog's controls with the mouse and by typing: a click on a button, a
// check box clicked until it shows a state, a field typed into. Each works from the dialog's
// thread or from another, and is refused, with the reason, where a pilot could not do it.
#pragma once
#include <windows.h>

#include <string>

namespace standin {

// Types into an edit field (named by itself or by its label, the text before it): the focus goes
// to it as a click would give it, then its whole text becomes this one. Refused for a field that
// is disabled, hidden or read-only, and for a control that is no field.
bool SetField(HWND dialog, const std::string& name, const std::string& text,
              std::string* error = nullptr);
// Clicks a button (push button, check box, radio button) with the mouse: it takes the focus and
// tells the dialog. Refused for a disabled or hidden control, which a pilot cannot click.
bool Click(HWND dialog, const std::string& name, std::string* error = nullptr);
// Clicks a check box until it shows this state (a radio button: clicks it to check it); refused
// when it does not get there.
bool SetCheck(HWND dialog, const std::string& name, bool checked, std::string* error = nullptr);

}  // namespace standin

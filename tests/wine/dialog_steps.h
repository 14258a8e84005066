// The steps of a run of the module's settings dialog, by the ids of its controls, shared by the
// tests that drive it as a pilot does (the dialog driver's steps take a control's id as text).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "../../src/dialog/settings_dialog.h"
#include "dialog_driver.h"

namespace dialog_steps {

using standin::DialogStep;

inline std::string Id(int controlId) { return std::to_string(controlId); }

inline DialogStep Click(int controlId) { return standin::ClickStep(Id(controlId)); }
inline DialogStep Field(int controlId, const std::string& text)
{
    return standin::SetFieldStep(Id(controlId), text);
}
inline DialogStep Check(int controlId, bool on) { return standin::SetCheckStep(Id(controlId), on); }
inline DialogStep Press(standin::DialogKey key) { return standin::PressStep(key); }
// Runs an action of the test (a tick, a button pressed) as the step's turn comes.
inline DialogStep Do(std::function<void()> action)
{
    return standin::DoStep([action](HWND) { action(); });
}
// Notes a control's text as the step runs (the driver's error in its place where it has none).
inline DialogStep Read(int controlId, std::string* text)
{
    return standin::DoStep([controlId, text](HWND dialog) {
        std::string error;
        if (!standin::ReadControlText(dialog, Id(controlId), text, &error))
            *text = error;
    });
}
// Notes which control has the focus (0: none).
inline DialogStep Focus(int* controlId)
{
    return standin::DoStep([controlId](HWND dialog) {
        *controlId = 0;
        for (const standin::DialogControl& control : standin::DialogControls(dialog)) {
            if (control.focused)
                *controlId = control.id;
        }
    });
}

const char kSettingsCaption[] = "Varimond Settings";

// Modules > Varimond > Settings... with these steps run while it is open.
inline standin::DialogRun RunSettingsDialog(const std::vector<DialogStep>& steps)
{
    standin::DialogRunOptions options;
    options.caption = kSettingsCaption;
    return standin::RunDialogCommand(CmdSettings, steps, options);
}

}  // namespace dialog_steps

// Message boxes a module shows on the host's thread: each is read back from the box the platform
// put up (text, caption, buttons and icon, Records::boxes) and answered as a pilot would, with OK
// or the first button there is, so that no box waits for a hand. A dialog from a template (the
// host's own settings dialog, a module's dialog) is no box: it waits for its driver.
#pragma once
#include <windows.h>

namespace standin {

// Hooks the creation of boxes on this thread; once per process, later calls do nothing.
void WatchMessageBoxes();
// Whether a window is a message box: a dialog that USER32 made from its own template.
bool IsMessageBox(HWND window);

}  // namespace standin

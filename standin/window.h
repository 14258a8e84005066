// The simulator's main window: class "FS98MAIN" (or another, to play a simulator a module cannot
// find) with the host's own menu bar and window procedure, the messages the host sends it through
// whatever procedure it has now, and the real message loop.
#pragma once
#include <windows.h>

#include <stdint.h>

namespace standin {

// What the host's window procedure answers for WM_COMMAND, so a test can tell that a command
// reached the host.
constexpr LRESULT kHostCommandResult = 0x4D43;
// A message the host's window procedure answers with wParam ^ kHostEchoPattern, so a test can
// tell that a message and its result went through the module unchanged.
constexpr UINT kHostEchoMessage = WM_APP + 0x52;
constexpr LRESULT kHostEchoPattern = 0x5A5A0000;

// The main window. className other than "FS98MAIN" plays a simulator the module cannot find.
bool CreateMainWindow(const char* className = "FS98MAIN");
void DestroyMainWindow();
HWND MainWindow();
HMENU BuildHostMenuBar();    // a fresh copy of the host's own menu bar (File, Aircraft, Help)

// Messages to the main window, through whatever procedure it has now.
LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// The periodic timer's message: each moves the host's clock on by the tick interval first.
void Tick(int count = 1);

// The host's clock, in milliseconds: the time the simulator has flown, which each tick moves on
// by the tick interval (50 ms unless set), as the simulator's timer would, and AdvanceHostClock by
// more (a timer that fires late). A module reads it as its GetTickCount once its import is
// connected to it (support/host_clock.h), so a flight goes by the host's time, not by how fast the
// machine runs the script or the test.
uint32_t HostClock();
void AdvanceHostClock(uint32_t milliseconds);
void SetTickInterval(uint32_t milliseconds);
// The real message loop for a while (timers, posted messages, paints).
void RunMessageLoop(DWORD milliseconds);
// Waits until the message clock moves on, then lets one posted message through, so that the next
// message handled has a message time of its own.
void AdvanceMessageTime();

// For the host's own rooms.
namespace window {

// The window procedure the main window has now; null without a window.
const void* CurrentProcedure();
// The host's own window procedure back on the main window, whatever is there.
void RestoreHostProcedure();

}  // namespace window
}  // namespace standin

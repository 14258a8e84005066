// The simulator's main window: class "FS98MAIN" (or another, to play a simulator a module cannot
// find) with the host's own menu bar and window procedure, the messages the host sends it through
// whatever procedure it has now, the real message loop, and which window is in the foreground.
#pragma once
#include <windows.h>

#include <stdint.h>

#include <string>

namespace standin {

// What the host's window procedure answers for WM_COMMAND, so a test can tell that a command
// reached the host.
constexpr LRESULT kHostCommandResult = 0x4D43;
// A message the host's window procedure answers with wParam ^ kHostEchoPattern, so a test can
// tell that a message and its result went through the module unchanged.
constexpr UINT kHostEchoMessage = WM_APP + 0x52;
constexpr LRESULT kHostEchoPattern = 0x5A5A0000;
// The host's own menu command Options > Settings...: its modal settings dialog (host_dialog.h),
// opened by the host's window procedure; the WM_COMMAND returns kHostCommandResult once it closed.
constexpr UINT kHostSettingsCommand = 401;

// The main window, shown and made the foreground window, as a simulator starting up is (false,
// traced, when the platform refuses either). className other than "FS98MAIN" plays a simulator
// the module cannot find.
bool CreateMainWindow(const char* className = "FS98MAIN");
// The main window and the host's other window (below) go.
void DestroyMainWindow();
HWND MainWindow();
// A fresh copy of the host's own menu bar: File, Aircraft, Options (Settings...), Help.
HMENU BuildHostMenuBar();

// The foreground window. The main window is the foreground window once created; a modal dialog
// it owns takes the foreground while it is open, and so does another program's window.
enum class FrontWindow { Main, Other };
// Activates the main window, or the host's other top-level window, "Another program" (created
// at the first call, shown beside the main window, never over it), as another program taking the
// foreground would; true when that window is the foreground window then (else traced).
bool BringToFront(FrontWindow which);
// The other window; null until BringToFront(FrontWindow::Other) made it (and after it was
// destroyed, until the next BringToFront makes it anew).
HWND OtherWindow();
// The foreground window in words: "main window", "other window", "dialog \"Simulator
// Settings\"", another window's class and caption, or "none".
std::string DescribeForeground();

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

#include "window.h"

#include <string.h>

#include "fpu_policy.h"
#include "host_dialog.h"
#include "message_boxes.h"
#include "records.h"

namespace standin {
namespace {

// AdvanceMessageTime posts this message and removes it again only to give the thread a new message
// time; the procedure answers it with 0.
constexpr UINT kAdvanceTimeMessage = WM_APP + 0x51;

constexpr char kOtherWindowClass[] = "STANDINOTHER";

HWND mainWindow = nullptr;
// Kept for UnregisterClassA in DestroyMainWindow; lstrcpynA cuts a longer name to 63 characters.
char windowClass[64] = "";
HWND otherWindow = nullptr;
// Starts at an hour so that a module's differences of times are never of the clock's start.
uint32_t hostClock = 3600000;
uint32_t tickInterval = 50;

// Counts every message and records its id and parameters in Recorded() before handling it, so a
// test can see which messages reached the host's own procedure.
LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Records& r = Recorded();
    ++r.hostMessages;
    r.lastHostMessage = message;
    r.lastHostWParam = wParam;
    r.lastHostLParam = lParam;
    switch (message) {
    case WM_TIMER:
        ++r.hostTimerMessages;
        return 0;
    case WM_COMMAND:
        ++r.hostCommandMessages;
        // Returns when the dialog has closed, as the simulator's menu commands do.
        if (LOWORD(wParam) == kHostSettingsCommand && HIWORD(wParam) == 0)
            RunHostSettingsDialog();
        // Every WM_COMMAND answers kHostCommandResult, whatever its identifier.
        return kHostCommandResult;
    case WM_NCPAINT:
        ++r.hostNcPaintMessages;
        // Counted, then left to DefWindowProcA so that the frame still paints.
        break;
    case kAdvanceTimeMessage:
        return 0;
    case kHostEchoMessage:
        // For example, wParam 0x1234 comes back as 0x5A5A1234.
        return static_cast<LRESULT>(wParam ^ kHostEchoPattern);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// Each call makes new menu handles. The items carry the identifiers 101, 102, 201, 301 and
// kHostSettingsCommand, and a bar given to a window is destroyed together with that window.
HMENU BuildHostMenuBar()
{
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 101, "&Open Flight...");
    AppendMenuA(file, MF_STRING, 102, "E&xit");
    HMENU aircraft = CreatePopupMenu();
    AppendMenuA(aircraft, MF_STRING, 201, "&Select Aircraft...");
    HMENU options = CreatePopupMenu();
    AppendMenuA(options, MF_STRING, kHostSettingsCommand, "&Settings...");
    HMENU help = CreatePopupMenu();
    AppendMenuA(help, MF_STRING, 301, "&About...");
    AppendMenuA(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(aircraft), "&Aircraft");
    AppendMenuA(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(options), "&Options");
    AppendMenuA(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(help), "&Help");
    return bar;
}

bool CreateMainWindow(const char* className)
{
    WatchMessageBoxes();
    StartTraceClock();
    lstrcpynA(windowClass, className, sizeof windowClass);
    WNDCLASSA registration;
    memset(&registration, 0, sizeof registration);
    registration.lpfnWndProc = HostWindowProc;
    registration.hInstance = GetModuleHandleA(nullptr);
    registration.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // A system colour index plus one is how a window class names a system colour as its background
    // brush.
    registration.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    registration.lpszClassName = windowClass;
    // A class left registered by an earlier call is reused rather than treated as a failure.
    if (!RegisterClassA(&registration) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;
    mainWindow = CreateWindowA(windowClass, "Flight Simulator (stand-in host)", WS_OVERLAPPEDWINDOW,
                               20, 20, 640, 420, nullptr, BuildHostMenuBar(),
                               GetModuleHandleA(nullptr), nullptr);
    if (!mainWindow)
        return false;
    ShowWindow(mainWindow, SW_SHOWNORMAL);
    // UpdateWindow sends the first paint before the foreground check runs.
    UpdateWindow(mainWindow);
    // A module's foreground devices read only while it is in front, as in the simulator.
    return BringToFront(FrontWindow::Main);
}

void DestroyMainWindow()
{
    if (otherWindow) {
        DestroyWindow(otherWindow);
        otherWindow = nullptr;
    }
    if (mainWindow) {
        DestroyWindow(mainWindow);
        mainWindow = nullptr;
        // The other window's class stays registered, and the next BringToFront reuses it.
        UnregisterClassA(windowClass, GetModuleHandleA(nullptr));
    }
}

HWND MainWindow() { return mainWindow; }

// A handle destroyed elsewhere answers null here, although the static is cleared only by the next
// BringToFront.
HWND OtherWindow() { return otherWindow && IsWindow(otherWindow) ? otherWindow : nullptr; }

bool BringToFront(FrontWindow which)
{
    if (otherWindow && !IsWindow(otherWindow))
        otherWindow = nullptr;    // destroyed by a test: made anew
    if (which == FrontWindow::Other && !otherWindow) {
        WNDCLASSA registration;
        memset(&registration, 0, sizeof registration);
        // With DefWindowProcA as its procedure, the window has no behaviour of its own.
        registration.lpfnWndProc = DefWindowProcA;
        registration.hInstance = GetModuleHandleA(nullptr);
        registration.hCursor = LoadCursor(nullptr, IDC_ARROW);
        registration.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        registration.lpszClassName = kOtherWindowClass;
        if (!RegisterClassA(&registration) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
            Trace("RegisterClassA(%s) failed with error %lu", kOtherWindowClass, GetLastError());
            return false;
        }
        // Beside and below the main window's place (20, 20, 640 x 420), so that pictures of it
        // stay whole.
        otherWindow = CreateWindowA(kOtherWindowClass, "Another program", WS_OVERLAPPEDWINDOW,
                                    680, 460, 320, 160, nullptr, nullptr, GetModuleHandleA(nullptr),
                                    nullptr);
        if (!otherWindow) {
            Trace("CreateWindowA(%s) failed with error %lu", kOtherWindowClass, GetLastError());
            return false;
        }
        // Shown without activation; SetForegroundWindow below is what puts it in front.
        ShowWindow(otherWindow, SW_SHOWNOACTIVATE);
    }
    HWND window = which == FrontWindow::Main ? mainWindow : otherWindow;
    if (!window)
        return false;
    // The foreground window is also read back, so a call that reports success while another window
    // stays in front still fails.
    if (!SetForegroundWindow(window) || GetForegroundWindow() != window) {
        Trace("SetForegroundWindow(%s) did not bring it to the front: %s is there",
              which == FrontWindow::Main ? "main window" : "other window",
              DescribeForeground().c_str());
        return false;
    }
    return true;
}

std::string DescribeForeground()
{
    HWND front = GetForegroundWindow();
    if (!front)
        return "none";
    if (front == mainWindow)
        return "main window";
    if (front == otherWindow)
        return "other window";
    char className[64] = "", caption[256] = "";
    GetClassNameA(front, className, sizeof className);
    GetWindowTextA(front, caption, sizeof caption);
    // "#32770" is the system dialog class, so dialogs are named by their caption alone.
    if (strcmp(className, "#32770") == 0)
        return std::string("dialog \"") + caption + "\"";
    return std::string(className) + " \"" + caption + "\"";
}

LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The value EnterModuleCall answers goes back to LeaveModuleCall along with the message id for
    // its trace; SendMessageA reaches whatever procedure the window has now.
    uint16_t calledWith = fpu::EnterModuleCall();
    LRESULT result = SendMessageA(mainWindow, message, wParam, lParam);
    fpu::LeaveModuleCall(calledWith, "message 0x%04x", message);
    return result;
}

void Tick(int count)
{
    // The clock moves before each WM_TIMER so the procedure sees the new time: Tick(3) at 50 ms
    // takes 3600000 to 3600150, and a count of 0 or less sends nothing.
    for (int i = 0; i < count; ++i) {
        hostClock += tickInterval;
        Send(WM_TIMER, 0, 0);
    }
}

uint32_t HostClock()
{
    return hostClock;
}

void AdvanceHostClock(uint32_t milliseconds)
{
    hostClock += milliseconds;
}

void SetTickInterval(uint32_t milliseconds)
{
    tickInterval = milliseconds;
}

void RunMessageLoop(DWORD milliseconds)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        // Every queued message of this thread, for any window, is dispatched between the same FPU
        // calls that Send uses.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            uint16_t calledWith = fpu::EnterModuleCall();
            DispatchMessageA(&message);
            fpu::LeaveModuleCall(calledWith, "message 0x%04x", message.message);
        }
        // Unsigned subtraction keeps the elapsed time right across a GetTickCount wraparound.
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= milliseconds)
            return;
        // Sleeps until input arrives or the remaining time runs out; a duration of 0 pumps the
        // queue once and returns.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - elapsed, QS_ALLINPUT);
    }
}

void AdvanceMessageTime()
{
    LONG last = GetMessageTime();
    // GetMessageTime is the time of the last message taken from the queue; once the tick count
    // differs from it, a message taken now carries a new time.
    while (static_cast<LONG>(GetTickCount()) == last)
        Sleep(1);
    PostMessageA(mainWindow, kAdvanceTimeMessage, 0, 0);
    MSG message;
    // The filter takes only this message and leaves all others queued; it is removed, never
    // dispatched.
    PeekMessageA(&message, mainWindow, kAdvanceTimeMessage, kAdvanceTimeMessage, PM_REMOVE);
}

namespace window {

const void* CurrentProcedure()
{
    return mainWindow ? reinterpret_cast<const void*>(GetWindowLongA(mainWindow, GWL_WNDPROC))
                      : nullptr;
}

void RestoreHostProcedure()
{
    // A zero answer from SetWindowLongA is treated as a failure and traced.
    if (mainWindow && !SetWindowLongA(mainWindow, GWL_WNDPROC, reinterpret_cast<LONG>(HostWindowProc)))
        Trace("SetWindowLongA(GWL_WNDPROC) failed with error %lu", GetLastError());
}

}  // namespace window
}  // namespace standin

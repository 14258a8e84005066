// The stand-in host's own modal settings dialog (Options > Settings...) driven as a pilot drives
// it, through the dialog driver (support/dialog_driver.h) from the host's thread and from a
// second thread: its controls as the pilot sees them, a table of actions (Esc cancels, Enter is
// the default button, Tab moves the focus, a field set reads back, a clicked check box changes,
// Delete clears a field), runs that fail instead of hanging (a dialog that shows too late among
// them), keys from a second thread that loses the processor between its posts, a picture with the
// dialog open, one with a menu open, and the script's dialog blocks.
#include <windows.h>

#include <string>
#include <vector>

#include "dialog_driver.h"
#include "fixture.h"
#include "host_dialog.h"
#include "import_patch.h"
#include "screenshot.h"

namespace {

using standin::DialogStep;
using standin::StepsOn;

const char* StepsOnName(StepsOn on)
{
    return on == StepsOn::HostThread ? "host thread" : "second thread";
}

std::string CheckName(int check)
{
    return check == BST_CHECKED ? "checked" : check == BST_UNCHECKED ? "unchecked" : "no check";
}

// A control as one comparable line: id, kind, text, check, enabled, focus.
std::string ControlLine(int id, const std::string& kind, const std::string& text, int check,
                        bool enabled, bool focused)
{
    return std::to_string(id) + " " + kind + " \"" + text + "\" " + CheckName(check) +
           (enabled ? "" : " disabled") + (focused ? " focus" : "");
}

std::string ControlLine(const standin::DialogControl& c)
{
    return ControlLine(c.id, c.kind, c.text, c.check, c.enabled, c.focused);
}

// Steps that note what the pilot sees.
DialogStep NoteFocus(std::vector<std::string>* seen)
{
    return standin::DoStep([seen](HWND dialog) {
        std::string focus = "(none)";
        for (const standin::DialogControl& control : standin::DialogControls(dialog)) {
            if (control.focused)
                focus = control.text.empty() ? std::to_string(control.id) : control.text;
        }
        seen->push_back("focus " + focus);
    });
}

DialogStep NoteText(std::vector<std::string>* seen, const std::string& control)
{
    return standin::DoStep([seen, control](HWND dialog) {
        std::string text, error;
        seen->push_back(standin::ReadControlText(dialog, control, &text, &error) ? text : error);
    });
}

DialogStep NoteCheck(std::vector<std::string>* seen, const std::string& control)
{
    return standin::DoStep([seen, control](HWND dialog) {
        HWND box = standin::FindControl(dialog, control);
        seen->push_back(box ? CheckName(static_cast<int>(SendMessageA(box, BM_GETCHECK, 0, 0)))
                            : "no " + control);
    });
}

class HostDialogTest : public ModuleTest, public ::testing::WithParamInterface<StepsOn> {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ASSERT_TRUE(standin::CreateMainWindow());
        standin::ResetHostSettings();
    }

    standin::DialogRun Run(const std::vector<DialogStep>& steps,
                           standin::DialogRunOptions options = standin::DialogRunOptions(),
                           UINT command = standin::kHostSettingsCommand)
    {
        options.stepsOn = GetParam();
        return standin::RunDialogCommand(command, steps, options);
    }
};

std::string Pilot(const standin::HostSettings& settings)
{
    return standin::HostSettingsSummary(settings);
}

}  // namespace

// Every control in the tab order, as the pilot sees it when the dialog opens: the field has the
// focus, the check boxes their states, the disabled one greyed; the dialog has the foreground.
TEST_P(HostDialogTest, ControlsAsThePilotSeesThem)
{
    standin::CurrentHostSettings().pilotName = "Ada";
    std::vector<standin::DialogControl> controls;
    std::string front, description;
    standin::DialogRun run = Run({standin::DoStep([&](HWND dialog) {
                                      controls = standin::DialogControls(dialog);
                                      description = standin::DescribeDialog(dialog);
                                      front = standin::DescribeForeground();
                                  }),
                                  standin::PressStep(standin::DialogKey::Escape)});
    ASSERT_TRUE(run.Succeeded()) << run.failure;
    EXPECT_EQ(standin::kHostDialogCaption, run.caption);
    EXPECT_EQ(std::string("dialog \"") + standin::kHostDialogCaption + "\"", front);
    const standin::HostSettings& shown = standin::CurrentHostSettings();
    std::vector<std::string> expected = {
        ControlLine(-1, "text", "Pilot &name:", -1, true, false),
        ControlLine(IDC_HOST_PILOT_NAME, "field", shown.pilotName, -1, true, true),
        ControlLine(IDC_HOST_REALISTIC_TRIM, "check box", "&Realistic trim", BST_CHECKED, true, false),
        ControlLine(IDC_HOST_FRAME_RATE, "check box", "Show &frame rate", BST_UNCHECKED, false, false),
        ControlLine(IDC_HOST_SUMMARY, "text", Pilot(shown), -1, true, false),
        ControlLine(IDC_HOST_APPLY, "push button", "&Apply", -1, true, false),
        ControlLine(IDOK, "default button", "OK", -1, true, false),
        ControlLine(IDCANCEL, "push button", "Cancel", -1, true, false),
    };
    std::vector<std::string> seen;
    for (const standin::DialogControl& control : controls)
        seen.push_back(ControlLine(control));
    EXPECT_EQ(expected, seen) << "expected:\n" << Listed(expected) << "saw:\n" << Listed(seen);
    EXPECT_NE(std::string::npos,
              description.find(" 1003 check box \"Show &frame rate\" unchecked, disabled\n"))
        << description;
    EXPECT_NE(std::string::npos, description.find(" 1001 field \"Ada\" focus\n")) << description;
    EXPECT_EQ(std::vector<INT_PTR>{IDCANCEL}, standin::Recorded().hostDialogResults);
    EXPECT_EQ("main window", standin::DescribeForeground()) << "the main window is in front again";
}

// What a pilot does in the dialog, and what the host keeps when it closes.
TEST_P(HostDialogTest, PilotActions)
{
    using standin::DialogKey;
    struct Case {
        const char* what;
        std::vector<DialogStep> (*steps)(std::vector<std::string>* seen);
        std::vector<std::string> seen;
        INT_PTR closedWith;
        const char* pilotName;    // kept by the host
        bool realisticTrim;
    };
    const Case cases[] = {
        {"Esc cancels",
         [](std::vector<std::string>*) -> std::vector<DialogStep> {
             return {standin::SetFieldStep("Pilot name", "Changed"),
                     standin::SetCheckStep("Realistic trim", false), standin::PressStep(DialogKey::Escape)};
         },
         {}, IDCANCEL, "Pilot", true},
        {"Enter is the default button",
         [](std::vector<std::string>* seen) -> std::vector<DialogStep> {
             return {standin::SetFieldStep("Pilot name", "Ada"), NoteFocus(seen),
                     standin::PressStep(DialogKey::Enter)};
         },
         {"focus Ada"}, IDOK, "Ada", true},
        {"Tab moves the focus past the disabled box and the text",
         [](std::vector<std::string>* seen) -> std::vector<DialogStep> {
             return {NoteFocus(seen), standin::PressStep(DialogKey::Tab), NoteFocus(seen),
                     standin::PressStep(DialogKey::Tab), NoteFocus(seen),
                     standin::PressStep(DialogKey::Tab), NoteFocus(seen),
                     standin::ClickStep("Cancel")};
         },
         {"focus Pilot", "focus &Realistic trim", "focus &Apply", "focus OK"}, IDCANCEL, "Pilot", true},
        {"a field set reads back, by its id and through its label",
         [](std::vector<std::string>* seen) -> std::vector<DialogStep> {
             return {standin::SetFieldStep("1001", "Bea"), NoteText(seen, "#1001"),
                     standin::SetFieldStep("&Pilot name:", "Cy"), NoteText(seen, "1001"),
                     NoteFocus(seen), standin::ClickStep("OK")};
         },
         {"Bea", "Cy", "focus Cy"}, IDOK, "Cy", true},
        {"a clicked check box changes",
         [](std::vector<std::string>* seen) -> std::vector<DialogStep> {
             return {NoteCheck(seen, "Realistic trim"), standin::ClickStep("&Realistic trim"),
                     NoteCheck(seen, "Realistic trim"), NoteFocus(seen), standin::ClickStep("OK")};
         },
         {"checked", "unchecked", "focus &Realistic trim"}, IDOK, "Pilot", false},
        {"a check box set twice is clicked once",
         [](std::vector<std::string>* seen) -> std::vector<DialogStep> {
             return {standin::SetCheckStep("Realistic trim", false),
                     standin::SetCheckStep("Realistic trim", false), NoteCheck(seen, "1002"),
                     standin::SetCheckStep("Realistic trim", true), NoteCheck(seen, "1002"),
                     standin::PressStep(DialogKey::Enter)};
         },
         {"unchecked", "checked"}, IDOK, "Pilot", true},
        {"Apply keeps and fills the line of text; Cancel keeps what was applied",
         [](std::vector<std::string>* seen) -> std::vector<DialogStep> {
             return {standin::SetFieldStep("Pilot name", "Dee"), NoteText(seen, "1004"),
                     standin::ClickStep("Apply"), NoteText(seen, "1004"),
                     standin::SetFieldStep("Pilot name", "Eve"), standin::ClickStep("Cancel")};
         },
         {"Pilot Pilot, realistic trim on", "Pilot Dee, realistic trim on"}, IDCANCEL, "Dee", true},
        {"Delete clears the field the dialog selected",
         [](std::vector<std::string>* seen) -> std::vector<DialogStep> {
             return {standin::PressStep(DialogKey::Delete), NoteText(seen, "1001"),
                     standin::PressStep(DialogKey::Enter)};
         },
         {""}, IDOK, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", steps on the " + StepsOnName(GetParam()));
        standin::ResetHostSettings();
        standin::ClearRecords();
        std::vector<std::string> seen;
        std::vector<DialogStep> steps = c.steps(&seen);
        standin::DialogRun run = Run(steps);
        EXPECT_TRUE(run.Succeeded()) << run.failure;
        EXPECT_TRUE(run.opened);
        EXPECT_TRUE(run.closed);
        EXPECT_FALSE(run.forced);
        EXPECT_EQ(steps.size(), run.stepsDone);
        EXPECT_EQ(standin::kHostCommandResult, run.commandResult);
        EXPECT_EQ(c.seen, seen) << "expected:\n" << Listed(c.seen) << "saw:\n" << Listed(seen);
        EXPECT_EQ(std::vector<INT_PTR>{c.closedWith}, standin::Recorded().hostDialogResults);
        EXPECT_EQ(c.pilotName, standin::CurrentHostSettings().pilotName);
        EXPECT_EQ(c.realisticTrim, standin::CurrentHostSettings().realisticTrim);
    }
}

// A run that cannot go as planned ends with what went wrong, never hanging: a step that a pilot
// could not do, a dialog left open or closed too soon, no dialog or another one. The run closes
// what it left open (Cancel).
TEST_P(HostDialogTest, RunsThatFailEndAndSayWhy)
{
    const std::string caption = std::string("\"") + standin::kHostDialogCaption + "\"";
    struct Case {
        const char* what;
        UINT command;
        std::vector<DialogStep> steps;
        std::string wantedCaption;
        DWORD openWithinMs, closeWithinMs;
        std::string failure;
        bool opened, forced;
        size_t stepsDone;
        std::vector<INT_PTR> closings;
    };
    const Case cases[] = {
        {"a disabled check box", standin::kHostSettingsCommand, {standin::ClickStep("Show frame rate")},
         "", 5000, 5000,
         "step 1 of 1 failed: check box 1003 \"Show &frame rate\" is disabled: a pilot cannot click it",
         true, true, 0, {IDCANCEL}},
        {"closed before its last step", standin::kHostSettingsCommand,
         {standin::ClickStep("OK"), standin::ClickStep("Cancel")}, "", 5000, 5000,
         "the dialog " + caption + " closed before step 2 of 2", true, false, 1, {IDOK}},
        {"no such control", standin::kHostSettingsCommand, {standin::ClickStep("Nothing")}, "", 5000,
         5000, "step 1 of 1 failed: no control \"Nothing\" in the dialog " + caption, true, true, 0,
         {IDCANCEL}},
        {"typing into a check box", standin::kHostSettingsCommand,
         {standin::SetFieldStep("Realistic trim", "x")}, "", 5000, 5000,
         "step 1 of 1 failed: check box 1002 \"&Realistic trim\" is no field", true, true, 0,
         {IDCANCEL}},
        {"left open", standin::kHostSettingsCommand, {}, "", 5000, 300,
         "the dialog " + caption + " was still open 300 ms after its last step", true, true, 0,
         {IDCANCEL}},
        {"no dialog from the command", 102, {standin::ClickStep("OK")}, "", 5000, 5000,
         "WM_COMMAND 102 returned 0x4d43 without opening a dialog", false, false, 0, {}},
        {"another dialog than the one wanted", standin::kHostSettingsCommand,
         {standin::ClickStep("OK")}, "Other Settings", 300, 5000,
         "no dialog \"Other Settings\" opened within 300 ms; #32770 " + caption + " opened instead",
         false, true, 0, {IDCANCEL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", steps on the " + StepsOnName(GetParam()));
        standin::ClearRecords();
        standin::DialogRunOptions options;
        options.caption = c.wantedCaption;
        options.openWithinMs = c.openWithinMs;
        options.closeWithinMs = c.closeWithinMs;
        DWORD start = GetTickCount();
        standin::DialogRun run = Run(c.steps, options, c.command);
        DWORD took = GetTickCount() - start;
        EXPECT_EQ(c.failure, run.failure);
        EXPECT_EQ(c.opened, run.opened);
        EXPECT_EQ(c.forced, run.forced);
        EXPECT_EQ(c.stepsDone, run.stepsDone);
        EXPECT_EQ(c.closings, standin::Recorded().hostDialogResults);
        EXPECT_EQ(nullptr, standin::FindDialog()) << "a dialog is still open";
        EXPECT_LT(took, 4000u) << "the run took " << took << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, HostDialogTest,
                         ::testing::Values(StepsOn::HostThread, StepsOn::SecondThread),
                         [](const ::testing::TestParamInfo<StepsOn>& info) {
                             return std::string(info.param == StepsOn::HostThread ? "OnHostThread"
                                                                                  : "OnSecondThread");
                         });

namespace {

class HostDialogDriverTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ASSERT_TRUE(standin::CreateMainWindow());
        standin::ResetHostSettings();
    }
};

}  // namespace

// WaitUntilClosed waits from a second thread until the dialog has gone; on the dialog's own
// thread it answers at once, as waiting there would keep the dialog open.
TEST_F(HostDialogDriverTest, WaitUntilClosedFromAnotherThread)
{
    struct Case {
        StepsOn on;
        bool closedInTime;
    };
    for (const Case& c : {Case{StepsOn::SecondThread, true}, Case{StepsOn::HostThread, false}}) {
        SCOPED_TRACE(StepsOnName(c.on));
        bool closedInTime = !c.closedInTime;
        DWORD waited = 0;
        standin::DialogRunOptions options;
        options.stepsOn = c.on;
        std::vector<DialogStep> steps = {standin::DoStep([&](HWND dialog) {
            // A press from this thread of the OK button: the dialog's loop handles the click.
            PostMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
            DWORD start = GetTickCount();
            closedInTime = standin::WaitUntilClosed(dialog, 3000);
            waited = GetTickCount() - start;
        })};
        standin::DialogRun run = standin::RunDialogCommand(standin::kHostSettingsCommand, steps, options);
        EXPECT_TRUE(run.Succeeded()) << run.failure;
        EXPECT_EQ(c.closedInTime, closedInTime);
        EXPECT_LT(waited, 2000u);
    }
}

namespace {

// What this program posts, slowed down as on a machine busy with other work: after each message
// it posts to another thread, the posting thread loses the processor long enough for that
// thread's loop to take the message.
typedef BOOL(WINAPI* PostMessageFn)(HWND, UINT, WPARAM, LPARAM);
typedef BOOL(WINAPI* PostThreadMessageFn)(DWORD, UINT, WPARAM, LPARAM);
PostMessageFn realPostMessage = nullptr;
PostThreadMessageFn realPostThreadMessage = nullptr;
const DWORD kProcessorLostMs = 300;

BOOL WINAPI PostMessageThenLoseTheProcessor(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    BOOL posted = realPostMessage(window, message, wParam, lParam);
    DWORD error = GetLastError();
    if (posted && GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId())
        Sleep(kProcessorLostMs);
    SetLastError(error);
    return posted;
}

BOOL WINAPI PostThreadMessageThenLoseTheProcessor(DWORD thread, UINT message, WPARAM wParam,
                                                  LPARAM lParam)
{
    BOOL posted = realPostThreadMessage(thread, message, wParam, lParam);
    DWORD error = GetLastError();
    if (posted && thread != GetCurrentThreadId())
        Sleep(kProcessorLostMs);
    SetLastError(error);
    return posted;
}

// This program's imports of the two posts slowed down while it lives.
class SlowPosts {
public:
    SlowPosts()
    {
        HMODULE program = GetModuleHandleA(nullptr);
        post_ = standin::CountModuleImport(program, "USER32.dll", "PostMessageA");
        postThread_ = standin::CountModuleImport(program, "USER32.dll", "PostThreadMessageA");
        if (!post_ || !postThread_)
            return;
        realPostMessage = reinterpret_cast<PostMessageFn>(post_->real);
        realPostThreadMessage = reinterpret_cast<PostThreadMessageFn>(postThread_->real);
        post_->target = reinterpret_cast<void*>(PostMessageThenLoseTheProcessor);
        postThread_->target = reinterpret_cast<void*>(PostThreadMessageThenLoseTheProcessor);
    }
    ~SlowPosts()
    {
        if (post_)
            post_->target = post_->real;
        if (postThread_)
            postThread_->target = postThread_->real;
    }
    bool InPlace() const { return post_ && postThread_; }
    LONG Posts() const { return post_->calls + postThread_->calls; }

private:
    standin::CountedImport* post_ = nullptr;
    standin::CountedImport* postThread_ = nullptr;
};

}  // namespace

// A key pressed from a second thread that loses the processor between the messages it posts,
// while the dialog's thread handles the first: Esc and Enter close the dialog at their press,
// and that is what the pilot did, not a failure of the key. Tab, which leaves the dialog open,
// is taken before the next step all the same.
TEST_F(HostDialogDriverTest, KeysFromASecondThreadThatLosesTheProcessor)
{
    SlowPosts slow;
    ASSERT_TRUE(slow.InPlace()) << "this program imports PostMessageA and PostThreadMessageA";
    struct Case {
        const char* what;
        std::vector<DialogStep> steps;
        INT_PTR closedWith;
        const char* focusAfterTab;    // null: no Tab
    };
    std::string focus;
    DialogStep noteFocus = standin::DoStep([&focus](HWND dialog) {
        for (const standin::DialogControl& control : standin::DialogControls(dialog)) {
            if (control.focused)
                focus = control.text;
        }
    });
    const Case cases[] = {
        {"Esc", {standin::PressStep(standin::DialogKey::Escape)}, IDCANCEL, nullptr},
        {"Enter", {standin::PressStep(standin::DialogKey::Enter)}, IDOK, nullptr},
        {"Tab, then Esc",
         {standin::PressStep(standin::DialogKey::Tab), noteFocus,
          standin::PressStep(standin::DialogKey::Escape)},
         IDCANCEL, "&Realistic trim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        standin::ClearRecords();
        focus.clear();
        LONG postsBefore = slow.Posts();
        standin::DialogRunOptions options;
        options.stepsOn = StepsOn::SecondThread;
        standin::DialogRun run = standin::RunDialogCommand(standin::kHostSettingsCommand, c.steps, options);
        EXPECT_TRUE(run.Succeeded()) << run.failure;
        EXPECT_TRUE(run.closed);
        EXPECT_FALSE(run.forced);
        EXPECT_EQ(c.steps.size(), run.stepsDone);
        EXPECT_EQ(std::vector<INT_PTR>{c.closedWith}, standin::Recorded().hostDialogResults);
        if (c.focusAfterTab)
            EXPECT_EQ(c.focusAfterTab, focus);
        EXPECT_LT(postsBefore, slow.Posts()) << "the keys went through the slowed posts";
    }
}

namespace {

// The host's window procedure, slow to open its dialog: a machine busy with other work, where the
// dialog shows after the run's bound for opening.
WNDPROC hostProcedure = nullptr;
const DWORD kSlowToOpenMs = 600;

LRESULT CALLBACK SlowToOpen(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == standin::kHostSettingsCommand)
        Sleep(kSlowToOpenMs);
    return CallWindowProcA(hostProcedure, window, message, wParam, lParam);
}

// Closes what is still open after a while, so that a run that would wait for ever ends.
DWORD WINAPI CloseWhatStaysOpen(void* stop)
{
    if (WaitForSingleObject(stop, 15000) == WAIT_TIMEOUT) {
        if (HWND dialog = standin::FindDialog())
            PostMessageA(dialog, WM_CLOSE, 0, 0);
    }
    return 0;
}

}  // namespace

// A dialog that shows only after the run's bound for opening (one wanted, and another than the
// one wanted) is closed by the run, which says so: the command returns instead of holding the
// test for ever.
TEST_F(HostDialogDriverTest, ADialogThatOpensAfterTheBoundIsClosed)
{
    const std::string shown = std::string(" \"") + standin::kHostDialogCaption + "\"";
    struct Case {
        StepsOn on;
        std::string wantedCaption;
        std::string failure;
    };
    const Case cases[] = {
        {StepsOn::HostThread, "",
         "no dialog opened within 300 ms; #32770" + shown + " opened too late"},
        {StepsOn::SecondThread, "",
         "no dialog opened within 300 ms; #32770" + shown + " opened too late"},
        {StepsOn::HostThread, "Other Settings",
         "no dialog \"Other Settings\" opened within 300 ms; #32770" + shown + " opened instead"},
    };
    hostProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        standin::MainWindow(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SlowToOpen)));
    ASSERT_NE(nullptr, hostProcedure);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(StepsOnName(c.on)) + ", " + c.wantedCaption);
        standin::ClearRecords();
        standin::DialogRunOptions options;
        options.stepsOn = c.on;
        options.caption = c.wantedCaption;
        options.openWithinMs = 300;
        HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        HANDLE watchdog = CreateThread(nullptr, 0, CloseWhatStaysOpen, stop, 0, nullptr);
        ASSERT_TRUE(stop && watchdog);
        DWORD start = GetTickCount();
        standin::DialogRun run = standin::RunDialogCommand(
            standin::kHostSettingsCommand, {standin::ClickStep("OK")}, options);
        DWORD took = GetTickCount() - start;
        SetEvent(stop);
        WaitForSingleObject(watchdog, INFINITE);
        CloseHandle(watchdog);
        CloseHandle(stop);
        EXPECT_EQ(c.failure, run.failure);
        EXPECT_FALSE(run.opened);
        EXPECT_TRUE(run.forced);
        EXPECT_EQ(0u, run.stepsDone);
        EXPECT_EQ(std::vector<INT_PTR>{IDCANCEL}, standin::Recorded().hostDialogResults);
        EXPECT_EQ(nullptr, standin::FindDialog()) << "a dialog is still open";
        EXPECT_LT(took, kSlowToOpenMs + 4000) << "the run took " << took << " ms";
    }
    SetWindowLongPtrA(standin::MainWindow(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hostProcedure));
}

// A picture of the main window with the dialog open holds the dialog, pixel for pixel as the
// dialog alone shows it, where the dialog is; without the dialog that place looks otherwise.
TEST_F(HostDialogDriverTest, PictureHoldsTheDialogOverTheWindow)
{
    RECT area = {}, dialogRect = {};
    bool savedWith = false, savedDialog = false;
    const std::string with = SimPath("with-dialog.bmp"), alone = SimPath("dialog.bmp"),
                      without = SimPath("without-dialog.bmp");
    standin::DialogRun run = standin::RunDialogCommand(
        standin::kHostSettingsCommand,
        {standin::DoStep([&](HWND dialog) {
             area = standin::AreaWithOwnedWindows(standin::MainWindow());
             savedWith = standin::SaveWindowPicture(standin::MainWindow(), with.c_str());
             GetWindowRect(dialog, &dialogRect);
             savedDialog = standin::SaveScreenArea(alone.c_str(), dialogRect);
         }),
         standin::PressStep(standin::DialogKey::Escape)});
    ASSERT_TRUE(run.Succeeded()) << run.failure;
    ASSERT_TRUE(savedWith && savedDialog);
    ASSERT_TRUE(standin::SaveWindowPicture(standin::MainWindow(), without.c_str()));

    RECT mainRect;
    GetWindowRect(standin::MainWindow(), &mainRect);
    RECT both;
    UnionRect(&both, &mainRect, &dialogRect);
    EXPECT_TRUE(EqualRect(&both, &area)) << "the picture's area is the window's and the dialog's";
    standin::Picture withDialog, dialogAlone, withoutDialog;
    ASSERT_TRUE(standin::ReadPicture(with.c_str(), &withDialog));
    ASSERT_TRUE(standin::ReadPicture(alone.c_str(), &dialogAlone));
    ASSERT_TRUE(standin::ReadPicture(without.c_str(), &withoutDialog));
    ASSERT_EQ(area.right - area.left, withDialog.width);
    ASSERT_EQ(area.bottom - area.top, withDialog.height);
    ASSERT_EQ(dialogRect.right - dialogRect.left, dialogAlone.width);
    ASSERT_EQ(withDialog.width, withoutDialog.width);
    ASSERT_EQ(withDialog.height, withoutDialog.height);
    int left = dialogRect.left - area.left, top = dialogRect.top - area.top;
    int same = 0, differs = 0;
    for (int y = 0; y < dialogAlone.height; ++y) {
        for (int x = 0; x < dialogAlone.width; ++x) {
            same += withDialog.At(left + x, top + y) == dialogAlone.At(x, y);
            differs += withoutDialog.At(left + x, top + y) != dialogAlone.At(x, y);
        }
    }
    int pixels = dialogAlone.width * dialogAlone.height;
    EXPECT_EQ(pixels, same) << "pixels of the dialog that the picture shows otherwise: " << pixels - same;
    EXPECT_GT(differs, pixels / 2) << "without the dialog only " << differs << " of " << pixels
                                   << " pixels there differ from it";
}

// A picture with a menu open: the popup of the first key's mnemonic in the menu bar and its first
// item's popup, then for each further key the popup of its item in the last popup open. The same
// keys give the same picture; another item's popup, another one.
TEST_F(HostDialogDriverTest, MenuPictureOpensThePopupOfEachFurtherKey)
{
    HWND window = standin::MainWindow();
    // Test > Inner > One, Second > (Two, Three, Four)
    HMENU test = CreatePopupMenu(), inner = CreatePopupMenu(), second = CreatePopupMenu();
    AppendMenuA(second, MF_STRING, 902, "&Two");
    AppendMenuA(second, MF_STRING, 903, "T&hree");
    AppendMenuA(second, MF_STRING, 904, "&Four");
    AppendMenuA(inner, MF_STRING, 901, "&One");
    AppendMenuA(inner, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(second), "&Second");
    AppendMenuA(test, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(inner), "&Inner");
    ASSERT_TRUE(AppendMenuA(GetMenu(window), MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(test),
                            "&Test"));
    DrawMenuBar(window);
    standin::RunMessageLoop(300);    // the bar laid out and painted anew

    struct Shot {
        const char* keys;
        standin::Picture picture;
    };
    Shot shots[] = {{"T", {}}, {"T", {}}, {"TS", {}}};
    for (Shot& shot : shots) {
        const std::string path = SimPath("menu.bmp");
        ASSERT_TRUE(standin::CaptureWithMenuOpen(window, shot.keys, path.c_str())) << shot.keys;
        ASSERT_TRUE(standin::ReadPicture(path.c_str(), &shot.picture)) << shot.keys;
        ASSERT_EQ(shots[0].picture.width, shot.picture.width);
        ASSERT_EQ(shots[0].picture.height, shot.picture.height);
    }
    auto differing = [](const standin::Picture& one, const standin::Picture& other) {
        int count = 0;
        for (size_t i = 0; i < one.pixels.size(); ++i)
            count += one.pixels[i] != other.pixels[i];
        return count;
    };
    EXPECT_EQ(0, differing(shots[0].picture, shots[1].picture)) << "the same keys";
    // Second's popup of three items open beside Inner's, its item chosen there.
    EXPECT_GT(differing(shots[0].picture, shots[2].picture), 1000);
}

// The script's dialog block: its lines run inside the dialog one at a time, with the commands
// that act on it; after it the dialog is closed and the host kept what the pilot did.
TEST_F(ModuleTest, ScriptDialogBlockDrivesTheDialog)
{
    std::string output;
    ASSERT_EQ(0, RunStandinScript("window\n"
                                  "foreground\n"
                                  "dialog 401\n"
                                  "  foreground\n"
                                  "  controls\n"
                                  "  field \"Pilot name\" Ada Lovelace\n"
                                  "  check \"Realistic trim\" off\n"
                                  "  # a comment in the block\n"
                                  "  click &Apply\n"
                                  "  text 1004\n"
                                  "  press tab\n"
                                  "  echo the focus on OK after Apply\n"
                                  "  press enter\n"
                                  "end-dialog\n"
                                  "host-settings\n"
                                  "foreground other\n"
                                  "foreground main\n",
                                  &output))
        << output;
    const std::vector<std::string> expected = {
        "foreground: main window",
        "dialog 401: \"Simulator Settings\" open",
        "foreground: dialog \"Simulator Settings\"",
        "dialog \"Simulator Settings\":",
        "   -1 text \"Pilot &name:\"",
        " 1001 field \"Pilot\" focus",
        " 1002 check box \"&Realistic trim\" checked",
        " 1003 check box \"Show &frame rate\" unchecked, disabled",
        " 1004 text \"Pilot Pilot, realistic trim on\"",
        " 1005 push button \"&Apply\"",
        "    1 default button \"OK\"",
        "    2 push button \"Cancel\"",
        "text 1004: \"Pilot Ada Lovelace, realistic trim off\"",
        "the focus on OK after Apply",
        "dialog 401: \"Simulator Settings\" closed",
        "host settings: Pilot Ada Lovelace, realistic trim off; its dialog closed with: OK",
        "foreground: other window",
        "foreground: main window",
    };
    std::vector<std::string> lines = TextLines(output);
    EXPECT_EQ(expected, lines) << "expected:\n" << Listed(expected) << "saw:\n" << Listed(lines);
}

// A block that cannot go as planned fails the script with a line that says why, and ends.
TEST_F(ModuleTest, ScriptDialogBlocksThatFail)
{
    struct Case {
        const char* script;
        std::vector<std::string> said;    // lines the output must hold
    };
    const Case cases[] = {
        {"window\ndialog 102\nend-dialog\n",
         {"standin: dialog 102: WM_COMMAND 102 returned 0x4d43 without opening a dialog",
          "standin: failed: dialog 102 ... end-dialog"}},
        {"window\ndialog 401\n  field 1001 Bo\nend-dialog 300\nhost-settings\n",
         {"dialog 401: \"Simulator Settings\" open",
          "standin: dialog 401: the dialog \"Simulator Settings\" was still open 300 ms after its "
          "last step"}},
        {"window\ndialog 401\n  click Nothing\nend-dialog\n",
         {"standin: click: no control \"Nothing\" in the dialog \"Simulator Settings\"",
          "standin: dialog 401: step 1 of 1 failed: the line failed: click Nothing"}},
        {"window\ndialog 401\n  press esc\n  click OK\nend-dialog\n",
         {"standin: dialog 401: the dialog \"Simulator Settings\" closed before step 2 of 2"}},
        {"window\ndialog 401\n  controls\n",
         {"standin: dialog 401: no end-dialog after it"}},
        {"window\ncontrols\n",
         {"standin: controls: only inside a dialog block (dialog <command id> ... end-dialog)",
          "standin: failed: controls"}},
        {"window\nend-dialog\n", {"standin: end-dialog: no dialog block to end"}},
        {"window\ndialog 401\n  screenshot x.bmp M\nend-dialog\n",
         {"standin: screenshot: no menu opens while a modal dialog is open"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::string output;
        EXPECT_EQ(1, RunStandinScript(c.script, &output)) << output;
        std::vector<std::string> lines = TextLines(output);
        for (const std::string& line : c.said)
            EXPECT_TRUE(Contains(lines, line)) << "no line \"" << line << "\" in:\n" << Listed(lines);
    }
}

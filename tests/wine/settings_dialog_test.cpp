// The settings dialog (Modules > Varimond > Settings...) of the release module in the stand-in
// host, driven as a pilot drives it (the stand-in's dialog driver, its steps on the host's thread:
// the command that opens a modal dialog returns only when it closes). Every check of a field and
// every text of the dialog is the native SettingsForm test; here what a pilot does through the
// real dialog, and what the settings file and the trim make of it.
#define DIRECTINPUT_VERSION 0x0700
#include <windows.h>

#include <string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../src/dialog/settings_dialog.h"
#include "../../src/dialog/settings_dialog_ids.h"
#include "../../src/dialog/settings_form.h"
#include "dialog_driver.h"
#include "dialog_steps.h"
#include "fixture.h"
#include "import_patch.h"

namespace {

using standin::DialogStep;

using namespace dialog_steps;

std::string SettingsLine(const std::string& log)
{
    std::string line;
    for (const std::string& text : TextLines(log)) {
        if (text.rfind("varimond:Settings: ", 0) == 0)
            line = text;
    }
    return line;
}

}  // namespace

class SettingsDialogTest : public JoystickModuleTest {
protected:
    // Opens the dialog from its menu entry and runs the steps in it; the run must go as planned.
    standin::DialogRun Run(const std::vector<DialogStep>& steps)
    {
        standin::DialogRun run = RunSettingsDialog(steps);
        EXPECT_TRUE(run.Succeeded()) << run.failure;
        EXPECT_TRUE(run.opened);
        EXPECT_EQ(0, run.commandResult) << "the command is the module's";
        return run;
    }
    std::string Ini() const { return SimPath("modules\\varimond.ini"); }
    void Button(int button, bool down) { ASSERT_TRUE(Dinput().SetButton(0, button, down ? 0x80 : 0)); }
    // During a capture of the dialog's: two ticks (the stick's first read through the dialog's
    // window asks for its acquisition, the next is where the capture starts), then a press of the
    // button and its release around a tick.
    std::vector<DialogStep> PressInCapture(int button)
    {
        return {Do([] { standin::Tick(2); }), Do([this, button] { Button(button, true); }),
                Do([] { standin::Tick(); }), Do([this, button] { Button(button, false); })};
    }
};

std::vector<DialogStep> Then(std::vector<DialogStep> first, const std::vector<DialogStep>& more)
{
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// The dialog shows what is in use: each switch, the two numbers as the shortest text that reads
// back with what each takes and is for, each button in the module's words and how one is chosen,
// the loaded aircraft with its limit and saved take-off trim, Logging as the file says it; its tab
// order is the controls' order. OK without a change writes nothing.
TEST_F(SettingsDialogTest, ShowsTheSettingsInUse)
{
    Attach({"Demo Stick"});
    const std::string settings =
        "TrimButton=0105 ; the hat\r\nTakeoffTrimButton=none\r\nAdjustTrimIncrements=no\r\n"
        "ShowTrimPosition=yes\r\nTrimStepDegrees=0.50\r\n"
        "[varimond take-off trims]\r\nFlightModel1=aircraft\\c172\\c172\r\nAircraft1=Cessna\r\n"
        "Trim1=1.2500\r\n";
    StartFlying(settings, Titled("Cessna Skyhawk"));
    std::string before = ReadSettings();
    std::vector<std::string> controls, roles;
    Run({standin::DoStep([&controls, &roles](HWND dialog) {
             std::vector<standin::DialogControl> all = standin::DialogControls(dialog);
             for (const standin::DialogControl& c : all)
                 controls.push_back(std::to_string(c.id) + " " + c.kind + " \"" + c.text + "\"" +
                                    (c.check == BST_CHECKED ? " checked" : "") +
                                    (c.focused ? " focus" : ""));
             // Each role's pair of controls, as the role table's order gives their ids.
             for (int role = 0; role < kButtonRoleCount; ++role) {
                 std::string pair;
                 for (const standin::DialogControl& c : all) {
                     std::string text = c.text;
                     text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
                     if (c.id == FormRoleButtonId(role))
                         pair += c.kind + " \"" + text + "\"";
                     if (c.id == FormRoleInUseId(role))
                         pair += ", " + c.kind;
                 }
                 roles.push_back(pair);
             }
         }),
         Click(IDOK)});
    for (const ButtonRoleRecord& record : kButtonRoles) {
        EXPECT_EQ("push button \"" + std::string(record.title) + "...\", text",
                  roles[RoleIndex(record.role)])
            << "the controls of the " << record.title;
    }
    EXPECT_EQ(std::vector<std::string>({
                  "1001 check box \"Trim keys move the trim in exact steps\" focus",
                  "1002 check box \"Trim with the mouse wheel\"",
                  "1003 check box \"Show the trim on screen\" checked",
                  "1004 check box \"Write a log (from the next start)\" checked",
                  "1010 text \"Trim step (degrees):\"",
                  "1011 field \"0.5\"",
                  "1014 text \"0.01 to 5, keys, wheel and trim switch\"",
                  "1012 text \"Trim rate (degrees a second):\"",
                  "1013 field \"1\"",
                  "1015 text \"0.1 to 10, take-off trim and trim switch\"",
                  "1020 push button \"&Trim Button...\"",
                  "1021 text \"Button #5 on joystick #1, not attached\"",
                  "1022 push button \"Ta&ke-off Trim Button...\"",
                  "1023 text \"None\"",
                  "1024 push button \"Trim &Up Button...\"",
                  "1025 text \"None\"",
                  "1026 push button \"Trim &Down Button...\"",
                  "1027 text \"None\"",
                  "1028 text \"Click a button above, then press the joystick button for it; "
                  "Delete chooses none\"",
                  "-1 group box \"Loaded aircraft\"",
                  "1030 text \"Aircraft: Cessna Skyhawk\"",
                  "1031 text \"Trim limit: 20.0 deg\"",
                  "1032 text \"Take-off trim: 1.25 deg nose up\"",
                  "1033 push button \"&Save Current Trim\"",
                  "1040 text \"\"",
                  "1 default button \"OK\"",
                  "2 push button \"Cancel\"",
              }),
              controls)
        << "0105 names joystick 1, which is not attached";
    EXPECT_EQ(Visible(before), Visible(ReadSettings())) << "nothing differs: nothing written";
    // Tab moves from one control to the next.
    int focus = 0;
    Run({Press(standin::DialogKey::Tab), Focus(&focus), Press(standin::DialogKey::Escape)});
    EXPECT_EQ(IDC_TRIM_WITH_MOUSE_WHEEL, focus);
}

// Each kind of control changed and OK: the keys whose values differ are written, and no other line
// of the file is touched; every value is used at once (a wheel notch moves by the new step, the
// menu's check marks follow at the next refresh), and the log has a new "Settings:" line. Logging
// is written for the next start.
TEST_F(SettingsDialogTest, OkWritesAndUsesWhatChanged)
{
    StartFlying("TrimWithMouseWheel=0\r\n; a comment of the pilot's\r\nTrimFrequency=20\r\n");
    Run({Check(IDC_TRIM_WITH_MOUSE_WHEEL, true), Check(IDC_ADJUST_TRIM_INCREMENTS, false),
         Check(IDC_LOGGING, false), Field(IDC_TRIM_STEP, "0.5"), Field(IDC_TRIM_RATE, "2.5"),
         Click(IDOK)});
    EXPECT_EQ(Visible("[varimond]\r\nLogging=0\r\nTrimWithMouseWheel=1\r\n; a comment of the "
                      "pilot's\r\nTrimFrequency=20\r\nAdjustTrimIncrements=0\r\n"
                      "TrimStepDegrees=0.5\r\nTrimRateDegreesPerSecond=2.5\r\n"),
              Visible(ReadSettings()));
    standin::SetVariable(VarTrimDeflection, 0.0);
    standin::ClearRecords();
    standin::AdvanceMessageTime();
    EXPECT_EQ(0, standin::Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0));
    EXPECT_EQ(EventList({{EventTrimSet, -409}}), SentEvents()) << "a notch of half a degree";
    EXPECT_EQ(StepPassedOn(), TrimUpStep()) << "the trim keys are the simulator's now";
    standin::Send(WM_NCPAINT, 1);
    HMENU bar = GetMenu(standin::MainWindow());
    EXPECT_FALSE(GetMenuState(bar, CmdAdjustTrimIncrements, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(bar, CmdTrimWithMouseWheel, MF_BYCOMMAND) & MF_CHECKED);
    StopModule();
    std::vector<std::string> lines = LoggedMessages({"Settings: "});
    ASSERT_EQ(2u, lines.size());
    EXPECT_NE(std::string::npos, lines[1].find("AdjustTrimIncrements=0, TrimWithMouseWheel=1, "
                                               "ShowTrimPosition=0, TrimStepDegrees=0.5"))
        << lines[1];
    EXPECT_NE(std::string::npos, lines[1].find("TrimRateDegreesPerSecond=2.5")) << lines[1];
    EXPECT_NE(std::string::npos, lines[1].find("Logging=1")) << "the log in use is the start's";
}

// Cancel, Esc and the close box write nothing and change nothing: a button chosen in the dialog
// is forgotten. A text of the file that was refused is written anew at OK, though its field was
// not changed.
TEST_F(SettingsDialogTest, CancelChangesNothing)
{
    Attach({"Demo Stick"});
    StartFlying("TrimButton=0003\r\n");
    const std::string before = ReadSettings();
    struct Case { const char* how; DialogStep close; };
    const Case cases[] = {
        {"Cancel", Click(IDCANCEL)},
        {"Esc", Press(standin::DialogKey::Escape)},
        {"the close box", standin::DoStep([](HWND dialog) { PostMessageA(dialog, WM_CLOSE, 0, 0); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::string chosen;
        Run(Then(Then({Field(IDC_TRIM_STEP, "1"), Check(IDC_TRIM_WITH_MOUSE_WHEEL, true),
                       Click(IDC_TRIM_BUTTON)},
                      PressInCapture(6)),
                 {Read(IDC_TRIM_BUTTON_IN_USE, &chosen), c.close}));
        EXPECT_EQ("Button #6 on joystick Demo Stick", chosen);
        EXPECT_EQ(Visible(before), Visible(ReadSettings()));
        EXPECT_EQ(StepSends(204), TrimUpStep()) << "the step in use is the file's";
        Button(3, true);
        standin::Tick(3);
        EXPECT_EQ(2u, SentValues(EventTrimHoldSet).size()) << "button 3 still holds";
        Button(3, false);
        standin::Tick();
    }
    StopModule();

    WriteSettings("[varimond]\r\nTrimStepDegrees=abc\r\nShowTrimPosition=maybe\r\n");
    StartModule();
    Run({Click(IDOK)});
    EXPECT_EQ(Visible("[varimond]\r\nTrimStepDegrees=0.25\r\nShowTrimPosition=0\r\n"),
              Visible(ReadSettings()))
        << "the refused texts, and only they, written anew";
}

// A field that is wrong keeps the dialog open with nothing written or changed, puts the focus in it
// and says on the line what it takes; put right, OK takes it.
TEST_F(SettingsDialogTest, AWrongFieldIsSaidAndKeptOpen)
{
    StartFlying("");
    std::string line, fileThen;
    int focus = 0;
    Run({Field(IDC_TRIM_STEP, "7"), Field(IDC_TRIM_RATE, "2"), Click(IDOK), Read(IDC_LINE, &line),
         Focus(&focus), Do([&] { fileThen = ReadSettings(); }), Field(IDC_TRIM_STEP, "0.5 ; half"),
         Click(IDOK), Field(IDC_TRIM_STEP, "2"), Press(standin::DialogKey::Enter)});
    EXPECT_EQ("Trim step: a number from 0.01 to 5 degrees, such as 0.25", line);
    EXPECT_EQ(IDC_TRIM_STEP, focus);
    EXPECT_EQ(Visible("[varimond]\r\nLogging=1\r\n"), Visible(fileThen)) << "nothing written";
    EXPECT_EQ(Visible("[varimond]\r\nLogging=1\r\nTrimStepDegrees=2\r\nTrimRateDegreesPerSecond=2\r\n"),
              Visible(ReadSettings()));
}

// A field is read whole, by the rule that reads the file: blanks around it dropped, at most 63
// characters of value, no comment. A text with more after 63 characters is refused as any wrong
// one is, and so is a text longer than the dialog reads; a right value amid many blanks is taken.
TEST_F(SettingsDialogTest, AFieldIsReadWhole)
{
    StartFlying("");
    const std::string before = ReadSettings();
    const std::string blanks60(60, ' ');
    struct Case { const char* what; std::string text; bool taken; };
    const Case cases[] = {
        {"more after 63 characters", "0.5" + blanks60 + "x", false},
        {"a value of 64 characters", "0.5" + std::string(61, '0'), false},
        {"longer than the dialog reads", "0.5" + std::string(300, ' '), false},
        {"a value of 63 characters amid blanks", std::string(90, ' ') + "0.5" + std::string(60, '0') +
                                                     std::string(90, ' '),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string line;
        int focus = 0;
        std::vector<DialogStep> steps = {Field(IDC_TRIM_STEP, c.text), Click(IDOK)};
        if (!c.taken)
            steps.insert(steps.end(), {Read(IDC_LINE, &line), Focus(&focus), Click(IDCANCEL)});
        Run(steps);
        if (c.taken) {
            EXPECT_NE(std::string::npos, ReadSettings().find("TrimStepDegrees=0.5\r\n")) << ReadSettings();
        } else {
            EXPECT_EQ("Trim step: a number from 0.01 to 5 degrees, such as 0.25", line);
            EXPECT_EQ(IDC_TRIM_STEP, focus);
            EXPECT_EQ(Visible(before), Visible(ReadSettings())) << "nothing written";
        }
    }
}

// Delete deletes in a field when no button is being chosen, before a capture and after one ended:
// only a capture takes the key from the field.
TEST_F(SettingsDialogTest, DeleteDeletesInAField)
{
    Attach({"Demo Stick"});
    StartFlying("TakeoffTrimButton=0004\r\nTakeoffTrimButtonJoystick=Demo Stick\r\n");
    auto caretAt = [](int controlId, int at) {
        return standin::DoStep([controlId, at](HWND dialog) {
            SendDlgItemMessageA(dialog, controlId, EM_SETSEL, at, at);
        });
    };
    std::string step, rate, takeoff;
    Run({Field(IDC_TRIM_STEP, "0.55"), caretAt(IDC_TRIM_STEP, 0), Press(standin::DialogKey::Delete),
         Read(IDC_TRIM_STEP, &step), Click(IDC_TAKEOFF_BUTTON), Press(standin::DialogKey::Escape),
         Field(IDC_TRIM_RATE, "2.55"), caretAt(IDC_TRIM_RATE, 3), Press(standin::DialogKey::Delete),
         Read(IDC_TRIM_RATE, &rate), Read(IDC_TAKEOFF_BUTTON_IN_USE, &takeoff), Click(IDOK)});
    EXPECT_EQ(".55", step);
    EXPECT_EQ("2.5", rate);
    EXPECT_EQ("Button #4 on joystick Demo Stick", takeoff) << "no button chosen";
    std::string file = ReadSettings();
    EXPECT_NE(std::string::npos, file.find("TrimStepDegrees=0.55\r\n")) << file;
    EXPECT_NE(std::string::npos, file.find("TrimRateDegreesPerSecond=2.5\r\n")) << file;
    EXPECT_NE(std::string::npos, file.find("TakeoffTrimButton=0004\r\n")) << file;
}

// Choosing a button in the dialog is the trim's own capture, read through the dialog's window (the
// sticks are bound to it while it is open, as DirectInput's foreground rule asks, and back to the
// host's window after): the line asks for the press, a button already held never counts, the other
// role's button as the dialog holds it is refused, Delete chooses none, so the two buttons can be
// swapped; nothing is written or used before OK. The new trim button holds once released and
// pressed again.
TEST_F(SettingsDialogTest, ButtonsChosenInTheDialog)
{
    Attach({"Demo Stick"});
    StartFlying("TrimButton=0003\r\nTakeoffTrimButton=0004\r\nTakeoffTrimButtonJoystick=Demo Stick\r\n");
    Dinput().ClearCalls();
    std::string prompt, refused, trimInUse, takeoffInUse, fileThen;
    Run(Then(Then(Then({Click(IDC_TRIM_BUTTON), Read(IDC_LINE, &prompt)}, PressInCapture(4)),
                  Then({Read(IDC_LINE, &refused)}, PressInCapture(7))),
             {Click(IDC_TAKEOFF_BUTTON), Press(standin::DialogKey::Delete),
              Read(IDC_TRIM_BUTTON_IN_USE, &trimInUse), Read(IDC_TAKEOFF_BUTTON_IN_USE, &takeoffInUse),
              Do([&] { fileThen = ReadSettings(); }), Click(IDOK)}));
    EXPECT_EQ("Press the Trim Button on a joystick (Esc cancels, Delete for none)", prompt);
    EXPECT_EQ("That button is the Take-off Trim Button: press another", refused);
    EXPECT_EQ("Button #7 on joystick Demo Stick", trimInUse);
    EXPECT_EQ("None", takeoffInUse);
    EXPECT_EQ(std::string::npos, fileThen.find("0007")) << "nothing before OK";
    std::string file = ReadSettings();
    EXPECT_NE(std::string::npos, file.find("TrimButton=0007\r\n")) << file;
    EXPECT_NE(std::string::npos, file.find("TrimButtonJoystick=Demo Stick\r\n")) << file;
    EXPECT_NE(std::string::npos, file.find("TakeoffTrimButton=ffff\r\n")) << file;
    std::vector<std::string> bindings;
    for (int i = 0; i < Dinput().CallCount(); ++i) {
        char call[256];
        Dinput().DescribeCall(i, call, sizeof call);
        if (strstr(call, "SetCooperativeLevel"))
            bindings.push_back(call);
    }
    EXPECT_EQ(std::vector<std::string>({"joy0.SetCooperativeLevel(#32770, 0x6) = DI_OK",
                                        "joy0.SetCooperativeLevel(FS98MAIN, 0x6) = DI_OK"}),
              bindings);
    // Back on the host's window: the new trim button holds, the old one no longer.
    standin::ClearRecords();
    Button(3, true);
    standin::Tick(3);
    Button(3, false);
    Button(7, true);
    standin::Tick(3);
    EXPECT_EQ(2u, SentValues(EventTrimHoldSet).size()) << "button 7 holds, 3 not";
    EXPECT_EQ(std::vector<std::string>(), ShownTexts()) << "no prompt on the host's screen";
}

// Save Current Trim in the dialog saves at once, as the menu command does, and says its result on
// the dialog's line and in its take-off trim; Cancel does not undo it.
TEST_F(SettingsDialogTest, SaveCurrentTrimInTheDialog)
{
    StartFlying("", Titled("Cessna"));
    standin::SetVariable(VarTrimDeflection, Radians(1.5));
    std::string line, takeoff;
    Run({Click(IDC_SAVE_CURRENT_TRIM), Read(IDC_LINE, &line), Read(IDC_AIRCRAFT_TAKEOFF_TRIM, &takeoff),
         Click(IDCANCEL)});
    EXPECT_EQ("Take-off trim for Cessna is 1.50 deg nose up", line);
    EXPECT_EQ("Take-off trim: 1.50 deg nose up", takeoff);
    EXPECT_NE(std::string::npos, ReadSettings().find("Trim1=1.5000")) << ReadSettings();
    EXPECT_EQ(std::vector<std::string>(), ShownTexts()) << "on the dialog's line, not the host's";
}

// A write that fails keeps the dialog open: the line and the log name the key; what was written
// stays written, and the value is used all the same.
TEST_F(SettingsDialogTest, AWriteThatFailsKeepsItOpen)
{
    StartFlying("TrimWithMouseWheel=1\r\n");
    const std::string path = Ini();
    std::string line;
    bool openAfterOk = false;
    std::unique_ptr<UnwritableFile> held;
    Run({Field(IDC_TRIM_STEP, "0.5"),
         standin::DoStep([&](HWND) {
             SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
             held.reset(new UnwritableFile(path, FileFault::HeldByAnother, ReadSettings()));
         }),
         Click(IDOK), Read(IDC_LINE, &line),
         standin::DoStep([&](HWND dialog) { openAfterOk = standin::IsDialogOpen(dialog); }),
         Do([&] { held.reset(); }), Click(IDOK)});
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ("Cannot write varimond.ini: TrimStepDegrees not saved", line);
    EXPECT_NE(std::string::npos, ReadSettings().find("TrimStepDegrees=0.5")) << "written at the next OK";
    StopModule();
    EXPECT_EQ(std::vector<std::string>({"Cannot write " + path + ": TrimStepDegrees not saved"}),
              LoggedMessages({"Cannot write"}));
}

// With the host at Direct3D's 24-bit precision the dialog's work is the module's arithmetic at 53
// bits (a step of 0.1 shows as "0.1", a rate typed as 0.3 is written so), every return from its
// procedure gives the host its control word back, and the module allocates nothing while the
// dialog is open (each allocating function it imports counted).
TEST_F(SettingsDialogTest, UnderTheHostsFpuAndWithoutAllocating)
{
    Attach({"Demo Stick"});
    standin::SetFpuControlWord(standin::kFpuDirect3D);
    StartFlying("TrimStepDegrees=0.1\r\n", Titled("Cessna"));
    std::vector<standin::CountedImport*> counted;
    for (const Allocator& allocator : kAllocators) {
        if (standin::CountedImport* import =
                standin::CountModuleImport(standin::ModuleHandle(), allocator.dll, allocator.name))
            counted.push_back(import);
    }
    ASSERT_FALSE(counted.empty());
    std::string step;
    std::vector<uint16_t> words;
    DialogStep word = Do([&words] { words.push_back(standin::CurrentFpuControlWord()); });
    Run(Then(Then({Read(IDC_TRIM_STEP, &step), word, Field(IDC_TRIM_RATE, "0.3"), word,
                   Click(IDC_TRIM_BUTTON), word},
                  PressInCapture(5)),
             {word, Click(IDC_SAVE_CURRENT_TRIM), word, Click(IDOK)}));
    long calls = 0;
    for (const standin::CountedImport* import : counted)
        calls += import->calls;
    EXPECT_EQ(0, calls) << "the module's calls of allocating functions";
    EXPECT_EQ("0.1", step);
    for (uint16_t each : words)
        EXPECT_EQ(standin::kFpuDirect3D, each);
    std::string file = ReadSettings();
    EXPECT_NE(std::string::npos, file.find("TrimRateDegreesPerSecond=0.3\r\n")) << file;
    EXPECT_NE(std::string::npos, file.find("TrimButton=0005\r\n")) << file;
    EXPECT_EQ(standin::kFpuDirect3D, standin::CurrentFpuControlWord());
    for (const standin::FpuChange& change : standin::Recorded().fpuChanges)
        ADD_FAILURE() << change.call << " returned with another control word";
}

// The module stops while the dialog is open (the host calls DeinitModule from inside the dialog's
// loop): the dialog ends, nothing is written, a capture it ran leaves no prompt, and the module's
// code stays loaded so that the dialog's loop returns into it.
TEST_F(SettingsDialogTest, StopWhileOpen)
{
    Attach({"Demo Stick"});
    StartFlying("");
    const std::string before = ReadSettings();
    HMODULE module = standin::ModuleHandle();
    standin::DialogRun run = RunSettingsDialog(
        {Field(IDC_TRIM_STEP, "1"), Click(IDC_TRIM_BUTTON), Do([] { standin::Tick(); }),
         Do([] { standin::DeinitModule(); })});
    EXPECT_TRUE(run.opened);
    EXPECT_TRUE(run.closed || !run.forced) << run.failure;
    EXPECT_EQ(Visible(before), Visible(ReadSettings()));
    EXPECT_EQ(std::vector<std::string>(), ShownTexts());
    StopModule();
    char path[MAX_PATH];
    EXPECT_NE(0u, GetModuleFileNameA(module, path, sizeof path)) << "pinned: still loaded";
}

// During a capture Esc and Cancel end only the capture, and the dialog stays open; OK ends it with
// nothing chosen and then closes as OK does; the close box closes the dialog. However the dialog
// closed, no capture goes on behind it: a button pressed afterwards is chosen nowhere, and the
// host's screen shows no prompt.
TEST_F(SettingsDialogTest, WhatEndsACapture)
{
    Attach({"Demo Stick"});
    StartFlying("TrimButton=0003\r\n");
    const std::string before = ReadSettings();
    struct Case { const char* what; DialogStep end; bool closes; };
    const Case cases[] = {
        {"Esc", Press(standin::DialogKey::Escape), false},
        {"Cancel", Click(IDCANCEL), false},
        {"OK", Click(IDOK), true},
        {"the close box", standin::DoStep([](HWND dialog) { PostMessageA(dialog, WM_CLOSE, 0, 0); }),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string line;
        bool open = false;
        std::vector<DialogStep> steps = {Click(IDC_TAKEOFF_BUTTON), Do([] { standin::Tick(2); }), c.end};
        if (!c.closes) {
            steps.push_back(Read(IDC_LINE, &line));
            steps.push_back(standin::DoStep([&open](HWND dialog) { open = standin::IsDialogOpen(dialog); }));
            // No capture runs: a press is chosen for nothing.
            steps.push_back(Do([this] { Button(9, true); }));
            steps.push_back(Do([] { standin::Tick(2); }));
            steps.push_back(Do([this] { Button(9, false); }));
            steps.push_back(Click(IDOK));
        }
        Run(steps);
        if (!c.closes) {
            EXPECT_TRUE(open) << "the dialog stays open";
            EXPECT_EQ("", line);
        }
        Button(9, true);
        standin::Tick(3);
        Button(9, false);
        standin::Tick();
        EXPECT_EQ(Visible(before), Visible(ReadSettings())) << "nothing chosen, nothing written";
        EXPECT_EQ(std::vector<std::string>(), ShownTexts()) << "no prompt on the host's screen";
    }
}

// Opening the dialog and closing it with nothing changed leaves the sticks as they were: bound to
// the host's window again, read without a failure in the log (a stick's read after it is bound
// anew asks for its acquisition, as after its set-up), the button saved by its number alone still
// saved so, and the settings in use as they were.
TEST_F(SettingsDialogTest, OpenAndCloseLeaveTheSticksAsTheyWere)
{
    Attach({"Demo Stick"});
    StartFlying("TrimButton=0003\r\n");
    const std::string before = ReadSettings();
    for (DialogStep close : {Click(IDOK), Click(IDCANCEL)}) {
        Run({Do([] { standin::Tick(2); }), close});
        standin::Tick(2);
        Button(3, true);
        standin::Tick(3);
        Button(3, false);
        standin::Tick();
        EXPECT_EQ(2u, SentValues(EventTrimHoldSet).size()) << "button 3 holds";
        standin::ClearRecords();
    }
    EXPECT_EQ(Visible(before), Visible(ReadSettings()));
    StopModule();
    EXPECT_EQ(std::vector<std::string>(), LoggedMessages({"GetDeviceState", "Acquire of"}));
    std::vector<std::string> settings = LoggedMessages({"Settings: "});
    ASSERT_EQ(2u, settings.size()) << "one at start, one after the OK";
    EXPECT_EQ(settings[0], settings[1]);
}

// The trim button by default is the first stick's trigger: with no stick saved for it the first
// tick says so. Chosen in the dialog, though it is the button in use, it is written with its
// stick's name, and the next start says nothing.
TEST_F(SettingsDialogTest, TheTriggerByDefaultIsSaidUntilChosen)
{
    Attach({"Demo Stick"});
    FlightStart start = WithoutFirstTick();
    start.settingsFile = false;
    StartFlying("", start);
    standin::Tick();
    EXPECT_EQ(std::vector<std::string>({"Varimond: The Trim Button is the trigger (Button #0 on "
                                        "joystick Demo Stick): choose yours in Modules > Varimond "
                                        "> Settings..."}),
              ShownTexts());
    Run(Then(Then({Click(IDC_TRIM_BUTTON)}, PressInCapture(0)), {Click(IDOK)}));
    std::string file = ReadSettings();
    EXPECT_NE(std::string::npos, file.find("TrimButtonJoystick=Demo Stick\r\n")) << file;
    StopModule();
    standin::ClearRecords();
    StartModule();
    standin::Tick(2);
    EXPECT_EQ(std::vector<std::string>(), ShownTexts());
}

// No text of the dialog is cut: each text and push button holds its whole text in the dialog's
// font, on one line (the dialog's line on two), with the buttons in use named at their longest
// kind (a hat direction on a stick with a long name) and an aircraft with a long title.
TEST_F(SettingsDialogTest, EveryTextFitsItsControl)
{
    Attach({"Flight Controller Pro"});
    ASSERT_NE(0, Dinput().SetHatCount(0, 1));
    StartFlying("TrimButton=0105\r\nTrimButtonJoystick=Flight Controller Pro\r\n"
                "TakeoffTrimButton=0007\r\nTakeoffTrimButtonJoystick=Flight Controller Pro\r\n"
                "TrimUpButton=0080\r\nTrimUpButtonJoystick=Flight Controller Pro\r\n"
                "TrimDownButton=0082\r\nTrimDownButtonJoystick=Flight Controller Pro\r\n",
                Titled("Cessna Skyhawk 172SP Paint1"));
    std::vector<std::string> cut;
    Run({standin::DoStep([&cut](HWND dialog) {
             for (const standin::DialogControl& c : standin::DialogControls(dialog)) {
                 if (c.kind != "text" && c.kind != "push button" && c.kind != "check box")
                     continue;
                 std::string text = c.text;
                 text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
                 HDC dc = GetDC(c.window);
                 HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(c.window, WM_GETFONT, 0, 0));
                 HGDIOBJ old = SelectObject(dc, font);
                 SIZE size = {};
                 GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
                 SelectObject(dc, old);
                 ReleaseDC(c.window, dc);
                 RECT room;
                 GetClientRect(c.window, &room);
                 // A check box's box and a push button's edges take some of it.
                 long width = room.right - (c.kind == "text" ? 0 : 20);
                 long lines = c.id == IDC_LINE ? 2 : 1;
                 if (size.cx > width * lines)
                     cut.push_back(std::to_string(c.id) + " \"" + text + "\": " +
                                   std::to_string(size.cx) + " of " + std::to_string(width * lines));
             }
         }),
         Click(IDCANCEL)});
    EXPECT_EQ(std::vector<std::string>(), cut);
}

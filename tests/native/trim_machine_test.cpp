// The trim machine over every mode and input, without the platform: a fake host, joysticks and
// settings file answer what it asks and record which readings it asked for and what it wrote, and
// each step's outputs are compared as one line of text, so that a failed case prints what the
// machine did.
#include "../../src/trim/trim_machine.h"
#include "../../src/trim/trim_inputs.h"

#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "../../src/base/host_protocol.h"
#include "../../src/trim/trim_math.h"
#include "../common/expected_values.h"

namespace {

constexpr double kDegree = kTwentyDegrees / 20.0;
constexpr int32_t kOtherHostEvent = 65608;
constexpr ButtonCode kTrimCode = 0x0000;       // button 0 of the first stick
constexpr ButtonCode kTakeoffCode = 0x0002;    // button 2 of the first stick
constexpr ButtonCode kUpCode = 0x0003;         // the trim switch: button 3 nose up, 4 nose down
constexpr ButtonCode kDownCode = 0x0004;
const char kSettingsPath[] = "C:\\Sim\\modules\\varimond.ini";

// The host, the joysticks and the settings file as the machine reads and writes them. Each reading
// asked for is noted with a letter: I inhibit, B the trim button (code 0000), K the take-off trim
// button (code 0002), U and D the trim switch's buttons (0003 up, 0004 down), X any other button, E elevator, T trim, O the aircraft's take-off trim, C
// the clock, P a new press during a capture. Each write is noted in writes.
struct FakeHost : TrimHost {
    bool inhibited = false;
    bool buttonDown = false;     // button 0000
    bool takeoffDown = false;    // button 0002
    // The read of a button fails: its stick cannot be read (not acquired, another program in
    // front, unplugged).
    bool trimUnknown = false;
    bool takeoffUnknown = false;
    ButtonRead upRead = ButtonRead::Up;      // button 0003
    ButtonRead downRead = ButtonRead::Up;    // button 0004
    double elevator = 0.0;
    double trim = 0.0;
    TakeoffTrimReading takeoffTrim = {TakeoffTrimReading::None, 0.0, nullptr, false, 0};
    ButtonCode newPress = kNoButton;
    int32_t clock = 1000;
    SaveResult saveResult = SaveResult::Written;
    std::vector<std::string> stickNames = {"Stick", "Throttle"};
    std::vector<std::string> beyondNames;
    StickNames sticks;
    std::string asked;
    std::string writes;

    bool TrimInhibited() override { asked += 'I'; return inhibited; }
    ButtonRead ReadButton(ButtonCode code) override
    {
        bool down = false;
        bool unknown = false;
        if (code == kTrimCode) {
            asked += 'B';
            down = buttonDown;
            unknown = trimUnknown;
        } else if (code == kTakeoffCode) {
            asked += 'K';
            down = takeoffDown;
            unknown = takeoffUnknown;
        } else if (code == kUpCode || code == kDownCode) {
            asked += code == kUpCode ? 'U' : 'D';
            return code == kUpCode ? upRead : downRead;
        } else {
            asked += 'X';
        }
        if (unknown)
            return ButtonRead::Unknown;
        return down ? ButtonRead::Down : ButtonRead::Up;
    }
    double ElevatorDeflection() override { asked += 'E'; return elevator; }
    double TrimDeflection() override { asked += 'T'; return trim; }
    TakeoffTrimReading TakeoffTrim() override { asked += 'O'; return takeoffTrim; }
    int32_t ClockMs() override { asked += 'C'; return clock; }
    ButtonCode NewPress() override { asked += 'P'; return newPress; }
    const StickNames& Sticks() override
    {
        memset(&sticks, 0, sizeof sticks);
        sticks.count = static_cast<int>(stickNames.size());
        for (size_t i = 0; i < stickNames.size(); ++i)
            sticks.names[i] = stickNames[i].c_str();
        sticks.beyondCount = static_cast<int>(beyondNames.size());
        for (size_t i = 0; i < beyondNames.size(); ++i)
            sticks.beyondNames[i] = beyondNames[i].c_str();
        return sticks;
    }
    SaveResult SaveButton(TrimButtonRole role, ButtonCode code, const char* stickName) override
    {
        char line[300];
        const char* roles[] = {"trim", "take-off", "up", "down"};
        snprintf(line, sizeof line, "[%s %04x %s]", roles[RoleIndex(role)], code, stickName);
        writes += line;
        return saveResult;
    }
    SaveResult SaveTakeoffTrim(double degrees) override
    {
        char line[64];
        snprintf(line, sizeof line, "[take-off trim %.4f]", degrees);
        writes += line;
        if (saveResult == SaveResult::Written) {
            takeoffTrim.kind = TakeoffTrimReading::Degrees;
            takeoffTrim.degrees = degrees;
        }
        return saveResult;
    }
    // What the next reads of the two buttons tell.
    void SetReads(ButtonRead trimRead, ButtonRead takeoffRead)
    {
        buttonDown = trimRead == ButtonRead::Down;
        trimUnknown = trimRead == ButtonRead::Unknown;
        takeoffDown = takeoffRead == ButtonRead::Down;
        takeoffUnknown = takeoffRead == ButtonRead::Unknown;
    }
    void SetTakeoffTrim(double degrees)
    {
        takeoffTrim.kind = TakeoffTrimReading::Degrees;
        takeoffTrim.degrees = degrees;
    }
};

// The outputs of one step as a line: "consumed" when the input does not go on to the host, then
// what is to be done, in a fixed order; "" for nothing at all.
std::string Describe(const TrimOutputs& outputs)
{
    std::vector<std::string> parts;
    if (!outputs.passOn)
        parts.push_back("consumed");
    if (outputs.sendEvent) {
        const char* name = outputs.event == EventTrimSet       ? "TrimSet"
                           : outputs.event == EventTrimHoldSet ? "TrimHoldSet"
                                                               : "event?";
        parts.push_back(std::string(name) + " " + std::to_string(outputs.value));
    }
    if (outputs.textAction == TrimTextAction::Show)
        parts.push_back("show" + std::to_string(outputs.textMode) + " \"" + outputs.text + "\"");
    if (outputs.textAction == TrimTextAction::Clear)
        parts.push_back("clear" + std::to_string(outputs.textMode));
    if (outputs.captureBegins)
        parts.push_back("capture begins");
    if (outputs.dialog.kind != TrimDialogAnswer::None) {
        const TrimDialogAnswer& answer = outputs.dialog;
        const char* kinds[] = {"none", "prompt", "chosen", "refused", "ended", "no joystick", "said"};
        const char* roles[] = {"trim", "take-off", "up", "down"};
        char code[8];
        snprintf(code, sizeof code, "%04x", answer.code);
        std::string line = std::string("answer ") + kinds[answer.kind] + " " +
                           roles[RoleIndex(answer.role)];
        if (answer.kind == TrimDialogAnswer::Chosen || answer.kind == TrimDialogAnswer::Refused)
            line += std::string(" ") + code;
        if (answer.kind == TrimDialogAnswer::Chosen)
            line += std::string(" on \"") + answer.stick + "\"";
        parts.push_back(line + " \"" + answer.line + "\"");
    }
    for (int i = 0; i < outputs.logLineCount; ++i)
        parts.push_back(std::string("log \"") + outputs.logLines[i] + "\"");
    // An input must never give more log lines than its outputs hold.
    if (outputs.logLinesDropped > 0)
        parts.push_back(std::to_string(outputs.logLinesDropped) + " LOG LINES DROPPED");
    std::string line;
    for (const std::string& part : parts)
        line += (line.empty() ? "" : ", ") + part;
    return line;
}

const char* ModeName(TrimMode mode)
{
    switch (mode) {
    case TrimMode::Idle: return "idle";
    case TrimMode::Holding: return "holding";
    case TrimMode::Capturing: return "capturing";
    case TrimMode::Running: return "running";
    case TrimMode::Switching: return "switching";
    }
    return "?";
}

std::string RunEnded(const char* degrees, const char* why)
{
    return std::string("log \"Take-off trim run ended at ") + degrees + " deg: " + why + "\"";
}

const char kNoLimitLog[] =
    "log \"No usable elevator trim limit: trim keys and wheel left to the simulator\"";
const char kPrompt[] = "show1 \"Varimond: Press Trim Button on Joystick, ESC to cancel\"";
const char kTakeoffPrompt[] =
    "show1 \"Varimond: Press Take-off Trim Button on Joystick, ESC to cancel\"";
const char kNoJoystick[] = "show4 \"Varimond: No joystick found\", log \"No joystick found: Trim "
                           "Button... starts no capture\"";

class TrimMachineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTrimMachine(machine);
        config = {true, true, false, TrimStepRadians, WheelTrimPerUnit, kDegree, kSettingsPath};
        Start();
    }

    // The module starts with these saved buttons and the 20 degree aircraft "Cessna".
    std::string Start(SavedButton trim = {kTrimCode, "Stick"}, SavedButton takeoff = {kNoButton, ""},
                      double limit = kTwentyDegrees, SavedButton up = {kNoButton, ""},
                      SavedButton down = {kNoButton, ""})
    {
        const SavedButton saved[kButtonRoleCount] = {trim, takeoff, up, down};
        return Step(StartInput(saved, Aircraft(limit)));
    }
    static AircraftInUse Aircraft(double limit, const char* title = "Cessna")
    {
        return {limit, title, "aircraft\\c172\\c172"};
    }
    std::string LoadAircraft(double limit, const char* title = "Cessna")
    {
        return Step(AircraftLoadedInput(Aircraft(limit, title)));
    }

    // One step; the host applies an event it was sent as the simulator does, so the next reading of
    // the trim shows it.
    std::string Step(const TrimInput& input)
    {
        StepTrimMachine(machine, config, input, host, outputs);
        if (outputs.sendEvent && machine.trimLimit > 0.0) {
            double share = outputs.value / TrimCommandScale;
            host.trim = (outputs.event == EventTrimHoldSet ? -share : share) * machine.trimLimit;
        }
        return Describe(outputs);
    }
    // A tick, elapsedMs after the last on the host's clock (which wraps as GetTickCount's does).
    std::string Tick(int32_t elapsedMs = 50)
    {
        host.clock = static_cast<int32_t>(static_cast<uint32_t>(host.clock) +
                                          static_cast<uint32_t>(elapsedMs));
        return Step(TickInput());
    }
    std::string Key(int32_t event) { return Step(HostEventInput(event)); }
    std::string Wheel(int32_t delta, bool modifiers = false)
    {
        return Step(WheelInput(delta, modifiers, ++messageTime));
    }
    std::string Choose(TrimButtonRole role = TrimButtonRole::Trim)
    {
        return Step(ButtonCommandInput(role, true));
    }

    // Into a mode from idle: a hold begun with the elevator and trim the host has now, a capture,
    // or a run of the take-off trim button (which must be configured).
    void Enter(TrimMode mode)
    {
        if (mode == TrimMode::Holding) {
            host.buttonDown = true;
            Tick();
        }
        if (mode == TrimMode::Capturing)
            Choose();
        if (mode == TrimMode::Running) {
            host.takeoffDown = true;
            Tick();
            host.takeoffDown = false;
            Tick();    // released; the run's first step
        }
        ASSERT_EQ(ModeName(mode), std::string(ModeName(machine.mode)));
        host.asked.clear();
        host.writes.clear();
    }

    TrimMachine machine;
    TrimConfig config;
    FakeHost host;
    TrimOutputs outputs;
    int32_t messageTime = 100;
};

// Every mode against every input: what is done, which mode follows, and what was read for it (a
// tick of an idle trim reads its buttons alone; a hold reads the inhibit before the button). Both
// buttons are in use: the trim button 0000 and the take-off trim button 0002, the aircraft's
// take-off trim 3 degrees, run at 1 degree a second. The trim is at 0 and the elevator at 0.1, so
// a hold's press sees trim 0 and elevator 0.1. A capture is the menu's (Trim Button...) or the
// settings dialog's (its Trim Button..., the dialog holding 0000 and 0105). The trim switch is 0003
// (nose up) and 0004 (nose down): pressed and held, it waits (its step of 0.25 degree sent), and
// 400 ms after its press its motor runs, at the same rate.
TEST_F(TrimMachineTest, EveryModeAgainstEveryInput)
{
    enum From { Idle, Holding, Capturing, DialogCapturing, Running, SwitchWaiting, SwitchRunning };
    const char* const fromNames[] = {"idle", "holding", "capturing", "capturing for the dialog",
                                     "running", "the switch waiting", "the switch running"};
    // A new press during a capture: 0105, 0107 (neither in use), or the take-off trim button 0002.
    // The trim switch's up button held, alone or with another.
    enum Setting { Plain, ButtonDown, TakeoffDown, Inhibited, NewPress, FreePress, TakenPress,
                   UpDown, UpInhibited, UpAndButton, UpAndTakeoff, UpAndDown };
    const ButtonCode held[kButtonRoleCount] = {kTrimCode, 0x0105, kUpCode, kDownCode};
    const ButtonCode swapped[kButtonRoleCount] = {kTakeoffCode, kTrimCode, kUpCode, kDownCode};
    const ButtonCode same[kButtonRoleCount] = {kTrimCode, kTakeoffCode, kUpCode, kDownCode};
    struct Case {
        From from;
        const char* input;    // its name, for the trace
        TrimInput step;
        Setting setting;
        std::string outputs;
        TrimMode next;
        const char* asked;
    };
    const TrimInput tick = TickInput(), trimUp = HostEventInput(EventTrimUp),
                    otherEvent = HostEventInput(kOtherHostEvent), wheel = WheelInput(120, false, 0),
                    trimButton = ButtonCommandInput(TrimButtonRole::Trim, true),
                    trimButtonNoStick = ButtonCommandInput(TrimButtonRole::Trim, false),
                    takeoffButton = ButtonCommandInput(TrimButtonRole::Takeoff, true),
                    takeoffButtonNoStick = ButtonCommandInput(TrimButtonRole::Takeoff, false),
                    save = SaveTakeoffCommandInput(), escape = EscapeInput(),
                    aircraft = AircraftLoadedInput(Aircraft(kTwentyDegrees)), stop = StopInput(),
                    rebound = SticksReboundInput(), opens = DialogOpensInput(),
                    dialogTrimButton = DialogCaptureInput(TrimButtonRole::Trim, true, held),
                    dialogNoStick = DialogCaptureInput(TrimButtonRole::Trim, false, held),
                    deleteKey = DialogCaptureEndInput(true), captureEnd = DialogCaptureEndInput(false),
                    dialogSave = SaveTakeoffCommandInput(CaptureFor::Dialog),
                    okSwapped = UseButtonsInput(swapped), okSame = UseButtonsInput(same),
                    runTakeoff = RunTakeoffCommandInput();
    const std::string saved = "show4 \"Varimond: Take-off trim for Cessna is 0.00 deg\", "
                              "log \"Take-off trim for Cessna saved: 0.0000 deg\"";
    const std::string dialogSaved = "answer said trim \"Take-off trim for Cessna is 0.00 deg\", "
                                    "log \"Take-off trim for Cessna saved: 0.0000 deg\"";
    const std::string takeoffNoJoystick =
        "show4 \"Varimond: No joystick found\", log \"No joystick found: Take-off Trim Button... "
        "starts no capture\"";
    const std::string captureBegins = ", capture begins";
    const std::string dialogPrompt = "capture begins, answer prompt trim \"Press the Trim Button on a "
                                     "joystick (Esc cancels, Delete for none)\"";
    const std::string dialogNoJoystick = "answer no joystick trim \"No joystick found\"";
    const std::string dialogEnded = "answer ended trim \"\"";
    const std::string swappedLog = "log \"Trim button is Button #2 on joystick Stick\", "
                                   "log \"Take-off trim button is Button #0 on joystick Stick\"";
    const std::string stopped = "show4 \"Varimond: Take-off trim run stopped at 0.05 deg nose up\", ";
    const std::string runBegins = "show4 \"Varimond: Take-off trim: running to 3.00 deg nose up\", "
                                  "log \"Take-off trim run from 0.00 deg to 3.00 deg\"";
    const Case cases[] = {
        {Idle, "tick", tick, Plain, "", TrimMode::Idle, "BKUD"},
        {Idle, "tick", tick, ButtonDown, "", TrimMode::Holding, "BET"},
        {Idle, "tick", tick, TakeoffDown,
         "show4 \"Varimond: Take-off trim: running to 3.00 deg nose up\", "
         "log \"Take-off trim run from 0.00 deg to 3.00 deg\"",
         TrimMode::Running, "BKTOC"},
        {Idle, "tick", tick, Inhibited, "", TrimMode::Idle, "BKUD"},
        {Idle, "trim-up key", trimUp, Plain, "consumed", TrimMode::Idle, "I"},
        {Idle, "trim-up key", trimUp, Inhibited, "", TrimMode::Idle, "I"},
        {Idle, "other event", otherEvent, Plain, "", TrimMode::Idle, ""},
        {Idle, "wheel", wheel, Plain, "consumed, TrimSet -204", TrimMode::Idle, "IT"},
        {Idle, "wheel", wheel, Inhibited, "", TrimMode::Idle, "I"},
        {Idle, "Trim Button...", trimButton, Plain, kPrompt + captureBegins, TrimMode::Capturing, ""},
        {Idle, "Trim Button...", trimButtonNoStick, Plain, kNoJoystick, TrimMode::Idle, ""},
        {Idle, "Take-off Trim Button...", takeoffButton, Plain, kTakeoffPrompt + captureBegins,
         TrimMode::Capturing, ""},
        {Idle, "Take-off Trim Button...", takeoffButtonNoStick, Plain, takeoffNoJoystick,
         TrimMode::Idle, ""},
        {Idle, "Save Current Trim", save, Plain, saved, TrimMode::Idle, "T"},
        {Idle, "Esc", escape, Plain, "", TrimMode::Idle, ""},
        {Idle, "aircraft", aircraft, Plain, "", TrimMode::Idle, ""},
        {Idle, "stop", stop, Plain, "", TrimMode::Idle, ""},
        {Idle, "the sticks bound anew", rebound, Plain, "", TrimMode::Idle, "C"},
        {Idle, "the dialog opens", opens, Plain, "", TrimMode::Idle, ""},
        {Idle, "the dialog's Trim Button...", dialogTrimButton, Plain, dialogPrompt,
         TrimMode::Capturing, ""},
        {Idle, "the dialog's Trim Button...", dialogNoStick, Plain, dialogNoJoystick, TrimMode::Idle,
         ""},
        {Idle, "Delete in the dialog", deleteKey, Plain, "", TrimMode::Idle, ""},
        {Idle, "the dialog's capture ends", captureEnd, Plain, "", TrimMode::Idle, ""},
        {Idle, "the dialog's Save Current Trim", dialogSave, Plain, dialogSaved, TrimMode::Idle, "T"},
        {Idle, "the dialog's OK, the buttons swapped", okSwapped, Plain, swappedLog, TrimMode::Idle,
         ""},
        {Idle, "the dialog's OK, nothing changed", okSame, Plain, "", TrimMode::Idle, ""},
        {Idle, "tick", tick, UpDown, "TrimSet 204", TrimMode::Switching, "BKUDCIT"},
        {Idle, "tick", tick, UpInhibited, "", TrimMode::Switching, "BKUDCI"},
        {Idle, "tick", tick, UpAndDown, "", TrimMode::Idle, "BKUD"},
        {Idle, "Run to Take-off Trim", runTakeoff, Plain, runBegins, TrimMode::Running, "TOC"},

        // Held since elevator 0.1 and trim 0; the elevator is still at 0.1.
        {Holding, "tick", tick, ButtonDown, "TrimHoldSet 0", TrimMode::Holding, "IBE"},
        {Holding, "tick", tick, Plain, "", TrimMode::Idle, "IB"},
        {Holding, "tick", tick, Inhibited, "", TrimMode::Idle, "I"},
        {Holding, "trim-up key", trimUp, ButtonDown, "consumed", TrimMode::Holding, "I"},
        {Holding, "other event", otherEvent, ButtonDown, "", TrimMode::Holding, ""},
        // The hold sets the trim at every tick: a notch would last one tick, so it sends nothing.
        {Holding, "wheel", wheel, ButtonDown, "consumed", TrimMode::Holding, "I"},
        {Holding, "wheel", wheel, Inhibited, "", TrimMode::Holding, "I"},
        {Holding, "Trim Button...", trimButton, ButtonDown, kPrompt + captureBegins,
         TrimMode::Capturing, ""},
        {Holding, "Trim Button...", trimButtonNoStick, ButtonDown, kNoJoystick, TrimMode::Holding,
         ""},
        {Holding, "Take-off Trim Button...", takeoffButton, ButtonDown,
         kTakeoffPrompt + captureBegins, TrimMode::Capturing, ""},
        {Holding, "Save Current Trim", save, ButtonDown, saved, TrimMode::Holding, "T"},
        {Holding, "Esc", escape, ButtonDown, "", TrimMode::Holding, ""},
        {Holding, "aircraft", aircraft, ButtonDown, "", TrimMode::Idle, ""},
        {Holding, "stop", stop, ButtonDown, "", TrimMode::Idle, ""},
        {Holding, "the sticks bound anew", rebound, ButtonDown, "", TrimMode::Holding, "C"},
        {Holding, "the dialog opens", opens, ButtonDown, "", TrimMode::Holding, ""},
        {Holding, "the dialog's Trim Button...", dialogTrimButton, ButtonDown, dialogPrompt,
         TrimMode::Capturing, ""},
        {Holding, "the dialog's Save Current Trim", dialogSave, ButtonDown, dialogSaved,
         TrimMode::Holding, "T"},
        {Holding, "the dialog's OK, the buttons swapped", okSwapped, ButtonDown, swappedLog,
         TrimMode::Idle, ""},
        {Holding, "the dialog's OK, nothing changed", okSame, ButtonDown, "", TrimMode::Holding, ""},
        {Holding, "tick", tick, UpAndButton, "TrimHoldSet 0", TrimMode::Holding, "IBE"},
        {Holding, "Run to Take-off Trim", runTakeoff, ButtonDown, "", TrimMode::Holding, ""},

        {Capturing, "tick", tick, Plain, "", TrimMode::Capturing, "P"},
        {Capturing, "tick", tick, ButtonDown, "", TrimMode::Capturing, "P"},
        {Capturing, "tick", tick, NewPress,
         "show4 \"Varimond: Trim Button is Button #5 on joystick Throttle\", "
         "log \"Trim button is Button #5 on joystick Throttle\"",
         TrimMode::Idle, "P"},
        {Capturing, "tick", tick, TakenPress,
         "show1 \"Varimond: That button is the Take-off Trim Button\"", TrimMode::Capturing, "P"},
        {Capturing, "trim-up key", trimUp, Plain, "consumed", TrimMode::Capturing, "I"},
        {Capturing, "other event", otherEvent, Plain, "", TrimMode::Capturing, ""},
        {Capturing, "wheel", wheel, Plain, "consumed, TrimSet -204", TrimMode::Capturing, "IT"},
        {Capturing, "Trim Button...", trimButton, Plain, kPrompt + captureBegins,
         TrimMode::Capturing, ""},
        {Capturing, "Take-off Trim Button...", takeoffButton, Plain, kTakeoffPrompt + captureBegins,
         TrimMode::Capturing, ""},
        {Capturing, "Save Current Trim", save, Plain, saved, TrimMode::Capturing, "T"},
        {Capturing, "Esc", escape, Plain, "consumed, clear1", TrimMode::Idle, ""},
        {Capturing, "aircraft", aircraft, Plain, "", TrimMode::Capturing, ""},
        {Capturing, "stop", stop, Plain, "", TrimMode::Idle, ""},
        {Capturing, "the dialog opens", opens, Plain, "clear1", TrimMode::Idle, ""},
        // Delete and the end of the dialog's own capture are no business of the menu's.
        {Capturing, "Delete in the dialog", deleteKey, Plain, "", TrimMode::Capturing, ""},
        {Capturing, "the dialog's capture ends", captureEnd, Plain, "", TrimMode::Capturing, ""},
        {Capturing, "Run to Take-off Trim", runTakeoff, Plain, "", TrimMode::Capturing, ""},

        // The dialog's capture: its answers go to the dialog, nothing to the screen.
        {DialogCapturing, "tick", tick, Plain, "", TrimMode::Capturing, "P"},
        // 0105 is the take-off trim button as the dialog holds it; 0107 is free.
        {DialogCapturing, "tick", tick, NewPress,
         "answer refused trim 0105 \"That button is the Take-off Trim Button: press another\"",
         TrimMode::Capturing, "P"},
        {DialogCapturing, "tick", tick, FreePress, "answer chosen trim 0107 on \"Throttle\" \"\"",
         TrimMode::Idle, "P"},
        {DialogCapturing, "trim-up key", trimUp, Plain, "consumed", TrimMode::Capturing, "I"},
        {DialogCapturing, "Trim Button...", trimButton, Plain,
         kPrompt + captureBegins + ", " + dialogEnded, TrimMode::Capturing, ""},
        {DialogCapturing, "Esc", escape, Plain, "consumed, " + dialogEnded, TrimMode::Idle, ""},
        {DialogCapturing, "aircraft", aircraft, Plain, "", TrimMode::Capturing, ""},
        {DialogCapturing, "stop", stop, Plain, dialogEnded, TrimMode::Idle, ""},
        {DialogCapturing, "the dialog's Trim Button... again", dialogTrimButton, Plain, dialogPrompt,
         TrimMode::Capturing, ""},
        {DialogCapturing, "Delete in the dialog", deleteKey, Plain,
         "answer chosen trim ffff on \"\" \"\"", TrimMode::Idle, ""},
        {DialogCapturing, "the dialog's capture ends", captureEnd, Plain, dialogEnded,
         TrimMode::Idle, ""},
        {DialogCapturing, "the dialog's Save Current Trim", dialogSave, Plain, dialogSaved,
         TrimMode::Capturing, "T"},
        {DialogCapturing, "Run to Take-off Trim", runTakeoff, Plain, "", TrimMode::Capturing, ""},

        // Running from 0 to the take-off trim, 3 degrees: at 0.05 degrees after its first step.
        {Running, "tick", tick, Plain, "TrimSet 81", TrimMode::Running, "BKUDCI"},
        {Running, "tick", tick, Inhibited,
         "show4 \"Varimond: Take-off trim run paused: the simulator holds the trim\"",
         TrimMode::Running, "BKUDCI"},
        {Running, "tick", tick, ButtonDown, stopped + RunEnded("0.05", "the trim button"),
         TrimMode::Holding, "BET"},
        {Running, "tick", tick, TakeoffDown, stopped + RunEnded("0.05", "its button"),
         TrimMode::Idle, "BK"},
        {Running, "trim-up key", trimUp, Plain, "consumed, " + stopped + RunEnded("0.05", "a trim key"),
         TrimMode::Idle, "I"},
        {Running, "trim-up key", trimUp, Inhibited, stopped + RunEnded("0.05", "a trim key"),
         TrimMode::Idle, "I"},
        {Running, "other event", otherEvent, Plain, "", TrimMode::Running, ""},
        // A notch from the trim the run set: 40 - 204.79 units.
        {Running, "wheel", wheel, Plain,
         "consumed, TrimSet -164, " + stopped + RunEnded("0.05", "the wheel"), TrimMode::Idle, "IT"},
        {Running, "wheel", wheel, Inhibited, "", TrimMode::Running, "I"},
        {Running, "Trim Button...", trimButton, Plain,
         kPrompt + captureBegins + ", " + RunEnded("0.05", "a capture"), TrimMode::Capturing, ""},
        {Running, "Trim Button...", trimButtonNoStick, Plain, kNoJoystick, TrimMode::Running, ""},
        {Running, "Take-off Trim Button...", takeoffButton, Plain,
         kTakeoffPrompt + captureBegins + ", " + RunEnded("0.05", "a capture"),
         TrimMode::Capturing, ""},
        // Saved is the trim now; the run goes on to its target.
        {Running, "Save Current Trim", save, Plain,
         "show4 \"Varimond: Take-off trim for Cessna is 0.05 deg nose up\", log \"Take-off trim "
         "for Cessna saved: 0.0488 deg\"",
         TrimMode::Running, "T"},
        {Running, "Esc", escape, Plain, "", TrimMode::Running, ""},
        {Running, "aircraft", aircraft, Plain, stopped + RunEnded("0.05", "an aircraft load"),
         TrimMode::Idle, ""},
        {Running, "stop", stop, Plain, RunEnded("0.05", "the module stops"), TrimMode::Idle, ""},
        {Running, "the sticks bound anew", rebound, Plain, "", TrimMode::Running, "C"},
        {Running, "the dialog opens", opens, Plain, "", TrimMode::Running, ""},
        // The dialog's capture shows no prompt on the screen: the run's end shows there.
        {Running, "the dialog's Trim Button...", dialogTrimButton, Plain,
         stopped + dialogPrompt + ", " + RunEnded("0.05", "a capture"), TrimMode::Capturing, ""},
        // The roles in their order: the trim button's change, then the take-off trim button's,
        // which ends its run.
        {Running, "the dialog's OK, the buttons swapped", okSwapped, Plain,
         stopped + "log \"Trim button is Button #2 on joystick Stick\", " +
             RunEnded("0.05", "its button changed") +
             ", log \"Take-off trim button is Button #0 on joystick Stick\"",
         TrimMode::Idle, ""},
        {Running, "the dialog's OK, nothing changed", okSame, Plain, "", TrimMode::Running, ""},
        // The switch's press ends the run and steps from where it left the trim.
        {Running, "tick", tick, UpDown,
         "TrimSet 244, " + stopped + RunEnded("0.05", "the trim switch"), TrimMode::Switching,
         "BKUDCIT"},
        {Running, "Run to Take-off Trim", runTakeoff, Plain,
         stopped + RunEnded("0.05", "its menu entry"), TrimMode::Idle, ""},

        // The switch pressed and held, waiting: its step took the trim to 0.25 degree.
        {SwitchWaiting, "tick", tick, UpDown, "", TrimMode::Switching, "UBKDC"},
        {SwitchWaiting, "tick", tick, Plain, "", TrimMode::Idle, "U"},
        {SwitchWaiting, "tick", tick, UpInhibited, "", TrimMode::Switching, "UBKDC"},
        {SwitchWaiting, "tick", tick, UpAndButton, "", TrimMode::Holding, "UBET"},
        // The take-off trim button ends it, and starts nothing.
        {SwitchWaiting, "tick", tick, UpAndTakeoff, "", TrimMode::Idle, "UBK"},
        {SwitchWaiting, "tick", tick, UpAndDown, "", TrimMode::Idle, "UBKD"},
        {SwitchWaiting, "trim-up key", trimUp, UpDown, "consumed", TrimMode::Idle, "I"},
        {SwitchWaiting, "other event", otherEvent, UpDown, "", TrimMode::Switching, ""},
        {SwitchWaiting, "wheel", wheel, UpDown, "consumed, TrimSet 0", TrimMode::Idle, "IT"},
        {SwitchWaiting, "Trim Button...", trimButton, UpDown, kPrompt + captureBegins,
         TrimMode::Capturing, ""},
        {SwitchWaiting, "the dialog's Trim Button...", dialogTrimButton, UpDown, dialogPrompt,
         TrimMode::Capturing, ""},
        {SwitchWaiting, "Save Current Trim", save, UpDown,
         "show4 \"Varimond: Take-off trim for Cessna is 0.25 deg nose up\", log \"Take-off trim "
         "for Cessna saved: 0.2490 deg\"",
         TrimMode::Switching, "T"},
        {SwitchWaiting, "Esc", escape, UpDown, "", TrimMode::Switching, ""},
        {SwitchWaiting, "aircraft", aircraft, UpDown, "", TrimMode::Idle, ""},
        {SwitchWaiting, "stop", stop, UpDown, "", TrimMode::Idle, ""},
        {SwitchWaiting, "the sticks bound anew", rebound, UpDown, "", TrimMode::Switching, "C"},
        {SwitchWaiting, "Run to Take-off Trim", runTakeoff, UpDown, "", TrimMode::Idle, ""},
        {SwitchWaiting, "the dialog's OK, the buttons swapped", okSwapped, UpDown, swappedLog,
         TrimMode::Switching, ""},

        // Held past 400 ms: the motor runs from 0.25 degree, 0.05 a tick.
        {SwitchRunning, "tick", tick, UpDown, "TrimSet 244", TrimMode::Switching, "UBKDCI"},
        {SwitchRunning, "tick", tick, UpInhibited, "", TrimMode::Switching, "UBKDCI"},
        {SwitchRunning, "tick", tick, Plain, "", TrimMode::Idle, "U"},
        {SwitchRunning, "tick", tick, UpAndDown, "", TrimMode::Idle, "UBKD"},
        {SwitchRunning, "trim-up key", trimUp, UpDown, "consumed", TrimMode::Idle, "I"},
        {SwitchRunning, "Run to Take-off Trim", runTakeoff, UpDown, "", TrimMode::Idle, ""},
        {SwitchRunning, "aircraft", aircraft, UpDown, "", TrimMode::Idle, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(fromNames[c.from]) + ", " + c.input + ", setting " +
                     std::to_string(c.setting));
        host = FakeHost();
        host.SetTakeoffTrim(3.0);
        host.elevator = 0.1;
        SetUp();
        Start({kTrimCode, "Stick"}, {kTakeoffCode, ""}, kTwentyDegrees, {kUpCode, ""},
              {kDownCode, ""});
        Tick();    // the take-off trim button and the switch seen up
        if (c.from == DialogCapturing) {
            Step(dialogTrimButton);
            host.asked.clear();
        } else if (c.from == SwitchWaiting || c.from == SwitchRunning) {
            host.upRead = ButtonRead::Down;
            Tick();    // the press: its step
            for (int i = 0; c.from == SwitchRunning && i < 8; ++i)
                Tick();    // 400 ms after the press the motor starts
            ASSERT_STREQ("switching", ModeName(machine.mode));
            host.asked.clear();
            host.writes.clear();
        } else {
            Enter(c.from == Holding     ? TrimMode::Holding
                  : c.from == Capturing ? TrimMode::Capturing
                  : c.from == Running   ? TrimMode::Running
                                        : TrimMode::Idle);
        }
        host.buttonDown = c.setting == ButtonDown || c.setting == UpAndButton;
        host.takeoffDown = c.setting == TakeoffDown || c.setting == UpAndTakeoff;
        host.inhibited = c.setting == Inhibited || c.setting == UpInhibited;
        bool upHeld = c.setting == UpDown || c.setting == UpInhibited || c.setting == UpAndButton ||
                      c.setting == UpAndTakeoff || c.setting == UpAndDown;
        host.upRead = upHeld ? ButtonRead::Down : ButtonRead::Up;
        host.downRead = c.setting == UpAndDown ? ButtonRead::Down : ButtonRead::Up;
        host.newPress = c.setting == NewPress     ? 0x0105
                        : c.setting == FreePress  ? 0x0107
                        : c.setting == TakenPress ? kTakeoffCode
                                                  : kNoButton;
        host.clock += 50;
        TrimInput step = c.step;
        if (step.kind == TrimInputKind::Wheel)
            step.wheel.time = ++messageTime;
        EXPECT_EQ(c.outputs, Step(step));
        EXPECT_STREQ(ModeName(c.next), ModeName(machine.mode));
        EXPECT_EQ(c.asked, host.asked);
        // Only Save Current Trim and a capture of the menu's write: the dialog's saves nothing.
        bool writes = step.kind == TrimInputKind::SaveTakeoffCommand ||
                      (c.from == Capturing && c.setting == NewPress);
        EXPECT_EQ(writes, !host.writes.empty()) << host.writes;
    }
}

// A trim key taken over is applied at the next tick, one step from the trim the host has then,
// truncated toward zero; two keys between two ticks make one step, the later key's. A step that
// would pass the limit sends the limit.
TEST_F(TrimMachineTest, TrimKeysStepAtTheNextTickWithinTheLimit)
{
    struct Case {
        double trimBefore;
        std::vector<int32_t> keys;
        std::string sent;
    };
    const Case cases[] = {
        {0.0, {EventTrimUp}, "TrimSet 204"},
        {0.0, {EventTrimDown}, "TrimSet -204"},
        {0.0, {EventTrimDown, EventTrimUp}, "TrimSet 204"},
        {0.0, {EventTrimUp, EventTrimUp, EventTrimDown}, "TrimSet -204"},
        {kTwentyDegrees, {EventTrimUp}, "TrimSet 16383"},
        {-kTwentyDegrees, {EventTrimDown}, "TrimSet -16383"},
        {19.9 * kDegree, {EventTrimUp}, "TrimSet 16383"},
        {19.9 * kDegree, {EventTrimDown}, "TrimSet 16096"},
        {25.0 * kDegree, {EventTrimUp}, "TrimSet 16383"},     // the host's trim past the module's limit
        {-25.0 * kDegree, {EventTrimUp}, "TrimSet -16383"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "trim " << c.trimBefore / kDegree << " deg, "
                                        << c.keys.size() << " keys");
        host.trim = c.trimBefore;
        for (int32_t key : c.keys)
            EXPECT_EQ("consumed", Key(key));
        EXPECT_EQ(c.sent, Tick());
        EXPECT_EQ("", Tick()) << "the key is applied once";
    }
}

// The step comes from TrimStepDegrees, and no step passes the aircraft's limit: 5 degree steps on
// a 2 degree aircraft send the limit, for the keys and the wheel alike.
TEST_F(TrimMachineTest, StepsOfTheSettingStayWithinTheLimit)
{
    struct Case {
        double stepDegrees;
        double limitDegrees;
        std::vector<std::string> upKeys;    // three trim-up keys from 0, each at its tick
        std::string notchAway;              // then one wheel notch away from the pilot
    };
    const Case cases[] = {
        // Each step from the trim the last one set, truncated: 204.79 units a quarter degree.
        {0.25, 20.0, {"TrimSet 204", "TrimSet 408", "TrimSet 612"}, "TrimSet 407"},
        {0.5, 20.0, {"TrimSet 409", "TrimSet 818", "TrimSet 1227"}, "TrimSet 817"},
        {5.0, 20.0, {"TrimSet 4095", "TrimSet 8190", "TrimSet 12285"}, "TrimSet 8189"},
        {5.0, 2.0, {"TrimSet 16383", "TrimSet 16383", "TrimSet 16383"}, "TrimSet -16383"},
        {1.0, 2.0, {"TrimSet 8191", "TrimSet 16382", "TrimSet 16383"}, "TrimSet 8191"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stepDegrees << " deg steps, " << c.limitDegrees
                                        << " deg limit");
        config.stepRadians = StepRadians(c.stepDegrees);
        config.wheelRadiansPerUnit = WheelRadiansPerUnit(c.stepDegrees);
        LoadAircraft(c.limitDegrees == 20.0 ? kTwentyDegrees : c.limitDegrees * kDegree);
        host.trim = 0.0;
        std::vector<std::string> sent;
        for (int i = 0; i < 3; ++i) {
            Key(EventTrimUp);
            sent.push_back(Tick());
        }
        EXPECT_EQ(c.upKeys, sent);
        EXPECT_EQ("consumed, " + c.notchAway, Wheel(120));
    }
}

// A broken flight model with a tiny but positive limit: every step goes out as the limit, with
// its sign.
TEST_F(TrimMachineTest, TinyLimitSendsTheLimitWithTheSignOfTheStep)
{
    for (double limit : {1e-9, 4.9e-324}) {
        SCOPED_TRACE(limit);
        LoadAircraft(limit);
        host.trim = 0.0;
        Key(EventTrimUp);
        EXPECT_EQ("TrimSet 16383", Tick());
        host.trim = 0.0;
        Key(EventTrimDown);
        EXPECT_EQ("TrimSet -16383", Tick());
        host.trim = 0.0;
        EXPECT_EQ("consumed, TrimSet 16383", Wheel(-120)) << "a notch toward the pilot";
    }
}

// The trim keys pass on to the host with the option off, while the trim is inhibited, and for
// every other event; the wheel with its option off, while inhibited, with Shift, Ctrl or a mouse
// button, and when the same message comes again (its time is noted in every case).
TEST_F(TrimMachineTest, KeysAndWheelPassOnToTheHost)
{
    config.adjustTrimIncrements = false;
    EXPECT_EQ("", Key(EventTrimUp));
    EXPECT_EQ("", Key(EventTrimDown));
    EXPECT_EQ("", Tick());
    config.adjustTrimIncrements = true;
    host.inhibited = true;
    EXPECT_EQ("", Key(EventTrimUp));
    EXPECT_EQ("", Wheel(120));
    host.inhibited = false;
    EXPECT_EQ("", Key(EventTrimSet));
    EXPECT_EQ("", Tick());

    EXPECT_EQ("", Wheel(120, true)) << "with Shift, Ctrl or a mouse button";
    EXPECT_EQ("", Step(WheelInput(120, false, messageTime))) << "the same message time";
    EXPECT_EQ("consumed, TrimSet -204", Wheel(120));
    EXPECT_EQ("", Step(WheelInput(120, false, messageTime))) << "seen already";
    config.trimWithMouseWheel = false;
    EXPECT_EQ("", Wheel(120));
}

TEST_F(TrimMachineTest, WheelNotchesMoveTheTrimAtOnce)
{
    struct Case { int32_t delta; const char* sent; };
    const Case cases[] = {{120, "TrimSet -204"}, {-120, "TrimSet 204"}, {30, "TrimSet -51"},
                          {-240, "TrimSet 409"}, {1, "TrimSet -1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        host.trim = 0.0;
        Step(StopInput());
        Start();
        EXPECT_EQ("consumed, " + std::string(c.sent), Wheel(c.delta));
    }
}

// Small wheel deltas add up: what a message's command leaves below one unit is kept for the next
// wheel message while the host's trim is where the last one put it, so 120 messages of delta 1 (or
// 4 of 30) move one whole step, in either direction. A notch with nothing carried over sends the
// plain command of the trim it reads.
TEST_F(TrimMachineTest, SmallWheelDeltasAddUpToWholeSteps)
{
    struct Case { int32_t delta; int messages; int32_t trimAfter; };
    const Case cases[] = {{1, 120, -204}, {-1, 120, 204}, {30, 4, -204}, {-30, 4, 204},
                          {7, 120, -1433}};    // 7 notches: 1433.5 units
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.messages << " messages of " << c.delta);
        Step(StopInput());
        Start();
        host.trim = 0.0;
        for (int i = 0; i < c.messages; ++i)
            Wheel(c.delta);
        EXPECT_EQ(c.trimAfter, outputs.value);
        // Within one unit of the whole step the deltas add up to.
        double exact = -c.delta * c.messages * WheelTrimPerUnit / kTwentyDegrees * TrimCommandScale;
        EXPECT_LT(fabs(exact - outputs.value), 1.0) << exact;
    }
    // Carried over or not, the command of a notch from where the trim is.
    host.trim = 0.3 * kDegree;
    Step(StopInput());
    Start();
    Wheel(120);
    EXPECT_EQ(TrimCommand(0.3 * kDegree - 120 * WheelTrimPerUnit, kTwentyDegrees), outputs.value);
}

// What is left below one unit is dropped when the host's trim is no longer where the last wheel
// command put it, at the limit, and after any other input of the trim; the host's other events
// keep it.
TEST_F(TrimMachineTest, WheelCarryIsDroppedWhenTheTrimMovedOtherwise)
{
    struct Case {
        const char* between;       // what comes between two runs of 59 messages of delta 1
        int32_t trimAfter;
    };
    const Case cases[] = {
        {"nothing", -201},
        {"an idle tick", -201},
        {"another host event", -201},
        // Each run alone moves 100.69 units, sent as -100; two runs carried over, 201.38 units.
        {"the host moved the trim", -100 - 2 - 100},    // the host's own 2 units between
        {"a trim key", -100 - 204 - 100},
        {"an aircraft load", -100 - 100},
        {"Trim Button...", -100 - 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.between);
        Step(StopInput());
        host = FakeHost();
        Start();
        for (int i = 0; i < 59; ++i)
            Wheel(1);
        ASSERT_EQ(-100, outputs.value);
        const std::string between = c.between;
        if (between == "an idle tick")
            Tick();
        if (between == "another host event")
            Key(kOtherHostEvent);
        if (between == "the host moved the trim")
            host.trim -= 2.0 / TrimCommandScale * kTwentyDegrees;
        if (between == "a trim key") {
            Key(EventTrimDown);
            Tick();
        }
        if (between == "an aircraft load")
            LoadAircraft(kTwentyDegrees);
        if (between == "Trim Button...") {
            Choose();
            Step(EscapeInput());
        }
        for (int i = 0; i < 59; ++i)
            Wheel(1);
        EXPECT_EQ(c.trimAfter, outputs.value);
    }
    // At the limit the carry goes: turning back starts from the limit itself.
    Step(StopInput());
    Start();
    host.trim = 19.99 * kDegree;
    EXPECT_EQ("consumed, TrimSet 16383", Wheel(-120));
    EXPECT_EQ("consumed, TrimSet 16178", Wheel(120));    // 16383 - 204.79
}

// A hold: the first tick with the button down takes the elevator and the trim; each further tick
// sends the trim at the press less the elevator travel since (the host's reversed sign), within
// the limit; the first tick with the button up ends it without a command.
TEST_F(TrimMachineTest, HoldDrivesTheTrimFromTheElevatorTravel)
{
    host.elevator = 0.1;
    host.trim = 0.05;
    host.buttonDown = true;
    EXPECT_EQ("", Tick()) << "the press itself sends nothing";
    struct Case { double elevator; const char* sent; };
    const Case cases[] = {
        {0.1, "TrimHoldSet -2346"},    // elevator where it was: d = 0.1 - 0.1 - 0.05 = -0.05
        {0.2, "TrimHoldSet 2346"},     // 0.1 of travel: d = 0.2 - 0.1 - 0.05 = +0.05
        {0.0, "TrimHoldSet -7040"},    // d = 0.0 - 0.1 - 0.05 = -0.15
        {5.0, "TrimHoldSet 16383"},    // far beyond: exactly the limit
        {-5.0, "TrimHoldSet -16383"},
    };
    for (const Case& c : cases) {
        host.elevator = c.elevator;
        EXPECT_EQ(c.sent, Tick()) << "elevator " << c.elevator;
    }
    EXPECT_DOUBLE_EQ(kTwentyDegrees, host.trim) << "the trim at the press less the travel";
    host.buttonDown = false;
    EXPECT_EQ("", Tick());
    EXPECT_EQ("", Tick());
    EXPECT_STREQ("idle", ModeName(machine.mode));
}

// Inhibit during a hold ends it at the next tick; with the button still down the tick after
// begins a new hold with fresh deflections (the inhibit is not asked there), and the next ends it
// again; nothing is sent. Once the inhibit goes, a hold begins with the deflections of then.
TEST_F(TrimMachineTest, InhibitEndsHoldsWithoutEvents)
{
    host.trim = 0.05;
    host.buttonDown = true;
    Tick();
    EXPECT_EQ("TrimHoldSet -2346", Tick());
    host.inhibited = true;
    EXPECT_EQ("", Tick());
    host.elevator = 0.3;
    host.trim = 0.07;
    EXPECT_EQ("", Tick());
    EXPECT_STREQ("holding", ModeName(machine.mode));
    EXPECT_EQ("", Tick());
    EXPECT_STREQ("idle", ModeName(machine.mode));
    host.inhibited = false;
    host.elevator = 0.2;
    host.trim = 0.1;
    EXPECT_EQ("", Tick());
    EXPECT_EQ("TrimHoldSet -4693", Tick()) << "fresh: elevator 0.2, trim 0.1";
}

// A trim key taken over during a hold waits; the end of the hold drops it when the hold ends by
// its release, the inhibit or an aircraft load. A capture started during a hold ends the hold but
// keeps the key for the next tick.
TEST_F(TrimMachineTest, KeysHeldBackByAHold)
{
    enum End { Released, Inhibited, AircraftLoad, Capture };
    struct Case { const char* what; End end; std::string afterEnd; };
    const Case cases[] = {
        {"released", Released, ""},
        {"inhibited", Inhibited, ""},
        {"an aircraft load", AircraftLoad, ""},
        {"a capture", Capture, "TrimSet 204"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Step(StopInput());
        host = FakeHost();
        Start();
        host.buttonDown = true;
        Tick();
        EXPECT_EQ("consumed", Key(EventTrimUp));
        EXPECT_EQ("TrimHoldSet 0", Tick()) << "the hold goes on, the key waits";
        if (c.end == Inhibited)
            host.inhibited = true;
        if (c.end == AircraftLoad)
            LoadAircraft(kTwentyDegrees);
        if (c.end == Capture)
            Choose();
        host.buttonDown = c.end == Inhibited;
        if (c.end != AircraftLoad && c.end != Capture) {
            EXPECT_EQ("", Tick()) << "the hold ends";
        }
        host.inhibited = false;
        host.buttonDown = false;
        host.trim = 0.0;
        EXPECT_EQ(c.afterEnd, Tick());
        EXPECT_EQ("", Tick());
    }
}

// A key taken over before the tick that finds the trim button down is applied at that tick, and
// the hold begins from the trim it set: the hold's first command keeps that trim while the
// elevator stays where it was.
TEST_F(TrimMachineTest, KeyJustBeforeAHoldIsApplied)
{
    struct Case { int32_t key; double trimDegrees; int32_t atPress; };
    const Case cases[] = {{EventTrimUp, 0.0, 204}, {EventTrimDown, 1.0, 614}, {EventTrimUp, 19.9, 16383}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "trim " << c.trimDegrees);
        Step(StopInput());
        host = FakeHost();
        Start();
        host.trim = c.trimDegrees * kDegree;
        host.elevator = 0.1;
        EXPECT_EQ("consumed", Key(c.key));
        host.buttonDown = true;
        host.asked.clear();
        EXPECT_EQ("TrimSet " + std::to_string(c.atPress), Tick());
        EXPECT_EQ("TBE", host.asked) << "the key's trim, then the button, then the elevator";
        EXPECT_STREQ("holding", ModeName(machine.mode));
        // The host has not applied the key's command yet when the hold takes its trim.
        host.trim = 0.0;
        double keyTrim = c.atPress / TrimCommandScale * kTwentyDegrees;
        EXPECT_EQ("TrimHoldSet " + std::to_string(TrimCommand(-keyTrim, kTwentyDegrees)), Tick());
    }
}

// A new aircraft ends a running hold: its deflections at the press are the old aircraft's. With the
// button still down the next tick begins a new hold, and the trim stays where it is.
TEST_F(TrimMachineTest, AircraftLoadEndsTheHold)
{
    host.trim = 10.0 * kDegree;
    host.buttonDown = true;
    Tick();
    Tick();
    EXPECT_EQ("", LoadAircraft(5.0 * kDegree));
    host.trim = 0.0;
    EXPECT_EQ("", Tick()) << "a new hold begins";
    EXPECT_EQ("TrimHoldSet 0", Tick()) << "the trim stays where it is";
}

// ShowTrimPosition: after each key step and wheel message the trim the command set, from the
// command and the module's limit; at the end of a hold that sent commands, the trim its last one
// set. Not for a hold that sent nothing, nor one that an aircraft load or a capture ended, nor
// during a capture (its prompt stays), nor with the setting off.
TEST_F(TrimMachineTest, ShowTrimPosition)
{
    config.showTrimPosition = true;
    struct Case {
        const char* what;
        double trimDegrees;    // before the input
        std::string shown;
    };
    const Case steps[] = {
        {"trim up from 0", 0.0, "Varimond: Trim 0.25 deg nose up"},
        {"trim down from 0", 0.0, "Varimond: Trim 0.25 deg nose down"},
        {"trim up from 19.9", 19.9, "Varimond: Trim 20.00 deg nose up"},    // the limit
        {"a notch away from 0", 0.0, "Varimond: Trim 0.25 deg nose down"},
        {"two notches toward from 0", 0.0, "Varimond: Trim 0.50 deg nose up"},    // 409 units
    };
    for (const Case& c : steps) {
        SCOPED_TRACE(c.what);
        host.trim = c.trimDegrees * kDegree;
        const std::string what = c.what;
        if (what.find("notch") == std::string::npos) {
            Key(what.find("up") != std::string::npos ? EventTrimUp : EventTrimDown);
            Tick();
        } else {
            Wheel(what.find("two") != std::string::npos ? -240 : 120);
        }
        EXPECT_EQ("show4 \"" + c.shown + "\"", Describe(outputs).substr(Describe(outputs).find("show")));
    }

    enum End { Released, Inhibited, AircraftLoad, Capture };
    struct HoldCase { const char* what; int commands; End end; std::string atEnd; };
    const HoldCase holds[] = {
        {"released", 2, Released, "show4 \"Varimond: Trim 2.86 deg nose down\""},    // the last command 2346
        {"inhibited", 1, Inhibited, "show4 \"Varimond: Trim 2.86 deg nose up\""},  // -2346
        {"released before a command", 0, Released, ""},
        {"an aircraft load", 2, AircraftLoad, ""},
        {"a capture", 2, Capture, ""},
    };
    for (const HoldCase& c : holds) {
        SCOPED_TRACE(c.what);
        Step(StopInput());
        host = FakeHost();
        Start();
        host.trim = 0.05;
        host.elevator = 0.1;
        host.buttonDown = true;
        Tick();
        for (int i = 0; i < c.commands; ++i) {
            host.elevator = i == 0 ? 0.1 : 0.2;
            EXPECT_EQ(std::string::npos, Tick().find("show")) << "shown during the hold";
        }
        if (c.end == Inhibited)
            host.inhibited = true;
        if (c.end == AircraftLoad)
            LoadAircraft(kTwentyDegrees);
        if (c.end == Capture)
            Choose();
        host.buttonDown = c.end == Inhibited;
        EXPECT_EQ(c.atEnd, Tick());
    }

    // During a capture the wheel and the keys work, and the prompt stays.
    host.trim = 0.0;
    EXPECT_EQ("consumed, TrimSet -204", Wheel(120));
    Key(EventTrimUp);
    EXPECT_EQ("TrimSet 0", Tick());
    config.showTrimPosition = false;
    Step(EscapeInput());
    Key(EventTrimUp);
    EXPECT_EQ("TrimSet 204", Tick()) << "nothing shown with the setting off";
}

// A capture: the trim keys and the wheel work during it, each key at its tick; Esc ends the
// capture only; the tick that finds a new press ends it, applying a key that waited. The press
// that chose the button holds nothing, however long it lasts and however far the stick moves, and
// its result stays on screen; released and pressed again, the button holds.
TEST_F(TrimMachineTest, CaptureLeavesTheTrimKeysAndTheWheelWorking)
{
    Enter(TrimMode::Capturing);
    std::vector<std::string> sent;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ("consumed", Key(EventTrimUp));
        sent.push_back(Tick());
    }
    EXPECT_EQ(std::vector<std::string>({"TrimSet 204", "TrimSet 408", "TrimSet 612"}), sent)
        << "three presses, three steps";
    EXPECT_EQ("consumed, TrimSet 407", Wheel(120));
    EXPECT_EQ("consumed", Key(EventTrimDown));
    EXPECT_EQ("consumed, clear1", Step(EscapeInput()));
    EXPECT_EQ("TrimSet 202", Tick()) << "Esc ends the capture, not the key";

    config.showTrimPosition = true;
    Enter(TrimMode::Capturing);
    Key(EventTrimUp);
    host.newPress = kTrimCode;
    host.buttonDown = true;
    host.asked.clear();
    EXPECT_EQ("TrimSet 406, show4 \"Varimond: Trim Button is Button #0 on joystick Stick\", "
              "log \"Trim button is Button #0 on joystick Stick\"",
              Tick());
    EXPECT_EQ("PT", host.asked);
    EXPECT_EQ("[trim 0000 Stick]", host.writes);
    host.newPress = kNoButton;
    for (double elevator : {0.1, 0.3, -0.2}) {
        host.elevator = elevator;
        EXPECT_EQ("", Tick()) << "still the press that chose it";
    }
    EXPECT_STREQ("idle", ModeName(machine.mode));
    host.buttonDown = false;
    EXPECT_EQ("", Tick());
    host.buttonDown = true;
    EXPECT_EQ("", Tick());
    EXPECT_STREQ("holding", ModeName(machine.mode)) << "pressed again";
}

// A capture's result as the settings file took it: saved, or not (the text says so and the log
// names the file); the button is the role's from then on either way.
TEST_F(TrimMachineTest, CaptureResultSaysWhetherItWasSaved)
{
    struct Case { SaveResult result; std::string text; std::string log; };
    const Case cases[] = {
        {SaveResult::Written, "Varimond: Trim Button is Button #5 on joystick Throttle",
         "log \"Trim button is Button #5 on joystick Throttle\""},
        {SaveResult::CannotWrite, "Varimond: Trim Button is Button #5 on joystick Throttle, not saved",
         "log \"Trim button is Button #5 on joystick Throttle\", log \"Cannot write " +
             std::string(kSettingsPath) + ": the trim button is not saved\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        host = FakeHost();
        SetUp();
        host.saveResult = c.result;
        Choose();
        host.newPress = 0x0105;
        EXPECT_EQ("show4 \"" + c.text + "\", " + c.log, Tick());
        EXPECT_EQ("[trim 0105 Throttle]", host.writes);
        EXPECT_EQ(0x0105, machine.buttons[RoleIndex(TrimButtonRole::Trim)]);
    }
}

// Without a usable limit (before the first aircraft, or an aircraft without one) keys and wheel
// stay the simulator's, logged once per aircraft however many follow; holds send nothing. A key
// taken over before such an aircraft came is not applied.
TEST_F(TrimMachineTest, WithoutAUsableLimitKeysAndWheelStayTheSimulators)
{
    Step(StopInput());
    Start({kTrimCode, "Stick"}, {kNoButton, ""}, 0.0);
    EXPECT_EQ(kNoLimitLog, Key(EventTrimUp));
    EXPECT_EQ("", Key(EventTrimUp));
    EXPECT_EQ("", Wheel(120));
    LoadAircraft(0.0);
    EXPECT_EQ(kNoLimitLog, Wheel(120));
    EXPECT_EQ("", Key(EventTrimDown));
    host.buttonDown = true;
    EXPECT_EQ("", Tick());
    EXPECT_EQ("", Tick()) << "a hold sends nothing";
    EXPECT_STREQ("holding", ModeName(machine.mode));
    host.buttonDown = false;
    Tick();

    LoadAircraft(kTwentyDegrees);
    EXPECT_EQ("consumed", Key(EventTrimUp));
    LoadAircraft(0.0);
    EXPECT_EQ("", Tick()) << "the key waited for an aircraft without a limit";
    EXPECT_EQ(kNoLimitLog, Key(EventTrimUp));
}

// Stop ends whatever the machine was doing; what it holds afterwards is a fresh machine's.
TEST_F(TrimMachineTest, StopLeavesAFreshMachine)
{
    for (TrimMode mode : {TrimMode::Idle, TrimMode::Holding, TrimMode::Capturing, TrimMode::Running}) {
        SCOPED_TRACE(ModeName(mode));
        host = FakeHost();
        host.SetTakeoffTrim(3.0);
        SetUp();
        Start({kTrimCode, "Stick"}, {kTakeoffCode, ""});
        Tick();
        Enter(mode);
        Key(EventTrimUp);
        Wheel(1);
        Step(StopInput());
        TrimMachine fresh;
        ResetTrimMachine(fresh);
        EXPECT_EQ(0, memcmp(&fresh, &machine, sizeof fresh));
    }
}

// The start: each saved button on its stick as attached now (by the stick's name, wherever
// Windows put it; by the saved index when no name is saved); a button whose stick is missing is
// none, logged, and the first tick says so, naming the button's role (the trim button's when both
// are missing). One button in both roles: the trim button keeps it, the take-off trim button has
// none, and the pilot is told (a missing stick's text first). The notice comes once, over the
// tick's own text.
TEST_F(TrimMachineTest, StartFindsEachButtonOnItsStick)
{
    const std::string trimMissing = "log \"Trim button's joystick \"Yoke\" is not attached: no "
                                    "trim button\"";
    const std::string takeoffMissing = "log \"Take-off trim button's joystick \"Pedals\" is not "
                                       "attached: no take-off trim button\"";
    const std::string met = "log \"Take-off trim button is the Trim Button (Button #3 on joystick "
                            "Throttle): no take-off trim button\"";
    struct Case {
        const char* what;
        SavedButton trim, takeoff;
        ButtonCode trimInUse, takeoffInUse;
        std::string atStart;
        std::string firstTick;
    };
    const Case cases[] = {
        {"indexes alone", {0x0003, ""}, {0x0105, ""}, 0x0003, 0x0105, "", ""},
        {"found by name", {0x0003, "Throttle"}, {0x0105, "stick"}, 0x0103, 0x0005, "", ""},
        {"no buttons", {kNoButton, "Throttle"}, {kNoButton, ""}, kNoButton, kNoButton, "", ""},
        {"the trim button's stick missing", {0x0003, "Yoke"}, {0x0105, ""}, kNoButton, 0x0105,
         trimMissing, "show4 \"Varimond: Trim Button joystick \"Yoke\" is not attached\""},
        {"the take-off trim button's stick missing", {0x0003, ""}, {0x0105, "Pedals"}, 0x0003,
         kNoButton, takeoffMissing,
         "show4 \"Varimond: Take-off Trim Button joystick \"Pedals\" is not attached\""},
        {"both missing", {0x0003, "Yoke"}, {0x0105, "Pedals"}, kNoButton, kNoButton,
         trimMissing + ", " + takeoffMissing,
         "show4 \"Varimond: Trim Button joystick \"Yoke\" is not attached; Take-off Trim Button "
         "joystick \"Pedals\" is not attached\""},
        {"both on one missing stick", {0x0003, "Yoke"}, {0x0005, "Yoke"}, kNoButton, kNoButton,
         trimMissing + ", log \"Take-off trim button's joystick \"Yoke\" is not attached: no "
                       "take-off trim button\"",
         "show4 \"Varimond: Trim Button and Take-off Trim Button joystick \"Yoke\" is not "
         "attached\""},
        {"one missing, one past the eighth", {0x0003, "Yoke"}, {0x0005, "Ninth"}, kNoButton,
         kNoButton,
         trimMissing + ", log \"Take-off trim button's joystick \"Ninth\" is not among the first 8 "
                       "joysticks: no take-off trim button\"",
         "show4 \"Varimond: Trim Button joystick \"Yoke\" is not attached; Take-off Trim Button "
         "joystick \"Ninth\" is not among the first 8\""},
        {"one button typed in both", {0x0103, ""}, {0x0103, ""}, 0x0103, kNoButton, met,
         "show4 \"Varimond: Take-off Trim Button is the Trim Button: choose another\""},
        {"two sticks met on one", {0x0003, "Throttle"}, {0x0003, "throttle"}, 0x0103, kNoButton, met,
         "show4 \"Varimond: Take-off Trim Button is the Trim Button: choose another\""},
        {"a stick past the eighth", {0x0003, "Ninth"}, {kNoButton, ""}, kNoButton, kNoButton,
         "log \"Trim button's joystick \"Ninth\" is not among the first 8 joysticks: no trim "
         "button\"",
         "show4 \"Varimond: Trim Button joystick \"Ninth\" is not among the first 8\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host = FakeHost();
        host.beyondNames = {"Ninth"};
        SetUp();
        EXPECT_EQ(c.atStart, Start(c.trim, c.takeoff));
        EXPECT_EQ(c.trimInUse, machine.buttons[RoleIndex(TrimButtonRole::Trim)]);
        EXPECT_EQ(c.takeoffInUse, machine.buttons[RoleIndex(TrimButtonRole::Takeoff)]);
        EXPECT_EQ(c.firstTick, Tick());
        EXPECT_EQ("", Tick()) << "once";
    }
    // The notice over a key step's text of the first tick.
    host = FakeHost();
    SetUp();
    config.showTrimPosition = true;
    Start({0x0103, ""}, {0x0103, ""});
    Key(EventTrimUp);
    EXPECT_EQ("TrimSet 204, show4 \"Varimond: Take-off Trim Button is the Trim Button: choose "
              "another\"",
              Tick());
}

// A trim button left at a stick's first button with no stick saved for it (no settings file, an
// emptied key, 1.2.0's sample file) is most likely the trigger: the first tick says so, unless
// another notice is due, which goes first (the log has it either way). A button saved with its
// stick's name was chosen: no word.
TEST_F(TrimMachineTest, TheTriggerByDefaultIsSaid)
{
    const std::string trigger = "The Trim Button is the trigger (Button #0 on joystick Stick): "
                                "choose yours in Modules > Varimond > Settings...";
    struct Case {
        const char* what;
        SavedButton trim, takeoff;
        std::string atStart;
        std::string firstTick;
    };
    const Case cases[] = {
        {"no stick saved", {0x0000, ""}, {kNoButton, ""}, "log \"" + trigger + "\"",
         "show4 \"Varimond: " + trigger + "\""},
        {"the second stick's first button", {0x0100, ""}, {kNoButton, ""},
         "log \"The Trim Button is the trigger (Button #0 on joystick Throttle): choose yours in "
         "Modules > Varimond > Settings...\"",
         "show4 \"Varimond: The Trim Button is the trigger (Button #0 on joystick Throttle): choose "
         "yours in Modules > Varimond > Settings...\""},
        {"its stick saved", {0x0000, "Stick"}, {kNoButton, ""}, "", ""},
        {"another button", {0x0003, ""}, {kNoButton, ""}, "", ""},
        {"a stick not attached", {0x0500, ""}, {kNoButton, ""}, "", ""},
        {"no trim button", {kNoButton, ""}, {kNoButton, ""}, "", ""},
        {"after another notice", {0x0000, ""}, {0x0105, "Pedals"},
         "log \"Take-off trim button's joystick \"Pedals\" is not attached: no take-off trim "
         "button\", log \"" + trigger + "\"",
         "show4 \"Varimond: Take-off Trim Button joystick \"Pedals\" is not attached\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host = FakeHost();
        SetUp();
        EXPECT_EQ(c.atStart, Start(c.trim, c.takeoff));
        EXPECT_EQ(c.firstTick, Tick());
        EXPECT_EQ("", Tick()) << "once";
    }
}

// A log line keeps its ending, and a name or title of up to 259 characters fits whole.
TEST_F(TrimMachineTest, LongNamesFitTheLogWhole)
{
    const std::string title(259, 't'), stick(259, 's');
    host.stickNames = {stick};
    SetUp();
    Start({0x0003, ""}, {0x0003, ""});
    ASSERT_EQ(1, outputs.logLineCount);
    EXPECT_EQ("Take-off trim button is the Trim Button (Button #3 on joystick " + stick +
                  "): no take-off trim button",
              outputs.logLines[0]);
    LoadAircraft(kTwentyDegrees, title.c_str());
    host.saveResult = SaveResult::NoRoom;
    Step(SaveTakeoffCommandInput());
    ASSERT_EQ(1, outputs.logLineCount);
    EXPECT_EQ("Take-off trims: 1000 aircraft saved, the most varimond keeps: " + title + " not saved",
              outputs.logLines[0]);
    host.saveResult = SaveResult::Written;
    Choose();
    host.newPress = 0x0007;
    Tick();
    ASSERT_EQ(1, outputs.logLineCount);
    EXPECT_EQ("Trim button is Button #7 on joystick " + stick, outputs.logLines[0]);
}

}  // namespace

namespace {

// Take-off trim runs: a take-off trim button (code 0x0002), a trim rate of 1 degree a second, a 20
// degree aircraft whose take-off trim is 3 degrees nose up, ticks 50 ms apart.
class TakeoffRunTest : public TrimMachineTest {
protected:
    void SetUp() override
    {
        TrimMachineTest::SetUp();
        Start({kTrimCode, "Stick"}, {kTakeoffCode, ""});
        LoadAircraft(3.0);
        Tick();    // the take-off trim button seen up: the next time it is down is a press
    }
    void LoadAircraft(double takeoffDegrees, double limitDegrees = 20.0)
    {
        host.SetTakeoffTrim(takeoffDegrees);
        TrimMachineTest::LoadAircraft(limitDegrees == 20.0 ? kTwentyDegrees : limitDegrees * kDegree);
    }
    std::string Press()
    {
        host.takeoffDown = true;
        std::string done = Tick();
        host.takeoffDown = false;
        return done;
    }
    // Ticks until the run ends (at most a thousand): the values it sent, and the log lines.
    std::vector<int32_t> RunToItsEnd(std::vector<std::string>* log = nullptr,
                                     std::vector<int32_t> tickMs = {50})
    {
        std::vector<int32_t> sent;
        for (size_t i = 0; i < 1000 && machine.mode == TrimMode::Running; ++i) {
            Tick(tickMs[i < tickMs.size() ? i : tickMs.size() - 1]);
            if (outputs.sendEvent)
                sent.push_back(outputs.value);
            for (int line = 0; log && line < outputs.logLineCount; ++line)
                log->push_back(outputs.logLines[line]);
        }
        return sent;
    }
    static int32_t Command(double degrees) { return TrimCommand(degrees * kDegree, kTwentyDegrees); }
};

// A run moves the trim from where it is to the take-off trim at the trim rate: each tick by the
// rate times the time since the run's last tick, from a position of its own, its command
// truncated; it never passes the target, and its last command is the target's own. Both ways,
// late ticks, a run with nowhere to go; a clock that steps back moves it nothing at that tick, and
// a clock that wraps around (as GetTickCount's does after 49 days) goes on as if it had not.
TEST_F(TakeoffRunTest, RunLandsExactlyOnItsTarget)
{
    struct Case {
        const char* what;
        double fromDegrees, toDegrees, rateDegrees;
        std::vector<int32_t> tickMs;
        size_t ticks;    // that send a command
        int32_t clockAtPress;
        const char* target;    // in the run's texts
    };
    const Case cases[] = {
        {"nose up", 0.0, 3.0, 1.0, {50}, 60, 1000, "3.00 deg nose up"},
        {"nose down", 5.0, -2.5, 1.0, {50}, 150, 1000, "2.50 deg nose down"},
        {"a faster rate", -4.0, 0.0, 10.0, {50}, 8, 1000, "0.00 deg"},
        // 0.55 deg after four
        {"late ticks", 0.0, 1.0, 1.0, {50, 50, 400, 50, 100}, 9, 1000, "1.00 deg nose up"},
        {"a tick later than the whole run", 1.0, 2.0, 1.0, {50, 2000}, 2, 1000, "2.00 deg nose up"},
        {"already there", 2.0, 2.0, 1.0, {50}, 1, 1000, "2.00 deg nose up"},
        {"the clock steps back", 0.0, 1.0, 1.0, {50, 50, -5000, 50}, 21, 1000, "1.00 deg nose up"},
        {"the clock wraps around", 0.0, 1.0, 1.0, {50}, 20, -120, "1.00 deg nose up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        config.runRadiansPerSecond = c.rateDegrees * kDegree;
        LoadAircraft(c.toDegrees);
        host.trim = c.fromDegrees * kDegree;
        Tick();
        host.clock = c.clockAtPress - 50;
        char start[160];
        snprintf(start, sizeof start,
                 "show4 \"Varimond: Take-off trim: running to %s\", "
                 "log \"Take-off trim run from %.2f deg to %.2f deg\"",
                 c.target, c.fromDegrees, c.toDegrees);
        EXPECT_EQ(start, Press()) << "the press itself sends nothing";
        std::vector<std::string> log;
        std::vector<int32_t> sent = RunToItsEnd(&log, c.tickMs);
        ASSERT_EQ(c.ticks, sent.size());
        EXPECT_NE(std::string::npos, Describe(outputs).find(std::string("show4 \"Varimond: Take-off "
                                                                        "trim set: ") + c.target + "\""))
            << Describe(outputs);
        EXPECT_EQ(Command(c.toDegrees), sent.back()) << "the target's own command, last";
        // Toward the target, by no more than the rate allows since the tick before (and a unit
        // of truncation); nothing at all for a tick whose clock went back.
        int32_t before = Command(c.fromDegrees);
        for (size_t i = 0; i < sent.size(); ++i) {
            int32_t ms = c.tickMs[i < c.tickMs.size() ? i : c.tickMs.size() - 1];
            double most = ms < 0 ? 0.0 : c.rateDegrees * ms / 1000.0 / 20.0 * TrimCommandScale + 1.0;
            EXPECT_LE(abs(sent[i] - before), most) << "tick " << i;
            EXPECT_LE(0, (sent[i] - before) * (c.toDegrees >= c.fromDegrees ? 1 : -1)) << "tick " << i;
            before = sent[i];
        }
        ASSERT_EQ(1u, log.size());
        char reached[80];
        snprintf(reached, sizeof reached, "Take-off trim run ended at %.2f deg: reached", c.toDegrees);
        EXPECT_EQ(reached, log.back());
        EXPECT_STREQ("idle", ModeName(machine.mode));
    }
}

// The run's log: where it starts and where it goes, then where it ended and why.
TEST_F(TakeoffRunTest, RunIsLoggedFromStartToEnd)
{
    host.trim = -1.5 * kDegree;
    EXPECT_EQ("show4 \"Varimond: Take-off trim: running to 3.00 deg nose up\", "
              "log \"Take-off trim run from -1.50 deg to 3.00 deg\"",
              Press());
    EXPECT_EQ("BKTOC", host.asked.substr(host.asked.size() - 5))
        << "the trim, the take-off trim and the clock read at the press";
    host.asked.clear();
    Tick();
    EXPECT_EQ("BKCI", host.asked)
        << "a tick of a run: trim button, take-off trim button, the clock, inhibit";
}

// Each of these ends a run where it is, and is applied as usual: a trim key (at the next tick,
// alone), the wheel, a hold of the trim button, a capture, an aircraft load, the take-off trim
// button pressed again (the trim stays at the run's last command), a stop.
TEST_F(TakeoffRunTest, EachInputEndsARun)
{
    struct Case {
        const char* input;
        std::string atTheInput;
        TrimMode next;
        std::string tickAfter;
    };
    const std::string ended = "log \"Take-off trim run ended at 0.50 deg: ";
    // Shown by the input that ends it; a menu capture's prompt takes its place.
    const std::string stopped = "show4 \"Varimond: Take-off trim run stopped at 0.50 deg nose up\", ";
    const Case cases[] = {
        {"trim-up key", "consumed, " + stopped + ended + "a trim key\"", TrimMode::Idle,
         "TrimSet " + std::to_string(Command(0.5) + 204)},
        // A notch from the trim the run set: 409 - 204.79 units.
        {"wheel", "consumed, TrimSet 204, " + stopped + ended + "the wheel\"", TrimMode::Idle, ""},
        // Held from the trim the run set, the elevator at 0: the trim at the press, read back.
        {"trim button", stopped + ended + "the trim button\"", TrimMode::Holding,
         "TrimHoldSet " + std::to_string(-TrimCommand(Command(0.5) / TrimCommandScale * kTwentyDegrees,
                                                      kTwentyDegrees))},
        {"Trim Button...", kPrompt + std::string(", capture begins, ") + ended + "a capture\"",
         TrimMode::Capturing, ""},
        // The dialog's capture shows no prompt on the simulator's screen.
        {"the dialog's Trim Button...",
         stopped + "capture begins, answer prompt trim \"Press the Trim Button on a joystick (Esc "
                   "cancels, Delete for none)\", " + ended + "a capture\"",
         TrimMode::Capturing, ""},
        {"aircraft", stopped + ended + "an aircraft load\"", TrimMode::Idle, ""},
        {"take-off trim button", stopped + ended + "its button\"", TrimMode::Idle, ""},
        {"stop", ended + "the module stops\"", TrimMode::Idle, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        host = FakeHost();
        SetUp();
        Press();
        for (int i = 0; i < 10; ++i)
            Tick();
        ASSERT_EQ(Command(0.5), outputs.value) << "half a degree after half a second";
        const std::string input = c.input;
        std::string done;
        if (input == "trim-up key")
            done = Key(EventTrimUp);
        else if (input == "wheel")
            done = Wheel(120);
        else if (input == "trim button") {
            host.buttonDown = true;
            done = Tick();
        } else if (input == "Trim Button...")
            done = Choose();
        else if (input == "the dialog's Trim Button...")
            done = Step(DialogCaptureInput(TrimButtonRole::Trim, true, {kTrimCode, kTakeoffCode}));
        else if (input == "aircraft")
            done = TrimMachineTest::LoadAircraft(kTwentyDegrees);
        else if (input == "take-off trim button")
            done = Press();
        else if (input == "stop")
            done = Step(StopInput());
        EXPECT_EQ(c.atTheInput, done);
        EXPECT_STREQ(ModeName(c.next), ModeName(machine.mode));
        if (c.next != TrimMode::Capturing) {
            EXPECT_EQ(c.tickAfter, Tick());
        }
    }
}

// While the host has the trim inhibited a run sends nothing; released, it goes on from where it
// was, the time of the pause not counted.
TEST_F(TakeoffRunTest, RunPausesWhileInhibited)
{
    Press();
    for (int i = 0; i < 5; ++i)
        Tick();
    ASSERT_EQ(Command(0.25), outputs.value);
    host.inhibited = true;
    EXPECT_EQ("show4 \"Varimond: Take-off trim run paused: the simulator holds the trim\"", Tick())
        << "said once, as the pause begins";
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ("", Tick());
    host.inhibited = false;
    EXPECT_EQ("TrimSet " + std::to_string(Command(0.30)) +
                  ", show4 \"Varimond: Take-off trim: running to 3.00 deg nose up\"",
              Tick())
        << "going on, the run says where it goes again";
    EXPECT_EQ(60u - 6u, RunToItsEnd().size()) << "3 degrees in 60 ticks, 6 of them sent already";
}

// The target is the take-off trim within the limit, and a run starts from the trim within it.
TEST_F(TakeoffRunTest, RunStaysWithinTheLimit)
{
    struct Case { double trimDegrees, takeoffDegrees; int32_t first, last; };
    const Case cases[] = {
        {19.0, 25.0, Command(19.05), 16383},
        {-25.0, -30.0, -16383, -16383},
        {25.0, 0.0, Command(19.95), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.trimDegrees << " to " << c.takeoffDegrees);
        LoadAircraft(c.takeoffDegrees);
        host.trim = c.trimDegrees * kDegree;
        Tick();
        Press();
        std::vector<int32_t> sent = RunToItsEnd();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(c.first, sent.front());
        EXPECT_EQ(c.last, sent.back());
    }
}

// A read that failed tells nothing of a button: it is never "up". Each case is a run of ticks from
// a fresh start (both buttons in use, the trim button holding, the take-off trim button acting on
// each press; ticks 50 ms apart), each tick with what the two reads tell, or the module's own
// binding of the joysticks to another window (the settings dialog opening or closing), or the
// dialog's OK with the buttons as they were; and the mode after each.
TEST_F(TakeoffRunTest, AFailedReadIsNeverUp)
{
    const ButtonRead U = ButtonRead::Up, D = ButtonRead::Down, N = ButtonRead::Unknown;
    enum Kind { Tick50, Rebound, Ok };
    struct Moment {
        Kind kind;
        ButtonRead trim, takeoff;
        TrimMode after;
    };
    const TrimMode idle = TrimMode::Idle, holding = TrimMode::Holding, running = TrimMode::Running;
    struct Case {
        const char* what;
        std::vector<Moment> steps;
    };
    const Case cases[] = {
        {"a take-off switch left on through start: armed only by a read that sees it up",
         {{Tick50, U, N, idle}, {Tick50, U, D, idle}, {Tick50, U, D, idle}, {Tick50, U, U, idle},
          {Tick50, U, D, running}}},
        {"the simulator in the background with the switch on, then in front again",
         {{Tick50, U, D, idle}, {Tick50, U, N, idle}, {Tick50, U, N, idle}, {Tick50, U, D, idle}}},
        {"seen up before the failed reads: the press after them counts",
         {{Tick50, U, U, idle}, {Tick50, U, N, idle}, {Tick50, U, D, running}}},
        {"a run goes on while its button cannot be read, and its button down again is no press",
         {{Tick50, U, U, idle}, {Tick50, U, D, running}, {Tick50, U, N, running},
          {Tick50, U, D, running}, {Tick50, U, U, running}, {Tick50, U, D, idle}}},
        {"a hold ends when its stick cannot be read, and holds again only once seen up",
         {{Tick50, D, U, holding}, {Tick50, N, U, idle}, {Tick50, D, U, idle}, {Tick50, N, U, idle},
          {Tick50, U, U, idle}, {Tick50, D, U, holding}}},
        {"a hold goes on through the module's own binding of the sticks",
         {{Tick50, D, U, holding}, {Rebound, D, U, holding}, {Tick50, N, U, holding},
          {Tick50, N, U, holding}, {Tick50, D, U, holding}, {Tick50, D, U, holding}}},
        {"a read that succeeded ends the binding's time: a failed read after it ends the hold",
         {{Tick50, D, U, holding}, {Rebound, D, U, holding}, {Tick50, D, U, holding},
          {Tick50, N, U, idle}}},
        {"the binding's time lasts half a second",
         {{Tick50, D, U, holding}, {Rebound, N, U, holding}, {Tick50, N, U, holding},
          {Tick50, N, U, holding}, {Tick50, N, U, holding}, {Tick50, N, U, holding},
          {Tick50, N, U, holding}, {Tick50, N, U, holding}, {Tick50, N, U, holding},
          {Tick50, N, U, holding}, {Tick50, N, U, holding}, {Tick50, N, U, holding},
          {Tick50, N, U, idle}}},
        {"the binding's time begins no hold and arms nothing",
         {{Tick50, U, U, idle}, {Tick50, U, D, running}, {Rebound, U, D, running},
          {Tick50, N, N, running}, {Tick50, U, D, running}, {Tick50, U, U, running},
          {Rebound, U, U, running}, {Tick50, N, N, running}, {Tick50, U, D, idle}}},
        {"a button chosen in the dialog and held at its OK holds once seen up",
         {{Ok, D, U, idle}, {Rebound, D, U, idle}, {Tick50, N, U, idle}, {Tick50, D, U, idle},
          {Tick50, U, U, idle}, {Tick50, D, U, holding}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host = FakeHost();
        TrimMachineTest::SetUp();
        Start({kTrimCode, "Stick"}, {kTakeoffCode, ""});
        LoadAircraft(3.0);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Moment& step = c.steps[i];
            host.SetReads(step.trim, step.takeoff);
            if (step.kind == Tick50) {
                Tick();
            } else if (step.kind == Rebound) {
                Step(SticksReboundInput());
            } else {
                const ButtonCode inUse[kButtonRoleCount] = {kTrimCode, kTakeoffCode, kNoButton, kNoButton};
                const ButtonCode chosen[kButtonRoleCount] = {kTakeoffCode, kTrimCode, kNoButton, kNoButton};
                Step(UseButtonsInput(chosen));    // swapped: each is a chosen button now
                Step(UseButtonsInput(inUse));
            }
            EXPECT_STREQ(ModeName(step.after), ModeName(machine.mode)) << "after step " << i;
        }
    }
}

// A hold across the module's own binding of the sticks goes on as if nothing happened: each tick
// sends the trim of the elevator travel, and no text says it was released; a hold that a failed
// read ends says what a release says.
TEST_F(TrimMachineTest, AHoldAcrossTheDialogHasNoGap)
{
    config.showTrimPosition = true;
    host.buttonDown = true;
    Tick();
    host.elevator = -1.0 * kDegree;
    EXPECT_EQ("TrimHoldSet -819", Tick());
    Step(SticksReboundInput());
    host.trimUnknown = true;
    host.elevator = -2.0 * kDegree;
    host.asked.clear();
    EXPECT_EQ("TrimHoldSet -1638", Tick()) << "the button taken as still down";
    EXPECT_EQ("IBCE", host.asked) << "the clock tells whether the failed read is the binding's";
    host.trimUnknown = false;
    host.elevator = -3.0 * kDegree;
    EXPECT_EQ("TrimHoldSet -2457", Tick());
    host.trimUnknown = true;
    EXPECT_EQ("show4 \"Varimond: Trim 3.00 deg nose up\"", Tick())
        << "another program in front: the hold ends as released";
}

// A press is the button down after it was seen up: one held since start runs nothing until it is
// released and pressed again. Without a usable limit the button does nothing; a press during a
// hold or a capture is ignored (and the button held through their end is no press). In a tick that
// applies a waiting trim key, a press runs from the trim the key set. Without a take-off trim
// button, nothing of it is read.
TEST_F(TakeoffRunTest, WhatCountsAsAPress)
{
    Step(StopInput());
    Start({kTrimCode, "Stick"}, {kTakeoffCode, ""});
    LoadAircraft(3.0);
    host.takeoffDown = true;
    EXPECT_EQ("", Tick()) << "held since start";
    EXPECT_EQ("", Tick());
    host.takeoffDown = false;
    Tick();
    EXPECT_NE("", Press()) << "released and pressed";
    Step(StopInput());
    Start({kTrimCode, "Stick"}, {kTakeoffCode, ""});

    TrimMachineTest::LoadAircraft(0.0);
    Tick();
    for (int press = 0; press < 2; ++press) {
        EXPECT_EQ("show4 \"Varimond: This aircraft has no elevator trim limit: no take-off trim run\"",
                  Press())
            << "no usable limit, at each press";
        EXPECT_EQ("", Tick());
        EXPECT_STREQ("idle", ModeName(machine.mode));
    }

    LoadAircraft(3.0);
    host.buttonDown = true;
    Tick();
    host.takeoffDown = true;
    Tick();
    host.buttonDown = false;
    Tick();    // the hold ends; the take-off trim button still down
    EXPECT_EQ("", Tick());
    EXPECT_STREQ("idle", ModeName(machine.mode)) << "held through a hold";

    host.takeoffDown = false;
    Tick();
    Choose();
    host.takeoffDown = true;
    Tick();
    Step(EscapeInput());
    EXPECT_EQ("", Tick());
    EXPECT_STREQ("idle", ModeName(machine.mode)) << "pressed during a capture";

    host.takeoffDown = false;
    Tick();
    Key(EventTrimUp);
    host.trim = 0.0;
    EXPECT_EQ("TrimSet 204, show4 \"Varimond: Take-off trim: running to 3.00 deg nose up\", "
              "log \"Take-off trim run from 0.25 deg to 3.00 deg\"",
              Press())
        << "the key, then the press from the trim it set";
    EXPECT_STREQ("running", ModeName(machine.mode));

    Step(StopInput());
    Start({kTrimCode, "Stick"}, {kNoButton, ""});
    host.asked.clear();
    Tick();
    EXPECT_EQ("B", host.asked);
}

// A run goes to the loaded aircraft's take-off trim: another aircraft's, neutral when none is
// saved for it or when what is saved is no number (logged once for the aircraft); Save Current
// Trim makes the trim now the aircraft's take-off trim. The take-off trim is read once per
// aircraft, at its first run.
TEST_F(TakeoffRunTest, EachAircraftItsOwnTakeoffTrim)
{
    struct Case { double takeoffDegrees; int32_t last; };
    for (const Case& c : {Case{-1.0, Command(-1.0)}, Case{0.0, 0}, Case{2.5, Command(2.5)}}) {
        SCOPED_TRACE(c.takeoffDegrees);
        LoadAircraft(c.takeoffDegrees);
        host.trim = 1.0 * kDegree;
        Tick();
        Press();
        EXPECT_EQ(c.last, RunToItsEnd().back());
    }
    host.trim = 1.25 * kDegree;
    EXPECT_EQ("show4 \"Varimond: Take-off trim for Cessna is 1.25 deg nose up\", log \"Take-off "
              "trim for Cessna saved: 1.2500 deg\"",
              Step(SaveTakeoffCommandInput()));
    EXPECT_EQ("[take-off trim 1.2500]", host.writes);
    host.trim = 0.0;
    Tick();
    host.asked.clear();
    Press();
    EXPECT_EQ(std::string::npos, host.asked.find('O')) << "known since the save";
    EXPECT_EQ(Command(1.25), RunToItsEnd().back());

    // Neutral, and why: the settings file's answer is kept for the aircraft, so that each of its
    // runs says the same, at its start and where it lands, however short the run.
    const std::string fromTwo = "log \"Take-off trim run from 2.00 deg to 0.00 deg\"";
    const std::string cut = std::string("log \"Take-off trims: ") + kSettingsPath +
                            " holds more than varimond reads: nothing read ";
    struct Neutral {
        TakeoffTrimReading reading;
        std::string why;         // "Varimond: <why>: running to neutral" / ": trim set to neutral"
        std::string logOnce;     // at the aircraft's first run
    };
    const Neutral neutral[] = {
        {{TakeoffTrimReading::None, 0.0, nullptr, false, 0}, "No take-off trim saved for Piper", ""},
        {{TakeoffTrimReading::NotANumber, 0.0, "1e3", false, 0},
         "Take-off trim of Piper is not a number",
         "log \"Take-off trim of Piper is not a number of degrees: \"1e3\" not used\", "},
        {{TakeoffTrimReading::None, 0.0, nullptr, true, 734},
         "Take-off trim of Piper not read (the settings file holds more than varimond reads)",
         cut + "from number 734 on\", "},
    };
    for (const Neutral& c : neutral) {
        SCOPED_TRACE(c.why);
        host.takeoffTrim = c.reading;
        TrimMachineTest::LoadAircraft(kTwentyDegrees, "Piper");
        for (int run = 0; run < 2; ++run) {
            host.trim = 2.0 * kDegree;
            Tick();
            EXPECT_EQ("show4 \"Varimond: " + c.why + ": running to neutral\", " +
                          (run == 0 ? c.logOnce : "") + fromTwo,
                      Press())
                << "run " << run;
            EXPECT_EQ(0, RunToItsEnd().back());
            EXPECT_NE(std::string::npos,
                      Describe(outputs).find("show4 \"Varimond: " + c.why + ": trim set to neutral\""))
                << Describe(outputs);
        }
    }

    // A section longer than varimond reads: what it found is used, and the log says where the
    // reading stopped.
    struct Cut { int number; std::string logged; };
    for (const Cut& c : {Cut{734, cut + "from number 734 on\""},
                         Cut{0, cut + "after the last whole entry\""}}) {
        host.SetTakeoffTrim(1.0);
        host.takeoffTrim.sectionCut = true;
        host.takeoffTrim.cutNumber = c.number;
        TrimMachineTest::LoadAircraft(kTwentyDegrees, "Piper");
        host.trim = 2.0 * kDegree;
        Tick();
        EXPECT_EQ("show4 \"Varimond: Take-off trim: running to 1.00 deg nose up\", " + c.logged +
                      ", log \"Take-off trim run from 2.00 deg to 1.00 deg\"",
                  Press());
    }
}

// Save Current Trim: what it saved, or why not, on screen and in the log. Before an aircraft there
// is nothing to save it for; an aircraft without a usable limit has no trim to save.
TEST_F(TakeoffRunTest, SaveCurrentTrimSaysItsResult)
{
    const std::string path = kSettingsPath;
    struct Case { const char* what; double limit; const char* title; SaveResult result; std::string done; };
    const Case cases[] = {
        {"written", kTwentyDegrees, "Cessna", SaveResult::Written,
         "show4 \"Varimond: Take-off trim for Cessna is 1.50 deg nose down\", log \"Take-off trim "
         "for Cessna saved: -1.5000 deg\""},
        {"cannot write", kTwentyDegrees, "Cessna", SaveResult::CannotWrite,
         "show4 \"Varimond: Take-off trim for Cessna is 1.50 deg nose down, not saved\", log "
         "\"Cannot write " + path + ": the take-off trim is not saved\""},
        {"no room", kTwentyDegrees, "Cessna", SaveResult::NoRoom,
         "show4 \"Varimond: Take-off trim for Cessna is 1.50 deg nose down, not saved\", log "
         "\"Take-off trims: 1000 aircraft saved, the most varimond keeps: Cessna not saved\""},
        {"section cut", kTwentyDegrees, "Cessna", SaveResult::SectionCut,
         "show4 \"Varimond: Take-off trim for Cessna is 1.50 deg nose down, not saved\", log "
         "\"Take-off trims: " + path + " holds more than varimond reads: Cessna not saved\""},
        {"no usable limit", 0.0, "Cessna", SaveResult::Written,
         "show4 \"Varimond: This aircraft has no elevator trim limit: no take-off trim saved\""},
        {"no title", kTwentyDegrees, "", SaveResult::Written,
         "show4 \"Varimond: No aircraft to save a take-off trim for\""},
        {"no aircraft yet", kTwentyDegrees, nullptr, SaveResult::Written,
         "show4 \"Varimond: No aircraft to save a take-off trim for\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host = FakeHost();
        SetUp();
        TrimMachineTest::LoadAircraft(c.limit, c.title);
        host.saveResult = c.result;
        host.trim = -1.5 * kDegree;
        host.writes.clear();
        EXPECT_EQ(c.done, Step(SaveTakeoffCommandInput()));
        bool tried = c.limit > 0.0 && c.title && c.title[0] != '\0';
        EXPECT_EQ(tried ? "[take-off trim -1.5000]" : "", host.writes);
    }
}

// Take-off Trim > Button... captures as Trim Button... does, with its own prompt, for the other
// button; neither capture takes the other's button: it says so and goes on. "None" is no button
// that two roles could share.
TEST_F(TakeoffRunTest, CaptureOfTheTakeoffTrimButton)
{
    EXPECT_EQ(kTakeoffPrompt + std::string(", capture begins"), Choose(TrimButtonRole::Takeoff));
    host.newPress = kTrimCode;
    EXPECT_EQ("show1 \"Varimond: That button is the Trim Button\"", Tick());
    EXPECT_STREQ("capturing", ModeName(machine.mode));
    host.newPress = 0x0105;
    EXPECT_EQ("show4 \"Varimond: Take-off Trim Button is Button #5 on joystick Throttle\", "
              "log \"Take-off trim button is Button #5 on joystick Throttle\"",
              Tick());
    EXPECT_EQ("[take-off 0105 Throttle]", host.writes);
    EXPECT_STREQ("idle", ModeName(machine.mode));

    Choose();
    host.newPress = 0x0105;    // the take-off trim button now
    EXPECT_EQ("show1 \"Varimond: That button is the Take-off Trim Button\"", Tick());
    host.newPress = 0x0007;
    EXPECT_EQ("show4 \"Varimond: Trim Button is Button #7 on joystick Stick\", "
              "log \"Trim button is Button #7 on joystick Stick\"",
              Tick());

    EXPECT_EQ("show4 \"Varimond: No joystick found\", log \"No joystick found: Take-off Trim "
              "Button... starts no capture\"",
              Step(ButtonCommandInput(TrimButtonRole::Takeoff, false)));
}

// One text an input: a run's own texts win over the trim's position (ShowTrimPosition on or
// off), at its start, where it lands and where an input stops it, and nothing shows while it runs.
TEST_F(TakeoffRunTest, RunTextsWinOverTheTrimPosition)
{
    for (bool showTrimPosition : {false, true}) {
        SCOPED_TRACE(showTrimPosition);
        config.showTrimPosition = showTrimPosition;
        host.trim = 0.0;
        Tick();
        EXPECT_EQ(0u, Press().find("show4 \"Varimond: Take-off trim: running to 3.00 deg nose up\""));
        std::string done;
        while (machine.mode == TrimMode::Running) {
            done = Tick();
            if (machine.mode == TrimMode::Running) {
                ASSERT_EQ(std::string::npos, done.find("show")) << "while it runs: " << done;
            }
        }
        EXPECT_NE(std::string::npos, done.find("show4 \"Varimond: Take-off trim set: 3.00 deg nose up\""))
            << done;
        host.trim = 0.0;
        Tick();
        Press();
        for (int i = 0; i < 10; ++i)
            Tick();
        EXPECT_EQ("consumed, TrimSet 204, show4 \"Varimond: Take-off trim run stopped at 0.50 deg nose "
                  "up\", log \"Take-off trim run ended at 0.50 deg: the wheel\"",
                  Wheel(120))
            << "the wheel's own position gives way";
    }
}

// The dialog's OK: each role's button in use from then on, logged; a hold or a run whose button
// changed ends (a key it held back goes with it); the chosen button acts once it is seen up.
TEST_F(TrimMachineTest, TheDialogsButtonsInUse)
{
    host.SetTakeoffTrim(3.0);
    Start({kTrimCode, "Stick"}, {kNoButton, ""});
    host.buttonDown = true;
    Tick();
    EXPECT_EQ("TrimHoldSet 0", Tick());
    Key(EventTrimUp);
    const ButtonCode swapped[kButtonRoleCount] = {0x0105, kTrimCode, kNoButton, kNoButton};
    EXPECT_EQ("log \"Trim button is Button #5 on joystick Throttle\", log \"Take-off trim button is "
              "Button #0 on joystick Stick\"",
              Step(UseButtonsInput(swapped)));
    EXPECT_STREQ("idle", ModeName(machine.mode)) << "the hold's button changed";
    EXPECT_EQ(0x0105, machine.buttons[RoleIndex(TrimButtonRole::Trim)]);
    EXPECT_EQ(kTrimCode, machine.buttons[RoleIndex(TrimButtonRole::Takeoff)]);
    EXPECT_EQ("", Tick()) << "the held key went with the hold; 0000 held since is no press";
    host.buttonDown = false;
    Tick();
    host.buttonDown = true;
    EXPECT_EQ("show4 \"Varimond: Take-off trim: running to 3.00 deg nose up\", "
              "log \"Take-off trim run from 0.00 deg to 3.00 deg\"",
              Tick())
        << "pressed again";
    const ButtonCode none[kButtonRoleCount] = {0x0105, kNoButton, kNoButton, kNoButton};
    EXPECT_EQ("show4 \"Varimond: Take-off trim run stopped at 0.00 deg\", "
              "log \"Take-off trim run ended at 0.00 deg: its button changed\", log \"Take-off trim "
              "button: none\"",
              Step(UseButtonsInput(none)));
    EXPECT_EQ("", Step(UseButtonsInput(none))) << "nothing changed";
}

}  // namespace

namespace {

// The trim switch: its buttons 0003 (nose up) and 0004 (nose down) on the first stick, beside the
// trim button 0000 and the take-off trim button 0002; a 20 degree aircraft whose take-off trim is
// 3 degrees, the trim's rate 1 degree a second, steps of 0.25 degree, ticks 50 ms apart.
class TrimSwitchTest : public TrimMachineTest {
protected:
    void SetUp() override
    {
        TrimMachineTest::SetUp();
        host.SetTakeoffTrim(3.0);
        Start({kTrimCode, "Stick"}, {kTakeoffCode, ""}, kTwentyDegrees, {kUpCode, ""},
              {kDownCode, ""});
        Tick();    // every button seen up
    }
    static int32_t Command(double degrees) { return TrimCommand(degrees * kDegree, kTwentyDegrees); }
    // Ticks of ms each, the switch's buttons as given: what each sent, "" for nothing.
    std::vector<std::string> Ticks(int count, int32_t ms = 50)
    {
        std::vector<std::string> done;
        for (int i = 0; i < count; ++i)
            done.push_back(Tick(ms));
        return done;
    }
    std::string Sent(double degrees) { return "TrimSet " + std::to_string(Command(degrees)); }
};

}  // namespace

// A click is one exact step, at once, either way; held, the switch waits until 400 ms after the
// press, then its motor runs from where the trim is, timed from that tick, at the trim's rate, and
// stops where it is when the button is seen up.
TEST_F(TrimSwitchTest, AClickIsAStepHeldItRuns)
{
    for (bool up : {true, false}) {
        SCOPED_TRACE(up ? "up" : "down");
        host = FakeHost();
        SetUp();
        double sign = up ? 1.0 : -1.0;
        ButtonRead& button = up ? host.upRead : host.downRead;
        button = ButtonRead::Down;
        EXPECT_EQ(Sent(0.25 * sign), Tick()) << "the click";
        button = ButtonRead::Up;
        EXPECT_EQ("", Tick()) << "released: nothing more";
        EXPECT_STREQ("idle", ModeName(machine.mode));

        host.trim = 0.0;
        Tick();
        button = ButtonRead::Down;
        EXPECT_EQ(Sent(0.25 * sign), Tick());
        EXPECT_EQ(std::vector<std::string>(7, ""), Ticks(7)) << "waiting: 350 ms after the press";
        EXPECT_EQ("", Tick()) << "400 ms: the motor starts from where the trim is";
        // The step's command, read back, is where it starts.
        double start = Command(0.25 * sign) / TrimCommandScale * 20.0;
        EXPECT_EQ(Sent(start + 0.05 * sign), Tick());
        EXPECT_EQ(Sent(start + 0.10 * sign), Tick());
        EXPECT_EQ(Sent(start + 0.35 * sign), Tick(250)) << "a late tick: the time that passed";
        button = ButtonRead::Up;
        EXPECT_EQ("", Tick()) << "released: it stops where it is";
        EXPECT_STREQ("idle", ModeName(machine.mode));
    }
}

// With ShowTrimPosition the trim shows after the click's step and where a run stopped; a click
// that ran nothing shows nothing more at its release.
TEST_F(TrimSwitchTest, TheTrimOnScreenAfterAClickAndARun)
{
    config.showTrimPosition = true;
    host.upRead = ButtonRead::Down;
    EXPECT_EQ(Sent(0.25) + ", show4 \"Varimond: Trim 0.25 deg nose up\"", Tick());
    host.upRead = ButtonRead::Up;
    EXPECT_EQ("", Tick());
    host.upRead = ButtonRead::Down;
    Tick();
    std::vector<std::string> ran = Ticks(10);
    host.upRead = ButtonRead::Up;
    EXPECT_EQ("show4 \"Varimond: Trim 0.60 deg nose up\"", Tick()) << testing::PrintToString(ran);

    // A run that an aircraft load, the dialog's OK changing its button or the module's stop ends
    // shows nothing; the take-off trim button ending it shows where it left the trim.
    struct End {
        const char* what;
        std::function<std::string()> input;
        std::string shown;
    };
    const ButtonCode noSwitch[kButtonRoleCount] = {kTrimCode, kTakeoffCode, kNoButton, kDownCode};
    const End ends[] = {
        {"aircraft", [this] { return TrimMachineTest::LoadAircraft(kTwentyDegrees); }, ""},
        {"the dialog's OK", [&] { return Step(UseButtonsInput(noSwitch)); },
         "log \"Trim up button: none\""},
        {"stop", [this] { return Step(StopInput()); }, ""},
        {"the take-off trim button", [this] { host.takeoffDown = true; return Tick(); },
         "show4 \"Varimond: Trim 0.35 deg nose up\""},
    };
    for (const End& end : ends) {
        SCOPED_TRACE(end.what);
        host = FakeHost();
        SetUp();
        config.showTrimPosition = true;
        host.upRead = ButtonRead::Down;
        Tick();
        Ticks(10);
        EXPECT_EQ(end.shown, end.input());
        EXPECT_STREQ("idle", ModeName(machine.mode));
    }
}

// The motor stops at the limit, its last command the limit's own; the button still held is no new
// press. The clock may wrap around (as GetTickCount's does) and the run goes on as if it had not;
// a clock that steps back moves nothing at that tick.
TEST_F(TrimSwitchTest, TheRunStopsAtTheLimit)
{
    host.trim = 19.8 * kDegree;
    host.clock = -300;    // the press at -250: the motor starts past the wrap
    host.upRead = ButtonRead::Down;
    EXPECT_EQ(Sent(20.0), Tick()) << "a step within the limit";
    Ticks(8);
    std::vector<std::string> sent = Ticks(3);
    EXPECT_EQ(std::vector<std::string>({"TrimSet 16383", "", ""}), sent);
    EXPECT_STREQ("idle", ModeName(machine.mode));

    host = FakeHost();
    SetUp();
    host.trim = 0.0;
    host.downRead = ButtonRead::Down;
    Tick();
    Ticks(8);
    double start = Command(-0.25) / TrimCommandScale * 20.0;
    EXPECT_EQ(Sent(start - 0.05), Tick());
    EXPECT_EQ(Sent(start - 0.05), Tick(-5000)) << "the clock went back: nothing moves";
    EXPECT_EQ(Sent(start - 0.10), Tick());
}

// Both switch buttons down together: no step, a run that goes stops, and nothing moves until both
// were seen up. A failed read stops the switch as it ends a hold, and its button then starts
// nothing until seen up; but for the reads the module's own binding of the sticks fails, half a
// second at most, the switch goes on. While the host inhibits the trim a press steps nothing and
// the run waits. Without a usable limit the switch does nothing, and each press says so.
TEST_F(TrimSwitchTest, WhatStopsTheSwitch)
{
    const ButtonRead U = ButtonRead::Up, D = ButtonRead::Down, N = ButtonRead::Unknown;
    enum Kind { Tick50, Rebound, Inhibit, Free };
    struct Moment {
        Kind kind;
        ButtonRead up, down;
        bool sends;
        TrimMode after;
    };
    const TrimMode idle = TrimMode::Idle, switching = TrimMode::Switching;
    std::vector<Moment> heldPastTheWait;
    for (int i = 0; i < 8; ++i)
        heldPastTheWait.push_back({Tick50, D, U, false, switching});
    struct Case {
        const char* what;
        std::vector<Moment> before;    // from a press of the up button
        std::vector<Moment> moments;
    };
    const Case cases[] = {
        {"both pressed together", {}, {{Tick50, D, D, false, idle}, {Tick50, D, D, false, idle},
                                       {Tick50, U, D, false, idle}, {Tick50, D, D, false, idle},
                                       {Tick50, U, U, false, idle}, {Tick50, D, U, true, switching}}},
        {"the other pressed during a run", heldPastTheWait,
         {{Tick50, D, U, true, switching}, {Tick50, D, D, false, idle}, {Tick50, D, U, false, idle},
          {Tick50, U, U, false, idle}, {Tick50, D, U, true, switching}}},
        {"a failed read stops it", heldPastTheWait,
         {{Tick50, D, U, true, switching}, {Tick50, N, U, false, idle}, {Tick50, D, U, false, idle},
          {Tick50, U, U, false, idle}, {Tick50, D, U, true, switching}}},
        {"the module's own binding", heldPastTheWait,
         {{Tick50, D, U, true, switching}, {Rebound, D, U, false, switching},
          {Tick50, N, U, true, switching}, {Tick50, N, U, true, switching},
          {Tick50, D, U, true, switching}, {Tick50, N, U, false, idle}}},
        {"inhibited during the run", heldPastTheWait,
         {{Inhibit, D, U, false, switching}, {Inhibit, D, U, false, switching},
          {Free, D, U, true, switching}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host = FakeHost();
        SetUp();
        host.upRead = D;
        if (std::string(c.what) == "both pressed together")
            host.downRead = D;
        Tick();
        std::vector<Moment> moments = c.before;
        moments.insert(moments.end(), c.moments.begin(), c.moments.end());
        for (size_t i = 0; i < moments.size(); ++i) {
            const Moment& m = moments[i];
            // A stick that cannot be read tells nothing of any of its buttons.
            bool stickLost = m.up == N;
            host.upRead = m.up;
            host.downRead = stickLost ? N : m.down;
            host.trimUnknown = stickLost;
            host.takeoffUnknown = stickLost;
            if (m.kind == Inhibit)
                host.inhibited = true;
            if (m.kind == Free)
                host.inhibited = false;
            std::string done = m.kind == Rebound ? Step(SticksReboundInput()) : Tick();
            EXPECT_EQ(m.sends, done.find("TrimSet") != std::string::npos) << "moment " << i << ": " << done;
            EXPECT_STREQ(ModeName(m.after), ModeName(machine.mode)) << "moment " << i;
        }
    }

    // A press while the trim is inhibited steps nothing; held, the motor waits for the trim.
    host = FakeHost();
    SetUp();
    host.inhibited = true;
    host.upRead = D;
    EXPECT_EQ("", Tick());
    EXPECT_STREQ("switching", ModeName(machine.mode));
    Ticks(10);
    host.inhibited = false;
    EXPECT_EQ(Sent(0.05), Tick());

    // No usable limit: each press says so, nothing moves.
    host = FakeHost();
    SetUp();
    TrimMachineTest::LoadAircraft(0.0);
    for (int press = 0; press < 2; ++press) {
        host.upRead = D;
        EXPECT_EQ("show4 \"Varimond: This aircraft has no elevator trim limit: the trim switch "
                  "does nothing\"",
                  Tick());
        host.upRead = U;
        EXPECT_EQ("", Tick());
    }
}

// The switch and the take-off trim meet: the take-off trim button (or Run to Take-off Trim) during
// the switch's wait or run ends it and starts nothing, and pressed again it runs; a switch press
// during a take-off run ends it and steps from where it left the trim. Run to Take-off Trim works
// with no take-off trim button chosen, and the run it began is the take-off role's: its button, or
// the menu entry again, ends it. A key taken over before it goes first.
TEST_F(TrimSwitchTest, TheSwitchAndTheTakeoffTrim)
{
    host.upRead = ButtonRead::Down;
    Tick();
    host.takeoffDown = true;
    EXPECT_EQ("", Tick()) << "the take-off trim button ends the switch";
    EXPECT_STREQ("idle", ModeName(machine.mode));
    host.takeoffDown = false;
    host.upRead = ButtonRead::Up;
    Tick();
    host.takeoffDown = true;
    EXPECT_EQ(0u, Tick().find("show4 \"Varimond: Take-off trim: running to")) << "pressed again";
    host.takeoffDown = false;
    Ticks(5);
    host.upRead = ButtonRead::Down;
    std::string done = Tick();
    EXPECT_EQ(0u, done.find("TrimSet ")) << done;
    EXPECT_NE(std::string::npos, done.find("the trim switch")) << done;
    EXPECT_STREQ("switching", ModeName(machine.mode));
    EXPECT_EQ("", Step(RunTakeoffCommandInput())) << "the menu entry ends the switch too";
    EXPECT_STREQ("idle", ModeName(machine.mode));

    // No take-off trim button chosen: the menu entry runs; again, it stops.
    host = FakeHost();
    host.SetTakeoffTrim(3.0);
    SetUp();
    Start({kTrimCode, "Stick"}, {kNoButton, ""});
    Tick();
    EXPECT_EQ("show4 \"Varimond: Take-off trim: running to 3.00 deg nose up\", "
              "log \"Take-off trim run from 0.00 deg to 3.00 deg\"",
              Step(RunTakeoffCommandInput()));
    Tick();
    EXPECT_EQ("show4 \"Varimond: Take-off trim run stopped at 0.05 deg nose up\", "
              "log \"Take-off trim run ended at 0.05 deg: its menu entry\"",
              Step(RunTakeoffCommandInput()));
    // A key taken over waits no longer: the run begins from the trim it set.
    host.trim = 0.0;
    Key(EventTrimUp);
    EXPECT_EQ("TrimSet 204, show4 \"Varimond: Take-off trim: running to 3.00 deg nose up\", "
              "log \"Take-off trim run from 0.25 deg to 3.00 deg\"",
              Step(RunTakeoffCommandInput()));
    // Begun from the menu, its button ends it.
    Step(StopInput());
    Start({kTrimCode, "Stick"}, {kTakeoffCode, ""});
    Tick();
    Step(RunTakeoffCommandInput());
    host.takeoffDown = true;
    EXPECT_NE(std::string::npos, Tick().find("its button")) << "its button ends it";
    // Without a usable limit it says so.
    TrimMachineTest::LoadAircraft(0.0);
    EXPECT_EQ("show4 \"Varimond: This aircraft has no elevator trim limit: no take-off trim run\"",
              Step(RunTakeoffCommandInput()));
}

// One button is never two roles, for every pair of the four: at start the role earlier in the role
// table keeps it (the later has none, the log says why and the first tick tells the pilot); a
// capture of either refuses the other's button and goes on.
TEST_F(TrimMachineTest, EveryPairOfRolesIsOneButtonNeverTwo)
{
    const ButtonCode shared = 0x0005;
    for (int first = 0; first < kButtonRoleCount; ++first) {
        for (int second = 0; second < kButtonRoleCount; ++second) {
            if (first == second)
                continue;
            const ButtonRoleRecord& keeper = kButtonRoles[first < second ? first : second];
            const ButtonRoleRecord& loser = kButtonRoles[first < second ? second : first];
            SCOPED_TRACE(std::string(kButtonRoles[first].title) + " and " + kButtonRoles[second].title);
            SavedButton saved[kButtonRoleCount];
            for (SavedButton& button : saved)
                button = {kNoButton, ""};
            saved[first] = {shared, "Stick"};
            saved[second] = {shared, "Stick"};
            host = FakeHost();
            SetUp();
            EXPECT_EQ(std::string("log \"") + loser.logTitle + " is the " + keeper.title +
                          " (Button #5 on joystick Stick): no " + loser.lowerTitle + "\"",
                      Step(StartInput(saved, Aircraft(kTwentyDegrees))));
            EXPECT_EQ(shared, machine.buttons[RoleIndex(keeper.role)]);
            EXPECT_EQ(kNoButton, machine.buttons[RoleIndex(loser.role)]);
            EXPECT_EQ(std::string("show4 \"Varimond: ") + loser.title + " is the " + keeper.title +
                          ": choose another\"",
                      Tick());

            // The first role has the button; a capture of the second refuses it.
            saved[second] = {kNoButton, ""};
            Step(StartInput(saved, Aircraft(kTwentyDegrees)));
            Tick();
            Choose(kButtonRoles[second].role);
            host.newPress = shared;
            EXPECT_EQ(std::string("show1 \"Varimond: That button is the ") +
                          kButtonRoles[first].title + "\"",
                      Tick());
            EXPECT_STREQ("capturing", ModeName(machine.mode));
        }
    }
}

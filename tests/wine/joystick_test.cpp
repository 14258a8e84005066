// The joystick table of the release module over the stand-in host's scriptable DirectInput:
// what DirectInputInit sets up and logs, which devices each tick reads, the detection of a new
// press during a trim button capture, button names, hats (and the scriptable DirectInput's own),
// and what is left after DeinitModule.
//
// The module is reached through the trim controller as the simulator reaches it: every idle tick
// asks whether the trim button (TrimButton) is down, every tick of a capture (menu command
// CmdTrimButton) polls for any new press, and the end of a capture shows the button's name.
#define DIRECTINPUT_VERSION 0x0700
#include <windows.h>

#include <dinput.h>

#include <algorithm>

#include "aircraft_file_writer.h"
#include "dialog_driver.h"
#include "fixture.h"

namespace {

const char kCreateOk[] = "DirectInputCreateA(varimond.dll, 0x0700, outer null) = DI_OK -> dinput";
const char kEnumOk[] = "dinput.EnumDevices(type 4, callback, context other, flags 0x1) = DI_OK";
const char kInputReleased[] = "dinput.Release() = 0";

std::string Joy(int joystick) { return "joy" + std::to_string(joystick); }

std::string Callback(int joystick, bool stop = false)
{
    return "callback(joystick " + std::to_string(joystick) + ") = " +
           (stop ? "DIENUM_STOP" : "DIENUM_CONTINUE");
}
std::string CreateDevice(int joystick, const char* result = "DI_OK")
{
    std::string line = "dinput.CreateDevice(joystick " + std::to_string(joystick) +
                       ", outer null) = " + result;
    return std::string(result) == "DI_OK" ? line + " -> " + Joy(joystick) : line;
}
std::string SetDataFormat(int joystick, const char* result = "DI_OK")
{
    return Joy(joystick) + ".SetDataFormat(size 24, objsize 16, flags 0x1, datasize 272, "
                           "164 objects, c_dfDIJoystick2) = " + result;
}
std::string SetCooperativeLevel(int joystick, const char* result = "DI_OK")
{
    return Joy(joystick) + ".SetCooperativeLevel(FS98MAIN, 0x6) = " + result;
}
std::string GetCapabilities(int joystick, int hats = 0)
{
    return Joy(joystick) + ".GetCapabilities(44) = DI_OK, " + std::to_string(hats) +
           (hats == 1 ? " hat" : " hats");
}
std::string Read(int joystick, const std::string& result)
{
    return Joy(joystick) + ".GetDeviceState(272) = " + result;
}
std::string Acquire(int joystick, const char* result = "DI_OK")
{
    return Joy(joystick) + ".Acquire() = " + result;
}

// The calls of one joystick whose whole set-up succeeds.
std::vector<std::string> StoredJoystick(int joystick, int hats = 0)
{
    return {Callback(joystick), CreateDevice(joystick), SetDataFormat(joystick),
            SetCooperativeLevel(joystick), GetCapabilities(joystick, hats)};
}

// An enumeration callback: the first joystick's instance GUID.
BOOL CALLBACK FirstJoystick(const DIDEVICEINSTANCEA* instance, void* found)
{
    *static_cast<GUID*>(found) = instance->guidInstance;
    return DIENUM_STOP;
}

class JoystickTest : public JoystickModuleTest {
protected:
    // The calls made on the scriptable DirectInput since the last TakeCalls, as lines.
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls;
        char line[1024];
        for (int i = 0; i < Dinput().CallCount(); ++i) {
            Dinput().DescribeCall(i, line, sizeof line);
            calls.push_back(line);
        }
        Dinput().ClearCalls();
        return calls;
    }

    std::vector<std::string> TickCalls(int ticks = 1)
    {
        TakeCalls();
        standin::Tick(ticks);
        return TakeCalls();
    }

    // The log lines of the joystick table (the log is readable once the module stopped).
    std::vector<std::string> JoystickLog() const
    {
        return LoggedMessages({"DirectInputInit:", "Found Joystick", "Poll for any button",
                               "Re-aquired", "GetDeviceState of", "Acquire of", "Unacquire of",
                               "Trim button's joystick", "No joystick found"});
    }

    // The first attached joystick of the scriptable DirectInput, opened by this test itself.
    void OpenFirstJoystick(IDirectInputA** input, IDirectInputDeviceA** device)
    {
        auto create = reinterpret_cast<HRESULT(WINAPI*)(HINSTANCE, DWORD, LPDIRECTINPUTA*, LPUNKNOWN)>(
            reinterpret_cast<void*>(GetProcAddress(Dinput().module, "DirectInputCreateA")));
        ASSERT_NE(nullptr, create);
        ASSERT_EQ(DI_OK, create(GetModuleHandleA(nullptr), 0x0700, input, nullptr));
        GUID stick = GUID_NULL;
        (*input)->EnumDevices(DIDEVTYPE_JOYSTICK, FirstJoystick, &stick, DIEDFL_ATTACHEDONLY);
        ASSERT_EQ(DI_OK, (*input)->CreateDevice(stick, device, nullptr));
    }

    std::string LiveObjects() const
    {
        char text[1024];
        int count = Dinput().DescribeLiveObjects(text, sizeof text);
        return count == 0 ? "" : text;
    }

    // Stops the module; then nothing may hold a reference and no call may have reached an
    // object after its release.
    void StopAndExpectNothingLeft()
    {
        TakeCalls();
        StopModule();
        std::vector<std::string> calls = TakeCalls();
        EXPECT_EQ("", LiveObjects()) << "calls at stop:\n" << Listed(calls);
        for (int i = 0; i < Dinput().ObjectCount(); ++i) {
            SdiObject object;
            ASSERT_TRUE(Dinput().ObjectAt(i, &object));
            EXPECT_EQ(0, object.releasedWhileAcquired) << object.name;
        }
        for (const std::string& call : calls)
            EXPECT_EQ(std::string::npos, call.find("RELEASED")) << call;
    }
};

}  // namespace

// With no joystick, or no DirectInput to be had, the table is empty and that is normal: the set-up
// says so once, and after it no tick or capture reads a device, finds a button or logs.
TEST_F(JoystickTest, EmptyTableIsNormal)
{
    struct Case {
        const char* what;
        bool attachOne;      // one joystick attached, which the failure keeps unseen
        int failingCall;     // 0: none
        std::vector<std::string> setUpCalls;
        std::vector<std::string> setUpLog;
    };
    const Case cases[] = {
        {"no joystick", false, 0, {kCreateOk, kEnumOk, kInputReleased},
         {"DirectInputInit:No Joystick found"}},
        {"DirectInputCreate fails", true, SdiDirectInputCreate,
         {"DirectInputCreateA(varimond.dll, 0x0700, outer null) = DIERR_GENERIC"},
         {"DirectInputInit:DirectInputCreate failed"}},
        {"EnumDevices fails", true, SdiEnumDevices,
         {kCreateOk, "dinput.EnumDevices(type 4, callback, context other, flags 0x1) = DIERR_GENERIC",
          kInputReleased},
         {"DirectInputInit:EnumDevices failed: 0x80004005", "DirectInputInit:No Joystick found"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dinput().Reset();
        standin::ClearRecords();
        if (c.attachOne) {
            Attach({"Stick"});
            Dinput().SetButton(0, 0, 0x80);
        }
        if (c.failingCall)
            ASSERT_TRUE(Dinput().SetFailure(-1, c.failingCall, DIERR_GENERIC));
        // TrimButton 0000: device 0, button 0, which an empty table does not have.
        StartFlying("TrimButton=0000", WithoutFirstTick());
        EXPECT_LINES(c.setUpCalls, TakeCalls());

        EXPECT_LINES({}, TickCalls(3));
        EXPECT_EQ(0u, standin::Recorded().events.size());
        // No capture without a joystick: it would never end, and hold the trim keys back. The
        // simulator says so, and the keys go on stepping.
        EXPECT_EQ(0, standin::Send(WM_COMMAND, CmdTrimButton));
        EXPECT_LINES({}, TickCalls(3));
        EXPECT_LINES({"Varimond: No joystick found"}, ShownTexts());
        EXPECT_EQ(3, standin::Recorded().texts.back().hostMode) << "display mode 4 is the host's 3";
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(StepSends(204), TrimUpStep()) << "key " << i + 1;
        uint64_t hostMessages = standin::Recorded().hostMessages;
        standin::Send(WM_KEYDOWN, VK_ESCAPE);
        EXPECT_EQ(hostMessages + 1, standin::Recorded().hostMessages) << "Esc is the simulator's";

        StopAndExpectNothingLeft();
        std::vector<std::string> log = c.setUpLog;
        log.push_back("No joystick found: Trim Button... starts no capture");
        EXPECT_LINES(log, JoystickLog());
    }
}

// Ten joysticks: the first eight in enumeration order get indexes 0 to 7; the enumeration goes on,
// and each further joystick is named in the log and not read. A trim button saved on one of those
// is no trim button, and the log says why. The first tick reads each of the eight once (its first
// read asks for its acquisition), and no tick after it reads one without a button in use.
TEST_F(JoystickTest, TenJoysticksFillEightSlots)
{
    for (int i = 0; i < 10; ++i)
        Attach({"Stick " + std::to_string(i)});
    StartFlying("TrimButton=0905\r\nTrimButtonJoystick=Stick 9", WithoutFirstTick());

    std::vector<std::string> expected = {kCreateOk, kEnumOk};
    for (int i = 0; i < 8; ++i) {
        std::vector<std::string> stored = StoredJoystick(i);
        expected.insert(expected.end(), stored.begin(), stored.end());
    }
    expected.push_back(Callback(8));    // visited, and no device created
    expected.push_back(Callback(9));
    expected.push_back(kInputReleased);
    EXPECT_LINES(expected, TakeCalls());
    standin::ClearRecords();
    std::vector<std::string> acquired;
    for (int i = 0; i < 8; ++i)
        acquired = Concat({acquired, {Read(i, "DIERR_NOTACQUIRED"), Acquire(i)}});
    EXPECT_LINES(acquired, TickCalls());
    EXPECT_LINES({}, TickCalls(2));    // no trim button: no device read
    EXPECT_LINES({"Varimond: Trim Button joystick \"Stick 9\" is not among the first 8"},
                 ShownTexts());
    StopAndExpectNothingLeft();

    std::vector<std::string> log;
    for (int i = 0; i < 8; ++i)
        log.push_back("Found Joystick Stick " + std::to_string(i));
    for (int i = 8; i < 10; ++i)
        log.push_back("Joystick Stick " + std::to_string(i) +
                      " not read: varimond reads the first 8 joysticks");
    log.push_back("Trim button's joystick \"Stick 9\" is not among the first 8 joysticks: no trim "
                  "button");
    EXPECT_LINES(log, LoggedMessages({"Found Joystick", "Joystick Stick", "Trim button's joystick"}));

    // The eighth joystick is read as any other: code 0x0705.
    Dinput().Reset();
    for (int i = 0; i < 10; ++i)
        Attach({"Stick " + std::to_string(i)});
    StartFlying("TrimButton=0705", WithoutFirstTick());
    TakeCalls();
    EXPECT_LINES(acquired, TickCalls());
    EXPECT_LINES({Read(7, "DI_OK")}, TickCalls());
    StopAndExpectNothingLeft();
}

// The second of three joysticks fails one set-up step: it is logged as found, the failure is
// logged once, a device it got is released at once, and the third joystick takes index 1 (the
// first tick reads both, the next the trim button's alone).
TEST_F(JoystickTest, FailedSetUpKeepsIndexesDense)
{
    struct Case {
        int failingCall;
        std::vector<std::string> secondJoystickCalls;
        const char* logLine;
    };
    const Case cases[] = {
        {SdiCreateDevice,
         {Callback(1), CreateDevice(1, "DIERR_GENERIC")},
         "DirectInputInit:CreateDevice failed"},
        {SdiSetDataFormat,
         {Callback(1), CreateDevice(1), SetDataFormat(1, "DIERR_GENERIC"), "joy1.Release() = 0"},
         "DirectInputInit:SetDataFormat failed"},
        {SdiSetCooperativeLevel,
         {Callback(1), CreateDevice(1), SetDataFormat(1), SetCooperativeLevel(1, "DIERR_GENERIC"),
          "joy1.Release() = 0"},
         "DirectInputInit:SetCooperativeLevel failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine);
        Dinput().Reset();
        standin::ClearRecords();
        Attach({"Alpha", "Bravo", "Charlie"});
        ASSERT_TRUE(Dinput().SetFailure(1, c.failingCall, DIERR_GENERIC));
        Dinput().SetButton(2, 3, 0x80);
        // Device index 1, button 3: the third joystick.
        StartFlying("TrimButton=0103", WithoutFirstTick());
        EXPECT_LINES(Concat({{kCreateOk, kEnumOk}, StoredJoystick(0), c.secondJoystickCalls,
                             StoredJoystick(2), {kInputReleased}}),
                     TakeCalls());

        EXPECT_LINES({Read(0, "DIERR_NOTACQUIRED"), Acquire(0), Read(2, "DIERR_NOTACQUIRED"),
                      Acquire(2)},
                     TickCalls());
        EXPECT_LINES({Read(2, "DI_OK, buttons 3")}, TickCalls());    // the hold begins
        EXPECT_EQ(0u, SentValues(EventTrimHoldSet).size());
        EXPECT_LINES({Read(2, "DI_OK, buttons 3")}, TickCalls());
        EXPECT_EQ(1u, SentValues(EventTrimHoldSet).size());

        // The capture names the third joystick as device 1; it starts from the reads at its
        // command, so a press before its first tick counts.
        standin::Send(WM_COMMAND, CmdTrimButton);
        Dinput().SetButton(2, 6, 0x80);
        TickCalls();
        EXPECT_EQ("Varimond: Trim Button is Button #6 on joystick Charlie", ShownTexts().back());

        StopAndExpectNothingLeft();
        EXPECT_LINES({"Found Joystick Alpha", "Found Joystick Bravo", c.logLine,
                       "Found Joystick Charlie",
                       "Poll for any button found joy #1 button #6 (0x0106)"},
                     JoystickLog());
    }
}

// The trim button's device is read once per idle tick. Its first read fails (not acquired yet)
// and asks for acquisition once, which is how a device gets acquired and no failure; a lost
// acquisition does the same; while Acquire keeps failing every read fails and tells nothing of the
// button. A failed read and a refused Acquire are each logged once, until a read succeeds again.
TEST_F(JoystickTest, TrimButtonReadsAcquireAfterAFailedRead)
{
    Attach({"Stick"});
    Dinput().SetButton(0, 2, 0x80);
    StartFlying("TrimButton=0002", WithoutFirstTick());
    TakeCalls();

    // Held from the start, the button is not seen at the first tick.
    EXPECT_LINES({Read(0, "DIERR_NOTACQUIRED"), Acquire(0)}, TickCalls());
    EXPECT_LINES({Read(0, "DI_OK, buttons 2")}, TickCalls());
    EXPECT_LINES({Read(0, "DI_OK, buttons 2")}, TickCalls());
    EXPECT_EQ(1u, SentValues(EventTrimHoldSet).size());

    // Acquisition lost: the read fails, the hold ends, and the next read has the device again;
    // the button, held through a read that told nothing of it, holds again only once seen up.
    Dinput().LoseAcquisition(0);
    EXPECT_LINES({Read(0, "DIERR_INPUTLOST"), Acquire(0)}, TickCalls());
    EXPECT_LINES(Concat({{Read(0, "DI_OK, buttons 2")}, {Read(0, "DI_OK, buttons 2")}}), TickCalls(2));
    EXPECT_EQ(1u, SentValues(EventTrimHoldSet).size());

    // Acquire refused (the simulator in the background): one Acquire per read, no hold. The
    // first read after the loss says so, the ones after find the device not acquired.
    ASSERT_TRUE(Dinput().SetFailure(0, SdiAcquire, DIERR_OTHERAPPHASPRIO));
    Dinput().LoseAcquisition(0);
    EXPECT_LINES({Read(0, "DIERR_INPUTLOST"), Acquire(0, "DIERR_OTHERAPPHASPRIO"),
                   Read(0, "DIERR_NOTACQUIRED"), Acquire(0, "DIERR_OTHERAPPHASPRIO"),
                   Read(0, "DIERR_NOTACQUIRED"), Acquire(0, "DIERR_OTHERAPPHASPRIO")},
                 TickCalls(3));
    size_t eventsSoFar = standin::Recorded().events.size();
    ASSERT_TRUE(Dinput().SetFailure(0, SdiAcquire, 0));
    EXPECT_LINES({Read(0, "DIERR_NOTACQUIRED"), Acquire(0)}, TickCalls());
    EXPECT_LINES({Read(0, "DI_OK, buttons 2")}, TickCalls());
    EXPECT_EQ(eventsSoFar, standin::Recorded().events.size());

    StopAndExpectNothingLeft();
    EXPECT_LINES({"Found Joystick Stick",
                   "GetDeviceState of joystick #0 (Stick) failed: 0x8007001E",
                   "GetDeviceState of joystick #0 (Stick) failed: 0x8007001E",
                   "Acquire of joystick #0 (Stick) failed: 0x80070005"},
                 JoystickLog());
}

// A tick reads each stick once, however many of its buttons and hat directions the four roles
// use: idle, in a trim switch's step, its 400 ms wait and its run, and in a take-off trim run;
// the four on one stick, and over two (a stick's read is most of what a tick costs).
TEST_F(JoystickTest, ATickReadsEachStickOnceWhateverTheRoles)
{
    struct Case {
        const char* what;
        const char* settings;
        int takeoffStick;         // the take-off trim button is this stick's button 1
        const char* everyTick;    // the sticks each tick reads, in order
    };
    const Case cases[] = {
        {"four roles on one stick",
         "TrimButton=0000\r\nTakeoffTrimButton=0001\r\nTrimUpButton=0080\r\nTrimDownButton=0082",
         0, "joy0"},
        {"four roles over two sticks",
         "TrimButton=0000\r\nTakeoffTrimButton=0101\r\nTrimUpButton=0080\r\nTrimDownButton=0182",
         1, "joy0 joy1"},
    };
    // The sticks that one tick's GetDeviceState calls read, as "joy0 joy1".
    auto sticksReadInATick = [&] {
        std::string sticks;
        for (const std::string& call : TickCalls()) {
            size_t at = call.find(".GetDeviceState(");
            if (at != std::string::npos)
                sticks += (sticks.empty() ? "" : " ") + call.substr(0, at);
        }
        return sticks;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dinput().Reset();
        standin::ClearRecords();
        Attach({"Stick", "Throttle"});
        for (int stick = 0; stick < 2; ++stick)
            ASSERT_TRUE(Dinput().SetHatCount(stick, 1));
        StartFlying(c.settings);
        auto ticks = [&](int count, const char* phase) {
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(c.everyTick, sticksReadInATick()) << phase << ", tick " << i;
        };
        ticks(2, "idle");
        ASSERT_TRUE(Dinput().SetHat(0, 0, 0));    // the trim switch up
        ticks(1, "the switch's step");
        ticks(11, "its wait and its run");
        EXPECT_EQ(4u, SentValues(EventTrimSet).size()) << "a step, then three ticks of its run";
        ASSERT_TRUE(Dinput().SetHat(0, 0, SDI_HAT_CENTRED));
        // The switch seen up ends its tick: the other sticks are not read then.
        EXPECT_EQ("joy0", sticksReadInATick()) << "the switch let go";
        ticks(1, "idle again");    // the take-off trim button seen up since the switch's end
        ASSERT_TRUE(Dinput().SetButton(c.takeoffStick, 1, 0x80));
        ticks(1, "the take-off trim run begins");
        ASSERT_TRUE(Dinput().SetButton(c.takeoffStick, 1, 0));
        ticks(3, "its run");
        EXPECT_EQ(7u, SentValues(EventTrimSet).size()) << "three ticks of the take-off trim run";
        StopAndExpectNothingLeft();
    }
}

// A capture waits for a button that the pilot presses after the menu command. The command reads
// every device once for its starting state (a device not acquired yet gets its first successful
// read as its starting state), and only a button that goes down after that counts: a toggle
// switch held all along never becomes the trim button, on a device never read before as on one
// read at an earlier capture. A new press does, lowest button first and device 0 before device 1,
// and the capture stops reading at the first find.
TEST_F(JoystickTest, CaptureWaitsForANewPress)
{
    Attach({"Left", "Right"});
    Dinput().SetButton(1, 2, 0x80);    // a throttle's toggle switch, on all the time
    StartFlying("TrimButton=ffff", WithoutFirstTick());
    TakeCalls();
    standin::Send(WM_COMMAND, CmdTrimButton);
    // Neither device is acquired yet: the reads at the command ask for it, and the first tick
    // reads their starting states (once each, the first tick's reads of every device among them).
    EXPECT_LINES({Read(0, "DIERR_NOTACQUIRED"), Acquire(0), Read(1, "DIERR_NOTACQUIRED"),
                   Acquire(1)},
                 TakeCalls());
    EXPECT_LINES({Read(0, "DI_OK"), Read(1, "DI_OK, buttons 2")}, TickCalls());
    EXPECT_LINES(Concat({{Read(0, "DI_OK"), Read(1, "DI_OK, buttons 2")},
                         {Read(0, "DI_OK"), Read(1, "DI_OK, buttons 2")}}),
                 TickCalls(2));
    EXPECT_LINES({kCapturePrompt}, ShownTexts());

    // Buttons 9 and 7 on device 0 and 1 on device 1 go down together: 7 wins, device 1 is not read.
    Dinput().SetButton(0, 9, 0x80);
    Dinput().SetButton(0, 7, 0x80);
    Dinput().SetButton(1, 1, 0x80);
    EXPECT_LINES({Read(0, "DI_OK, buttons 7 9")}, TickCalls());
    EXPECT_EQ("Varimond: Trim Button is Button #7 on joystick Left", ShownTexts().back());
    EXPECT_NE(std::string::npos, ReadSettings().find("TrimButton=0007\r\nTrimButtonJoystick=Left"))
        << Visible(ReadSettings());
    Dinput().SetButton(0, 7, 0);
    Dinput().SetButton(0, 9, 0);

    // The next capture: device 1 was read at the last one, and its switch 3 went on since (the
    // trim button is device 0's, so device 1 was not read meanwhile). Switch 3 and button 1, held
    // since before this capture, are where it starts; a new press of button 4 counts.
    Dinput().SetButton(1, 3, 0x80);
    standin::Tick(2);
    standin::Send(WM_COMMAND, CmdTrimButton);
    const std::vector<std::string> bothRead = {Read(0, "DI_OK"), Read(1, "DI_OK, buttons 1 2 3")};
    EXPECT_LINES(Concat({bothRead, bothRead, bothRead}), TickCalls(3));
    EXPECT_EQ(kCapturePrompt, ShownTexts().back());
    Dinput().SetButton(1, 4, 0x80);
    EXPECT_LINES({Read(0, "DI_OK"), Read(1, "DI_OK, buttons 1 2 3 4")}, TickCalls());
    EXPECT_EQ("Varimond: Trim Button is Button #4 on joystick Right", ShownTexts().back());

    // The menu command again during a capture starts over: a button pressed after the first
    // command and before the second is where the new capture starts.
    Dinput().SetButton(1, 4, 0);
    standin::Send(WM_COMMAND, CmdTrimButton);
    standin::Tick();
    Dinput().SetButton(0, 5, 0x80);
    standin::Send(WM_COMMAND, CmdTrimButton);
    standin::Tick(3);
    EXPECT_EQ(kCapturePrompt, ShownTexts().back());
    Dinput().SetButton(0, 5, 0);
    standin::Tick();
    Dinput().SetButton(0, 5, 0x80);
    standin::Tick();
    EXPECT_EQ("Varimond: Trim Button is Button #5 on joystick Left", ShownTexts().back());

    StopAndExpectNothingLeft();
    EXPECT_LINES({"Found Joystick Left", "Found Joystick Right",
                   "Re-aquired Joystick", "Re-aquired Joystick",
                   "Poll for any button found joy #0 button #7 (0x0007)",
                   "Poll for any button found joy #1 button #4 (0x0104)",
                   "Poll for any button found joy #0 button #5 (0x0005)"},
                 JoystickLog());
}

// During a capture a failed read leaves the device out of that tick and asks for acquisition
// once; "Re-aquired Joystick" is logged only when that Acquire succeeds. A device that cannot be
// read when the capture starts gets its first successful read as its starting state: a button
// held through the failed reads is no press.
TEST_F(JoystickTest, CaptureStartsFromTheFirstSuccessfulRead)
{
    Attach({"Stick"});
    ASSERT_TRUE(Dinput().SetFailure(0, SdiAcquire, DIERR_OTHERAPPHASPRIO));
    Dinput().SetButton(0, 4, 0x80);
    StartFlying("TrimButton=ffff", WithoutFirstTick());
    standin::Send(WM_COMMAND, CmdTrimButton);
    EXPECT_LINES({Read(0, "DIERR_NOTACQUIRED"), Acquire(0, "DIERR_OTHERAPPHASPRIO"),
                   Read(0, "DIERR_NOTACQUIRED"), Acquire(0, "DIERR_OTHERAPPHASPRIO")},
                 TickCalls(2));
    ASSERT_TRUE(Dinput().SetFailure(0, SdiAcquire, 0));
    EXPECT_LINES({Read(0, "DIERR_NOTACQUIRED"), Acquire(0)}, TickCalls());
    EXPECT_LINES({Read(0, "DI_OK, buttons 4")}, TickCalls());
    EXPECT_EQ(kCapturePrompt, ShownTexts().back()) << "button 4 was held before the first read";
    Dinput().SetButton(0, 5, 0x80);
    EXPECT_LINES({Read(0, "DI_OK, buttons 4 5")}, TickCalls());
    EXPECT_EQ("Varimond: Trim Button is Button #5 on joystick Stick", ShownTexts().back());

    // Acquisition lost during the next capture, once it has its starting state: that tick skips
    // the device, even with a press, and the next read finds the press.
    standin::Send(WM_COMMAND, CmdTrimButton);
    EXPECT_LINES({Read(0, "DI_OK, buttons 4 5")}, TickCalls());
    Dinput().LoseAcquisition(0);
    Dinput().SetButton(0, 6, 0x80);
    EXPECT_LINES({Read(0, "DIERR_INPUTLOST"), Acquire(0)}, TickCalls());
    EXPECT_EQ(kCapturePrompt, ShownTexts().back());
    EXPECT_LINES({Read(0, "DI_OK, buttons 4 5 6")}, TickCalls());
    EXPECT_EQ("Varimond: Trim Button is Button #6 on joystick Stick", ShownTexts().back());

    StopAndExpectNothingLeft();
    EXPECT_LINES({"Found Joystick Stick", "Acquire of joystick #0 (Stick) failed: 0x80070005",
                   "GetDeviceState of joystick #0 (Stick) failed: 0x8007000C",
                   "Re-aquired Joystick", "Poll for any button found joy #0 button #5 (0x0005)",
                   "GetDeviceState of joystick #0 (Stick) failed: 0x8007001E",
                   "Re-aquired Joystick", "Poll for any button found joy #0 button #6 (0x0006)"},
                 JoystickLog());
}

// During a capture a device whose reads fail while Acquire succeeds logs "Re-aquired Joystick"
// once, not at every tick of the capture, until it reads successfully again.
TEST_F(JoystickTest, ReacquiredIsLoggedOncePerFailure)
{
    Attach({"Stick"});
    StartFlying("TrimButton=ffff", WithoutFirstTick());
    standin::Send(WM_COMMAND, CmdTrimButton);
    standin::Tick(2);    // acquired (logged once), then the starting state
    ASSERT_TRUE(Dinput().SetFailure(0, SdiGetDeviceState, DIERR_INPUTLOST));
    // Acquired already: DirectInput answers DI_NOEFFECT, a success.
    const std::vector<std::string> failedRead = {Read(0, "DIERR_INPUTLOST"), Acquire(0, "DI_NOEFFECT")};
    EXPECT_LINES(Concat({failedRead, failedRead, failedRead}), TickCalls(3));
    ASSERT_TRUE(Dinput().SetFailure(0, SdiGetDeviceState, 0));
    standin::Tick();    // read again
    ASSERT_TRUE(Dinput().SetFailure(0, SdiGetDeviceState, DIERR_INPUTLOST));
    standin::Tick(3);
    StopAndExpectNothingLeft();
    EXPECT_LINES({"Found Joystick Stick", "Re-aquired Joystick",
                   "GetDeviceState of joystick #0 (Stick) failed: 0x8007001E",
                   "Re-aquired Joystick",
                   "GetDeviceState of joystick #0 (Stick) failed: 0x8007001E",
                   "Re-aquired Joystick"},
                 JoystickLog());
}

// A button's name: "Button #<index> on joystick <instance name>", the name kept to 255
// characters and the whole name to the 128 characters that the trim controller gives it; the
// settings file gets the name as the table keeps it.
TEST_F(JoystickTest, ButtonNamesAreCutNeverOverrun)
{
    const std::string prefix = "Button #5 on joystick ";
    struct Case {
        std::string name;
        std::string stored;    // the name as the table keeps it and the log shows it
    };
    const Case cases[] = {
        {"Stick", "Stick"},
        {std::string(105, 'a'), std::string(105, 'a')},    // just fills the 128 characters
        {std::string(106, 'b'), std::string(106, 'b')},
        {std::string(255, 'c'), std::string(255, 'c')},
        {std::string(254, 'd') + "XY", std::string(254, 'd') + "X"},    // 256: cut to 255
        {std::string(258, 'e') + "Z", std::string(255, 'e')},           // 259, DirectInput's most
        {std::string(260, 'f'), std::string(255, 'f')},                 // no terminator at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size());
        Dinput().Reset();
        standin::ClearRecords();
        Attach({c.name});
        StartFlying("TrimButton=ffff", WithoutFirstTick());
        standin::Send(WM_COMMAND, CmdTrimButton);
        standin::Tick(2);    // acquired, then the starting state
        Dinput().SetButton(0, 5, 0x80);
        standin::Tick();
        std::string name = (prefix + c.stored).substr(0, 127);
        EXPECT_EQ("Varimond: Trim Button is " + name, ShownTexts().back());
        // The settings file gets the whole name the table keeps, not the text on screen.
        char saved[1024] = "";
        GetPrivateProfileStringA("varimond", "TrimButtonJoystick", "(none)", saved, sizeof saved,
                                 SimPath("modules\\varimond.ini").c_str());
        EXPECT_EQ(c.stored, saved);
        StopAndExpectNothingLeft();
        EXPECT_LINES({"Found Joystick " + c.stored, "Re-aquired Joystick",
                       "Poll for any button found joy #0 button #5 (0x0005)"},
                     JoystickLog());
    }
}

// Which device the trim button's code makes a tick read after the first (which reads every device
// once): none for 0xFFFF, for a device index not below the count, and for button indexes 0x90 to
// 0xff; a hat's direction (0x80 to 0x8f) reads its device as a button does, and with every
// button held and the hats centred it holds nothing.
TEST_F(JoystickTest, TrimButtonCodesOutsideTheTableReadNoDevice)
{
    struct Case {
        const char* trimButton;
        int readsJoystick;    // -1: no device is read
        bool holds;           // every button of that joystick is held, its hats centred
    };
    const Case cases[] = {
        {"ffff", -1, false}, {"0200", -1, false}, {"0700", -1, false}, {"ff05", -1, false},
        {"0090", -1, false}, {"0190", -1, false}, {"01ff", -1, false}, {"00c5", -1, false},
        {"007f", 0, true},   {"0100", 1, true},   {"017f", 1, true},
        {"0080", 0, false},  {"018f", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trimButton);
        Dinput().Reset();
        standin::ClearRecords();
        Attach({"Left", "Right"});
        for (int joystick = 0; joystick < 2; ++joystick) {
            for (int button = 0; button < 128; ++button)
                Dinput().SetButton(joystick, button, 0x80);
        }
        StartFlying(std::string("TrimButton=") + c.trimButton, WithoutFirstTick());
        TakeCalls();
        EXPECT_LINES({Read(0, "DIERR_NOTACQUIRED"), Acquire(0), Read(1, "DIERR_NOTACQUIRED"),
                      Acquire(1)},
                     TickCalls());
        std::vector<std::string> calls = TickCalls(3);
        if (c.readsJoystick < 0) {
            EXPECT_LINES({}, calls);
            EXPECT_EQ(0u, SentValues(EventTrimHoldSet).size());
        } else {
            // A hold begins at the first read that succeeds and sends at the ticks after.
            ASSERT_EQ(3u, calls.size()) << Listed(calls);
            for (const std::string& call : calls)
                EXPECT_EQ(Read(c.readsJoystick, "DI_OK"), call.substr(0, Read(c.readsJoystick, "DI_OK").size()));
            EXPECT_EQ(c.holds ? 2u : 0u, SentValues(EventTrimHoldSet).size());
        }
        StopAndExpectNothingLeft();
    }
}

// At stop every stored device is unacquired, then released; a device that failed its set-up was
// released at once, and the DirectInput object right after the set-up.
TEST_F(JoystickTest, StopUnacquiresAndReleasesEveryDevice)
{
    Attach({"Acquired", "Failed", "Never acquired"});
    ASSERT_TRUE(Dinput().SetFailure(1, SdiSetCooperativeLevel, DIERR_GENERIC));
    ASSERT_TRUE(Dinput().SetFailure(2, SdiAcquire, DIERR_OTHERAPPHASPRIO));
    StartFlying("TrimButton=0000", WithoutFirstTick());
    std::vector<std::string> setUp = TakeCalls();
    ASSERT_FALSE(setUp.empty());
    EXPECT_EQ(kInputReleased, setUp.back());
    EXPECT_EQ("joy0 (1 reference), joy2 (1 reference)", LiveObjects());
    standin::Tick(2);
    EXPECT_EQ("joy0 (1 reference, acquired), joy2 (1 reference)", LiveObjects());

    TakeCalls();
    StopModule();
    EXPECT_LINES({"joy0.Unacquire() = DI_OK", "joy0.Release() = 0",
                   "joy2.Unacquire() = DI_NOEFFECT", "joy2.Release() = 0"},
                 TakeCalls());
    EXPECT_EQ("", LiveObjects());
    ASSERT_EQ(4, Dinput().ObjectCount());
    for (int i = 0; i < Dinput().ObjectCount(); ++i) {
        SdiObject object;
        ASSERT_TRUE(Dinput().ObjectAt(i, &object));
        EXPECT_EQ(0, object.references) << object.name;
        EXPECT_EQ(0, object.acquired) << object.name;
        EXPECT_EQ(0, object.releasedWhileAcquired) << object.name;
    }
}

// The stand-in host's script commands drive the same joysticks (standin.exe, a process of its
// own, with the scriptable DirectInput beside it).
TEST_F(JoystickTest, ScriptCommandsDriveTheJoysticks)
{
    WriteSettings("[varimond]\r\nLogging=1\r\nTrimButton=0103\r\n");
    std::string output;
    ASSERT_EQ(0, RunStandinScript("dinput\n"
                                  "joystick Alpha\n"
                                  "joystick Bravo\n"
                                  "joystick Charlie\n"
                                  "joystick-fail 1 CreateDevice\n"
                                  "button 2 3 down\n"
                                  "start\n"
                                  "dinput-calls\n"
                                  "tick 2\n"
                                  "unacquire 2\n"
                                  "joystick-fail 2 Acquire\n"
                                  "tick\n"
                                  "joystick-fail 2 Acquire off\n"
                                  "button 2 3 up\n"
                                  "tick 2\n"
                                  "dinput-calls\n"
                                  "stop\n"
                                  "dinput-calls\n"
                                  "dinput-live\n",
                                  &output))
        << output;
    // The calls and the live objects; not the line that names the dinput.dll with its path.
    std::vector<std::string> lines;
    for (const std::string& line : TextLines(output)) {
        if (line.rfind("dinput: ", 0) == 0 && line.find("(Z:") == std::string::npos &&
            line.find("(C:") == std::string::npos)
            lines.push_back(line.substr(8));
    }
    EXPECT_LINES(Concat({{kCreateOk, kEnumOk}, StoredJoystick(0),
                         {Callback(1), CreateDevice(1, "DIERR_GENERIC")}, StoredJoystick(2),
                         {kInputReleased},
                         {Read(0, "DIERR_NOTACQUIRED"), Acquire(0), Read(2, "DIERR_NOTACQUIRED"),
                          Acquire(2), Read(2, "DI_OK, buttons 3"),
                          Read(2, "DIERR_INPUTLOST"), Acquire(2, "DIERR_GENERIC"),
                          Read(2, "DIERR_NOTACQUIRED"), Acquire(2), Read(2, "DI_OK")},
                         {"joy0.Unacquire() = DI_OK", "joy0.Release() = 0",
                          "joy2.Unacquire() = DI_OK", "joy2.Release() = 0"},
                         {"0 objects with references"}}),
                 lines);
    EXPECT_NE(std::string::npos, output.find("dinput: scriptable")) << output;
}

// A hat's direction reads as a button of its stick, by the hat's angle; a hat the stick lacks
// (past the count GetCapabilities gave, or every hat when that call failed) reads none whatever
// position DirectInput leaves there, and the log says so once per stick. A capture takes a hat
// direction as it takes a button, never on a hat the stick lacks.
TEST_F(JoystickTest, HatsTheStickLacksReadNone)
{
    const unsigned long kCentred = SDI_HAT_CENTRED;
    struct Case {
        const char* what;
        int hatCount;
        bool capabilitiesFail;
        const char* trimButton;
        int hat;                   // its position (0: up) set, the others centred
        bool holds;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"hat 0 of four, up", 4, false, "0080", 0, true, {}},
        {"hat 3 of four, up", 4, false, "008c", 3, true, {}},
        {"hat 1 of one", 1, false, "0084", 1, false,
         {"Hat #1 up on joystick Stick reads none: the joystick has 1 hat"}},
        {"no hat", 0, false, "0080", 0, false,
         {"Hat #0 up on joystick Stick reads none: the joystick has 0 hats"}},
        {"GetCapabilities fails", 4, true, "0080", 0, false,
         {"GetCapabilities of joystick #0 (Stick) failed: 0x80004005: its hats read none"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dinput().Reset();
        standin::ClearRecords();
        Attach({"Stick"});
        ASSERT_TRUE(Dinput().SetHatCount(0, c.hatCount));
        if (c.capabilitiesFail)
            ASSERT_TRUE(Dinput().SetFailure(0, SdiGetCapabilities, DIERR_GENERIC));
        ASSERT_TRUE(Dinput().SetHat(0, c.hat, 0));
        StartFlying(std::string("TrimButton=") + c.trimButton, WithoutFirstTick());
        std::vector<std::string> setUp = TakeCalls();
        const std::string capabilities =
            c.capabilitiesFail ? "joy0.GetCapabilities(44) = DIERR_GENERIC" : GetCapabilities(0, c.hatCount);
        EXPECT_TRUE(Contains(setUp, capabilities)) << Listed(setUp);
        standin::Tick();    // acquired
        EXPECT_LINES({Read(0, "DI_OK, hat " + std::to_string(c.hat) + " at 0")}, TickCalls());
        standin::Tick(3);
        EXPECT_EQ(c.holds ? 3u : 0u, SentValues(EventTrimHoldSet).size());

        // A capture: the hat at rest elsewhere is no choice on a hat the stick lacks.
        standin::Send(WM_COMMAND, CmdTrimButton);
        standin::Tick();
        ASSERT_TRUE(Dinput().SetHat(0, c.hat, 18000));
        standin::Tick();
        const std::string chosen = "Varimond: Trim Button is Hat #" + std::to_string(c.hat) +
                                   " down on joystick Stick";
        EXPECT_EQ(c.holds ? chosen : std::string(kCapturePrompt), ShownTexts().back());
        ASSERT_TRUE(Dinput().SetHat(0, c.hat, kCentred));
        StopAndExpectNothingLeft();
        std::vector<std::string> log = c.log;
        if (c.holds)
            log.push_back("Poll for any button found joy #0 hat #" + std::to_string(c.hat) +
                          " down (0x00" + (c.hat == 0 ? "82" : "8e") + ")");
        EXPECT_LINES(log, LoggedMessages({"Hat #", "GetCapabilities of", "Poll for any button"}));
    }
}

// The scriptable DirectInput's hats on a device of the test's own (no module): GetCapabilities
// answers the hat count set (DirectInput 3's record and the later one, needing neither a data
// format nor acquisition), a read gives the hats' positions as set, a hat past the count
// included, and the record shows both.
TEST_F(JoystickTest, ScriptableDirectInputHats)
{
    ASSERT_TRUE(standin::CreateMainWindow());
    Attach({"Stick", "Pedals"});
    ASSERT_TRUE(Dinput().SetHatCount(0, 2));
    for (int count : {-1, 5})
        EXPECT_FALSE(Dinput().SetHatCount(0, count)) << count;
    EXPECT_FALSE(Dinput().SetHatCount(2, 1)) << "no joystick 2";
    for (int hat : {-1, 4})
        EXPECT_FALSE(Dinput().SetHat(0, hat, 0)) << hat;
    EXPECT_FALSE(Dinput().SetHat(2, 0, 0)) << "no joystick 2";

    IDirectInputA* input = nullptr;
    IDirectInputDeviceA* device = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenFirstJoystick(&input, &device));
    TakeCalls();

    DIDEVCAPS capabilities;
    memset(&capabilities, 0xAB, sizeof capabilities);
    capabilities.dwSize = sizeof capabilities;
    EXPECT_EQ(DI_OK, device->GetCapabilities(&capabilities));
    EXPECT_EQ(2u, capabilities.dwPOVs);
    EXPECT_EQ(128u, capabilities.dwButtons);
    EXPECT_EQ(static_cast<DWORD>(DIDC_ATTACHED), capabilities.dwFlags);
    EXPECT_EQ(0u, capabilities.dwFFDriverVersion) << "the rest is cleared";
    DIDEVCAPS_DX3 older;
    memset(&older, 0, sizeof older);
    older.dwSize = sizeof older;
    EXPECT_EQ(DI_OK, device->GetCapabilities(reinterpret_cast<DIDEVCAPS*>(&older)));
    EXPECT_EQ(2u, older.dwPOVs);
    capabilities.dwSize = 0;
    EXPECT_EQ(DIERR_INVALIDPARAM, device->GetCapabilities(&capabilities));
    EXPECT_EQ(E_POINTER, device->GetCapabilities(nullptr));
    ASSERT_TRUE(Dinput().SetFailure(0, SdiGetCapabilities, DIERR_GENERIC));
    capabilities.dwSize = sizeof capabilities;
    EXPECT_EQ(DIERR_GENERIC, device->GetCapabilities(&capabilities));
    ASSERT_TRUE(Dinput().SetFailure(0, SdiGetCapabilities, 0));
    ASSERT_TRUE(Dinput().SetHatCount(0, 1));
    EXPECT_EQ(DI_OK, device->GetCapabilities(&capabilities));
    EXPECT_EQ(1u, capabilities.dwPOVs);
    EXPECT_LINES({GetCapabilities(0, 2), "joy0.GetCapabilities(24) = DI_OK, 2 hats",
                  "joy0.GetCapabilities(0) = DIERR_INVALIDPARAM",
                  "joy0.GetCapabilities(null) = E_POINTER",
                  "joy0.GetCapabilities(44) = DIERR_GENERIC", GetCapabilities(0, 1)},
                 TakeCalls());

    ASSERT_EQ(DI_OK, device->SetDataFormat(&c_dfDIJoystick2));
    ASSERT_EQ(DI_OK, device->SetCooperativeLevel(standin::MainWindow(),
                                                 DISCL_NONEXCLUSIVE | DISCL_FOREGROUND));
    ASSERT_EQ(DI_OK, device->Acquire());
    TakeCalls();
    // Reads one after another, each after its hats were set (a hat keeps its position).
    struct StateRead {
        std::vector<std::pair<int, unsigned long>> hats;    // set before the read
        std::vector<DWORD> positions;                       // rgdwPOV as read
        std::string call;
    };
    const DWORD C = 0xFFFFFFFF;
    const StateRead reads[] = {
        {{}, {C, C, C, C}, "DI_OK, buttons 3"},
        {{{0, 9000}, {3, 0}}, {9000, C, C, 0}, "DI_OK, buttons 3, hat 0 at 9000, hat 3 at 0"},
        {{{0, SDI_HAT_CENTRED}, {1, 35999}, {2, 40000}}, {C, 35999, 40000, 0},
         "DI_OK, buttons 3, hat 1 at 35999, hat 2 at 40000, hat 3 at 0"},
    };
    Dinput().SetButton(0, 3, 0x80);
    for (const StateRead& read : reads) {
        SCOPED_TRACE(read.call);
        for (const auto& hat : read.hats)
            ASSERT_TRUE(Dinput().SetHat(0, hat.first, hat.second));
        DIJOYSTATE2 state;
        memset(&state, 0, sizeof state);
        ASSERT_EQ(DI_OK, device->GetDeviceState(sizeof state, &state));
        EXPECT_EQ(read.positions, std::vector<DWORD>(state.rgdwPOV, state.rgdwPOV + 4));
        EXPECT_EQ(0x80, state.rgbButtons[3]);
        EXPECT_LINES({Read(0, read.call)}, TakeCalls());
    }
    // Unplugged, it still answers, without DIDC_ATTACHED.
    const int pedalsOnly[] = {1};
    ASSERT_TRUE(Dinput().SetAttached(pedalsOnly, 1));
    EXPECT_EQ(DI_OK, device->GetCapabilities(&capabilities));
    EXPECT_EQ(0u, capabilities.dwFlags);
    device->Unacquire();
    device->Release();
    input->Release();
    EXPECT_EQ("", LiveObjects());
}

// The script's hat commands: a hat count for GetCapabilities at the module's set-up, a hat moved
// and centred as the reads see it; a position no hat gives fails the script.
TEST_F(JoystickTest, ScriptMovesHats)
{
    WriteSettings("[varimond]\r\nLogging=1\r\nTrimButton=0081\r\n");
    std::string output;
    ASSERT_EQ(0, RunStandinScript("joystick Stick\n"
                                  "hat-count 0 1\n"
                                  "start\n"
                                  "tick\n"
                                  "dinput-calls\n"
                                  "hat 0 0 4500\n"
                                  "tick\n"
                                  "hat 0 0 centred\n"
                                  "tick\n"
                                  "dinput-calls\n"
                                  "stop\n",
                                  &output))
        << output;
    std::vector<std::string> calls;
    for (const std::string& line : TextLines(output)) {
        if (line.rfind("dinput: ", 0) == 0)
            calls.push_back(line.substr(8));
    }
    EXPECT_LINES(Concat({{kCreateOk, kEnumOk}, StoredJoystick(0, 1), {kInputReleased},
                         {Read(0, "DIERR_NOTACQUIRED"), Acquire(0), Read(0, "DI_OK, hat 0 at 4500"),
                          Read(0, "DI_OK")}}),
                 calls);
    for (const char* wrong : {"hat 0 0 36000", "hat 0 4 0", "hat-count 0 5"}) {
        EXPECT_EQ(1, RunStandinScript(std::string("joystick Stick\n") + wrong + "\n", &output))
            << wrong;
        EXPECT_NE(std::string::npos, output.find(std::string("standin: failed: ") + wrong))
            << output;
    }
}

// DirectInput's foreground rule on a device of the test's own (no module): a foreground device
// acquires only while its window is in front, and another window coming to the front takes its
// acquisition away, even when its own is back before the next call (the first read says so, the
// ones after find it not acquired); a background device reads whatever is in front; the level of
// an acquired device stays until it is unacquired.
TEST_F(JoystickTest, ForegroundRuleOfDirectInput)
{
    enum Action { FrontMain, FrontOther, LevelMain, LevelOther, AcquireIt, ReadIt, UnacquireIt,
                  DestroyOther };
    const DWORD foreground = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND;
    const DWORD background = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    auto level = [](const char* window, DWORD flags, const char* result) {
        char line[96];
        snprintf(line, sizeof line, "joy0.SetCooperativeLevel(%s, 0x%lx) = %s", window, flags, result);
        return std::string(line);
    };
    struct Case {
        const char* what;
        DWORD flags;
        std::vector<Action> actions;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"in front: acquired, read", foreground, {LevelMain, AcquireIt, ReadIt},
         {level("FS98MAIN", foreground, "DI_OK"), Acquire(0), Read(0, "DI_OK")}},
        {"another window in front: Acquire refused", foreground,
         {FrontOther, LevelMain, AcquireIt, ReadIt, FrontMain, AcquireIt, ReadIt},
         {level("FS98MAIN", foreground, "DI_OK"), Acquire(0, "DIERR_OTHERAPPHASPRIO"),
          Read(0, "DIERR_NOTACQUIRED"), Acquire(0), Read(0, "DI_OK")}},
        {"another window comes to the front", foreground,
         {LevelMain, AcquireIt, FrontOther, ReadIt, ReadIt, AcquireIt, UnacquireIt},
         {level("FS98MAIN", foreground, "DI_OK"), Acquire(0), Read(0, "DIERR_INPUTLOST"),
          Read(0, "DIERR_NOTACQUIRED"), Acquire(0, "DIERR_OTHERAPPHASPRIO"),
          "joy0.Unacquire() = DI_NOEFFECT"}},
        {"out and back before the next call", foreground,
         {LevelMain, AcquireIt, FrontOther, FrontMain, ReadIt, AcquireIt, ReadIt},
         {level("FS98MAIN", foreground, "DI_OK"), Acquire(0), Read(0, "DIERR_INPUTLOST"), Acquire(0),
          Read(0, "DI_OK")}},
        {"a background device", background,
         {LevelMain, FrontOther, AcquireIt, ReadIt, FrontMain, ReadIt, FrontOther, FrontMain, ReadIt},
         {level("FS98MAIN", background, "DI_OK"), Acquire(0), Read(0, "DI_OK"), Read(0, "DI_OK"),
          Read(0, "DI_OK")}},
        {"bound to the window in front", foreground,
         {FrontOther, LevelOther, AcquireIt, ReadIt, FrontMain, ReadIt},
         {level("STANDINOTHER", foreground, "DI_OK"), Acquire(0), Read(0, "DI_OK"),
          Read(0, "DIERR_INPUTLOST")}},
        {"its window destroyed", foreground,
         {FrontOther, LevelOther, AcquireIt, DestroyOther, ReadIt, ReadIt},
         {level("STANDINOTHER", foreground, "DI_OK"), Acquire(0), Read(0, "DIERR_INPUTLOST"),
          Read(0, "DIERR_NOTACQUIRED")}},
        {"the level of an acquired device stays", foreground,
         {LevelMain, AcquireIt, LevelOther, UnacquireIt, LevelOther, FrontOther, AcquireIt},
         {level("FS98MAIN", foreground, "DI_OK"), Acquire(0),
          level("STANDINOTHER", foreground, "DIERR_ACQUIRED"), "joy0.Unacquire() = DI_OK",
          level("STANDINOTHER", foreground, "DI_OK"), Acquire(0)}},
        {"a lost acquisition frees the level", foreground,
         {LevelMain, AcquireIt, FrontOther, LevelOther, AcquireIt, ReadIt},
         {level("FS98MAIN", foreground, "DI_OK"), Acquire(0), level("STANDINOTHER", foreground, "DI_OK"),
          Acquire(0), Read(0, "DI_OK")}},
    };
    ASSERT_TRUE(standin::CreateMainWindow());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dinput().Reset();
        Attach({"Stick"});
        // The other window there (made anew after a case destroyed it), the main one in front.
        ASSERT_TRUE(standin::BringToFront(standin::FrontWindow::Other));
        ASSERT_TRUE(standin::BringToFront(standin::FrontWindow::Main));
        IDirectInputA* input = nullptr;
        IDirectInputDeviceA* device = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenFirstJoystick(&input, &device));
        ASSERT_EQ(DI_OK, device->SetDataFormat(&c_dfDIJoystick2));
        TakeCalls();
        DIJOYSTATE2 state;
        for (Action action : c.actions) {
            switch (action) {
            case FrontMain: ASSERT_TRUE(standin::BringToFront(standin::FrontWindow::Main)); break;
            case FrontOther: ASSERT_TRUE(standin::BringToFront(standin::FrontWindow::Other)); break;
            case LevelMain: device->SetCooperativeLevel(standin::MainWindow(), c.flags); break;
            case LevelOther: device->SetCooperativeLevel(standin::OtherWindow(), c.flags); break;
            case AcquireIt: device->Acquire(); break;
            case ReadIt: device->GetDeviceState(sizeof state, &state); break;
            case UnacquireIt: device->Unacquire(); break;
            case DestroyOther: ASSERT_TRUE(DestroyWindow(standin::OtherWindow())); break;
            }
        }
        EXPECT_LINES(c.calls, TakeCalls());
        device->Unacquire();
        device->Release();
        input->Release();
        EXPECT_EQ("", LiveObjects());
    }
}

// The module's joystick is bound to the main window: while another window is in front its reads
// fail and the log says so once, with the refused Acquire; in front again they resume. A window
// that took the front and gave it back between two ticks still cost the acquisition.
TEST_F(JoystickTest, ReadsStopWhileTheWindowIsInTheBackground)
{
    Attach({"Stick"});
    Dinput().SetButton(0, 0, 0x80);
    StartFlying("TrimButton=0000", WithoutFirstTick());
    standin::Tick(2);    // acquired, then read
    TakeCalls();
    ASSERT_TRUE(standin::BringToFront(standin::FrontWindow::Other));
    EXPECT_LINES({Read(0, "DIERR_INPUTLOST"), Acquire(0, "DIERR_OTHERAPPHASPRIO"),
                  Read(0, "DIERR_NOTACQUIRED"), Acquire(0, "DIERR_OTHERAPPHASPRIO"),
                  Read(0, "DIERR_NOTACQUIRED"), Acquire(0, "DIERR_OTHERAPPHASPRIO")},
                 TickCalls(3));
    ASSERT_TRUE(standin::BringToFront(standin::FrontWindow::Main));
    EXPECT_LINES({Read(0, "DIERR_NOTACQUIRED"), Acquire(0)}, TickCalls());
    EXPECT_LINES({Read(0, "DI_OK, buttons 0")}, TickCalls());

    ASSERT_TRUE(standin::BringToFront(standin::FrontWindow::Other));
    ASSERT_TRUE(standin::BringToFront(standin::FrontWindow::Main));
    EXPECT_LINES({Read(0, "DIERR_INPUTLOST"), Acquire(0)}, TickCalls());
    EXPECT_LINES({Read(0, "DI_OK, buttons 0")}, TickCalls());

    StopAndExpectNothingLeft();
    EXPECT_LINES({"Found Joystick Stick",
                  "GetDeviceState of joystick #0 (Stick) failed: 0x8007001E",
                  "Acquire of joystick #0 (Stick) failed: 0x80070005",
                  "GetDeviceState of joystick #0 (Stick) failed: 0x8007001E"},
                 JoystickLog());
}

// The host's own modal dialog takes the foreground from the main window: while it is open the
// module's reads fail (its ticks go on, from the dialog's loop and from the test), the log says
// so once; once it has closed they read again.
TEST_F(JoystickTest, ReadsStopWhileTheHostsDialogIsOpen)
{
    Attach({"Stick"});
    Dinput().SetButton(0, 0, 0x80);
    StartFlying("TrimButton=0000", WithoutFirstTick());
    standin::Tick(2);
    TakeCalls();
    std::vector<std::string> inside;
    std::string front;
    standin::DialogRun run = standin::RunDialogCommand(
        standin::kHostSettingsCommand,
        {standin::DoStep([&](HWND) {
             front = standin::DescribeForeground();
             standin::Tick(3);
             inside = TakeCalls();
         }),
         standin::PressStep(standin::DialogKey::Escape)});
    ASSERT_TRUE(run.Succeeded()) << run.failure;
    EXPECT_EQ(std::string("dialog \"") + standin::kHostDialogCaption + "\"", front);
    // The first read since the dialog opened says the acquisition went; each one after (the
    // module's own timer may have added some) finds the device not acquired.
    ASSERT_GE(inside.size(), 6u) << Listed(inside);
    std::vector<std::string> expected = {Read(0, "DIERR_INPUTLOST"), Acquire(0, "DIERR_OTHERAPPHASPRIO")};
    while (expected.size() < inside.size()) {
        expected.push_back(Read(0, "DIERR_NOTACQUIRED"));
        expected.push_back(Acquire(0, "DIERR_OTHERAPPHASPRIO"));
    }
    EXPECT_LINES(expected, inside);
    EXPECT_EQ("main window", standin::DescribeForeground());
    EXPECT_LINES({Read(0, "DIERR_NOTACQUIRED"), Acquire(0)}, TickCalls());
    EXPECT_LINES({Read(0, "DI_OK, buttons 0")}, TickCalls());

    StopAndExpectNothingLeft();
    EXPECT_LINES({"Found Joystick Stick",
                  "GetDeviceState of joystick #0 (Stick) failed: 0x8007001E",
                  "Acquire of joystick #0 (Stick) failed: 0x80070005"},
                 JoystickLog());
}

// The script's foreground and dialog blocks with the module's ticks: the ordinary commands run
// inside the block, and the joystick's reads fail there.
TEST_F(JoystickTest, ScriptForegroundAndDialogBlock)
{
    WriteSettings("[varimond]\r\nLogging=1\r\nTrimButton=0000\r\n");
    std::string output;
    ASSERT_EQ(0, RunStandinScript("joystick Stick\n"
                                  "button 0 0 down\n"
                                  "start\n"
                                  "tick 2\n"
                                  "dinput-calls\n"
                                  "foreground other\n"
                                  "tick\n"
                                  "foreground main\n"
                                  "tick 2\n"
                                  "echo calls after the foreground\n"
                                  "dinput-calls\n"
                                  "dialog 401\n"
                                  "  button 0 0 up\n"
                                  "  tick\n"
                                  "  echo calls in the dialog\n"
                                  "  dinput-calls\n"
                                  "  press esc\n"
                                  "end-dialog\n"
                                  "tick 2\n"
                                  "echo calls after the dialog\n"
                                  "dinput-calls\n"
                                  "stop\n",
                                  &output))
        << output;
    std::vector<std::string> lines = TextLines(output);
    auto section = [&lines](const std::string& after) {
        std::vector<std::string> calls;
        auto at = std::find(lines.begin(), lines.end(), after);
        for (++at; at < lines.end() && at->rfind("dinput: ", 0) == 0; ++at)
            calls.push_back(at->substr(8));
        return calls;
    };
    EXPECT_LINES({Read(0, "DIERR_INPUTLOST"), Acquire(0, "DIERR_OTHERAPPHASPRIO"),
                  Read(0, "DIERR_NOTACQUIRED"), Acquire(0), Read(0, "DI_OK, buttons 0")},
                 section("calls after the foreground"));
    std::vector<std::string> inside = section("calls in the dialog");
    ASSERT_GE(inside.size(), 2u) << output;
    EXPECT_EQ(Read(0, "DIERR_INPUTLOST"), inside[0]);
    EXPECT_EQ(Acquire(0, "DIERR_OTHERAPPHASPRIO"), inside[1]);
    std::vector<std::string> after = section("calls after the dialog");
    ASSERT_GE(after.size(), 3u) << output;
    EXPECT_EQ(Acquire(0), after[after.size() - 2]);
    EXPECT_EQ(Read(0, "DI_OK"), after.back());
    EXPECT_TRUE(Contains(lines, "dialog 401: \"Simulator Settings\" closed")) << output;
}

// Wine's own DirectInput, with no joystick attached: the module finds none. The stand-in host runs
// as a process of its own from the simulator's folder, where no scriptable dinput.dll lies.
TEST_F(ModuleTest, PlatformDirectInputFindsNoJoystick)
{
    WriteSettings("[varimond]\r\nLogging=1\r\n");
    std::string output;
    int exitCode = RunStandinScript("dinput\nstart\ntick 2\nstop\n", &output,
                                    StandinAt::SimulatorFolder);
    ASSERT_EQ(0, exitCode) << output;
    EXPECT_NE(std::string::npos, output.find("dinput: the platform's own")) << output;
    std::vector<std::string> lines = LogLines();
    std::vector<std::string> joystickLines;
    for (const std::string& line : lines) {
        bool settings = line.rfind("varimond:Settings: ", 0) == 0;
        if (!settings && (line.find("Joystick") != std::string::npos ||
                          line.find("DirectInput") != std::string::npos))
            joystickLines.push_back(line);
    }
    EXPECT_LINES({"varimond:DirectInputInit:No Joystick found"}, joystickLines);
}

// The module under the host's floating-point state. A simulator that draws with Direct3D leaves
// the x87 FPU of its thread at 24-bit precision; the module's commands must come out as under the
// platform's default (53-bit precision, round to nearest), and the host must find its own control
// word again after every call into the module.
#define DIRECTINPUT_VERSION 0x0700
#include <windows.h>

#include <functional>

#include "../../src/base/value_parse.h"
#include "aircraft_file_writer.h"
#include "fixture.h"

namespace {

// An aircraft.cfg limit whose commands land close to an integer after scaling, so that 24-bit
// arithmetic gives another command than 53-bit arithmetic for the cases below. qemu-user rounds
// differently from a real x87 at 24 bits, so each case is one where both differ from 53 bits.
const char kLimitText[] = "12.9";

void LoadFpuControlWord(uint16_t word)
{
    __asm__ __volatile__("fldcw %0" : : "m"(word));
}

// Sets a simulator variable to exactly this value. Under qemu-user a double that passes through
// the x87 registers at 24-bit precision comes out rounded to 24 bits (real processors store it
// whole), so the value is handed over by reference and stored under the default word.
void SetVariableExactly(int32_t number, const double& value)
{
    uint16_t before = standin::CurrentFpuControlWord();
    LoadFpuControlWord(standin::kFpuDefault);
    standin::SetVariable(number, value);
    LoadFpuControlWord(before);
}

// The module's arithmetic for one case, done here under the given control word: from the limit's
// text to the command. Only used to show that a case tells the two precisions apart.
typedef std::function<int32_t(double limit)> Command;
int32_t CommandAt(uint16_t word, const Command& command)
{
    uint16_t before = standin::CurrentFpuControlWord();
    LoadFpuControlWord(word);
    int32_t result = command(DegreesToRadians(ParseDecimalValue(kLimitText)));
    LoadFpuControlWord(before);
    return result;
}

struct FpuCase {
    const char* name;
    double trim;                  // VarTrimDeflection before the input, radians
    double elevatorAtPress;       // for a hold: the elevator at the press, then
    double elevatorNow;           // at the next tick
    int32_t key;                  // a trim key, or
    int wheel;                    // a wheel delta, or neither: a hold
    int32_t expected;             // the command at 53-bit precision
    Command command;              // how the module computes it from the limit
};

class FpuTest : public JoystickModuleTest {};

std::string Hex(unsigned value)
{
    char text[16];
    snprintf(text, sizeof text, "0x%04x", value);
    return text;
}

}  // namespace

// With the host at 24-bit precision (Direct3D's default), trim keys, wheel notches and holds send
// the commands of 53-bit arithmetic, the limit parsed from aircraft.cfg and converted to radians
// included; and every message, notification, start and stop gives the host its control word back.
TEST_F(FpuTest, CommandsAsAt53BitsUnderTheHostsPrecision)
{
    // The cases' inputs, computed at 53 bits before the host's word changes this thread's
    // arithmetic.
    LoadFpuControlWord(standin::kFpuDefault);
    const double step = TrimStepRadians, wheelNotch = 120 * WheelTrimPerUnit;
    const double up = 9 * step, down = -9 * step, wheel = 11 * step;
    const double press = 0.1, pressed = press - 10 * step, trimAtPress = -28 * step;
    const FpuCase cases[] = {
        {"trim-up key from 2.25 degrees", up, 0, 0, EventTrimUp, 0, 3174,
         [=](double limit) { return TrimCommand(up + step, limit); }},
        {"trim-down key from -2.25 degrees", down, 0, 0, EventTrimDown, 0, -3174,
         [=](double limit) { return TrimCommand(down - step, limit); }},
        {"wheel notch away from 2.75 degrees", wheel, 0, 0, 0, 120, 3174,
         [=](double limit) { return TrimCommand(wheel - wheelNotch, limit); }},
        {"wheel notch toward from 2.75 degrees", wheel, 0, 0, 0, -120, 3809,
         [=](double limit) { return TrimCommand(wheel + wheelNotch, limit); }},
        {"hold, elevator 2.5 degrees down from the press", 0.0, press, pressed, 0, 0, -3174,
         [=](double limit) { return TrimCommand(HoldDeflection(pressed, press, 0.0, limit), limit); }},
        {"hold, trim -7 degrees at the press", trimAtPress, press, pressed, 0, 0, 5714,
         [=](double limit) {
             return TrimCommand(HoldDeflection(pressed, press, trimAtPress, limit), limit);
         }},
    };
    for (const FpuCase& c : cases) {
        EXPECT_EQ(c.expected, CommandAt(standin::kFpuDefault, c.command)) << c.name;
        EXPECT_NE(c.expected, CommandAt(standin::kFpuDirect3D, c.command))
            << c.name << ": 24-bit arithmetic gives the same command, so the case shows nothing";
    }

    WriteSettings("[varimond]\r\nLogging=1\r\nTrimWithMouseWheel=1\r\n");
    WriteAircraft("jet", SampleAirFile(20.0), SampleAircraftCfg("Jet", 12.9));
    ASSERT_LE(0, Dinput().AddJoystick("Stick"));
    standin::SetFpuControlWord(standin::kFpuDirect3D);
    StartModule();
    LoadAircraft("jet");
    standin::Tick();    // the joystick's first read asks for its acquisition
    for (const standin::FpuChange& change : standin::Recorded().fpuChanges)
        ADD_FAILURE() << change.call << " returned with " << Hex(change.returnedWith);
    for (const FpuCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetVariableExactly(VarTrimDeflection, c.trim);
        SetVariableExactly(VarElevatorDeflection, c.elevatorAtPress);
        standin::ClearRecords();
        int32_t event = EventTrimSet;
        if (c.key) {
            standin::KeyEvent(c.key);
            standin::Tick();
        } else if (c.wheel) {
            standin::AdvanceMessageTime();
            standin::Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<int16_t>(c.wheel)), 0);
        } else {
            event = EventTrimHoldSet;
            Dinput().SetButton(0, 0, 0x80);
            standin::Tick();
            SetVariableExactly(VarElevatorDeflection, c.elevatorNow);
            standin::Tick();
            Dinput().SetButton(0, 0, 0);
            standin::Tick();
        }
        EXPECT_EQ(EventList({{event, c.expected}}), SentEvents());
        EXPECT_EQ(Hex(standin::kFpuDirect3D), Hex(standin::CurrentFpuControlWord()));
        for (const standin::FpuChange& change : standin::Recorded().fpuChanges)
            ADD_FAILURE() << change.call << " returned with " << Hex(change.returnedWith);
    }
    standin::ClearRecords();
    StopModule();
    for (const standin::FpuChange& change : standin::Recorded().fpuChanges)
        ADD_FAILURE() << change.call << " returned with " << Hex(change.returnedWith);
    EXPECT_TRUE(Contains(LogLines(), "varimond:elevator trim limit = 0.225147 rad (12.9 deg)"))
        << Listed(LogLines());
}

namespace {

// Another rounding mode than the others: toward zero, at 53-bit precision.
constexpr uint16_t kFpuTowardZero = 0x0E7F;

struct ServiceCase {
    const char* name;
    uint16_t hostWord;       // the host's word for every call into the module
    int serviceLeaves;       // the word each host service leaves, or -1: none changes it
};

// The calls into the module that came back with another word than the host expected.
std::string FpuChanges()
{
    std::string changes;
    for (const standin::FpuChange& change : standin::Recorded().fpuChanges)
        changes += change.call + " returned with " + Hex(change.returnedWith) + ", not " +
                   Hex(change.expected) + "\n";
    return changes;
}

// The words the host services found during one call into the module, as "service=word".
std::vector<std::string> ServiceWords()
{
    std::vector<std::string> words;
    for (const standin::ServiceFpu& service : standin::Recorded().serviceFpuWords)
        words.push_back(service.service + "=" + Hex(service.controlWord));
    return words;
}

}  // namespace

// Both directions between the module and the host's services: every host service runs under the
// host's environment as the host last left it (its own word at the first call of an entry, then
// whatever the service before left), and the host gets back what its services left when the
// module returns. The module's own arithmetic stays at 53 bits in between: the commands below
// are the 53-bit ones, which 24-bit arithmetic would change (the first test shows that).
TEST_F(FpuTest, HostServicesRunUnderTheHostsEnvironment)
{
    const ServiceCase cases[] = {
        {"host at 24 bits", standin::kFpuDirect3D, -1},
        {"host rounding toward zero", kFpuTowardZero, -1},
        {"services leave 24 bits", standin::kFpuDefault, standin::kFpuDirect3D},
        {"services leave rounding toward zero", standin::kFpuDirect3D, kFpuTowardZero},
    };
    LoadFpuControlWord(standin::kFpuDefault);
    const double step = TrimStepRadians, press = 0.1, pressed = press - 10 * step;
    const double wheelTrim = 11 * step;
    WriteSettings("[varimond]\r\nTrimWithMouseWheel=1\r\n");
    WriteAircraft("jet", SampleAirFile(20.0), SampleAircraftCfg("Jet", 12.9));
    ASSERT_LE(0, Dinput().AddJoystick("Stick"));
    StartModule();
    LoadAircraft("jet");
    standin::Tick();    // the joystick's first read asks for its acquisition

    for (const ServiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string host = Hex(c.hostWord);
        const std::string later = c.serviceLeaves < 0 ? host : Hex(static_cast<unsigned>(c.serviceLeaves));
        SetVariableExactly(VarElevatorDeflection, press);
        SetVariableExactly(VarTrimDeflection, 0.0);
        standin::SetFpuControlWord(c.hostWord);
        if (c.serviceLeaves >= 0)
            standin::SetServiceFpuControlWord(static_cast<uint16_t>(c.serviceLeaves));

        // The press reads both deflections; each further tick of the hold reads the inhibit flag
        // and the elevator, then sends its command.
        ASSERT_TRUE(Dinput().SetButton(0, 0, 0x80));
        standin::ClearRecords();
        standin::Tick();
        EXPECT_EQ(std::vector<std::string>({"ReadVariable 782=" + host, "ReadVariable 783=" + later}),
                  ServiceWords());
        EXPECT_EQ(later, Hex(standin::CurrentFpuControlWord())) << "after the press";
        EXPECT_EQ("", FpuChanges()) << "after the press";
        SetVariableExactly(VarElevatorDeflection, pressed);
        standin::ClearRecords();
        standin::Tick();
        EXPECT_EQ(std::vector<std::string>({"ReadVariable 103=" + host, "ReadVariable 782=" + later,
                                            "SendEvent 65766=" + later}),
                  ServiceWords());
        EXPECT_EQ(EventList({{EventTrimHoldSet, -3174}}), SentEvents());
        EXPECT_EQ(later, Hex(standin::CurrentFpuControlWord())) << "after a tick of the hold";
        EXPECT_EQ("", FpuChanges()) << "after a tick of the hold";
        ASSERT_TRUE(Dinput().SetButton(0, 0, 0));
        standin::Tick();

        // A wheel notch: the inhibit flag, the trim, the command, in one message.
        SetVariableExactly(VarTrimDeflection, wheelTrim);
        standin::AdvanceMessageTime();
        standin::ClearRecords();
        standin::Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
        EXPECT_EQ(std::vector<std::string>({"ReadVariable 103=" + host, "ReadVariable 783=" + later,
                                            "SendEvent 65706=" + later}),
                  ServiceWords());
        EXPECT_EQ(EventList({{EventTrimSet, 3174}}), SentEvents());
        EXPECT_EQ(later, Hex(standin::CurrentFpuControlWord())) << "after a wheel notch";
        EXPECT_EQ("", FpuChanges()) << "after a wheel notch";

        // The capture's prompt: one text, from a menu command.
        standin::ClearRecords();
        standin::Send(WM_COMMAND, CmdTrimButton, 0);
        EXPECT_EQ(std::vector<std::string>({"ShowText=" + host}), ServiceWords());
        EXPECT_EQ(later, Hex(standin::CurrentFpuControlWord())) << "after the menu command";
        EXPECT_EQ("", FpuChanges()) << "after the menu command";
        standin::Send(WM_KEYDOWN, VK_ESCAPE, 0);
        standin::UnsetServiceFpuControlWord();
    }
}


// The module among other modules: the stand-in host loads every module of the simulator's
// "modules" folder, varimond and the neighbour (a module written as simply as they come, which
// puts back at stop whatever it saved), in both load orders and both unload orders. While both are
// loaded, the pilot's flight gives the simulator exactly what it gives with varimond alone; at
// stop varimond gives back only what still holds its own, and nothing of either is left behind.
#define DIRECTINPUT_VERSION 0x0700
#include <windows.h>

#include "aircraft_file_writer.h"
#include "fixture.h"
#include "menu_helpers.h"

namespace {

// What reached the simulator in one flight, and the menu bar's "&Modules" popup afterwards.
struct Flight {
    EventList events;
    std::vector<int32_t> keyResults;
    uint64_t hostMessages = 0;         // that reached the host's own window procedure
    uint64_t hostNotifications = 0;    // that reached the host's own handler
    std::vector<std::string> modulesMenu;
};

// The window messages of a flight that varimond consumes (two wheel notches, four commands of
// its menu entries) and the notifications it is sent (two aircraft loads, five trim keys, of
// which the four with fixed increments on are taken over).
constexpr uint32_t kMessagesVarimondConsumes = 2 + 4;
constexpr uint32_t kNotificationsSent = 2 + 5;
constexpr uint32_t kNotificationsVarimondConsumes = 4;

// The items of the bar's "&Modules" popups, as "text=id" ("&Varimond" with its items in braces).
std::vector<std::string> ModulesMenu(HWND window)
{
    std::vector<std::string> lines;
    for (HMENU modules : PopupsNamed(GetMenu(window), kModulesMenuText)) {
        std::string line = kModulesMenuText + std::string(":");
        for (const MenuItemSeen& item : MenuItems(modules)) {
            line += " " + item.text;
            if (item.popup) {
                line += " {";
                for (const MenuItemSeen& inner : MenuItems(item.popup))
                    line += " " + inner.text;
                line += " }";
            } else {
                line += "=" + std::to_string(item.id);
            }
        }
        lines.push_back(line);
    }
    return lines;
}

LRESULT Wheel(int delta)
{
    standin::AdvanceMessageTime();
    return standin::Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<int16_t>(delta)), 0);
}

int32_t KeyThenTick(int32_t event)
{
    int32_t result = standin::KeyEvent(event);
    standin::Tick();
    return result;
}

// The pilot's flight, the same with whatever modules run: paints, two aircraft, trim keys, wheel
// notches, a switch of the fixed increments off and on, a hold of the trim button (button 0 of
// the joystick) and the capture of button 5.
Flight Fly(const ScriptableDinput& joysticks)
{
    standin::ClearRecords();
    Flight flight;
    for (int i = 0; i < 25; ++i)
        standin::Send(WM_NCPAINT, 1);
    standin::LoadAircraft("aircraft\\c172", "aircraft\\c172\\c172", "c172", kTwentyDegrees);
    standin::Tick();    // the first read of the joystick asks for its acquisition
    standin::SetVariable(VarTrimDeflection, 0.0);
    flight.keyResults.push_back(KeyThenTick(EventTrimUp));
    flight.keyResults.push_back(KeyThenTick(EventTrimDown));
    standin::Send(WM_COMMAND, CmdTrimWithMouseWheel);
    Wheel(120);
    Wheel(-240);
    standin::Send(WM_COMMAND, CmdAdjustTrimIncrements);    // off: the key is the host's
    flight.keyResults.push_back(KeyThenTick(EventTrimUp));
    standin::Send(WM_COMMAND, CmdAdjustTrimIncrements);
    flight.keyResults.push_back(KeyThenTick(EventTrimUp));

    standin::SetVariable(VarElevatorDeflection, 0.1);
    standin::SetVariable(VarTrimDeflection, 0.05);
    joysticks.SetButton(0, 0, 0x80);
    standin::Tick();    // the hold begins
    standin::Tick();
    standin::SetVariable(VarElevatorDeflection, 0.25);
    standin::Tick();
    joysticks.SetButton(0, 0, 0);
    standin::Tick();    // the hold ends

    standin::Send(WM_COMMAND, CmdTrimButton);
    joysticks.SetButton(0, 5, 0x80);
    standin::Tick();
    joysticks.SetButton(0, 5, 0);
    standin::LoadAircraft("aircraft\\c172", "aircraft\\c172\\c172", "c172", kTwentyDegrees);
    flight.keyResults.push_back(KeyThenTick(EventTrimDown));

    flight.events = SentEvents();
    flight.hostMessages = standin::Recorded().hostMessages;
    flight.hostNotifications = standin::Recorded().notificationCount;
    flight.modulesMenu = ModulesMenu(standin::MainWindow());
    return flight;
}

// The host's own menu bar again, as at its start.
void ReplaceMenuBar()
{
    HWND window = standin::MainWindow();
    HMENU old = GetMenu(window);
    SetMenu(window, standin::BuildHostMenuBar());
    DestroyMenu(old);
}

class NeighbourTest : public JoystickModuleTest {
protected:
    void SetUp() override
    {
        JoystickModuleTest::SetUp();
        WriteSettings("[varimond]\r\nLogging=1\r\n");
        WriteAircraft("c172", SampleAirFile(20.0), SampleAircraftCfg("Cessna", -1));
    }

    // varimond.dll and the neighbour (under the given file name, which sets its place in the
    // load order) in modules\, loaded and started with one joystick attached.
    void StartModules(const char* neighbourFile)
    {
        ASSERT_LE(0, Dinput().AddJoystick("Stick"));
        ASSERT_TRUE(CopyFileA(ReleaseModulePath().c_str(), SimPath("modules\\varimond.dll").c_str(),
                              FALSE));
        if (neighbourFile) {
            std::string neighbour = ProgramFolder() + "neighbour.dll";
            ASSERT_TRUE(CopyFileA(neighbour.c_str(), SimPath("modules\\" + std::string(neighbourFile)).c_str(),
                                  FALSE))
                << neighbour;
        }
        if (!standin::MainWindow())
            ASSERT_TRUE(standin::CreateMainWindow());
        hostProc_ = WindowProcOf(standin::MainWindow());
        for (const standin::FolderEntry& entry : standin::LoadModuleFolder())
            ASSERT_TRUE(entry.loaded) << entry.file << ": " << entry.reason;
        standin::StartModules();
    }

    int IndexOf(const std::string& file) const
    {
        for (int i = 0; i < standin::ModuleCount(); ++i) {
            if (standin::ModuleAt(i).file == file)
                return i;
        }
        return -1;
    }

    WNDPROC hostProc_ = nullptr;
};

// A start after a stop that left varimond in place under the neighbour: varimond is still called
// by the neighbour, so hooking again would make it call itself. It stays inert instead, passes
// everything on, and its next stop again keeps its procedure and handler in place.
TEST_F(NeighbourTest, StartAfterAStopLeftInPlaceStaysInert)
{
    StartModules("z-neighbour.dll");
    const int varimond = IndexOf("varimond.dll");
    ASSERT_LE(0, varimond);
    LoadAircraft("c172");
    const std::string leftInPlace =
        "DeinitModule: the window procedure and the notification slot no longer hold this "
        "module's own: left in place passing everything on, module kept loaded";
    standin::DeinitModule(varimond);
    ASSERT_EQ(std::vector<std::string>{leftInPlace}, LoggedMessages({"DeinitModule"}));

    standin::InitModule(varimond);
    EXPECT_EQ(static_cast<LRESULT>(7 ^ standin::kHostEchoPattern),
              standin::Send(standin::kHostEchoMessage, 7));
    ASSERT_TRUE(Dinput().SetButton(0, 0, 0x80));
    standin::ClearRecords();
    standin::Tick(3);
    EXPECT_EQ(standin::kHostNotifyResult, standin::KeyEvent(EventTrimUp));
    standin::Tick();
    EXPECT_EQ(EventList(), SentEvents());
    EXPECT_EQ(1u, standin::Recorded().notificationCount) << "the trim key did not reach the host";
    EXPECT_EQ(4u, standin::Recorded().hostTimerMessages);

    standin::DeinitModule(varimond);
    EXPECT_EQ(std::vector<std::string>(
                  {"varimond:InitModule",
                   "varimond:InitModule: still in the host's chain from the last start, ignored",
                   "varimond:" + leftInPlace}),
              LogLines());
}

struct OrderCase {
    const char* name;
    const char* neighbourFile;    // sorts before or after varimond.dll
    standin::UnloadOrder unloadOrder;
    bool varimondStopsUnderTheNeighbour;    // the neighbour still hooked on top of varimond
    bool neighbourCutsVarimondOut;          // the neighbour's stop puts back what it saved
};

class ModuleOrderTest : public NeighbourTest, public ::testing::WithParamInterface<OrderCase> {};

}  // namespace

// Both loaded, in each order: the flight gives the simulator exactly what it gives with varimond
// alone, one "&Modules" popup holds both modules' entries whatever the paints, and each module
// sees every message and notification that reaches it. Then both stop in the chosen order: the
// process goes on, the host's own procedure and handler are back in the chain, no hook points
// into code that is gone, and varimond, when it stopped while the neighbour still held its
// procedure and handler, stayed loaded and passes everything on.
TEST_P(ModuleOrderTest, FlightAndStopWithTheNeighbour)
{
    const OrderCase& c = GetParam();
    StartModules(nullptr);
    Flight alone = Fly(Dinput());
    standin::StopModules();
    // A fresh module, joystick and menu bar for the flight with the neighbour.
    Dinput().Reset();
    ReplaceMenuBar();
    ASSERT_TRUE(DeleteFileA(SimPath("modules\\varimond.ini").c_str()));
    WriteSettings("[varimond]\r\nLogging=1\r\n");
    standin::SetUnloadOrder(c.unloadOrder);
    StartModules(c.neighbourFile);
    ASSERT_EQ(2, standin::ModuleCount());
    int neighbourIndex = IndexOf(c.neighbourFile);
    NeighbourRecord* neighbour = standin::NeighbourAt(neighbourIndex);
    ASSERT_NE(nullptr, neighbour);
    const bool neighbourOnTop = neighbourIndex == 1;    // started later: first in both chains

    uint32_t messagesBefore = neighbour->messages, notificationsBefore = neighbour->notifications;
    Flight both = Fly(Dinput());
    EXPECT_EQ(alone.events, both.events);
    EXPECT_EQ(alone.keyResults, both.keyResults);
    EXPECT_EQ(alone.hostNotifications, both.hostNotifications);
    const std::string varimondEntry = std::string(kVarimondPopupText) + " { " + kMenuItemTexts[0] +
                                      " " + kMenuItemTexts[1] + " " + kMenuItemTexts[2] + " " +
                                      kTakeoffTrimPopupText + " " + kTrimSwitchPopupText + " " +
                                      kSettingsItemText + " }";
    const std::string neighbourEntry =
        std::string(kNeighbourMenuText) + "=" + std::to_string(kNeighbourCommandId);
    // Both put their entries in at a paint, the one higher in the chain first.
    std::string modulesMenu = neighbourOnTop ? neighbourEntry + " " + varimondEntry
                                             : varimondEntry + " " + neighbourEntry;
    EXPECT_EQ(std::vector<std::string>{"&Modules: " + modulesMenu}, both.modulesMenu)
        << Listed(both.modulesMenu);

    uint32_t neighbourMessages = neighbour->messages - messagesBefore;
    uint32_t neighbourNotifications = neighbour->notifications - notificationsBefore;
    uint64_t timerMessages = standin::Recorded().hostTimerMessages;
    if (neighbourOnTop) {
        EXPECT_EQ(both.hostMessages + kMessagesVarimondConsumes, neighbourMessages)
            << timerMessages << " timer messages reached the host";
        EXPECT_EQ(kNotificationsSent, neighbourNotifications);
    } else {
        EXPECT_EQ(both.hostMessages, neighbourMessages)
            << timerMessages << " timer messages reached the host";
        EXPECT_EQ(kNotificationsSent - kNotificationsVarimondConsumes, neighbourNotifications);
    }
    EXPECT_EQ(both.hostNotifications, kNotificationsSent - kNotificationsVarimondConsumes);

    std::string varimondPath = SimPath("modules\\varimond.dll");
    standin::StopModules();
    EXPECT_TRUE(standin::Recorded().leftHooks.empty())
        << standin::Recorded().leftHooks[0].after << ": " << standin::Recorded().leftHooks[0].hook;
    std::vector<std::string> log = LogLines();
    const std::string leftInPlace =
        "varimond:DeinitModule: the window procedure and the notification slot no longer hold "
        "this module's own: left in place passing everything on, module kept loaded";
    const bool keptLoaded = c.varimondStopsUnderTheNeighbour || c.neighbourCutsVarimondOut;
    EXPECT_EQ(keptLoaded, Contains(log, leftInPlace)) << Listed(log);
    EXPECT_EQ(keptLoaded, GetModuleHandleA(varimondPath.c_str()) != nullptr);

    // The host's own procedure and handler are back, or, where the neighbour put back varimond's
    // after varimond stopped, varimond's pass through to them. Either way nothing of varimond
    // runs: no tick with the trim button held, keys, wheel and commands are the host's, no menu
    // refresh.
    HWND window = standin::MainWindow();
    if (!c.varimondStopsUnderTheNeighbour) {
        EXPECT_EQ(hostProc_, WindowProcOf(window));
        EXPECT_EQ(standin::HostHandler(), standin::NotifySlot());
    }
    ReplaceMenuBar();
    standin::ClearRecords();
    Dinput().SetButton(0, 0, 0x80);
    for (int i = 0; i < 3; ++i) {
        standin::Send(WM_NCPAINT, 1);
        standin::Tick();
    }
    EXPECT_EQ(standin::kHostNotifyResult, standin::KeyEvent(EventTrimUp));
    standin::Tick();
    const standin::Records& seen = standin::Recorded();
    Wheel(120);
    EXPECT_EQ(static_cast<UINT>(WM_MOUSEWHEEL), seen.lastHostMessage);
    EXPECT_EQ(standin::kHostCommandResult, standin::Send(WM_COMMAND, CmdAdjustTrimIncrements));
    EXPECT_EQ(EventList(), SentEvents());
    EXPECT_EQ(std::vector<std::string>(), ModulesMenu(window));
    EXPECT_EQ(1u, seen.notificationCount);
    EXPECT_EQ(3u, seen.hostNcPaintMessages);
    EXPECT_LE(4u, seen.hostTimerMessages);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, ModuleOrderTest,
    ::testing::Values(
        // The neighbour loads first (its file sorts first) and so sits below varimond.
        OrderCase{"NeighbourFirstUnloadedFirst", "a-neighbour.dll", standin::UnloadOrder::LoadOrder,
                  false, true},
        OrderCase{"NeighbourFirstUnloadedLast", "a-neighbour.dll",
                  standin::UnloadOrder::ReverseOrder, false, false},
        // The neighbour loads after varimond and hooks in on top of it.
        OrderCase{"NeighbourLastUnloadedFirst", "z-neighbour.dll",
                  standin::UnloadOrder::ReverseOrder, false, false},
        OrderCase{"NeighbourLastUnloadedLast", "z-neighbour.dll", standin::UnloadOrder::LoadOrder,
                  true, false}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

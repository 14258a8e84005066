// The module's window procedure and its menu entries on the stand-in host's main window, read
// back from USER32 after each step.
#include <windows.h>

#include "fixture.h"
#include "menu_helpers.h"

namespace {

const UINT kItemIds[] = {CmdTrimButton, CmdAdjustTrimIncrements, CmdTrimWithMouseWheel};
const UINT kTakeoffItemIds[] = {CmdTakeoffTrimButton, CmdSaveCurrentTrim, CmdRunTakeoffTrim};
const UINT kSwitchItemIds[] = {CmdTrimUpButton, CmdTrimDownButton};

HWND Window() { return standin::MainWindow(); }
HMENU Bar() { return GetMenu(standin::MainWindow()); }
void Paint() { standin::Send(WM_NCPAINT, 1); }

bool Checked(UINT id)
{
    UINT state = GetMenuState(Bar(), id, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && (state & MF_CHECKED);
}

// The items of a popup: their texts and ids, none a popup itself.
void ExpectItems(HMENU popup, const char* const* texts, const UINT* ids, size_t count)
{
    ASSERT_NE(nullptr, popup) << Describe(Bar());
    std::vector<MenuItemSeen> items = MenuItems(popup);
    ASSERT_EQ(count, items.size()) << Describe(Bar());
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(texts[i], items[i].text);
        EXPECT_EQ(ids[i], items[i].id);
        EXPECT_EQ(nullptr, items[i].popup);
    }
}

// The module's three items in order in the given popup, then the take-off trim's popup with its
// three, the trim switch's with its two, then the settings dialog's item.
void ExpectModuleItems(HMENU varimond)
{
    ASSERT_NE(nullptr, varimond) << Describe(Bar());
    std::vector<MenuItemSeen> items = MenuItems(varimond);
    ASSERT_EQ(6u, items.size()) << Describe(Bar());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kMenuItemTexts[i], items[i].text);
        EXPECT_EQ(kItemIds[i], items[i].id);
        EXPECT_EQ(nullptr, items[i].popup);
    }
    EXPECT_EQ(kTakeoffTrimPopupText, items[3].text);
    EXPECT_EQ(kTrimSwitchPopupText, items[4].text);
    EXPECT_EQ(kSettingsItemText, items[5].text);
    EXPECT_EQ(static_cast<UINT>(CmdSettings), items[5].id);
    EXPECT_EQ(nullptr, items[5].popup);
    ExpectItems(items[3].popup, kTakeoffTrimItemTexts, kTakeoffItemIds, 3);
    ExpectItems(items[4].popup, kTrimSwitchItemTexts, kSwitchItemIds, 2);
}

// Adds a popup with the given text (with one item of its own) at the end of a menu.
HMENU AddHostPopup(HMENU menu, const char* text, UINT itemId)
{
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, itemId, "host item");
    AppendMenuA(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), text);
    return popup;
}

}  // namespace

class WindowTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ASSERT_TRUE(standin::CreateMainWindow());
    }
};

TEST_F(WindowTest, FirstPaintPutsTheEntriesAtTheEndOfTheMenuBar)
{
    int hostItems = GetMenuItemCount(Bar());
    StartModule();
    EXPECT_EQ(hostItems, GetMenuItemCount(Bar())) << "registration alone draws nothing";
    Paint();
    std::vector<MenuItemSeen> bar = MenuItems(Bar());
    ASSERT_EQ(static_cast<size_t>(hostItems + 1), bar.size()) << Describe(Bar());
    EXPECT_EQ("&Modules", bar.back().text);
    std::vector<MenuItemSeen> modules = MenuItems(bar.back().popup);
    ASSERT_EQ(1u, modules.size());
    EXPECT_EQ(kVarimondPopupText, modules[0].text);
    ExpectModuleItems(modules[0].popup);
    EXPECT_FALSE(Checked(CmdTrimButton));
    EXPECT_TRUE(Checked(CmdAdjustTrimIncrements));
    EXPECT_FALSE(Checked(CmdTrimWithMouseWheel));
}

// Applying again finds what is there: same popups, same counts, nothing created.
TEST_F(WindowTest, ApplyingAgainCreatesNothing)
{
    StartModule();
    ModuleMenuCalls calls = CountModuleMenuCalls(standin::ModuleHandle());
    ASSERT_TRUE(calls.createMenu && calls.appendMenu) << "CreateMenu or AppendMenuA not imported";
    Paint();
    EXPECT_EQ(4, calls.createMenu->calls) << "&Modules, &Varimond, &Take-off Trim, Trim S&witch";
    HMENU modules = ModulesPopup(Window());
    HMENU varimond = VarimondPopup(Window());
    int barItems = GetMenuItemCount(Bar());

    calls.createMenu->calls = calls.appendMenu->calls = 0;
    uint64_t hostPaints = standin::Recorded().hostNcPaintMessages;
    for (int i = 0; i < 1000; ++i)
        Paint();
    // Every paint reached the host too.
    EXPECT_GE(standin::Recorded().hostNcPaintMessages - hostPaints, 1000u);
    standin::Send(WM_COMMAND, CmdAdjustTrimIncrements);    // a module command applies the table too
    standin::Send(WM_COMMAND, CmdAdjustTrimIncrements);

    EXPECT_EQ(0, calls.createMenu->calls);
    EXPECT_EQ(0, calls.appendMenu->calls);
    EXPECT_EQ(barItems, GetMenuItemCount(Bar()));
    EXPECT_EQ(std::vector<HMENU>{modules}, PopupsNamed(Bar(), "&Modules"));
    EXPECT_EQ(std::vector<HMENU>{varimond}, PopupsNamed(modules, kVarimondPopupText));
    EXPECT_EQ(1, GetMenuItemCount(modules));
    ExpectModuleItems(varimond);
}

// Popups are found by the beginning of their text, case and '&' included; items without a popup
// are passed over; the lowest position wins.
TEST_F(WindowTest, PopupsAreMatchedByTheirTextPrefix)
{
    struct Case {
        const char* name;
        std::vector<const char*> hostPopups;    // added to the host's bar before the first paint
        const char* plainItem;                  // a host item without popup, or null
        int expectedPopupIndex;                 // which host popup takes the entries; -1: a new one
    };
    const Case cases[] = {
        {"longer text", {"&Modules 2"}, nullptr, 0},
        {"other case", {"&modules"}, nullptr, -1},
        {"no ampersand", {"Modules"}, nullptr, -1},
        {"item without popup", {}, "&Modules", -1},
        {"lower position wins", {"&Tools", "&Modules A", "&Modules B"}, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin::DestroyMainWindow();
        ASSERT_TRUE(standin::CreateMainWindow());
        std::vector<HMENU> hostPopups;
        for (const char* text : c.hostPopups)
            hostPopups.push_back(AddHostPopup(Bar(), text, 900));
        if (c.plainItem)
            AppendMenuA(Bar(), MF_STRING, 901, c.plainItem);
        int itemsBefore = GetMenuItemCount(Bar());
        StartModule();
        Paint();

        HMENU target;
        if (c.expectedPopupIndex >= 0) {
            target = hostPopups[c.expectedPopupIndex];
            EXPECT_EQ(itemsBefore, GetMenuItemCount(Bar())) << Describe(Bar());
        } else {
            EXPECT_EQ(itemsBefore + 1, GetMenuItemCount(Bar())) << Describe(Bar());
            std::vector<MenuItemSeen> bar = MenuItems(Bar());
            EXPECT_EQ("&Modules", bar.back().text);
            target = bar.back().popup;
        }
        std::vector<HMENU> varimond = PopupsNamed(target, kVarimondPopupText);
        ASSERT_EQ(1u, varimond.size()) << Describe(Bar());
        ExpectModuleItems(varimond[0]);
        // The host's own popups that did not match are left as they were.
        for (size_t i = 0; i < hostPopups.size(); ++i) {
            if (static_cast<int>(i) != c.expectedPopupIndex)
                EXPECT_EQ(1, GetMenuItemCount(hostPopups[i])) << c.hostPopups[i];
        }
        StopModule();
    }
}

// The item is found by its command id: renamed by someone else, it keeps its place and gets the
// module's text back; it is not appended a second time.
TEST_F(WindowTest, ItemsAreFoundByCommandId)
{
    StartModule();
    Paint();
    HMENU varimond = VarimondPopup(Window());
    ASSERT_TRUE(ModifyMenuA(varimond, CmdAdjustTrimIncrements, MF_BYCOMMAND | MF_STRING,
                            CmdAdjustTrimIncrements, "Renamed"));
    ASSERT_EQ("Renamed", MenuItems(varimond)[1].text);
    Paint();
    ExpectModuleItems(varimond);
}

TEST_F(WindowTest, CheckMarksFollowTheOptions)
{
    StartModule();
    Paint();
    struct Step { UINT command; bool adjust; bool wheel; };
    const Step steps[] = {{CmdAdjustTrimIncrements, false, false},
                          {CmdTrimWithMouseWheel, false, true},
                          {CmdAdjustTrimIncrements, true, true},
                          {CmdTrimWithMouseWheel, true, false}};
    for (const Step& step : steps) {
        standin::Send(WM_COMMAND, step.command);
        EXPECT_EQ(step.adjust, Checked(CmdAdjustTrimIncrements)) << "after command " << step.command;
        EXPECT_EQ(step.wheel, Checked(CmdTrimWithMouseWheel)) << "after command " << step.command;
        EXPECT_FALSE(Checked(CmdTrimButton));
    }
}

// The host replaces its menu bar, or takes the module's popup out of it: the next paint puts
// everything in again.
TEST_F(WindowTest, ReplacedMenuBarGetsTheEntriesBack)
{
    StartModule();
    Paint();
    HMENU old = Bar();
    HMENU fresh = standin::BuildHostMenuBar();
    // SetMenu repaints the frame itself, and that paint brings the entries.
    ASSERT_TRUE(SetMenu(Window(), fresh));
    DestroyMenu(old);
    EXPECT_EQ(fresh, Bar());
    ExpectModuleItems(VarimondPopup(Window()));

    int modulesPosition = GetMenuItemCount(Bar()) - 1;
    ASSERT_TRUE(DeleteMenu(Bar(), modulesPosition, MF_BYPOSITION));
    EXPECT_EQ(nullptr, ModulesPopup(Window())) << Describe(Bar());
    Paint();
    ExpectModuleItems(VarimondPopup(Window()));
    EXPECT_EQ(1u, PopupsNamed(Bar(), "&Modules").size());
}

// Without a menu bar nothing is created; a popup that cannot be attached is destroyed again, so
// paint after paint leaves nothing behind.
TEST_F(WindowTest, NothingIsLeftUnattached)
{
    StartModule();
    ModuleMenuCalls calls = CountModuleMenuCalls(standin::ModuleHandle());
    ASSERT_TRUE(calls.createMenu && calls.destroyMenu && calls.appendMenu)
        << "CreateMenu, DestroyMenu or AppendMenuA not imported";
    HMENU bar = Bar();
    SetMenu(Window(), nullptr);
    for (int i = 0; i < 10; ++i)
        Paint();
    EXPECT_EQ(0, calls.createMenu->calls);

    FailPopupAppend(calls, true);
    int barItems = GetMenuItemCount(bar);
    SetMenu(Window(), bar);
    for (int i = 0; i < 10; ++i)
        Paint();
    EXPECT_GE(calls.createMenu->calls, 10);
    EXPECT_EQ(calls.createMenu->calls, calls.destroyMenu->calls);
    EXPECT_EQ(barItems, GetMenuItemCount(bar)) << Describe(bar);

    FailPopupAppend(calls, false);
    FailCreateMenu(calls, true);
    Paint();
    EXPECT_EQ(barItems, GetMenuItemCount(bar)) << Describe(bar);

    FailCreateMenu(calls, false);
    Paint();
    ExpectModuleItems(VarimondPopup(Window()));
}

// A command of the module's entries is the module's, whatever its high word; any other command
// goes to the host, whose result comes back.
TEST_F(WindowTest, CommandsOfTheEntriesAreConsumed)
{
    StartModule();
    Paint();
    bool adjust = true;
    for (WORD highWord : {0, 1, 0x1234, 0xFFFF}) {
        EXPECT_EQ(0, standin::Send(WM_COMMAND, MAKEWPARAM(CmdAdjustTrimIncrements, highWord), 0x777))
            << highWord;
        adjust = !adjust;
        EXPECT_EQ(adjust, Checked(CmdAdjustTrimIncrements)) << highWord;
    }
    EXPECT_EQ(0u, standin::Recorded().hostCommandMessages);
    // The ids beside the module's, the host's own and 0.
    for (UINT id : {CmdTrimButton + 1u, CmdRunTakeoffTrim + 1u, 102u, 0u}) {
        EXPECT_EQ(standin::kHostCommandResult, standin::Send(WM_COMMAND, MAKEWPARAM(id, 1), 5)) << id;
        EXPECT_EQ(static_cast<WPARAM>(MAKEWPARAM(id, 1)), standin::Recorded().lastHostWParam);
    }
    EXPECT_EQ(4u, standin::Recorded().hostCommandMessages);
}

// Every timer message, whatever its id, runs exactly one tick (a held trim button sends one hold
// command a tick) and goes on to the host; other messages pass unchanged, with the host's result.
TEST_F(WindowTest, TimerMessagesTickAndPassOn)
{
    const ScriptableDinput* dinput = standin::Joysticks();
    ASSERT_NE(nullptr, dinput) << "this process has " << standin::DirectInputPath();
    ASSERT_LE(0, dinput->AddJoystick("Stick"));
    ASSERT_TRUE(dinput->SetButton(0, 0, 0x80));    // button 0 of joystick 0, the default trim button
    StartModule();
    LoadTwentyDegreeAircraft();
    standin::Tick(2);    // the first read asks for acquisition, the second begins the hold
    for (WPARAM timerId : {0u, 1u, 77u, 0xFFFFu}) {
        standin::ClearRecords();
        standin::Send(WM_TIMER, timerId, 0);
        EXPECT_EQ(1u, SentValues(EventTrimHoldSet).size()) << "timer " << timerId;
        EXPECT_EQ(1u, standin::Recorded().hostTimerMessages) << "timer " << timerId;
        EXPECT_EQ(timerId, standin::Recorded().lastHostWParam);
    }
    EXPECT_EQ(static_cast<LRESULT>(0x1234 ^ standin::kHostEchoPattern),
              standin::Send(standin::kHostEchoMessage, 0x1234, 0));
    // The module's own timer (id 0) runs on the window: the one wait on the platform here.
    standin::ClearRecords();
    for (int waited = 0; waited < 10000 && standin::Recorded().hostTimerMessages == 0; waited += 100)
        standin::RunMessageLoop(100);
    EXPECT_GT(standin::Recorded().hostTimerMessages, 0u)
        << "no WM_TIMER reached the host in 10 s of the message loop";
    EXPECT_EQ(0u, standin::Recorded().lastHostWParam);
    EXPECT_FALSE(SentValues(EventTrimHoldSet).empty()) << "the timer's ticks went on with the hold";
}

// The menu bar insertion with paths the module itself never registers, called directly on a
// window of this process with USER32's real menus.
#include <windows.h>

#include <string>

#include "../../src/window/menu_bar.h"
#include "../../src/window/menu_table.h"
#include "fixture.h"
#include "menu_helpers.h"

class MenuBarTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ASSERT_TRUE(standin::CreateMainWindow());
        ClearMenuTable();
    }
    HMENU Bar() { return GetMenu(standin::MainWindow()); }
};

TEST_F(MenuBarTest, PathWithoutBarGoesIntoTheMenuBarAtItsEnd)
{
    int before = GetMenuItemCount(Bar());
    InsertMenuEntry(standin::MainWindow(), "&Direct", 5001, true);
    std::vector<MenuItemSeen> items = MenuItems(Bar());
    ASSERT_EQ(static_cast<size_t>(before + 1), items.size());
    EXPECT_EQ("&Direct", items.back().text);
    EXPECT_EQ(5001u, items.back().id);
    EXPECT_EQ(nullptr, items.back().popup);
    EXPECT_TRUE(items.back().checked);
    // A second insert with the same id changes the existing item's text and check mark in place;
    // the count staying at before + 1 shows nothing was appended.
    InsertMenuEntry(standin::MainWindow(), "&Direct now", 5001, false);
    items = MenuItems(Bar());
    ASSERT_EQ(static_cast<size_t>(before + 1), items.size());
    EXPECT_EQ("&Direct now", items.back().text);
    EXPECT_FALSE(items.back().checked);
}

TEST_F(MenuBarTest, DeepPathsAndEntriesInSlotOrder)
{
    // (A segment "&A" would go into the host's "&Aircraft": popups match by the text's beginning.)
    ASSERT_TRUE(AddMenuEntry(6001, "&Q|&B|&C|one", false));
    // The entries share "&Q" and "&Q|&B", so applying them must create each popup once; items
    // within a popup follow slot order, which puts "&B" before "three".
    ASSERT_TRUE(AddMenuEntry(6002, "&Q|&B|two", true));
    ASSERT_TRUE(AddMenuEntry(6003, "&Q|three", false));
    ApplyMenuEntries(standin::MainWindow());
    // A second apply must reuse what the first built: one "&Q" popup and two items per level prove
    // nothing was added again.
    ApplyMenuEntries(standin::MainWindow());
    std::vector<HMENU> a = PopupsNamed(Bar(), "&Q");
    ASSERT_EQ(1u, a.size()) << Describe(Bar());
    std::vector<MenuItemSeen> inA = MenuItems(a[0]);
    ASSERT_EQ(2u, inA.size()) << Describe(Bar());
    EXPECT_EQ("&B", inA[0].text);
    EXPECT_EQ("three", inA[1].text);
    std::vector<MenuItemSeen> inB = MenuItems(inA[0].popup);
    ASSERT_EQ(2u, inB.size()) << Describe(Bar());
    EXPECT_EQ("&C", inB[0].text);
    EXPECT_EQ("two", inB[1].text);
    EXPECT_TRUE(inB[1].checked);
    ASSERT_EQ(1, GetMenuItemCount(inB[0].popup));
}

// The longest path a slot holds, with long segments: applied as it is, nothing overrun.
TEST_F(MenuBarTest, LongestPathsAreApplied)
{
    std::string segment(120, 's');
    std::string path = "&Long" + segment + "|" + segment + "|" + std::string(300, 'i');
    ASSERT_TRUE(AddMenuEntry(7001, path.c_str(), false));
    // The built path has 5 + 120 + 1 + 120 + 1 + 300 = 547 characters; the slot keeps only the
    // first 259.
    EXPECT_EQ(259u, strlen(CurrentMenuTable().entries[0].path));
    ApplyMenuEntries(standin::MainWindow());
    std::vector<MenuItemSeen> bar = MenuItems(Bar());
    EXPECT_EQ("&Long" + segment, bar.back().text);
    std::vector<MenuItemSeen> inner = MenuItems(bar.back().popup);
    ASSERT_EQ(1u, inner.size());
    EXPECT_EQ(segment, inner[0].text);
    std::vector<MenuItemSeen> items = MenuItems(inner[0].popup);
    ASSERT_EQ(1u, items.size());
    // After "&Long" plus a segment (125), a bar (1), a segment (120) and a bar (1), 247 of the 259
    // stored characters are used, leaving 12 'i's for the last item.
    EXPECT_EQ(std::string(259 - 5 - 120 - 1 - 120 - 1, 'i'), items[0].text);
}

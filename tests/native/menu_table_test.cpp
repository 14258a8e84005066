/*
 * Checks the global menu table. AddMenuEntry puts a command id, a "|"-separated path and a checked
 * flag into the first free of nine slots and logs the slot number. UpdateMenuEntry changes the
 * path and check of an id already there. IsMenuCommand tells whether an id is registered. Each
 * test starts from a cleared table, with the log going to a temporary file.
 */
#include "../../src/window/menu_table.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>

#include "../../src/base/module_files.h"
#include "../../src/trim/trim_menu.h"
#include "../common/expected_values.h"

namespace {

class MenuTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table outlives each test, so it is emptied first; otherwise entries from an earlier
        // test would take slots.
        ClearMenuTable();
        log = tmpfile();
        SetModuleFiles("varimond", "", "");
        SetLogStream(log);
    }
    void TearDown() override
    {
        SetLogStream(nullptr);
        fclose(log);
    }
    // Same read-back as in the log test: flush, read everything from the start, then return to the
    // end so later lines append.
    std::string Logged()
    {
        fflush(log);
        std::string text(static_cast<size_t>(ftell(log)), '\0');
        rewind(log);
        text.resize(fread(&text[0], 1, text.size(), log));
        fseek(log, 0, SEEK_END);
        return text;
    }
    FILE* log = nullptr;
};

}  // namespace

TEST_F(MenuTableTest, RegistersInFreeSlotsAndLogsThePosition)
{
    // Slots fill in the order of the calls, so these three get positions 0, 1 and 2.
    EXPECT_TRUE(AddMenuEntry(CmdTrimButton, kTrimButtonMenuPath, false));
    EXPECT_TRUE(AddMenuEntry(CmdAdjustTrimIncrements, kAdjustTrimIncrementsMenuPath, true));
    EXPECT_TRUE(AddMenuEntry(CmdTrimWithMouseWheel, kTrimWithMouseWheelMenuPath, false));
    EXPECT_EQ("varimond:Adding menu " + std::string(kTrimButtonMenuPath) + " at position 0\r\n" +
                  "varimond:Adding menu " + kAdjustTrimIncrementsMenuPath + " at position 1\r\n" +
                  "varimond:Adding menu " + kTrimWithMouseWheelMenuPath + " at position 2\r\n",
              Logged());
    EXPECT_EQ(CmdAdjustTrimIncrements, CurrentMenuTable().entries[1].commandId);
    // A checked entry is stored as 1 and an unchecked one as 0.
    EXPECT_EQ(1, CurrentMenuTable().entries[1].checked);
    EXPECT_TRUE(IsMenuCommand(CmdTrimWithMouseWheel));
    // An id that was never added is not a command, and 0 never is.
    EXPECT_FALSE(IsMenuCommand(CmdTrimButton + 1));
    EXPECT_FALSE(IsMenuCommand(0));
}

// Nine slots: the module's nine entries; a tenth finds none.
TEST_F(MenuTableTest, RefusesDuplicatesIdZeroAndATenthEntry)
{
    // Id 0 is refused. An untouched slot reads commandId 0.
    EXPECT_FALSE(AddMenuEntry(0, "a|b", true));
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(AddMenuEntry(100 + i, "a|b", false)) << i;
    std::string afterNine = Logged();
    // A duplicate id fails even with a different path, and it leaves the first entry's path and
    // check as they were.
    EXPECT_FALSE(AddMenuEntry(103, "a|other", true));    // already there
    EXPECT_FALSE(AddMenuEntry(200, "a|tenth", true));    // no free slot
    EXPECT_EQ(afterNine, Logged());                      // neither logs
    EXPECT_STREQ("a|b", CurrentMenuTable().entries[3].path);
    EXPECT_EQ(0, CurrentMenuTable().entries[3].checked);
    EXPECT_FALSE(IsMenuCommand(200));
}

TEST_F(MenuTableTest, UpdateChangesTextAndCheckOfAKnownId)
{
    ASSERT_TRUE(AddMenuEntry(CmdAdjustTrimIncrements, kAdjustTrimIncrementsMenuPath, true));
    EXPECT_FALSE(UpdateMenuEntry(CmdTrimWithMouseWheel, "x|y", true));
    EXPECT_FALSE(UpdateMenuEntry(0, "x|y", true));
    EXPECT_TRUE(UpdateMenuEntry(CmdAdjustTrimIncrements, "&Modules|&Varimond|Fixed steps", false));
    EXPECT_STREQ("&Modules|&Varimond|Fixed steps", CurrentMenuTable().entries[0].path);
    EXPECT_EQ(0, CurrentMenuTable().entries[0].checked);
}

TEST_F(MenuTableTest, LongPathIsCutToTheSlot)
{
    // The path is 409 characters long; only its first 259 are kept.
    std::string path = "&Modules|" + std::string(400, 'x');
    ASSERT_TRUE(AddMenuEntry(7, path.c_str(), true));
    EXPECT_EQ(259u, strlen(CurrentMenuTable().entries[0].path));
    EXPECT_EQ(path.substr(0, 259), CurrentMenuTable().entries[0].path);
    EXPECT_EQ(1, CurrentMenuTable().entries[0].checked);
    EXPECT_EQ(0, CurrentMenuTable().entries[1].commandId);    // the next slot is untouched
    // Updating cuts the path to the same length.
    ASSERT_TRUE(UpdateMenuEntry(7, path.c_str(), false));
    EXPECT_EQ(259u, strlen(CurrentMenuTable().entries[0].path));
}

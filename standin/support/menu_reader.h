// Menus read back from USER32, as the platform holds them: the script's menu command and the tests
// see what a module put into the host's menu bar this way.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// One item of a menu as USER32 reports it.
struct MenuItemSeen {
    std::string text;
    unsigned id;
    HMENU popup;    // null for a plain item
    bool checked;
};
std::vector<MenuItemSeen> MenuItems(HMENU menu);

// A menu and its popups as indented text, one item a line, "[x]" for a check mark.
std::string DescribeMenu(HMENU menu, int depth = 0);

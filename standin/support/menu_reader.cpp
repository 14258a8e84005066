/*
 * Reads a menu position by position through GetMenuItemInfoA, and DescribeMenu walks popups
 * recursively, two spaces deeper per level.
 */
#include "menu_reader.h"

#include <string.h>

std::vector<MenuItemSeen> MenuItems(HMENU menu)
{
    std::vector<MenuItemSeen> items;
    int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        char text[260] = "";
        MENUITEMINFOA info;
        memset(&info, 0, sizeof info);
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_STATE;
        info.dwTypeData = text;
        info.cch = sizeof text;
        if (GetMenuItemInfoA(menu, position, TRUE, &info))
            items.push_back({text, info.wID, info.hSubMenu, (info.fState & MFS_CHECKED) != 0});
        else
            items.push_back({"<unreadable>", 0, nullptr, false});
    }
    return items;
}

std::string DescribeMenu(HMENU menu, int depth)
{
    std::string out;
    for (const MenuItemSeen& item : MenuItems(menu)) {
        out += std::string(2 * depth, ' ');
        out += item.checked ? "[x] " : "";
        out += item.text;
        // A popup shows no id; its items follow one level deeper, so "Save" with id 5 at depth 1
        // prints as "  Save  (id 5)".
        if (!item.popup)
            out += "  (id " + std::to_string(item.id) + ")";
        out += "\n";
        if (item.popup)
            out += DescribeMenu(item.popup, depth + 1);
    }
    return out;
}

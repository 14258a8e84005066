// Reading menus back from USER32 for the window and menu tests.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "script.h"

// The popups of a menu whose text is exactly the given one, in position order.
std::vector<HMENU> PopupsNamed(HMENU menu, const std::string& text);
// "&Modules" in the window's menu bar, then "&Varimond" in it; null where missing.
HMENU ModulesPopup(HWND window);
HMENU VarimondPopup(HWND window);
std::string Describe(HMENU menu);

// Counts (and can fail) the module's own calls of the menu functions, by redirecting its imports.
struct MenuCallCounts {
    int createMenu = 0;
    int destroyMenu = 0;
    int appendMenu = 0;
    int modifyMenu = 0;
    int getMenuItemInfo = 0;
    int getMenuItemCount = 0;
    bool failCreateMenu = false;
    bool failAppendPopup = false;    // AppendMenuA with MF_POPUP fails
};
MenuCallCounts& CountModuleMenuCalls(HMODULE module);

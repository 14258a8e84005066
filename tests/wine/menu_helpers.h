// Reading menus back from USER32 for the window and menu tests.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "import_patch.h"
#include "menu_reader.h"

// The popups of a menu whose text is exactly the given one, in position order.
std::vector<HMENU> PopupsNamed(HMENU menu, const std::string& text);
// "&Modules" in the window's menu bar, then "&Varimond" in it; null where missing.
HMENU ModulesPopup(HWND window);
HMENU VarimondPopup(HWND window);
std::string Describe(HMENU menu);
// Menu items of a menu and all its popups (a menu that cannot be read counts none).
int TotalMenuItems(HMENU menu);

// The module's own calls of the menu functions that create and attach menus, counted by
// redirecting its imports (standin::CountModuleImport); null where it does not import one.
struct ModuleMenuCalls {
    standin::CountedImport* createMenu;
    standin::CountedImport* destroyMenu;
    standin::CountedImport* appendMenu;
};
ModuleMenuCalls CountModuleMenuCalls(HMODULE module);
// Makes the module's CreateMenu calls fail, or its AppendMenuA calls that attach a popup.
void FailCreateMenu(const ModuleMenuCalls& calls, bool fail);
void FailPopupAppend(const ModuleMenuCalls& calls, bool fail);

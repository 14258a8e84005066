#include "menu_helpers.h"

#include "../common/expected_values.h"

std::vector<HMENU> PopupsNamed(HMENU menu, const std::string& text)
{
    std::vector<HMENU> popups;
    for (const MenuItemSeen& item : MenuItems(menu)) {
        // Only popups count, and only when the whole text matches, so "&Q" does not pick up
        // "&Quit".
        if (item.popup && item.text == text)
            popups.push_back(item.popup);
    }
    return popups;
}

HMENU ModulesPopup(HWND window)
{
    std::vector<HMENU> popups = PopupsNamed(GetMenu(window), "&Modules");
    return popups.empty() ? nullptr : popups[0];
}

HMENU VarimondPopup(HWND window)
{
    HMENU modules = ModulesPopup(window);
    std::vector<HMENU> popups = modules ? PopupsNamed(modules, kVarimondPopupText) : std::vector<HMENU>();
    return popups.empty() ? nullptr : popups[0];
}

std::string Describe(HMENU menu)
{
    return DescribeMenu(menu);
}

int TotalMenuItems(HMENU menu)
{
    int count = GetMenuItemCount(menu);
    // GetMenuItemCount gives -1 for a menu it cannot read; clamping to zero makes such a menu add
    // nothing, and the loop below then runs no times.
    int total = count > 0 ? count : 0;
    for (int position = 0; position < count; ++position) {
        HMENU popup = GetSubMenu(menu, position);
        if (popup)
            total += TotalMenuItems(popup);
    }
    return total;
}

namespace {

// Set by FailPopupAppend before it installs AppendMenuFailingPopups, which forwards plain appends
// through this counter's real function.
standin::CountedImport* appendMenuForPopups = nullptr;

HMENU WINAPI FailingCreateMenu() { return nullptr; }

BOOL WINAPI AppendMenuFailingPopups(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text)
{
    // Only appends that attach a popup fail; plain items still reach the real AppendMenuA, so a
    // test sees the module cope with a popup it could not attach.
    if (flags & MF_POPUP)
        return FALSE;
    return reinterpret_cast<decltype(&AppendMenuA)>(appendMenuForPopups->real)(menu, flags, id, text);
}

}  // namespace

ModuleMenuCalls CountModuleMenuCalls(HMODULE module)
{
    return {standin::CountModuleImport(module, "USER32.dll", "CreateMenu"),
            standin::CountModuleImport(module, "USER32.dll", "DestroyMenu"),
            standin::CountModuleImport(module, "USER32.dll", "AppendMenuA")};
}

void FailCreateMenu(const ModuleMenuCalls& calls, bool fail)
{
    calls.createMenu->target =
        fail ? reinterpret_cast<void*>(FailingCreateMenu) : calls.createMenu->real;
}

void FailPopupAppend(const ModuleMenuCalls& calls, bool fail)
{
    appendMenuForPopups = calls.appendMenu;
    calls.appendMenu->target =
        fail ? reinterpret_cast<void*>(AppendMenuFailingPopups) : calls.appendMenu->real;
}

#include "menu_helpers.h"

#include "import_patch.h"
#include "script.h"

std::vector<HMENU> PopupsNamed(HMENU menu, const std::string& text)
{
    std::vector<HMENU> popups;
    for (const MenuItemSeen& item : MenuItems(menu)) {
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
    std::vector<HMENU> popups = modules ? PopupsNamed(modules, "&Varimond") : std::vector<HMENU>();
    return popups.empty() ? nullptr : popups[0];
}

std::string Describe(HMENU menu)
{
    return DescribeMenu(menu);
}

namespace {

MenuCallCounts counts;
HMENU(WINAPI* realCreateMenu)();
BOOL(WINAPI* realDestroyMenu)(HMENU);
BOOL(WINAPI* realAppendMenuA)(HMENU, UINT, UINT_PTR, LPCSTR);
BOOL(WINAPI* realModifyMenuA)(HMENU, UINT, UINT, UINT_PTR, LPCSTR);
BOOL(WINAPI* realGetMenuItemInfoA)(HMENU, UINT, BOOL, LPMENUITEMINFOA);
int(WINAPI* realGetMenuItemCount)(HMENU);

HMENU WINAPI CountCreateMenu()
{
    ++counts.createMenu;
    return counts.failCreateMenu ? nullptr : realCreateMenu();
}

BOOL WINAPI CountDestroyMenu(HMENU menu)
{
    ++counts.destroyMenu;
    return realDestroyMenu(menu);
}

BOOL WINAPI CountAppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text)
{
    ++counts.appendMenu;
    if (counts.failAppendPopup && (flags & MF_POPUP))
        return FALSE;
    return realAppendMenuA(menu, flags, id, text);
}

BOOL WINAPI CountModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text)
{
    ++counts.modifyMenu;
    return realModifyMenuA(menu, position, flags, id, text);
}

BOOL WINAPI CountGetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info)
{
    ++counts.getMenuItemInfo;
    return realGetMenuItemInfoA(menu, item, byPosition, info);
}

int WINAPI CountGetMenuItemCount(HMENU menu)
{
    ++counts.getMenuItemCount;
    return realGetMenuItemCount(menu);
}

template <typename F>
void Redirect(HMODULE module, const char* name, F& real, F replacement)
{
    void* original = standin::PatchModuleImport(module, "USER32.dll", name,
                                                reinterpret_cast<void*>(replacement));
    // A module patched before hands back the counter itself: keep the real function then.
    if (original && original != reinterpret_cast<void*>(replacement))
        real = reinterpret_cast<F>(original);
}

}  // namespace

MenuCallCounts& CountModuleMenuCalls(HMODULE module)
{
    counts = MenuCallCounts();
    Redirect(module, "CreateMenu", realCreateMenu, CountCreateMenu);
    Redirect(module, "DestroyMenu", realDestroyMenu, CountDestroyMenu);
    Redirect(module, "AppendMenuA", realAppendMenuA, CountAppendMenuA);
    Redirect(module, "ModifyMenuA", realModifyMenuA, CountModifyMenuA);
    Redirect(module, "GetMenuItemInfoA", realGetMenuItemInfoA, CountGetMenuItemInfoA);
    Redirect(module, "GetMenuItemCount", realGetMenuItemCount, CountGetMenuItemCount);
    return counts;
}

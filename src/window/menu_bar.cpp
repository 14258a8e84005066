#include "menu_bar.h"

#include <string.h>

#include "menu_table.h"

namespace {

constexpr int kTextSize = 260;

// The popup at the lowest position whose text begins with the segment (case and '&' count).
HMENU FindPopup(HMENU menu, const char* segment, size_t segmentLength)
{
    int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        char text[kTextSize];
        MENUITEMINFOA info;
        memset(&info, 0, sizeof info);
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;    // the platform overwrites cch with the text length
        text[0] = '\0';
        if (!GetMenuItemInfoA(menu, position, TRUE, &info))
            continue;
        text[sizeof text - 1] = '\0';
        if (info.hSubMenu && strncmp(text, segment, segmentLength) == 0)
            return info.hSubMenu;
    }
    return nullptr;
}

// A new popup at the end of the menu; null, with nothing left behind, when that fails.
HMENU AppendPopup(HMENU menu, const char* segment)
{
    HMENU popup = CreateMenu();
    if (!popup)
        return nullptr;
    if (!AppendMenuA(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), segment)) {
        // Never attached: it would otherwise be lost again on every paint.
        DestroyMenu(popup);
        return nullptr;
    }
    return popup;
}

}  // namespace

void ApplyMenuEntries(HWND window)
{
    for (const MenuEntry& entry : CurrentMenuTable().entries) {
        if (entry.commandId != 0)
            InsertMenuEntry(window, entry.path, entry.commandId, entry.checked != 0);
    }
}

void InsertMenuEntry(HWND window, const char* path, int32_t commandId, bool checked)
{
    HMENU menu = GetMenu(window);
    if (!menu)
        return;    // a window without a menu bar gets no entries, and nothing is created
    char segment[kTextSize];
    const char* rest = path;
    for (const char* bar; (bar = strchr(rest, '|')) != nullptr; rest = bar + 1) {
        size_t length = static_cast<size_t>(bar - rest);
        if (length >= sizeof segment)
            length = sizeof segment - 1;
        memcpy(segment, rest, length);
        segment[length] = '\0';
        HMENU popup = FindPopup(menu, segment, length);
        if (!popup)
            popup = AppendPopup(menu, segment);
        if (!popup)
            return;
        menu = popup;
    }
    UINT checkFlag = checked ? MF_CHECKED : MF_UNCHECKED;
    MENUITEMINFOA info;
    memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID;
    if (GetMenuItemInfoA(menu, static_cast<UINT>(commandId), FALSE, &info))
        ModifyMenuA(menu, static_cast<UINT>(commandId), MF_BYCOMMAND | MF_STRING | checkFlag,
                    static_cast<UINT_PTR>(commandId), rest);
    else
        AppendMenuA(menu, MF_STRING | checkFlag, static_cast<UINT_PTR>(commandId), rest);
}

/*
 * Keeps the module's menu entries in one table of fixed slots, where a command id of 0 marks a
 * slot as free. Adding takes the lowest free slot and refuses id 0 or an id that a slot already
 * holds. Updating rewrites only the path and the check mark of the slot found by its id. The table
 * is read back through CurrentMenuTable; the code here never touches the menu bar itself.
 */
#include "menu_table.h"

#include <string.h>

#include "../base/log.h"
#include "../base/text.h"

namespace {

MenuTable menuTable;

MenuEntry* FindEntry(int32_t commandId)
{
    // Free slots hold id 0, so a lookup for 0 must not match one of them.
    if (commandId == 0)
        return nullptr;
    for (MenuEntry& entry : menuTable.entries) {
        if (entry.commandId == commandId)
            return &entry;
    }
    return nullptr;
}

}  // namespace

const MenuTable& CurrentMenuTable()
{
    return menuTable;
}

void ClearMenuTable()
{
    memset(&menuTable, 0, sizeof menuTable);
}

bool AddMenuEntry(int32_t commandId, const char* path, bool checked)
{
    if (commandId == 0 || FindEntry(commandId))
        return false;
    for (int slot = 0; slot < kMenuSlots; ++slot) {
        MenuEntry& entry = menuTable.entries[slot];
        if (entry.commandId != 0)
            continue;
        LogMessage("Adding menu %s at position %d", path, slot);
        // A longer path is cut: the menu shows a shortened item text, nothing else depends on it.
        CopyText(entry.path, sizeof entry.path, path);
        entry.commandId = commandId;
        entry.checked = checked ? 1 : 0;
        return true;
    }
    return false;
}

bool UpdateMenuEntry(int32_t commandId, const char* path, bool checked)
{
    MenuEntry* entry = FindEntry(commandId);
    if (!entry)
        return false;
    CopyText(entry->path, sizeof entry->path, path);
    entry->checked = checked ? 1 : 0;
    return true;
}

bool IsMenuCommand(int32_t commandId)
{
    return FindEntry(commandId) != nullptr;
}


// The module's entries for the host's menu bar: nine slots of {command id, '|'-separated menu
// path, check mark}. Registering and updating change only this table; the menu bar insertion
// puts the table into the menu bar.
#pragma once
#include <stdint.h>

constexpr int kMenuSlots = 9;
constexpr int kMenuPathSize = 260;

struct MenuEntry {
    int32_t commandId;    // 0: the slot is free
    char path[kMenuPathSize];
    uint8_t checked;
};

struct MenuTable {
    MenuEntry entries[kMenuSlots];
};

// The table as it is now (read by the menu bar insertion and by tests).
const MenuTable& CurrentMenuTable();
// Frees every slot, as when the module is loaded (for programs that drive the table themselves).
void ClearMenuTable();

bool AddMenuEntry(int32_t commandId, const char* path, bool checked);
bool UpdateMenuEntry(int32_t commandId, const char* path, bool checked);
// Whether an occupied slot holds this command id.
bool IsMenuCommand(int32_t commandId);

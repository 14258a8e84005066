// Puts the menu table into the host's menu bar: popups along each entry's '|'-separated path
// are found by their text or created, and the item is found by its command id or appended.
#pragma once
#include <windows.h>

#include <stdint.h>

void ApplyMenuEntries(HWND window);
void InsertMenuEntry(HWND window, const char* path, int32_t commandId, bool checked);

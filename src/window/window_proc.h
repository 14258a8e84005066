// The module's procedure on the host's main window, and the periodic tick timer.
#pragma once
#include <windows.h>

#include <stdint.h>

LRESULT CALLBACK ModuleWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
UINT_PTR StartTickTimer(int32_t frequency);

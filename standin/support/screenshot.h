// Pictures of the stand-in host's window as the display shows it (Xvfb under Wine).
#pragma once
#include <windows.h>

namespace standin {

// The screen area as a 24-bit BMP file.
bool SaveScreenArea(const char* bmpPath, RECT area);

// Opens the menu bar popup whose mnemonic is menuKey below its item, then presses Down and Right so
// that the popup's first item opens its own popup, and takes the picture while the menus are open.
bool CaptureWithMenuOpen(HWND window, char menuKey, const char* bmpPath);

}  // namespace standin

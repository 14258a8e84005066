// Pictures of the stand-in host's window as the display shows it (Xvfb under Wine).
#pragma once
#include <windows.h>

#include <stdint.h>

#include <vector>

namespace standin {

// The screen area as a 24-bit BMP file.
bool SaveScreenArea(const char* bmpPath, RECT area);

// The window's rectangle together with those of the shown windows it owns (a modal dialog over
// it, directly or through another owned window), within the screen.
RECT AreaWithOwnedWindows(HWND window);
// A picture of that area once the window and the windows it owns have painted what they had to:
// the main window with its modal dialog open in one picture. Works from any thread.
bool SaveWindowPicture(HWND window, const char* bmpPath);

// A picture that SaveScreenArea wrote, read back: width x height pixels, the top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;    // 0x00RRGGBB
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
// False for a file that is not an uncompressed 24-bit BMP.
bool ReadPicture(const char* bmpPath, Picture* picture);

// Opens the menu bar popup whose mnemonic is menuKeys[0] below its item, then presses Down and
// Right so that the popup's first item opens its own popup, types each further key of menuKeys,
// which opens the popup of the item with that mnemonic in the last popup open, and takes the
// picture while the menus are open.
bool CaptureWithMenuOpen(HWND window, const char* menuKeys, const char* bmpPath);

}  // namespace standin

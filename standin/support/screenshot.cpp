#include "screenshot.h"

#include <string.h>

namespace standin {
namespace {

constexpr UINT_PTR kCaptureTimer = 0x5C5C;
const char* capturePath;
bool captureSaved;

RECT PictureArea(HWND window)
{
    // The window; its popups open inside it.
    RECT area;
    GetWindowRect(window, &area);
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    IntersectRect(&area, &area, &screen);
    return area;
}

void CALLBACK CaptureAndCloseMenu(HWND window, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(window, timer);
    captureSaved = SaveScreenArea(capturePath, PictureArea(window));
    EndMenu();
}

}  // namespace

bool SaveScreenArea(const char* bmpPath, RECT area)
{
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info;
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;    // bottom-up, as BMP files store rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool saved = false;
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
        GdiFlush();
        SelectObject(memory, old);
        DWORD rowBytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
        DWORD imageBytes = rowBytes * static_cast<DWORD>(height);
        BITMAPFILEHEADER header;
        memset(&header, 0, sizeof header);
        header.bfType = 0x4D42;
        header.bfOffBits = sizeof header + sizeof info.bmiHeader;
        header.bfSize = header.bfOffBits + imageBytes;
        info.bmiHeader.biSizeImage = imageBytes;
        HANDLE file = CreateFileA(bmpPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            saved = WriteFile(file, &header, sizeof header, &written, nullptr) &&
                    WriteFile(file, &info.bmiHeader, sizeof info.bmiHeader, &written, nullptr) &&
                    WriteFile(file, bits, imageBytes, &written, nullptr) && written == imageBytes;
            CloseHandle(file);
        }
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return saved;
}

bool CaptureWithMenuOpen(HWND window, char menuKey, const char* bmpPath)
{
    // The menu bar item whose mnemonic is menuKey, and its popup.
    HMENU bar = GetMenu(window);
    int count = GetMenuItemCount(bar);
    int position = -1;
    for (int i = 0; i < count && position < 0; ++i) {
        char text[260] = "";
        GetMenuStringA(bar, i, text, sizeof text, MF_BYPOSITION);
        const char* mnemonic = strchr(text, '&');
        if (mnemonic && CharUpperA(reinterpret_cast<LPSTR>(static_cast<UINT_PTR>(
                            static_cast<unsigned char>(mnemonic[1])))) ==
                            CharUpperA(reinterpret_cast<LPSTR>(static_cast<UINT_PTR>(
                                static_cast<unsigned char>(menuKey)))))
            position = i;
    }
    HMENU popup = position >= 0 ? GetSubMenu(bar, position) : nullptr;
    RECT item;
    if (!popup || !GetMenuItemRect(window, bar, position, &item))
        return false;

    capturePath = bmpPath;
    captureSaved = false;
    SetForegroundWindow(window);
    HiliteMenuItem(window, bar, position, MF_BYPOSITION | MF_HILITE);
    // Queued now, handled by the menu loop once the popup is open: Down selects the popup's first
    // item, Right opens that item's own popup.
    PostMessageA(window, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(window, WM_KEYDOWN, VK_RIGHT, 0);
    SetTimer(window, kCaptureTimer, 800, CaptureAndCloseMenu);
    // The menu loop runs until the timer has taken the picture and closed the menus.
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN, item.left, item.bottom, 0, window, nullptr);
    KillTimer(window, kCaptureTimer);
    HiliteMenuItem(window, bar, position, MF_BYPOSITION | MF_UNHILITE);
    return captureSaved;
}

}  // namespace standin

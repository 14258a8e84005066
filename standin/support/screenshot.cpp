#include "screenshot.h"

#include <string.h>

namespace standin {
namespace {

constexpr UINT_PTR kCaptureTimer = 0x5C5C;
const char* capturePath;
bool captureSaved;

RECT ScreenRect()
{
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

RECT PictureArea(HWND window)
{
    // The window; its popups open inside it.
    RECT area;
    GetWindowRect(window, &area);
    RECT screen = ScreenRect();
    IntersectRect(&area, &area, &screen);
    return area;
}

void CALLBACK CaptureAndCloseMenu(HWND window, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(window, timer);
    captureSaved = SaveScreenArea(capturePath, PictureArea(window));
    EndMenu();
}

bool OwnedBy(HWND window, HWND owner)
{
    for (HWND up = GetWindow(window, GW_OWNER); up; up = GetWindow(up, GW_OWNER)) {
        if (up == owner)
            return true;
    }
    return false;
}

struct OwnedSearch {
    HWND owner;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectOwned(HWND window, LPARAM context)
{
    OwnedSearch& search = *reinterpret_cast<OwnedSearch*>(context);
    if (IsWindowVisible(window) && OwnedBy(window, search.owner))
        search.found.push_back(window);
    return TRUE;
}

// The window and the shown windows it owns, on its thread.
std::vector<HWND> WindowAndOwned(HWND window)
{
    OwnedSearch search = {window, {window}};
    EnumThreadWindows(GetWindowThreadProcessId(window, nullptr), CollectOwned,
                      reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

RECT AreaWithOwnedWindows(HWND window)
{
    RECT area = {0, 0, 0, 0};
    for (HWND shown : WindowAndOwned(window)) {
        RECT rect;
        if (GetWindowRect(shown, &rect))
            UnionRect(&area, &area, &rect);
    }
    RECT screen = ScreenRect();
    IntersectRect(&area, &area, &screen);
    return area;
}

bool SaveWindowPicture(HWND window, const char* bmpPath)
{
    // Every window painted anew, frames too (an active caption as it is now), through the
    // windows' own thread; then a wait that takes no message, in which the platform puts what
    // was drawn on the display.
    for (HWND shown : WindowAndOwned(window))
        RedrawWindow(shown, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 150, 0);
    return SaveScreenArea(bmpPath, AreaWithOwnedWindows(window));
}

bool ReadPicture(const char* bmpPath, Picture* picture)
{
    HANDLE file = CreateFileA(bmpPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BITMAPFILEHEADER header;
    BITMAPINFOHEADER info;
    DWORD read = 0;
    bool ok = ReadFile(file, &header, sizeof header, &read, nullptr) && read == sizeof header &&
              ReadFile(file, &info, sizeof info, &read, nullptr) && read == sizeof info &&
              header.bfType == 0x4D42 && info.biBitCount == 24 && info.biCompression == BI_RGB &&
              info.biWidth > 0 && info.biHeight > 0 && info.biWidth <= 16384 && info.biHeight <= 16384;
    std::vector<uint8_t> rows;
    DWORD rowBytes = 0;
    if (ok) {
        rowBytes = (static_cast<DWORD>(info.biWidth) * 3 + 3) & ~3u;
        rows.resize(static_cast<size_t>(rowBytes) * static_cast<size_t>(info.biHeight));
        ok = SetFilePointer(file, static_cast<LONG>(header.bfOffBits), nullptr, FILE_BEGIN) ==
                 header.bfOffBits &&
             ReadFile(file, rows.data(), static_cast<DWORD>(rows.size()), &read, nullptr) &&
             read == rows.size();
    }
    CloseHandle(file);
    if (!ok)
        return false;
    picture->width = info.biWidth;
    picture->height = info.biHeight;
    picture->pixels.assign(static_cast<size_t>(info.biWidth) * static_cast<size_t>(info.biHeight), 0);
    for (int y = 0; y < info.biHeight; ++y) {
        // Bottom-up rows, each pixel blue, green, red.
        const uint8_t* row = rows.data() + static_cast<size_t>(info.biHeight - 1 - y) * rowBytes;
        for (int x = 0; x < info.biWidth; ++x) {
            const uint8_t* p = row + x * 3;
            picture->pixels[static_cast<size_t>(y) * info.biWidth + x] =
                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
        }
    }
    return true;
}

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

bool CaptureWithMenuOpen(HWND window, const char* menuKeys, const char* bmpPath)
{
    // The menu bar item whose mnemonic is the first key, and its popup.
    char menuKey = menuKeys[0];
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
    // item, Right opens that item's own popup, and each further key, a mnemonic typed there, opens
    // the popup of its item.
    PostMessageA(window, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(window, WM_KEYDOWN, VK_RIGHT, 0);
    for (const char* key = menuKeys + 1; *key; ++key)
        PostMessageA(window, WM_CHAR, static_cast<unsigned char>(*key), 0);
    SetTimer(window, kCaptureTimer, 800, CaptureAndCloseMenu);
    // The menu loop runs until the timer has taken the picture and closed the menus.
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN, item.left, item.bottom, 0, window, nullptr);
    // EndMenu's WM_CANCELMODE may still wait, after the loop ended; left there it would close the
    // next menu at once.
    MSG cancel;
    while (PeekMessageA(&cancel, window, WM_CANCELMODE, WM_CANCELMODE, PM_REMOVE)) {
    }
    KillTimer(window, kCaptureTimer);
    HiliteMenuItem(window, bar, position, MF_BYPOSITION | MF_UNHILITE);
    return captureSaved;
}

}  // namespace standin

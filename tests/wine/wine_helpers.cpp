/*
 * Asks Windows for the running program's folder, a file's byte size and a window's current
 * procedure.
 */
#include "wine_helpers.h"

std::string ProgramFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    // Without any backslash, npos plus one wraps to 0, so the folder is empty.
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

uint64_t FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    // The high 32 bits, shifted up, join the low half into one 64-bit size.
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

WNDPROC WindowProcOf(HWND window)
{
    return reinterpret_cast<WNDPROC>(GetWindowLongA(window, GWL_WNDPROC));
}

/*
 * Reads and writes whole files through the Win32 file calls and expands relative paths; the three
 * functions share no state, and each closes its handle before it returns.
 */
#include "text_files.h"

#include <windows.h>

namespace standin {

std::string ReadFileText(const char* path)
{
    std::string text;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char buffer[4096];
    DWORD read = 0;
    // Stops at the first failed read or at the zero-byte read that marks the end of the file;
    // bytes read before a failure stay in the result.
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        text.append(buffer, read);
    CloseHandle(file);
    return text;
}

bool WriteFileText(const char* path, const std::string& text)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    // A short write counts as failure even when WriteFile itself succeeded.
    return ok && written == text.size();
}

std::string FullPath(const char* relative)
{
    char full[MAX_PATH * 2];
    DWORD length = GetFullPathNameA(relative, sizeof full, full, nullptr);
    // When the buffer is too small the call answers the size it needs, so a length not below the
    // buffer means the path did not fit.
    return length > 0 && length < sizeof full ? std::string(full) : std::string(relative);
}

}  // namespace standin

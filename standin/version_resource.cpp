/*
 * Makes a copy of the running executable whose version resource is replaced by a minimal one or
 * removed, then runs that copy. RunWithProductVersion names the copy in the temp directory and has
 * WriteProgramCopy copy and patch it through the resource update calls. It then starts the copy
 * with the same arguments minus --product-version and its value, waits for it and deletes it.
 */
#include "version_resource.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

// A minimal VS_VERSIONINFO block: the header, the key, and the fixed file information.
std::vector<uint8_t> VersionBlock(unsigned major, unsigned minor)
{
    const wchar_t key[] = L"VS_VERSION_INFO";
    // Six header bytes (total length, value length, type), then the key with its terminating null:
    // 6 + 32 = 38 bytes.
    std::vector<uint8_t> block(6 + sizeof key, 0);
    // Rounds up to a multiple of four so the fixed information starts aligned: 38 becomes 40.
    block.resize((block.size() + 3) & ~size_t(3));
    VS_FIXEDFILEINFO info;
    memset(&info, 0, sizeof info);
    info.dwSignature = 0xFEEF04BD;
    info.dwStrucVersion = 0x00010000;
    info.dwFileVersionMS = info.dwProductVersionMS = (major << 16) | minor;
    info.dwFileFlagsMask = VS_FFI_FILEFLAGSMASK;
    info.dwFileOS = VOS_NT_WINDOWS32;
    info.dwFileType = VFT_APP;
    size_t infoOffset = block.size();
    block.resize(infoOffset + sizeof info);
    memcpy(&block[infoOffset], &info, sizeof info);
    // The total length, 40 + 52 = 92, is known only now, so the header goes in last; type 0 marks
    // binary data, and the block has no string or variable children.
    uint16_t header[3] = {static_cast<uint16_t>(block.size()), sizeof info, 0};
    memcpy(&block[0], header, sizeof header);
    memcpy(&block[6], key, sizeof key);
    return block;
}

}  // namespace

bool WriteProgramCopy(const std::string& version, const std::string& copyPath)
{
    char self[MAX_PATH];
    if (!GetModuleFileNameA(nullptr, self, sizeof self) || !CopyFileA(self, copyPath.c_str(), FALSE))
        return false;
    HANDLE update = BeginUpdateResourceA(copyPath.c_str(), FALSE);
    if (!update)
        return false;
    // Whatever language the program's own resource was stored under, it goes.
    const WORD languages[] = {0, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)};
    // Null data with size 0 deletes the resource stored under that language.
    for (WORD language : languages)
        UpdateResourceA(update, RT_VERSION, MAKEINTRESOURCEA(1), language, nullptr, 0);
    // With "none" the copy keeps no version resource at all.
    if (version != "none") {
        unsigned major = 0, minor = 0;
        // Both numbers are needed: "10" alone fails, and the pending changes are discarded.
        if (sscanf(version.c_str(), "%u.%u", &major, &minor) != 2) {
            EndUpdateResourceA(update, TRUE);
            return false;
        }
        std::vector<uint8_t> block = VersionBlock(major, minor);
        if (!UpdateResourceA(update, RT_VERSION, MAKEINTRESOURCEA(1), languages[1], block.data(),
                             static_cast<DWORD>(block.size()))) {
            EndUpdateResourceA(update, TRUE);
            return false;
        }
    }
    // Nothing is written into the copy until this call.
    return EndUpdateResourceA(update, FALSE) != FALSE;
}

int RunWithProductVersion(const std::string& version, int argc, char** argv)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string copyPath = std::string(temp) + "standin-version-" + version + ".exe";
    if (!WriteProgramCopy(version, copyPath)) {
        fprintf(stderr, "standin: cannot write a copy with product version %s\n", version.c_str());
        return 2;
    }
    std::string commandLine = "\"" + copyPath + "\"";
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--product-version") == 0) {
            ++i;
            continue;
        }
        // Each remaining argument is passed in its own double quotes.
        commandLine += std::string(" \"") + argv[i] + "\"";
    }
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    if (!CreateProcessA(copyPath.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        fprintf(stderr, "standin: cannot start %s\n", copyPath.c_str());
        return 2;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 2;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Deleted only after the child has exited, since a running executable cannot be deleted.
    DeleteFileA(copyPath.c_str());
    return static_cast<int>(exitCode);
}

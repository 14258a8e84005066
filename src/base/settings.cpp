/*
 * Reads and writes the module's INI section through the Windows private profile functions. The
 * section name and the file path both come from CurrentModuleFiles, so SetModuleFiles must have
 * run first. Every write refuses an empty settings path and answers whether the profile call
 * succeeded. MakeCurrentDirPath joins the process's current directory with a relative path.
 */
#include "settings.h"

#include <windows.h>

#include "log.h"
#include "module_files.h"
#include "path_rule.h"
#include "text.h"
#include "value_parse.h"

namespace {

// Without a settings path every read gives its default and every write is skipped: an empty
// file name would make the profile functions fall back to a file in the Windows folder.
bool HaveSettingsFile()
{
    return CurrentModuleFiles().settingsPath[0] != '\0';
}

const char* Section()
{
    return CurrentModuleFiles().moduleName;
}

const char* SettingsFile()
{
    return CurrentModuleFiles().settingsPath;
}

}  // namespace

bool MakeCurrentDirPath(char* destination, size_t capacity, const char* relative)
{
    char currentDir[MAX_PATH];
    // GetCurrentDirectoryA answers 0 on failure, and the size it needs (terminator included) when
    // the buffer is too small, so a length of at least the buffer's size means it did not fit.
    DWORD length = GetCurrentDirectoryA(sizeof currentDir, currentDir);
    if (length == 0 || length >= sizeof currentDir) {
        // A zero capacity leaves no room even for the terminator, so the destination is left
        // untouched.
        if (capacity > 0)
            destination[0] = '\0';
        LogMessage("Cannot read the current directory for %s", relative);
        return false;
    }
    if (!JoinCurrentDirPath(destination, capacity, currentDir, relative)) {
        LogMessage("Path too long, not used: %s\\%s", currentDir, relative);
        return false;
    }
    return true;
}

bool WriteProfileHex(const char* key, uint32_t value)
{
    if (!HaveSettingsFile())
        return false;
    char text[16];
    // Only the low 16 bits are written, as at least four hex digits: 0x10005 gives "0005".
    FormatText(text, sizeof text, "%04x", static_cast<unsigned>(value & 0xFFFF));
    return WritePrivateProfileStringA(Section(), key, text, SettingsFile()) != FALSE;
}

bool WriteProfileBool(const char* key, bool value)
{
    if (!HaveSettingsFile())
        return false;
    return WritePrivateProfileStringA(Section(), key, value ? "1" : "0", SettingsFile()) != FALSE;
}

bool WriteProfileDecimal(const char* key, double value)
{
    if (!HaveSettingsFile())
        return false;
    char text[32];
    FormatShortestDecimal(text, sizeof text, value);
    return WritePrivateProfileStringA(Section(), key, text, SettingsFile()) != FALSE;
}

ValueReading ReadProfileValue(const char* key, char* read, char* value)
{
    read[0] = '\0';
    value[0] = '\0';
    if (!HaveSettingsFile())
        return ValueReading::Absent;
    // With an empty default, a missing key reads as the empty text, which then gives Absent below.
    GetPrivateProfileStringA(Section(), key, "", read, static_cast<DWORD>(kValueReadSize),
                             SettingsFile());
    // Forced here so the text is terminated even when the profile call filled the whole buffer.
    read[kValueReadSize - 1] = '\0';
    // A value longer than kValueSize can hold is reported as TooLong rather than cut.
    if (!ValueBeforeComment(read, kValueReadSize, value, kValueSize))
        return ValueReading::TooLong;
    return value[0] == '\0' ? ValueReading::Absent : ValueReading::Value;
}

bool ReadProfileText(const char* key, char* destination, size_t capacity)
{
    if (capacity == 0)
        return false;
    destination[0] = '\0';
    // Capacities above 0x7FFFFFFF are refused so that the DWORD cast below keeps the value.
    if (!HaveSettingsFile() || capacity > 0x7FFFFFFF)
        return false;
    GetPrivateProfileStringA(Section(), key, "", destination, static_cast<DWORD>(capacity),
                             SettingsFile());
    // The last character is set to the terminator in case the profile call filled the buffer.
    destination[capacity - 1] = '\0';
    return destination[0] != '\0';
}

bool WriteProfileText(const char* key, const char* value)
{
    // The empty-path check is done by WriteProfileTextTo, which refuses an empty file name just as
    // HaveSettingsFile would.
    return WriteProfileTextTo(SettingsFile(), Section(), key, value);
}

bool WriteProfileTextTo(const char* file, const char* section, const char* key, const char* value)
{
    // An empty file name would make the profile functions write a file in the Windows folder.
    if (!file || file[0] == '\0')
        return false;
    char text[kProfileWriteSize];
    // QuoteSettingValue fails when the quoted text does not fit in kProfileWriteSize, and then
    // nothing is written.
    if (!QuoteSettingValue(text, sizeof text, value))
        return false;
    return WritePrivateProfileStringA(section, key, text, file) != FALSE;
}

double ReadProfileDouble(const char* file, const char* section, const char* key,
                         double defaultValue)
{
    if (file[0] == '\0')
        return defaultValue;
    char text[kValueReadSize];
    GetPrivateProfileStringA(section, key, "", text, sizeof text, file);
    text[sizeof text - 1] = '\0';
    double value = ParseDecimalValue(text);
    // A zero result stands for missing, empty and unparsable text alike, so an explicit "0" also
    // gives defaultValue.
    return value == 0.0 ? defaultValue : value;
}

#include "own_files.h"

#include <share.h>
#include <stdio.h>

#include "../base/log.h"
#include "../base/module_files.h"
#include "../base/path_rule.h"
#include "../base/settings.h"
#include "../base/text.h"
#include "frame_settings.h"

namespace {

// Builds "modules\<name><extension>" under the current directory; empty when it does not fit.
void BuildModuleFilePath(char* destination, const char* moduleName, const char* extension)
{
    char relative[kPathSize];
    if (!FormatText(relative, sizeof relative, "modules\\%s%s", moduleName, extension)) {
        destination[0] = '\0';
        LogMessage("Path too long, not used: modules\\%s%s", moduleName, extension);
        return;
    }
    MakeCurrentDirPath(destination, kPathSize, relative);
}

}  // namespace

// The module is named after its own file; its settings file and log lie in "modules" under the
// current directory.
void NameModuleFiles(HINSTANCE instance)
{
    char modulePath[kPathSize];
    DWORD length = GetModuleFileNameA(instance, modulePath, sizeof modulePath);
    bool pathComplete = length > 0 && length < sizeof modulePath;
    // A failed call promises nothing about the buffer: the module then has the empty name.
    modulePath[length == 0 ? 0 : pathComplete ? length : sizeof modulePath - 1] = '\0';
    char moduleName[kPathSize];
    ModuleNameFromPath(moduleName, sizeof moduleName, modulePath);

    // A cut module path would name other files: then the module runs without settings and log.
    char logPath[kPathSize] = "";
    char settingsPath[kPathSize] = "";
    if (pathComplete) {
        BuildModuleFilePath(logPath, moduleName, ".log");
        BuildModuleFilePath(settingsPath, moduleName, ".ini");
    }
    SetModuleFiles(moduleName, settingsPath, logPath);
}

void OpenLog()
{
    const ModuleFiles& files = CurrentModuleFiles();
    if (files.settingsPath[0] == '\0' || files.logPath[0] == '\0')
        return;
    if (!ReadLoggingSetting())
        return;
    // Created anew, bytes written unchanged; while the module runs, a viewer may read it (the pilot
    // reads the log while flying), nobody else may write it.
    FILE* stream = _fsopen(files.logPath, "wb", _SH_DENYWR);
    if (!stream)
        return;
    // A buffer of the module's own, so the stream allocates nothing while the simulator runs.
    static char logBuffer[1024];
    setvbuf(stream, logBuffer, _IOFBF, sizeof logBuffer);
    SetLogStream(stream);
}

void CloseLog()
{
    if (FILE* log = CurrentModuleFiles().logStream) {
        SetLogStream(nullptr);
        fclose(log);
    }
}

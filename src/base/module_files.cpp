/*
 * One process-wide ModuleFiles record: SetModuleFiles and SetLogStream fill it, and
 * CurrentModuleFiles returns a reference to it, so readers see later changes.
 */
#include "module_files.h"

#include "text.h"

namespace {
ModuleFiles moduleFiles;
}

const ModuleFiles& CurrentModuleFiles()
{
    return moduleFiles;
}

void SetModuleFiles(const char* moduleName, const char* settingsPath, const char* logPath)
{
    CopyText(moduleFiles.moduleName, sizeof moduleFiles.moduleName, moduleName);
    CopyText(moduleFiles.settingsPath, sizeof moduleFiles.settingsPath, settingsPath);
    CopyText(moduleFiles.logPath, sizeof moduleFiles.logPath, logPath);
}

void SetLogStream(FILE* stream)
{
    moduleFiles.logStream = stream;
}

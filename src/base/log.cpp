#include "log.h"

#include <stdarg.h>
#include <stdio.h>

#include "module_files.h"

void LogMessage(const char* format, ...)
{
    const ModuleFiles& files = CurrentModuleFiles();
    FILE* stream = files.logStream;
    if (!stream)
        return;
    // Stream errors are ignored: a full disk must not disturb the simulator.
    fputs(files.moduleName, stream);
    fputc(':', stream);
    va_list arguments;
    va_start(arguments, format);
    vfprintf(stream, format, arguments);
    va_end(arguments);
    fputs("\r\n", stream);
    fflush(stream);
}

#include "log.h"

#include <stdarg.h>
#include <stdio.h>

#include "module_state.h"

void LogMessage(const char* format, ...)
{
    FILE* stream = moduleState.logStream;
    if (!stream)
        return;
    // Stream errors are ignored: a full disk must not disturb the simulator.
    fputs(moduleState.moduleName, stream);
    fputc(':', stream);
    va_list arguments;
    va_start(arguments, format);
    vfprintf(stream, format, arguments);
    va_end(arguments);
    fputs("\r\n", stream);
    fflush(stream);
}

/*
 * Builds full paths from the current directory and a relative path, and takes the module's name
 * from its file path.
 */
#include "path_rule.h"

#include <string.h>

#include "text.h"

bool JoinCurrentDirPath(char* destination, size_t capacity, const char* currentDir,
                        const char* relative)
{
    if (capacity == 0)
        return false;
    bool fits = CopyText(destination, capacity, currentDir);
    // No separator is added before an empty relative path or one with its own leading backslash,
    // so "C:\Sim" and "\x.ini" give "C:\Sim\x.ini".
    if (fits && relative[0] != '\0' && relative[0] != '\\')
        fits = AppendText(destination, capacity, "\\");
    if (fits)
        fits = AppendText(destination, capacity, relative);
    // A partly copied path is wiped here.
    if (!fits)
        destination[0] = '\0';
    return fits;
}

void ModuleNameFromPath(char* destination, size_t capacity, const char* modulePath)
{
    const char* name = strrchr(modulePath, '\\');
    name = name ? name + 1 : modulePath;
    CopyText(destination, capacity, name);
    char* dot = strrchr(destination, '.');
    if (dot)
        *dot = '\0';
}

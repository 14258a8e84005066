// How the module turns a path relative to the simulator's folder into a full path.
#pragma once
#include <stddef.h>

// currentDir, then "\" unless relative is empty or starts with "\", then relative; nothing is
// normalised. False when the result does not fit in capacity characters (terminator included);
// the destination then holds the empty text, never a cut path that could name another file.
bool JoinCurrentDirPath(char* destination, size_t capacity, const char* currentDir,
                        const char* relative);

// The module's name from its file path: the text after the last backslash, cut at the last dot
// of that text (all of it when it has no dot). "C:\Sim\modules\varimond.dll" gives "varimond".
void ModuleNameFromPath(char* destination, size_t capacity, const char* modulePath);

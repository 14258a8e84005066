// Bounded text helpers. Every name, path and message of the module lives in a fixed buffer;
// these never write past the capacity they are given and always leave a terminated text.
// Each answers false when the text did not fit (the buffer then holds a cut text, which callers
// that build file paths must not use).
#pragma once
#include <stddef.h>

bool CopyText(char* destination, size_t capacity, const char* source);
bool AppendText(char* destination, size_t capacity, const char* suffix);
bool FormatText(char* destination, size_t capacity, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Length of a text that may lack a terminator, looking at no more than limit characters.
size_t BoundedLength(const char* text, size_t limit);

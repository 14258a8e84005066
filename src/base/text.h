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

// A text as a value of the settings file keeps it: control characters (which would end the file's
// line and start a key of their own) as '?', and no blanks around it (the file gives none back).
// False when it did not fit (the destination then holds it cut).
bool CopySettingValue(char* destination, size_t capacity, const char* source);

// A text kept whole on one line of the settings file: control characters (which would end the
// line) as '?', blanks kept. False when it did not fit (the destination then holds it cut).
bool CopyOneLineText(char* destination, size_t capacity, const char* source);

// A value as the settings file must hold it so that reading it gives the value back: the profile
// functions drop the blanks around a value and then one pair of quotes (double or single) around
// it, so a value with blanks at either end, or with such a pair, is put in double quotes. False
// when it did not fit (the destination then holds the empty text).
bool QuoteSettingValue(char* destination, size_t capacity, const char* value);

// ASCII letters in lower case, every other character as it is; two texts that differ only in the
// case of ASCII letters.
char LowerAscii(char c);
bool EqualIgnoringAsciiCase(const char* a, const char* b);

// Length of a text that may lack a terminator, looking at no more than limit characters.
size_t BoundedLength(const char* text, size_t limit);

/*
 * Bounded copying, appending and formatting into fixed buffers, each answering whether the whole
 * text fit and always leaving it terminated. CopySettingValue and CopyOneLineText build on
 * CopyText and then turn control characters into '?'. QuoteSettingValue chooses between a quoted
 * FormatText and a plain CopyText. EqualIgnoringAsciiCase compares through LowerAscii.
 */
#include "text.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

size_t BoundedLength(const char* text, size_t limit)
{
    size_t length = 0;
    // Stopping at limit means an unterminated text answers limit, which callers read as "did not
    // fit".
    while (length < limit && text[length] != '\0')
        ++length;
    return length;
}

bool CopyText(char* destination, size_t capacity, const char* source)
{
    if (capacity == 0)
        return false;
    size_t length = BoundedLength(source, capacity);
    // Example: capacity 4 and source "abcd" give length 4, so fits is false and "abc" is kept.
    bool fits = length < capacity;
    if (!fits)
        length = capacity - 1;
    memcpy(destination, source, length);
    destination[length] = '\0';
    return fits;
}

bool AppendText(char* destination, size_t capacity, const char* suffix)
{
    size_t used = BoundedLength(destination, capacity);
    // used equal to capacity means no terminator within the buffer, so there is nowhere to append.
    if (used >= capacity)
        return false;
    return CopyText(destination + used, capacity - used, suffix);
}

bool FormatText(char* destination, size_t capacity, const char* format, ...)
{
    if (capacity == 0)
        return false;
    va_list arguments;
    va_start(arguments, format);
    int written = vsnprintf(destination, capacity, format, arguments);
    va_end(arguments);
    // Some C runtimes leave a cut text unterminated; terminate it here in every case.
    destination[capacity - 1] = '\0';
    // vsnprintf answers the length the whole text needs, or a negative number on error, so a
    // length equal to capacity means the text was cut.
    return written >= 0 && static_cast<size_t>(written) < capacity;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void ReplaceControlCharacters(char* text)
{
    for (; *text != '\0'; ++text) {
        unsigned char code = static_cast<unsigned char>(*text);
        if (code < 0x20 || code == 0x7F)
            *text = '?';
    }
}

}  // namespace

bool CopySettingValue(char* destination, size_t capacity, const char* source)
{
    while (IsBlank(*source))
        ++source;
    bool fits = CopyText(destination, capacity, source);
    size_t length = strlen(destination);
    // The trailing blanks are trimmed after the copy, so a cut text also loses any blanks at its
    // cut end.
    while (length > 0 && IsBlank(destination[length - 1]))
        destination[--length] = '\0';
    ReplaceControlCharacters(destination);
    return fits;
}

bool CopyOneLineText(char* destination, size_t capacity, const char* source)
{
    bool fits = CopyText(destination, capacity, source);
    ReplaceControlCharacters(destination);
    return fits;
}

bool QuoteSettingValue(char* destination, size_t capacity, const char* value)
{
    if (capacity == 0)
        return false;
    size_t length = strlen(value);
    // Example: the value 'x' (length 3, starting and ending with a single quote) is written as
    // "'x'", so a read drops only the outer pair.
    bool quoted = length >= 2 && (value[0] == '"' || value[0] == '\'') && value[length - 1] == value[0];
    bool blankAtAnEnd = length > 0 && (IsBlank(value[0]) || IsBlank(value[length - 1]));
    bool fits = quoted || blankAtAnEnd ? FormatText(destination, capacity, "\"%s\"", value)
                                       : CopyText(destination, capacity, value);
    if (!fits)
        destination[0] = '\0';
    return fits;
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(const char* a, const char* b)
{
    for (; *a != '\0' && LowerAscii(*a) == LowerAscii(*b); ++a, ++b) {
    }
    // The loop stops at a's end or at the first difference, so this last comparison also tells
    // whether b ended at the same place.
    return LowerAscii(*a) == LowerAscii(*b);
}

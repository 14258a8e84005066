#include "value_parse.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

// Decimal texts become doubles by fast_float (Debian's libfast-float-dev, header-only: the parser
// libstdc++'s own from_chars is built on, fuzzed upstream); only the grammar around it is ours.
// For a double it adds about 28 KB to a module and imports memmove and memset, nothing else.
// libstdc++'s std::from_chars and std::to_chars are no option: with this toolchain (i686 MinGW-w64,
// posix threads, static runtime, no exceptions) they pull in the exception runtime with its pool
// allocated at load and about 40 winpthreads imports, GetTickCount64 among them (Windows XP lacks
// it); std::from_chars alone adds about 190 KB, with std::to_chars about 375 KB.
#include <fast_float/fast_float.h>

#include "text.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text between begin and end without the blanks around it.
void TrimBlanks(const char*& begin, const char*& end)
{
    while (begin < end && IsBlank(*begin))
        ++begin;
    while (end > begin && IsBlank(end[-1]))
        --end;
}

void TrimText(const char* text, const char** begin, const char** end)
{
    *begin = text;
    *end = text + strlen(text);
    TrimBlanks(*begin, *end);
}

// The number that begins at p, up to end: an optional sign, then digits with an optional '.' and
// fraction (in the scientific format also an exponent), converted by fast_float: the double nearest
// the number written, however many digits it has (ties to even), an infinity past the largest.
// Returns where the number ends, or null when no number begins at p; the value is written only for
// a number. What fast_float's formats do not say is said here: it refuses '+' and reads '-', so
// the sign is ours; it reads "inf", "nan" and "nan(...)" in every format, so a digit, or a '.' and
// a digit, must come first.
const char* ReadDecimal(const char* p, const char* end, fast_float::chars_format format,
                        double* value)
{
    bool negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    if (p == end || !(IsDigit(p[0]) || (p[0] == '.' && end - p > 1 && IsDigit(p[1]))))
        return nullptr;
    double magnitude = 0.0;
    fast_float::from_chars_result read = fast_float::from_chars(p, end, magnitude, format);
    if (read.ec != std::errc())
        return nullptr;
    *value = negative ? -magnitude : magnitude;
    return read.ptr;
}

}  // namespace

double ParseDecimalValue(const char* text)
{
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    double value = 0.0;
    ReadDecimal(p, p + strlen(p), fast_float::chars_format::general, &value);
    return value;
}

bool ParseStrictDecimal(const char* text, DecimalSign sign, double* value)
{
    const char* begin;
    const char* end;
    TrimText(text, &begin, &end);
    if (sign == DecimalSign::Refused && begin < end && (*begin == '+' || *begin == '-'))
        return false;
    // The fixed format reads no exponent, but stops before an 'e' (or an 'x', or a second '.') and
    // reports a number: the number must end where the text does.
    double read = 0.0;
    if (ReadDecimal(begin, end, fast_float::chars_format::fixed, &read) != end || isinf(read))
        return false;
    *value = read;
    return true;
}

namespace {

// Whether the text from begin to end is the word, in any case.
bool IsWord(const char* begin, const char* end, const char* word)
{
    for (; begin < end && *word != '\0'; ++begin, ++word) {
        if (LowerAscii(*begin) != *word)
            return false;
    }
    return begin == end && *word == '\0';
}

}  // namespace

bool ParseSwitch(const char* text, bool* on)
{
    const char* begin = text;
    while (IsBlank(*begin))
        ++begin;
    const char* end = begin;
    while (*end != '\0')
        ++end;
    while (end > begin && IsBlank(end[-1]))
        --end;
    if (IsWord(begin, end, "yes") || IsWord(begin, end, "on") || IsWord(begin, end, "true")) {
        *on = true;
        return true;
    }
    if (IsWord(begin, end, "no") || IsWord(begin, end, "off") || IsWord(begin, end, "false")) {
        *on = false;
        return true;
    }
    const char* p = begin;
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    if (p == end)
        return false;
    bool nonzero = false;
    for (; p < end; ++p) {
        if (!IsDigit(*p))
            return false;
        nonzero = nonzero || *p != '0';
    }
    *on = nonzero;
    return true;
}

namespace {

bool IsCommentBlank(char c) { return c == ' ' || c == '\t'; }

// The text between begin and end without the blanks around it into value; false, with the value
// empty, when that does not fit.
bool KeepValue(const char* begin, const char* end, char* value, size_t valueCapacity)
{
    TrimBlanks(begin, end);
    size_t size = static_cast<size_t>(end - begin);
    if (size >= valueCapacity)
        return false;
    memcpy(value, begin, size);
    value[size] = '\0';
    return true;
}

}  // namespace

bool ValueBeforeComment(const char* read, size_t readCapacity, char* value, size_t valueCapacity)
{
    if (valueCapacity == 0)
        return false;
    value[0] = '\0';
    size_t length = BoundedLength(read, readCapacity);
    const char* begin = read;
    const char* end = read + length;
    while (begin < end && IsBlank(*begin))
        ++begin;
    // The comment: a ';' with a blank before it, after the value's first character.
    const char* comment = nullptr;
    for (const char* p = begin + 1; p < end && !comment; ++p) {
        if (*p == ';' && IsCommentBlank(p[-1]))
            comment = p;
    }
    if (comment)
        end = comment;
    else if (readCapacity > 0 && length >= readCapacity - 1)
        return false;    // the read filled its buffer: the value may go on past it
    return KeepValue(begin, end, value, valueCapacity);
}

bool ValueWithoutComment(const char* text, char* value, size_t valueCapacity)
{
    if (valueCapacity == 0)
        return false;
    value[0] = '\0';
    return KeepValue(text, text + strlen(text), value, valueCapacity);
}

ButtonValue ParseButtonValue(const char* text, uint16_t* code)
{
    const char* begin;
    const char* end;
    TrimText(text, &begin, &end);
    if (IsWord(begin, end, "none") || IsWord(begin, end, "off") || IsWord(begin, end, "no") ||
        IsWord(begin, end, "-1"))
        return ButtonValueNone;
    const char* digits = begin;
    if (end - digits > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits += 2;
    long count = end - digits;
    if (count < 1 || count > 4)
        return ButtonValueRefused;
    uint32_t value = 0;
    for (const char* p = digits; p < end; ++p) {
        int digit = HexDigit(*p);
        if (digit < 0)
            return ButtonValueRefused;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    if (value == 0xFFFF)
        return ButtonValueNone;
    if ((value & 0xFF) >= kStickInputCodes)
        return ButtonValueNotOnAStick;
    *code = static_cast<uint16_t>(value);
    return ButtonValueCode;
}

namespace {

// A magnitude with its sign, at the nearer end of the 32-bit range when outside it.
int32_t SaturatedInt32(bool negative, uint64_t magnitude)
{
    if (negative)
        return magnitude > uint64_t(INT32_MAX) ? INT32_MIN
                                               : static_cast<int32_t>(-static_cast<int64_t>(magnitude));
    return magnitude > uint64_t(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(magnitude);
}

// The magnitude with one more digit, held just past the 32-bit range so that no digit string
// overflows it.
uint64_t WithDigit(uint64_t magnitude, uint32_t base, int digit)
{
    const uint64_t ceiling = uint64_t(INT32_MAX) + 2;
    magnitude = magnitude * base + static_cast<uint64_t>(digit);
    return magnitude > ceiling ? ceiling : magnitude;
}

}  // namespace

bool ParseWholeNumber(const char* text, int32_t* value)
{
    const char* begin;
    const char* end;
    TrimText(text, &begin, &end);
    bool negative = begin < end && *begin == '-';
    if (begin < end && (*begin == '+' || *begin == '-'))
        ++begin;
    if (begin == end)
        return false;
    uint64_t magnitude = 0;
    for (const char* p = begin; p < end; ++p) {
        if (!IsDigit(*p))
            return false;
        magnitude = WithDigit(magnitude, 10, *p - '0');
    }
    *value = SaturatedInt32(negative, magnitude);
    return true;
}

int32_t LeadingIntegerValue(const char* text)
{
    // What the profile function sees: its 30-character buffer.
    const char* end = text + BoundedLength(text, 29);
    const char* p = text;
    while (p < end && static_cast<unsigned char>(*p) <= ' ')
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    // Its number reader takes a base from a prefix in lower case: 0b, 0o or 0x; ten otherwise.
    uint32_t base = 10;
    if (end - p >= 2 && p[0] == '0') {
        base = p[1] == 'b' ? 2 : p[1] == 'o' ? 8 : p[1] == 'x' ? 16 : 10;
        if (base != 10)
            p += 2;
    }
    uint64_t magnitude = 0;
    for (; p < end; ++p) {
        int digit = IsDigit(*p) ? *p - '0' : HexDigit(*p) >= 0 ? HexDigit(*p) : -1;
        if (digit < 0 || static_cast<uint32_t>(digit) >= base)
            break;
        magnitude = WithDigit(magnitude, base, digit);
    }
    return SaturatedInt32(negative, magnitude);
}

// msvcrt's printf, which the module imports anyway, costs it nothing; a shortest-digits library
// (dragonbox, Debian's libdragonbox-dev) would add 7 KB (its compact table) to 15 KB.
void FormatShortestDecimal(char* text, size_t capacity, double value)
{
    if (capacity == 0)
        return;
    for (int precision = 1; precision <= 17; ++precision) {
        snprintf(text, capacity, "%.*g", precision, value);
        text[capacity - 1] = '\0';
        if (!strchr(text, 'e') && !strchr(text, 'E') && ParseDecimalValue(text) == value)
            return;
    }
    snprintf(text, capacity, "%.17g", value);
    text[capacity - 1] = '\0';
}

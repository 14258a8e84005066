#include "value_parse.h"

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

struct Mantissa {
    uint64_t value = 0;
    int significantDigits = 0;
};

// Adds a decimal digit while the mantissa holds fewer than 19 significant ones (leading zeros do
// not count); false when the digit did not fit.
bool KeepDigit(Mantissa& mantissa, char digit)
{
    if (mantissa.significantDigits >= 19)
        return false;
    mantissa.value = mantissa.value * 10 + static_cast<uint64_t>(digit - '0');
    if (mantissa.value != 0)
        ++mantissa.significantDigits;
    return true;
}

// Leading blanks and an optional sign, as both number forms begin.
const char* SkipBlanksAndSign(const char* p, bool* negative)
{
    while (IsBlank(*p))
        ++p;
    *negative = (*p == '-');
    if (*p == '+' || *p == '-')
        ++p;
    return p;
}

// Powers of ten up to 10^22 are exact doubles: a mantissa below 2^53 scaled by one of them
// is correctly rounded.
const double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double ScaleByPowerOfTen(double value, long exponent)
{
    while (exponent > 22 && value != 0.0 && value < 1e308) {
        value *= 1e22;
        exponent -= 22;
    }
    while (exponent < -22 && value != 0.0) {
        value /= 1e22;
        exponent += 22;
    }
    if (exponent > 22)
        return value * 1e22;    // stays infinite or zero from here
    if (exponent >= 0)
        return value * kExactPowersOfTen[exponent];
    if (exponent >= -22)
        return value / kExactPowersOfTen[-exponent];
    return value / 1e22;
}

}  // namespace

int32_t ParseHexValue(const char* text)
{
    bool negative;
    const char* p = SkipBlanksAndSign(text, &negative);
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && HexDigit(p[2]) >= 0)
        p += 2;
    // Accumulate the magnitude with a ceiling just past the 32-bit range, so that a long
    // digit string cannot overflow the accumulator.
    const uint64_t ceiling = 0x80000000ull;
    uint64_t magnitude = 0;
    for (int digit; (digit = HexDigit(*p)) >= 0; ++p) {
        magnitude = magnitude * 16 + static_cast<uint64_t>(digit);
        if (magnitude > ceiling)
            magnitude = ceiling + 1;
    }
    if (negative)
        return magnitude >= ceiling ? INT32_MIN : -static_cast<int32_t>(magnitude);
    return magnitude >= ceiling ? INT32_MAX : static_cast<int32_t>(magnitude);
}

double ParseDecimalValue(const char* text)
{
    bool negative;
    const char* p = SkipBlanksAndSign(text, &negative);
    // Up to 19 significant digits are kept exactly; further ones only move the exponent.
    Mantissa mantissa;
    long exponent = 0;
    bool anyDigit = false;
    for (; IsDigit(*p); ++p) {
        anyDigit = true;
        if (!KeepDigit(mantissa, *p))
            ++exponent;    // a digit of the integer part that did not fit still counts
    }
    if (*p == '.') {
        for (++p; IsDigit(*p); ++p) {
            anyDigit = true;
            if (KeepDigit(mantissa, *p))
                --exponent;
        }
    }
    if (!anyDigit)
        return 0.0;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        bool negativeExponent = false;
        if (*q == '+' || *q == '-') {
            negativeExponent = (*q == '-');
            ++q;
        }
        if (IsDigit(*q)) {
            long written = 0;
            for (; IsDigit(*q); ++q) {
                if (written < 100000)
                    written = written * 10 + (*q - '0');
            }
            exponent += negativeExponent ? -written : written;
        }
    }
    double value = ScaleByPowerOfTen(static_cast<double>(mantissa.value), exponent);
    return negative ? -value : value;
}

bool ParsePlainDecimal(const char* text, double* value)
{
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    const char* start = p;
    int digits = 0, points = 0;
    for (; IsDigit(*p) || *p == '.'; ++p) {
        if (*p == '.')
            ++points;
        else
            ++digits;
    }
    while (IsBlank(*p))
        ++p;
    if (*p != '\0' || digits == 0 || points > 1)
        return false;
    // Digits around at most one point are all the decimal parser reads of it: it stops at the
    // blanks.
    *value = ParseDecimalValue(start);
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

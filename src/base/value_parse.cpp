#include "value_parse.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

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

// A mantissa of at most 2^53 scaled by a power of ten of at most 10^22, both exact doubles: one
// operation, correctly rounded.
double ScaleByPowerOfTen(double value, long exponent)
{
    return exponent >= 0 ? value * kExactPowersOfTen[exponent] : value / kExactPowersOfTen[-exponent];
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

namespace {

// The digits of a decimal number as a fixed record: d[0..count) are its significant digits (the
// first nonzero), and the number is 0.d[0]d[1]... times 10^point. Digits past the record's size
// only leave `truncated` set. 800 digits are more than any tie between two doubles needs (the
// longest is 767 significant digits), so the rounding made from them is exact.
struct DecimalDigits {
    static constexpr int kSize = 800;
    uint8_t d[kSize + 24];    // room for the digits a left shift adds before they are cut
    int count = 0;
    long point = 0;
    bool truncated = false;
};

void TrimZeros(DecimalDigits& a)
{
    while (a.count > 0 && a.d[a.count - 1] == 0)
        --a.count;
    if (a.count == 0)
        a.point = 0;
}

// Keeps at most kSize digits; a nonzero one dropped marks the record truncated.
void CapDigits(DecimalDigits& a)
{
    for (int i = DecimalDigits::kSize; i < a.count; ++i) {
        if (a.d[i] != 0)
            a.truncated = true;
    }
    if (a.count > DecimalDigits::kSize)
        a.count = DecimalDigits::kSize;
}

// Multiplies by 2^k (k <= 60), from the last digit to the first.
void ShiftLeft(DecimalDigits& a, unsigned k)
{
    // 2^k has at most floor(k * log10(2)) + 1 digits: 0.31 > log10(2) bounds it.
    int added = static_cast<int>(k * 31 / 100) + 1;
    int write = a.count + added;
    uint64_t carry = 0;
    for (int read = a.count - 1; read >= 0; --read) {
        carry += static_cast<uint64_t>(a.d[read]) << k;
        uint64_t quotient = carry / 10;
        a.d[--write] = static_cast<uint8_t>(carry - 10 * quotient);
        carry = quotient;
    }
    while (carry > 0) {
        uint64_t quotient = carry / 10;
        a.d[--write] = static_cast<uint8_t>(carry - 10 * quotient);
        carry = quotient;
    }
    // `write` is how many of the digits reserved in front were not needed.
    int total = a.count + added - write;
    for (int i = 0; i < total; ++i)
        a.d[i] = a.d[i + write];
    a.count = total;
    a.point += added - write;
    CapDigits(a);
    TrimZeros(a);
}

// Divides by 2^k (k <= 60), from the first digit to the last; digits past kSize are dropped.
void ShiftRight(DecimalDigits& a, unsigned k)
{
    int read = 0, write = 0;
    uint64_t n = 0;
    for (; (n >> k) == 0; ++read) {
        if (read >= a.count) {
            if (n == 0) {
                a.count = 0;
                a.point = 0;
                return;
            }
            while ((n >> k) == 0) {
                n *= 10;
                ++read;
            }
            break;
        }
        n = n * 10 + a.d[read];
    }
    a.point -= read - 1;
    const uint64_t mask = (uint64_t(1) << k) - 1;
    for (; read < a.count; ++read) {
        uint64_t digit = n >> k;
        n &= mask;
        a.d[write++] = static_cast<uint8_t>(digit);
        n = n * 10 + a.d[read];
    }
    while (n > 0) {
        uint64_t digit = n >> k;
        n &= mask;
        if (write < DecimalDigits::kSize)
            a.d[write++] = static_cast<uint8_t>(digit);
        else if (digit > 0)
            a.truncated = true;
        n *= 10;
    }
    a.count = write;
    TrimZeros(a);
}

void Shift(DecimalDigits& a, int k)
{
    const int kMostAtOnce = 60;
    if (a.count == 0)
        return;
    for (; k > kMostAtOnce; k -= kMostAtOnce)
        ShiftLeft(a, kMostAtOnce);
    if (k > 0)
        ShiftLeft(a, static_cast<unsigned>(k));
    for (; k < -kMostAtOnce; k += kMostAtOnce)
        ShiftRight(a, kMostAtOnce);
    if (k < 0)
        ShiftRight(a, static_cast<unsigned>(-k));
}

// Whether the integer part rounds up at digit `at`: above a half, or a half exactly with an odd
// last kept digit (ties to even), a half with digits cut off behind it being above.
bool RoundsUp(const DecimalDigits& a, long at)
{
    if (at < 0 || at >= a.count)
        return false;
    if (a.d[at] == 5 && at + 1 == a.count) {
        if (a.truncated)
            return true;
        return at > 0 && a.d[at - 1] % 2 != 0;
    }
    return a.d[at] >= 5;
}

uint64_t RoundedInteger(const DecimalDigits& a)
{
    if (a.point > 20)
        return UINT64_MAX;
    uint64_t n = 0;
    long i = 0;
    for (; i < a.point && i < a.count; ++i)
        n = n * 10 + a.d[i];
    for (; i < a.point; ++i)
        n *= 10;
    if (RoundsUp(a, a.point))
        ++n;
    return n;
}

// The double nearest the digits, by binary shifts of the decimal number itself: exact for any
// count of digits (the way strtod's slow path works).
double NearestDouble(DecimalDigits& a)
{
    const int kMantissaBits = 52, kBias = -1023;
    const int kMaxExponent = 2047;
    if (a.count == 0)
        return 0.0;
    if (a.point > 310)
        return HUGE_VAL;
    if (a.point < -330)
        return 0.0;
    // Powers of two that move the point by at least as many decimal places as their index.
    static const int kPowers[] = {1, 3, 6, 9, 13, 16, 19, 23, 26};
    const int kPowerCount = sizeof kPowers / sizeof kPowers[0];
    int exponent = 0;
    while (a.point > 0) {
        int n = a.point >= kPowerCount ? 27 : kPowers[a.point];
        Shift(a, -n);
        exponent += n;
    }
    while (a.point < 0 || (a.point == 0 && a.d[0] < 5)) {
        int n = -a.point >= kPowerCount ? 27 : kPowers[-a.point];
        Shift(a, n);
        exponent -= n;
    }
    // Now in [0.5, 1); a double's mantissa is in [1, 2).
    --exponent;
    if (exponent < kBias + 1) {
        int n = kBias + 1 - exponent;
        Shift(a, -n);
        exponent += n;
    }
    if (exponent - kBias >= kMaxExponent)
        return HUGE_VAL;
    Shift(a, 1 + kMantissaBits);
    uint64_t mantissa = RoundedInteger(a);
    if (mantissa == (uint64_t(2) << kMantissaBits)) {
        mantissa >>= 1;
        ++exponent;
        if (exponent - kBias >= kMaxExponent)
            return HUGE_VAL;
    }
    if ((mantissa & (uint64_t(1) << kMantissaBits)) == 0)
        exponent = kBias;    // a subnormal number
    uint64_t bits = (mantissa & ((uint64_t(1) << kMantissaBits) - 1)) |
                    (static_cast<uint64_t>((exponent - kBias) & kMaxExponent) << kMantissaBits);
    double value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

double ParseDecimalValue(const char* text)
{
    bool negative;
    const char* p = SkipBlanksAndSign(text, &negative);
    // Up to 19 significant digits in one integer for the quick way; every digit in the record.
    Mantissa mantissa;
    long exponent = 0;
    bool anyDigit = false, allKept = true;
    DecimalDigits digits;
    for (; IsDigit(*p); ++p) {
        anyDigit = true;
        if (!KeepDigit(mantissa, *p)) {
            ++exponent;    // a digit of the integer part that did not fit still counts
            allKept = false;
        }
        if (digits.count > 0 || *p != '0') {
            if (digits.count < DecimalDigits::kSize)
                digits.d[digits.count++] = static_cast<uint8_t>(*p - '0');
            else if (*p != '0')
                digits.truncated = true;
            ++digits.point;
        }
    }
    if (*p == '.') {
        for (++p; IsDigit(*p); ++p) {
            anyDigit = true;
            if (KeepDigit(mantissa, *p))
                --exponent;
            else
                allKept = false;
            if (digits.count == 0 && *p == '0') {
                --digits.point;    // a zero before the first significant digit
            } else if (digits.count < DecimalDigits::kSize) {
                digits.d[digits.count++] = static_cast<uint8_t>(*p - '0');
            } else if (*p != '0') {
                digits.truncated = true;
            }
        }
    }
    if (!anyDigit)
        return 0.0;
    long written = 0;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        bool negativeExponent = false;
        if (*q == '+' || *q == '-') {
            negativeExponent = (*q == '-');
            ++q;
        }
        if (IsDigit(*q)) {
            for (; IsDigit(*q); ++q) {
                if (written < 100000)
                    written = written * 10 + (*q - '0');
            }
            if (negativeExponent)
                written = -written;
        }
    }
    exponent += written;
    double value;
    // A mantissa of at most 2^53 and a power of ten of at most 10^22 are exact doubles: one
    // division or multiplication rounds correctly. Anything else takes the exact way.
    if (allKept && mantissa.value <= (uint64_t(1) << 53) && exponent >= -22 && exponent <= 22) {
        value = ScaleByPowerOfTen(static_cast<double>(mantissa.value), exponent);
    } else {
        TrimZeros(digits);
        if (digits.count > 0)
            digits.point += written;
        value = NearestDouble(digits);
    }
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

namespace {

bool IsCommentBlank(char c) { return c == ' ' || c == '\t'; }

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

bool ParseTrimDegrees(const char* text, double* degrees)
{
    const char* begin;
    const char* end;
    TrimText(text, &begin, &end);
    const char* p = begin;
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    int digits = 0, points = 0;
    for (; p < end; ++p) {
        if (*p == '.')
            ++points;
        else if (IsDigit(*p))
            ++digits;
        else
            return false;
    }
    if (digits == 0 || points > 1)
        return false;
    // The decimal reader stops at the blanks after the number, the only thing that may follow it.
    double value = ParseDecimalValue(begin);
    if (isinf(value))
        return false;
    *degrees = value;
    return true;
}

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

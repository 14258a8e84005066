// Fuzzes the parsers of INI value texts (the settings file's TrimButton and TrimStepDegrees,
// aircraft.cfg's trim values). As in the module, a value reaches them through a 16-character buffer: at most 15
// characters and a terminator. Each result is compared with the C library's reading of the part
// of the text that the grammar accepts.
#include <errno.h>
#include <float.h>
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "../src/base/value_parse.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void Fail(const char* text, const char* what, double expected, double got)
{
    fprintf(stderr, "value_parse_fuzz: \"%s\": %s: expected %.17g got %.17g\n", text, what,
            expected, got);
    abort();
}

void CheckHex(const char* text)
{
    // strtoll in base 16 takes the same blanks, sign and optional 0x; at most 15 digits fit.
    errno = 0;
    long long reference = strtoll(text, nullptr, 16);
    if (reference > INT32_MAX) reference = INT32_MAX;
    if (reference < INT32_MIN) reference = INT32_MIN;
    int32_t got = ParseHexValue(text);
    if (got != reference)
        Fail(text, "hexadecimal", static_cast<double>(reference), got);
}

// The longest prefix the decimal grammar accepts (blanks, sign, digits, '.', digits, exponent),
// with the number of fraction digits and the written exponent; empty when it holds no digit.
struct DecimalPrefix {
    char text[32];
    long fractionDigits;
    long writtenExponent;
    bool any;
};

DecimalPrefix AcceptedPrefix(const char* text)
{
    DecimalPrefix prefix = {};
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    for (; IsDigit(*p); ++p)
        prefix.any = true;
    if (*p == '.') {
        ++p;
        for (; IsDigit(*p); ++p) {
            prefix.any = true;
            ++prefix.fractionDigits;
        }
    }
    if (!prefix.any)
        return prefix;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        bool negative = false;
        if (*q == '+' || *q == '-')
            negative = *q++ == '-';
        if (IsDigit(*q)) {
            for (; IsDigit(*q); ++q)
                prefix.writtenExponent = prefix.writtenExponent * 10 + (*q - '0');
            if (negative)
                prefix.writtenExponent = -prefix.writtenExponent;
            p = q;
        }
    }
    size_t length = static_cast<size_t>(p - start);
    memcpy(prefix.text, start, length);
    prefix.text[length] = '\0';
    return prefix;
}

void CheckDecimal(const char* text)
{
    double got = ParseDecimalValue(text);
    if (got != got)
        Fail(text, "decimal gave NaN", 0.0, got);
    DecimalPrefix prefix = AcceptedPrefix(text);
    if (!prefix.any) {
        if (got != 0.0)
            Fail(text, "decimal without digits", 0.0, got);
        return;
    }
    double reference = strtod(prefix.text, nullptr);
    if (signbit(got) != signbit(reference))
        Fail(text, "decimal sign", reference, got);
    // At most 15 digits: the mantissa is exact, and one scaling by an exact power of ten is
    // correctly rounded.
    long exponent = prefix.writtenExponent - prefix.fractionDigits;
    if (exponent >= -22 && exponent <= 22) {
        if (got != reference)
            Fail(text, "decimal with a small exponent", reference, got);
        return;
    }
    // Beyond, the scaling is done in steps: close to the C library, and infinite only at its
    // bounds.
    double magnitude = fabs(reference);
    double difference = fabs(got - reference);
    if (isinf(reference) || isinf(got)) {
        if (!(fabs(got) >= DBL_MAX * (1 - 1e-12) && magnitude >= DBL_MAX * (1 - 1e-12)))
            Fail(text, "decimal overflow", reference, got);
        return;
    }
    if (difference > magnitude * 1e-12 + 8 * 4.9406564584124654e-324)
        Fail(text, "decimal with a large exponent", reference, got);
}

// The step setting's reader accepts a text exactly when, blanks around it aside, it is digits
// with one point and at least one digit; then its value is the C library's.
void CheckPointDecimal(const char* text)
{
    const char* start = text;
    while (IsBlank(*start))
        ++start;
    const char* end = start + strlen(start);
    while (end > start && IsBlank(end[-1]))
        --end;
    int digits = 0, points = 0, others = 0;
    for (const char* p = start; p < end; ++p) {
        if (IsDigit(*p)) ++digits;
        else if (*p == '.') ++points;
        else ++others;
    }
    bool grammar = digits > 0 && points == 1 && others == 0;
    double got = -1.0;
    bool accepted = ParsePointDecimal(text, &got);
    if (accepted != grammar)
        Fail(text, accepted ? "point decimal accepted" : "point decimal refused", grammar, accepted);
    if (!accepted) {
        if (got != -1.0)
            Fail(text, "point decimal wrote a refused value", -1.0, got);
        return;
    }
    double reference = strtod(start, nullptr);
    if (got != reference)
        Fail(text, "point decimal", reference, got);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char text[16];
    size_t length = size < 15 ? size : 15;
    memcpy(text, data, length);
    text[length] = '\0';
    CheckHex(text);
    CheckDecimal(text);
    CheckPointDecimal(text);
    return 0;
}

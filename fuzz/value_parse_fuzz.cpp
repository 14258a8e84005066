// Fuzzes the parsers of INI value texts (the settings file's TrimButton, TrimStepDegrees and
// switches, aircraft.cfg's trim values). The fuzzer gives them at most 15 characters and a
// terminator. Each number is compared with the C library's reading of the part of the text that
// the grammar accepts; each switch with its grammar worked out another way.
#include <ctype.h>
#include <errno.h>
#include <float.h>
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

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
// with at most one point and at least one digit; then its value is the C library's.
void CheckPlainDecimal(const char* text)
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
    bool grammar = digits > 0 && points <= 1 && others == 0;
    double got = -1.0;
    bool accepted = ParsePlainDecimal(text, &got);
    if (accepted != grammar)
        Fail(text, accepted ? "plain decimal accepted" : "plain decimal refused", grammar, accepted);
    if (!accepted) {
        if (got != -1.0)
            Fail(text, "plain decimal wrote a refused value", -1.0, got);
        return;
    }
    double reference = strtod(start, nullptr);
    if (got != reference)
        Fail(text, "plain decimal", reference, got);
}

// The switch reader against its grammar, worked out here another way: the text without the
// blanks around it, lowered, is one of six words, or a sign and digits.
void CheckSwitch(const char* text)
{
    const char* start = text;
    while (IsBlank(*start))
        ++start;
    std::string word(start);
    while (!word.empty() && IsBlank(word.back()))
        word.pop_back();
    for (char& c : word)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    int expected = -1;    // -1: refused
    if (word == "yes" || word == "on" || word == "true")
        expected = 1;
    else if (word == "no" || word == "off" || word == "false")
        expected = 0;
    else {
        size_t digitsFrom = !word.empty() && (word[0] == '+' || word[0] == '-') ? 1 : 0;
        bool digits = word.size() > digitsFrom &&
                      word.find_first_not_of("0123456789", digitsFrom) == std::string::npos;
        if (digits)
            expected = word.find_first_not_of("0", digitsFrom) == std::string::npos ? 0 : 1;
    }
    bool on = true;
    bool accepted = ParseSwitch(text, &on);
    if (accepted != (expected >= 0))
        Fail(text, accepted ? "switch accepted" : "switch refused", expected >= 0, accepted);
    else if (accepted && on != (expected == 1))
        Fail(text, "switch", expected, on);
    else if (!accepted && !on)
        Fail(text, "switch wrote a refused value", 1, on);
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
    CheckPlainDecimal(text);
    CheckSwitch(text);
    return 0;
}

// Fuzzes the parsers of INI value texts (the settings file's buttons, numbers and switches with
// their comments, the take-off trims' degrees, aircraft.cfg's trim values). The fuzzer gives them
// up to kMostText characters and a terminator, more than a profile read of a value gives. Each
// number is compared with the C library's reading of the part of the text that the grammar
// accepts; each switch, button value and comment with its grammar worked out another way.
#include <ctype.h>
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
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

// The longest prefix the decimal grammar accepts (blanks, sign, digits, '.', digits, exponent),
// and whether it holds a digit.
struct DecimalPrefix {
    std::string text;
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
        for (; IsDigit(*p); ++p)
            prefix.any = true;
    }
    if (!prefix.any)
        return prefix;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        if (IsDigit(*q)) {
            while (IsDigit(*q))
                ++q;
            p = q;
        }
    }
    prefix.text.assign(start, static_cast<size_t>(p - start));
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
    // glibc's strtod gives the nearest double (ties to even), whatever the count of digits.
    double reference = strtod(prefix.text.c_str(), nullptr);
    if (memcmp(&got, &reference, sizeof got) != 0)
        Fail(text, "decimal", reference, got);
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

std::string Trimmed(const std::string& text)
{
    size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::string Lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

[[noreturn]] void FailText(const char* text, const char* what, const std::string& expected,
                           const std::string& got)
{
    fprintf(stderr, "value_parse_fuzz: \"%s\": %s: expected \"%s\" got \"%s\"\n", text, what,
            expected.c_str(), got.c_str());
    abort();
}

// The comment: the first " ;" or "\t;" past the value's first character; a read that filled its
// buffer without one is refused, and so is a value of more than 63 characters.
void CheckValueBeforeComment(const char* text, size_t readCapacity)
{
    std::string read(text, strnlen(text, readCapacity));
    size_t start = 0;
    while (start < read.size() && IsBlank(read[start]))
        ++start;
    std::string rest = read.substr(start);
    size_t comment = std::string::npos;
    for (size_t i = 1; i < rest.size() && comment == std::string::npos; ++i) {
        if (rest[i] == ';' && (rest[i - 1] == ' ' || rest[i - 1] == '\t'))
            comment = i;
    }
    bool expectAccepted = true;
    std::string expected;
    if (comment == std::string::npos && read.size() >= readCapacity - 1) {
        expectAccepted = false;
    } else {
        expected = Trimmed(rest.substr(0, comment));
        if (expected.size() > 63) {
            expectAccepted = false;
            expected.clear();
        }
    }
    char value[kValueSize + 8];
    memset(value, 'x', sizeof value);
    value[kValueSize + 7] = '\0';
    bool accepted = ValueBeforeComment(text, readCapacity, value, kValueSize);
    if (accepted != expectAccepted)
        Fail(text, accepted ? "comment: accepted" : "comment: refused", expectAccepted, accepted);
    if (expected != value)
        FailText(text, "comment: value", expected, value);
    for (size_t i = kValueSize; i < kValueSize + 7; ++i) {
        if (value[i] != 'x')
            Fail(text, "comment: wrote past the value", 'x', value[i]);
    }
}

// Button values: the words, or up to four hex digits after an optional 0x; ffff is none, and a
// low byte from 0x90 on (past a stick's buttons and its hats' directions) is on no stick.
void CheckButtonValue(const char* text)
{
    std::string word = Lowered(Trimmed(text));
    int expected = ButtonValueRefused;
    unsigned long code = 0;
    if (word == "none" || word == "off" || word == "no" || word == "-1") {
        expected = ButtonValueNone;
    } else {
        std::string digits = word.size() > 2 && word.compare(0, 2, "0x") == 0 ? word.substr(2) : word;
        if (!digits.empty() && digits.size() <= 4 &&
            digits.find_first_not_of("0123456789abcdef") == std::string::npos) {
            code = strtoul(digits.c_str(), nullptr, 16);
            expected = code == 0xFFFF ? ButtonValueNone
                       : (code & 0xFF) >= 0x90 ? ButtonValueNotOnAStick
                                               : ButtonValueCode;
        }
    }
    uint16_t got = 0x5A5A;
    ButtonValue answer = ParseButtonValue(text, &got);
    if (answer != expected)
        Fail(text, "button value", expected, answer);
    if (answer == ButtonValueCode ? got != code : got != 0x5A5A)
        Fail(text, "button code", static_cast<double>(code), got);
}

void CheckWholeNumber(const char* text)
{
    std::string word = Trimmed(text);
    size_t digitsFrom = !word.empty() && (word[0] == '+' || word[0] == '-') ? 1 : 0;
    bool grammar = word.size() > digitsFrom &&
                   word.find_first_not_of("0123456789", digitsFrom) == std::string::npos;
    long long reference = 0;
    if (grammar) {
        // strtoll stops at its own range's ends; the 32-bit range's are nearer.
        reference = strtoll(word.c_str(), nullptr, 10);
        reference = std::min<long long>(std::max<long long>(reference, INT32_MIN), INT32_MAX);
    }
    int32_t got = 77;
    bool accepted = ParseWholeNumber(text, &got);
    if (accepted != grammar)
        Fail(text, accepted ? "whole number accepted" : "whole number refused", grammar, accepted);
    if (accepted ? got != reference : got != 77)
        Fail(text, "whole number", static_cast<double>(reference), got);
}

// The number a text begins with: 29 characters at most, blanks and control characters, a sign, a
// base prefix in lower case, the digits of that base, the number at the nearer end of the 32-bit
// range when past it.
void CheckLeadingInteger(const char* text)
{
    std::string seen(text, strnlen(text, 29));
    size_t i = 0;
    while (i < seen.size() && static_cast<unsigned char>(seen[i]) <= ' ')
        ++i;
    bool negative = i < seen.size() && seen[i] == '-';
    if (i < seen.size() && (seen[i] == '-' || seen[i] == '+'))
        ++i;
    unsigned long long base = 10;
    if (seen.compare(i, 2, "0b") == 0) base = 2;
    if (seen.compare(i, 2, "0o") == 0) base = 8;
    if (seen.compare(i, 2, "0x") == 0) base = 16;
    if (base != 10)
        i += 2;
    const std::string digits = std::string("0123456789abcdef").substr(0, base);
    // 29 digits of base 10 overflow 64 bits: the number is kept exactly up to 2^40.
    unsigned long long sum = 0;
    for (; i < seen.size(); ++i) {
        size_t digit = digits.find(static_cast<char>(tolower(static_cast<unsigned char>(seen[i]))));
        if (digit == std::string::npos)
            break;
        sum = std::min(sum * base + digit, 1ull << 40);
    }
    long long number = negative ? -static_cast<long long>(sum) : static_cast<long long>(sum);
    int32_t expected = static_cast<int32_t>(
        std::min<long long>(std::max<long long>(number, INT32_MIN), INT32_MAX));
    int32_t got = LeadingIntegerValue(text);
    if (got != expected)
        Fail(text, "leading integer", expected, got);
}

// The strict decimal reader: blanks around it, a sign when it is taken, digits with at most one
// point and at least one digit, a finite value; then its value is the C library's, bit for bit.
void CheckStrictDecimal(const char* text, DecimalSign sign)
{
    std::string word = Trimmed(text);
    size_t from = !word.empty() && (word[0] == '+' || word[0] == '-') ? 1 : 0;
    std::string body = word.substr(from);
    bool grammar = (from == 0 || sign == DecimalSign::Taken) &&
                   body.find_first_not_of("0123456789.") == std::string::npos &&
                   body.find_first_of("0123456789") != std::string::npos &&
                   body.find('.') == body.rfind('.');
    double reference = grammar ? strtod(word.c_str(), nullptr) : 0.0;
    grammar = grammar && !isinf(reference);
    double got = 99.0;
    bool accepted = ParseStrictDecimal(text, sign, &got);
    const char* what = sign == DecimalSign::Taken ? "strict decimal, sign taken" : "strict decimal";
    if (accepted != grammar)
        Fail(text, what, grammar, accepted);
    if (accepted ? memcmp(&got, &reference, sizeof got) != 0 : got != 99.0)
        Fail(text, what, reference, got);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Longer than a profile read of a value (kValueReadSize) gives, so that the read's own cut and
    // the 63-character bound are both reached.
    constexpr size_t kMostText = 400;
    char text[kMostText + 1];
    size_t length = size < kMostText ? size : kMostText;
    memcpy(text, data, length);
    text[length] = '\0';
    CheckDecimal(text);
    CheckStrictDecimal(text, DecimalSign::Refused);
    CheckStrictDecimal(text, DecimalSign::Taken);
    CheckSwitch(text);
    CheckButtonValue(text);
    CheckWholeNumber(text);
    CheckLeadingInteger(text);
    // As a profile read into its buffer gives it: cut to the buffer, and the same text in a small
    // buffer, whose cut is then reached by short inputs too.
    char read[kValueReadSize];
    size_t readLength = length < kValueReadSize - 1 ? length : kValueReadSize - 1;
    memcpy(read, text, readLength);
    read[readLength] = '\0';
    CheckValueBeforeComment(read, sizeof read);
    char shortRead[12];
    size_t shortLength = length < sizeof shortRead - 1 ? length : sizeof shortRead - 1;
    memcpy(shortRead, text, shortLength);
    shortRead[shortLength] = '\0';
    CheckValueBeforeComment(shortRead, sizeof shortRead);
    return 0;
}

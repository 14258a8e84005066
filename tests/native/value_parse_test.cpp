/*
 * Checks the settings-value readers against tables of texts and what each must give: a lenient
 * decimal reader that takes what a text begins with, a strict decimal reader with a choice about
 * the sign, a switch reader, two readers that strip blanks and comments from a value, a
 * button-code reader and two whole-number readers. Every case primes its output with a marker
 * (99.0, -77, 0xABCD, or 'x' bytes), so a refusal is shown to leave a number untouched or to leave
 * a text empty. The rounding cases also compare against strtod, so a difference from the C library
 * shows in its own message.
 */
#include "../../src/base/value_parse.h"

#include <gtest/gtest.h>

#include <string.h>

#include <math.h>
#include <stdlib.h>

#include <string>

// Shared by the lenient reader's tables; the expected value is compared exactly, and since -0.0 ==
// 0.0 holds, a case such as "-0" passes whichever zero is read.
struct DecimalCase {
    const char* text;
    double expected;
};

// The lenient reader takes the longest number the text starts with after blanks and ignores the
// rest; a text with no number gives 0.
TEST(ParseDecimalValue, Table)
{
    // A dangling exponent keeps the mantissa ("1e" gives 1.0), a comma ends the number ("7,5"
    // gives 7.0), and nan, inf and hex texts give 0: "0x1p3" is read as the "0" before the x.
    const DecimalCase cases[] = {
        {"20", 20.0},           {"15", 15.0},
        {"12.5 and more", 12.5}, {"1e3", 1000.0},
        {"1E+3", 1000.0},       {"2.5e-1", 0.25},
        {"-20", -20.0},         {"+0.75", 0.75},
        {"  \t 3", 3.0},        {".5", 0.5},
        {"5.", 5.0},            {"0", 0.0},
        {"0.0", 0.0},           {"-0", 0.0},
        {"", 0.0},              {"abc", 0.0},
        {".", 0.0},             {"-.e5", 0.0},
        {"1e", 1.0},            {"1e+", 1.0},
        {"7,5", 7.0},           {"0.3490658503988", 0.3490658503988},
        {"123456789012345", 123456789012345.0},
        {"0.000000000001", 1e-12},
        {"nan", 0.0},           {"inf", 0.0},
        {"-inf", 0.0},          {"+nan", 0.0},
        {"nan(123)", 0.0},      {"infinity", 0.0},
        {"1.5e3x", 1500.0},     {"0x1p3", 0.0},
    };
    // Exact equality, not a tolerance: each expected value is the double the text stands nearest
    // to.
    for (const DecimalCase& c : cases)
        EXPECT_EQ(c.expected, ParseDecimalValue(c.text)) << "text \"" << c.text << "\"";
}

// Out of range a number goes to an infinity of its own sign or to zero, never NaN.
TEST(ParseDecimalValue, ExtremesStayNumbers)
{
    EXPECT_TRUE(isinf(ParseDecimalValue("1e999")));
    EXPECT_GT(ParseDecimalValue("1e999"), 0);
    EXPECT_TRUE(isinf(ParseDecimalValue("-9e99999999999")));
    // A magnitude below the smallest denormal rounds to zero rather than to a denormal.
    EXPECT_EQ(0.0, ParseDecimalValue("1e-999"));
    EXPECT_DOUBLE_EQ(1e300, ParseDecimalValue("1e300"));
    EXPECT_DOUBLE_EQ(1.5e-300, ParseDecimalValue("1.5e-300"));
    // More digits than a double holds: close, and never NaN.
    EXPECT_DOUBLE_EQ(12345678901234567890123.0, ParseDecimalValue("12345678901234567890123"));
}

// More significant digits than one 64-bit integer holds: the digits past the nineteenth still
// decide the rounding (a tie, a hair above one, a value of a double written out whole).
TEST(ParseDecimalValue, LongDigitStringsRoundToTheNearestDouble)
{
    // Each text sits at or next to the halfway point between two neighbouring doubles, so a reader
    // that drops digits past the nineteenth, or rounds twice, picks the wrong neighbour. For
    // example 9007199254740993 is exactly halfway between 9007199254740992 and 9007199254740994
    // and goes to 9007199254740992, while one 1 far after the point tips it up to
    // 9007199254740994.
    const DecimalCase cases[] = {
        {"0.25000000000000000000001", 0.25},
        {"0.24999999999999999999999", 0.25},
        {"9007199254740993", 9007199254740992.0},    // a tie: to the even one
        {"9007199254740995", 9007199254740996.0},
        {"9007199254740993.00000000000000000001", 9007199254740994.0},
        {"9007199254740992.99999999999999999999", 9007199254740992.0},
        {"0.1000000000000000055511151231257827021181583404541015625", 0.1},
        {"1.00000000000000011102230246251565404236316680908203125", 1.0},
        {"1.00000000000000011102230246251565404236316680908203126", 1.0000000000000002},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"2.2250738585072011e-308", 2.2250738585072011e-308},
        {"2.2250738585072012e-308", 2.2250738585072012e-308},
        {"4.9406564584124654e-324", 4.9406564584124654e-324},
        {"2.4703282292062327e-324", 0.0},
        {"2.4703282292062328e-324", 4.9406564584124654e-324},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"1.7976931348623158079e308", 1.7976931348623157e308},
        {"1.7976931348623159e308", HUGE_VAL},
        {"-0.30000000000000000000000000001", -0.3},
        {"0.000000000000000000000000000000000000000000000012345678901234567890123", 1.2345678901234568e-47},
        {"12345678901234567890e-30", 1.234567890123456789e-11},
        // Mantissas past 2^53: converting them to a double first and then scaling rounds twice.
        {"948331192896330212603", 0x1.9b45e99bb8c1bp+69},
        {"7244844378722.3673", 0x1.a5b4980a98978p+42},
        {"9632299368120006359718", 0x1.051580dc99124p+73},
    };
    // Two checks a case: the expected double, and the same double as strtod gives for the text.
    for (const DecimalCase& c : cases) {
        double read = ParseDecimalValue(c.text);
        // std::hexfloat shows every bit of the two values, where decimal output could print them
        // alike.
        EXPECT_EQ(c.expected, read) << "text \"" << c.text << "\": read " << std::hexfloat << read
                                    << ", expected " << c.expected;
        EXPECT_EQ(strtod(c.text, nullptr), read) << "text \"" << c.text << "\": the C library differs";
    }
}

// Hundreds of digits, past the digits the reader keeps: the ones it drops still break a tie.
TEST(ParseDecimalValue, DigitsPastEightHundred)
{
    // Texts of about 900 characters, built at run time, since a case needs a std::string.
    struct Case {
        std::string text;
        double expected;
    };
    // The zeros push the deciding digit past the digits the reader keeps.
    const std::string zeros(900, '0');
    // Traced: "1" and 900 zeros times 10^-900 is exactly 1; "0." and 900 zeros then "1" is
    // 10^-901, far below the smallest denormal, so 0; adding that to 1 leaves 1.0; "9" and 900
    // zeros overflows to infinity.
    const Case cases[] = {
        {"1" + zeros + "e-900", 1.0},
        {"0." + zeros + "1e901", 1.0},
        {"0." + zeros + "1", 0.0},
        {"1." + zeros + "1", 1.0},
        // A tie between 1 and the next double, then a 1 far past the 800th digit: rounds up.
        {"1.00000000000000011102230246251565404236316680908203125" + zeros + "1", 1.0000000000000002},
        {"1.00000000000000011102230246251565404236316680908203125" + zeros, 1.0},
        {"9" + zeros, HUGE_VAL},
    };
    // The message prints only the first 60 characters, as the whole text would bury the failure.
    for (const Case& c : cases) {
        double read = ParseDecimalValue(c.text.c_str());
        EXPECT_EQ(c.expected, read) << "text of " << c.text.size() << " characters \""
                                    << c.text.substr(0, 60) << "...\": read " << read;
    }
}

// The strict reader: the step and rate settings take no sign, the take-off trims' degrees do;
// digits with at most one point and blanks around them, nothing else, in both.
TEST(ParseStrictDecimal, Table)
{
    // Neither: refused with the sign both refused and taken. WithSignTaken: accepted only when the
    // sign is taken. Both: accepted either way.
    enum Takes { Neither, WithSignTaken, Both };
    struct Case {
        const char* text;
        Takes takes;
        double expected;
    };
    // Only digits, at most one point with at least one digit beside it, an optional sign, and
    // blanks around; an exponent, comma, hex prefix, inner blank, nan or inf refuses the whole
    // text, unlike the lenient reader. Long digit strings still round to the nearest double.
    const Case cases[] = {
        {"0.25", Both, 0.25},       {" 1.0 ", Both, 1.0},       {"\t0.5\t", Both, 0.5},
        {".5", Both, 0.5},          {"5.", Both, 5.0},          {"0.0", Both, 0.0},
        {"007.50", Both, 7.5},      {"0.01", Both, 0.01},       {"12345.678", Both, 12345.678},
        {"5", Both, 5.0},           {"1", Both, 1.0},           {"0", Both, 0.0},
        {" 12 ", Both, 12.0},       {"1.2500", Both, 1.25},     {"0.0000", Both, 0.0},
        {" 2 ", Both, 2.0},
        {"0.25000000000000000000001", Both, 0.25},
        {"9007199254740993.00000000000000000001", Both, 9007199254740994.0},
        {"-0.5", WithSignTaken, -0.5},        {"+0.5", WithSignTaken, 0.5},
        {"-1.2500", WithSignTaken, -1.25},    {"-.5", WithSignTaken, -0.5},
        {"+1", WithSignTaken, 1.0},           {"\t-3.7500\t", WithSignTaken, -3.75},
        {"-0.25000000000000000000001", WithSignTaken, -0.25},
        {"", Neither, 0},           {" ", Neither, 0},          {".", Neither, 0},
        {"0,5", Neither, 0},        {"2,5", Neither, 0},        {"1.5abc", Neither, 0},
        {"abc", Neither, 0},        {"two", Neither, 0},        {"1e-1", Neither, 0},
        {"1e3", Neither, 0},        {"1E3", Neither, 0},        {"5.e1", Neither, 0},
        {"0.5.0", Neither, 0},      {"1.2.3", Neither, 0},      {"0. 5", Neither, 0},
        {"1 2", Neither, 0},        {"5abc", Neither, 0},       {"1.0x", Neither, 0},
        {"0x1", Neither, 0},        {"1;x", Neither, 0},        {"-", Neither, 0},
        {"- 1", Neither, 0},        {"--1", Neither, 0},        {"+-1", Neither, 0},
        {"-.", Neither, 0},         {"nan", Neither, 0},        {"inf", Neither, 0},
        {"-inf", Neither, 0},       {"+nan", Neither, 0},       {"nan(123)", Neither, 0},
    };
    // Each case runs twice; "-0.5", marked WithSignTaken, must be refused under
    // DecimalSign::Refused and read as -0.5 under DecimalSign::Taken.
    for (const Case& c : cases) {
        for (DecimalSign sign : {DecimalSign::Refused, DecimalSign::Taken}) {
            const char* signName = sign == DecimalSign::Taken ? "sign taken" : "sign refused";
            bool expected =
                c.takes == Both || (c.takes == WithSignTaken && sign == DecimalSign::Taken);
            // The 99.0 marker shows a refused text writes nothing: the check below expects 99.0
            // unless the text was accepted.
            double value = 99.0;
            bool accepted = ParseStrictDecimal(c.text, sign, &value);
            EXPECT_EQ(expected, accepted)
                << "text \"" << c.text << "\", " << signName << ": read " << value;
            EXPECT_EQ(expected ? c.expected : 99.0, value)
                << "text \"" << c.text << "\", " << signName;
        }
    }
    // Digits too many for a finite double.
    const std::string huge(400, '9');
    // Where the lenient reader gives infinity, the strict one refuses a text that overflows a
    // double, whichever sign mode, and leaves the value as it was.
    for (DecimalSign sign : {DecimalSign::Refused, DecimalSign::Taken}) {
        double value = 99.0;
        EXPECT_FALSE(ParseStrictDecimal(huge.c_str(), sign, &value))
            << "400 nines read as " << value;
        EXPECT_EQ(99.0, value);
    }
}

// A switch in a pilot's words: yes/no, on/off, true/false in any case, or a whole number.
TEST(ParseSwitch, Table)
{
    // Refused means ParseSwitch returns false; Off and On are the value it must write.
    enum Answer { Off, On, Refused };
    struct Case {
        const char* text;
        Answer answer;
    };
    // Any whole number is a switch, zero off and every other value on, even -1 or a 20-digit one;
    // the words must match whole, in any case, with blanks around only.
    const Case cases[] = {
        {"1", On},        {"0", Off},        {"2", On},          {"-1", On},
        {"+0", Off},      {"00", Off},       {"007", On},        {" 1 ", On},
        {"\t0\t", Off},   {"99999999999999999999", On},
        {"yes", On},      {"YES", On},       {"Yes", On},        {"no", Off},
        {"No", Off},      {"on", On},        {"ON", On},         {"off", Off},
        {"OfF", Off},     {"true", On},      {"True", On},       {"false", Off},
        {"FALSE", Off},   {" yes ", On},     {"\tno", Off},
        {"", Refused},    {" ", Refused},    {"1abc", Refused},  {"0x1", Refused},
        {"maybe", Refused}, {"1.0", Refused}, {"y", Refused},    {"yess", Refused},
        {"ye s", Refused}, {"+", Refused},   {"-", Refused},     {"1 0", Refused},
        {"o", Refused},   {"onn", Refused},  {"\xfc" "es", Refused},
    };
    // Two outputs primed opposite ways: on starts true, probe false.
    for (const Case& c : cases) {
        bool on = true;
        bool probe = false;
        bool accepted = ParseSwitch(c.text, &on);
        ParseSwitch(c.text, &probe);
        EXPECT_EQ(c.answer != Refused, accepted) << "text \"" << c.text << "\"";
        // On refusal both must keep their primes, which catches a write of either value; on
        // acceptance both must hold the answer, which shows the value is written whatever it held
        // before.
        if (c.answer == Refused) {
            EXPECT_TRUE(on && !probe) << "text \"" << c.text << "\": the value was written";
        } else {
            EXPECT_EQ(c.answer == On, on) << "text \"" << c.text << "\"";
            EXPECT_EQ(c.answer == On, probe) << "text \"" << c.text << "\"";
        }
    }
}

// Number, switch and button values lose their comment: a ';' after a blank; the read's own cut is
// told by a value that fills the read's buffer.
TEST(ValueBeforeComment, Table)
{
    // read is what a read gave and readCapacity the size of the buffer it was read into; a read as
    // long as capacity minus one may have been cut, and the cases show when that refuses it.
    struct Case {
        const char* read;
        size_t readCapacity;
        bool accepted;
        const char* value;
    };
    // By these cases a value of 63 characters fits a kValueSize output and one of 64 is refused.
    const std::string long63(63, '7'), long64(64, '7');
    // The next four texts are each kValueReadSize - 1 characters long, the most such a read holds.
    // Only filledWithComment is accepted, its value ending well before the cut; filled,
    // filledBlanks and commentAtLast, whose " ;" is its last two characters, are refused.
    const std::string filled(kValueReadSize - 1, '1');
    const std::string filledWithComment = "12 ; " + std::string(kValueReadSize - 6, 'c');
    const std::string filledBlanks = "5" + std::string(kValueReadSize - 2, ' ');
    const std::string commentAtLast = std::string(kValueReadSize - 3, '4') + " ;";
    const std::string long63Comment = long63 + " ; x", long64Comment = long64 + " ; x";
    // A ';' starts a comment only after a blank or tab: "1;on" stays whole and "a;b ;c" keeps
    // "a;b". A text that begins with ';' after its blanks keeps it, so " ; x" gives "; x". A
    // refusal leaves the value empty.
    const Case cases[] = {
        {"1 ; on", kValueReadSize, true, "1"},
        {"1;on", kValueReadSize, true, "1;on"},
        {"1\t;on", kValueReadSize, true, "1"},
        {"  0x0102   ;; button 2  ", kValueReadSize, true, "0x0102"},
        {"yes ;no ; maybe", kValueReadSize, true, "yes"},
        {"1 2 ; x", kValueReadSize, true, "1 2"},
        {" 1 ", kValueReadSize, true, "1"},
        {"", kValueReadSize, true, ""},
        {"   ", kValueReadSize, true, ""},
        {"; all comment", kValueReadSize, true, "; all comment"},
        {" ; x", kValueReadSize, true, "; x"},
        {"a;b ;c", kValueReadSize, true, "a;b"},
        {long63.c_str(), kValueReadSize, true, long63.c_str()},
        {long63Comment.c_str(), kValueReadSize, true, long63.c_str()},
        {long64.c_str(), kValueReadSize, false, ""},
        {long64Comment.c_str(), kValueReadSize, false, ""},
        {filled.c_str(), kValueReadSize, false, ""},
        {filledWithComment.c_str(), kValueReadSize, true, "12"},
        {filledBlanks.c_str(), kValueReadSize, false, ""},
        {commentAtLast.c_str(), kValueReadSize, false, ""},
        {"12345678", 9, false, ""},    // the read filled a 9-character buffer
        {"1234567", 9, true, "1234567"},
    };
    // The 'x' fill shows that a terminator was written, even for an empty or refused value.
    for (const Case& c : cases) {
        char value[kValueSize];
        memset(value, 'x', sizeof value);
        bool accepted = ValueBeforeComment(c.read, c.readCapacity, value, sizeof value);
        EXPECT_EQ(c.accepted, accepted) << "read \"" << c.read << "\" gave \"" << value << "\"";
        EXPECT_STREQ(c.value, value) << "read \"" << c.read << "\"";
    }
}

// The output's size given in the call, not the read's, limits the write: 8 bytes take "1234567",
// while 4 cannot take "1234", which is refused and emptied.
TEST(ValueBeforeComment, NeverWritesPastTheValue)
{
    char value[8];
    memset(value, 'x', sizeof value);
    EXPECT_TRUE(ValueBeforeComment("1234567 ; c", kValueReadSize, value, 8)) << value;
    EXPECT_STREQ("1234567", value);
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_FALSE(ValueBeforeComment("1234", kValueReadSize, small, 4)) << small;
    EXPECT_STREQ("", small);
    // A read without a terminator in its buffer is looked at up to the buffer's end only.
    const char unterminated[4] = {'1', ' ', ';', 'x'};
    // Given its own size as the capacity, the four unterminated bytes still yield "1", the " ;"
    // being found inside them.
    EXPECT_TRUE(ValueBeforeComment(unterminated, sizeof unterminated, small, 4)) << small;
    EXPECT_STREQ("1", small);
}

// A text that holds no comment (a field of the settings dialog): only the blanks around it go, and
// at most 63 characters are left; a ';' stays the value's.
TEST(ValueWithoutComment, Table)
{
    // The same 63-character limit as the comment reader, counted after the blanks around the text
    // are gone: "0.5", 60 blanks and "x" make 64, so it is refused.
    struct Case { std::string text; bool accepted; std::string value; };
    const std::string long63(63, '7'), long64(64, '7');
    const Case cases[] = {
        {" 0.5 ", true, "0.5"},
        {"0.5 ; half", true, "0.5 ; half"},
        {"\t1 2\r\n", true, "1 2"},
        {"", true, ""},
        {"   ", true, ""},
        {std::string(200, ' ') + long63 + std::string(200, ' '), true, long63},
        {long64, false, ""},
        {"0.5" + std::string(60, ' ') + "x", false, ""},
    };
    for (const Case& c : cases) {
        char value[kValueSize];
        memset(value, 'x', sizeof value);
        bool accepted = ValueWithoutComment(c.text.c_str(), value, sizeof value);
        EXPECT_EQ(c.accepted, accepted) << "text \"" << c.text << "\" gave \"" << value << "\"";
        EXPECT_EQ(c.value, value) << "text \"" << c.text << "\"";
    }
    // Too small an output refuses "1234" and is left empty, as with the comment reader.
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_FALSE(ValueWithoutComment("1234", small, sizeof small)) << small;
    EXPECT_STREQ("", small);
}

TEST(ParseButtonValue, Table)
{
    struct Case {
        const char* text;
        ButtonValue answer;
        uint16_t code;
    };
    // A code is at most four hex digits with an optional 0x or 0X; five digits, even "00000", are
    // refused, as are signs except "-1", which means none, as ffff and the words none, off and no
    // do. In these cases a low byte of 0x90 or more gives not on a stick, ffff excepted.
    const Case cases[] = {
        {"0000", ButtonValueCode, 0x0000},  {"0", ButtonValueCode, 0},
        {"c", ButtonValueCode, 0x000c},     {"010C", ButtonValueCode, 0x010c},
        {"0x0102", ButtonValueCode, 0x0102}, {"0X7f", ButtonValueCode, 0x007f},
        {" 17 ", ButtonValueCode, 0x0017},  {"\t0x7\t", ButtonValueCode, 0x0007},
        {"ff00", ButtonValueCode, 0xff00},  {"127F", ButtonValueCode, 0x127f},
        {"none", ButtonValueNone, 0},       {"NONE", ButtonValueNone, 0},
        {"Off", ButtonValueNone, 0},        {"no", ButtonValueNone, 0},
        {"ffff", ButtonValueNone, 0},       {"FFFF", ButtonValueNone, 0},
        {"0xFfFf", ButtonValueNone, 0},     {"-1", ButtonValueNone, 0},
        {" none ", ButtonValueNone, 0},
        {"0080", ButtonValueCode, 0x0080},  {"80", ButtonValueCode, 0x0080},
        {"018f", ButtonValueCode, 0x018f},  {"0x8A", ButtonValueCode, 0x008a},
        {"0090", ButtonValueNotOnAStick, 0}, {"90", ButtonValueNotOnAStick, 0},
        {"01ff", ButtonValueNotOnAStick, 0}, {"0xfe", ButtonValueNotOnAStick, 0},
        {" 7FFF ", ButtonValueNotOnAStick, 0}, {"0x0190", ButtonValueNotOnAStick, 0},
        {"", ButtonValueRefused, 0},        {"  ", ButtonValueRefused, 0},
        {"xyz", ButtonValueRefused, 0},     {"0x", ButtonValueRefused, 0},
        {"12345", ButtonValueRefused, 0},   {"0x12345", ButtonValueRefused, 0},
        {"1 2", ButtonValueRefused, 0},     {"5;x", ButtonValueRefused, 0},
        {"-2", ButtonValueRefused, 0},      {"+1", ButtonValueRefused, 0},
        {"-0x1", ButtonValueRefused, 0},    {"nonee", ButtonValueRefused, 0},
        {"yes", ButtonValueRefused, 0},     {"0xx1", ButtonValueRefused, 0},
        {"1g", ButtonValueRefused, 0},      {"00000", ButtonValueRefused, 0},
    };
    // The message indexes names by the answer, so their order must follow ButtonValue's values.
    const char* names[] = {"button", "none", "refused", "not on a stick"};
    for (const Case& c : cases) {
        // 0xABCD marks an untouched code: only ButtonValueCode may write it.
        uint16_t code = 0xABCD;
        ButtonValue answer = ParseButtonValue(c.text, &code);
        EXPECT_EQ(c.answer, answer) << "text \"" << c.text << "\" read as " << names[answer];
        uint16_t expectedCode = c.answer == ButtonValueCode ? c.code : 0xABCD;
        EXPECT_EQ(expectedCode, code) << "text \"" << c.text << "\": code " << std::hex << code;
    }
}

TEST(ParseWholeNumber, Table)
{
    struct Case {
        const char* text;
        bool accepted;
        int32_t value;
    };
    // Decimal only, with an optional sign and blanks around; anything after the digits refuses the
    // text, and a value past the 32-bit range becomes its nearer end instead of wrapping.
    const Case cases[] = {
        {"20", true, 20},           {" 25 ", true, 25},          {"007", true, 7},
        {"-5", true, -5},           {"+10", true, 10},           {"0", true, 0},
        {"2147483647", true, INT32_MAX},  {"-2147483648", true, INT32_MIN},
        {"00000000000000000000042", true, 42},
        // Past the 32-bit range: its nearer end, never a wrap.
        {"2147483648", true, INT32_MAX},   {"-2147483649", true, INT32_MIN},
        {"4294967306", true, INT32_MAX},   {"-4294967306", true, INT32_MIN},
        {"99999999999999999999", true, INT32_MAX},  {"-99999999999", true, INT32_MIN},
        {"25.5", false, 0},         {"abc", false, 0},           {"", false, 0},
        {" ", false, 0},            {"-", false, 0},             {"+", false, 0},
        {"0x10", false, 0},         {"1 0", false, 0},           {"1e2", false, 0},
        {"--1", false, 0},          {"20;x", false, 0},
    };
    for (const Case& c : cases) {
        // -77 marks an untouched value, expected for every refused text.
        int32_t value = -77;
        bool accepted = ParseWholeNumber(c.text, &value);
        EXPECT_EQ(c.accepted, accepted) << "text \"" << c.text << "\" read " << value;
        EXPECT_EQ(c.accepted ? c.value : -77, value) << "text \"" << c.text << "\"";
    }
}

// The number a text begins with, as far as it goes (the cases as Wine's GetPrivateProfileIntA reads
// them), at the nearer end of the 32-bit range when past it, where the platform's sum wraps.
TEST(LeadingIntegerValue, Table)
{
    // The expected 1 shows that digits past the 29th character are not read.
    const std::string longDigits = std::string(28, '0') + "12";    // the 2 is the 30th character
    struct Case {
        const char* text;
        int32_t value;
    };
    // Only lowercase 0x, 0b and 0o prefixes count: "0X10" reads the 0 and stops at X. A leading 0
    // alone stays decimal ("08" is 8), a control byte before the digits is skipped like a blank,
    // reading stops at the first character that is not a digit, and a hex or decimal value past
    // the range clamps, so "0xffffffff" gives INT32_MAX.
    const Case cases[] = {
        {"25.5", 25},      {"abc", 0},         {"", 0},            {"20", 20},
        {"-5", -5},        {"+7x", 7},         {" \t 12", 12},     {"0x10", 16},
        {"0X10", 0},       {"0b101", 5},       {"0o17", 15},       {"0B11", 0},
        {"-0x10", -16},    {"+0x1F", 31},      {"0x", 0},          {"0xg", 0},
        {"0xA b", 10},     {"08", 8},          {"009", 9},         {"\x01" "5", 5},
        {"0x-1", 0},       {"12abc", 12},      {"- 1", 0},         {longDigits.c_str(), 1},
        {"2147483647.9", INT32_MAX},           {"-2147483648x", INT32_MIN},
        {"0xffffffff", INT32_MAX},             {"0x12345678901", INT32_MAX},
        {"4294967295", INT32_MAX},             {"4294967296", INT32_MAX},
        {"2147483648", INT32_MAX},             {"99999999999abc", INT32_MAX},
        {"-2147483649", INT32_MIN},            {"-0x80000001", INT32_MIN},
        {"-4294967266.5", INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, LeadingIntegerValue(c.text)) << "text \"" << c.text << "\"";
}

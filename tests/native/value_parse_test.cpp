#include "../../src/base/value_parse.h"

#include <gtest/gtest.h>

#include <math.h>

struct HexCase {
    const char* text;
    int32_t expected;
};

TEST(ParseHexValue, Table)
{
    const HexCase cases[] = {
        {"0102", 258},          {"0", 0},
        {"xyz", 0},             {"", 0},
        {"0x1A", 26},           {"0X1a", 26},
        {"FFFF", 65535},        {"ffff", 65535},
        {"-1", -1},             {"+10", 16},
        {"12345", 0x12345},     {"  \t7f", 127},
        {"7fg", 127},           {"0x", 0},
        {"0xg", 0},             {"-", 0},
        {"- 1", 0},             {"7fffffff", INT32_MAX},
        {"80000000", INT32_MAX}, {"ffffffffffffffffffff", INT32_MAX},
        {"-80000000", INT32_MIN}, {"-80000001", INT32_MIN},
        {"-7fffffff", -INT32_MAX}, {"00000000000000000000001", 1},
    };
    for (const HexCase& c : cases)
        EXPECT_EQ(c.expected, ParseHexValue(c.text)) << "text \"" << c.text << "\"";
}

struct DecimalCase {
    const char* text;
    double expected;
};

TEST(ParseDecimalValue, Table)
{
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
    };
    for (const DecimalCase& c : cases)
        EXPECT_EQ(c.expected, ParseDecimalValue(c.text)) << "text \"" << c.text << "\"";
}

TEST(ParseDecimalValue, ExtremesStayNumbers)
{
    EXPECT_TRUE(isinf(ParseDecimalValue("1e999")));
    EXPECT_GT(ParseDecimalValue("1e999"), 0);
    EXPECT_TRUE(isinf(ParseDecimalValue("-9e99999999999")));
    EXPECT_EQ(0.0, ParseDecimalValue("1e-999"));
    EXPECT_DOUBLE_EQ(1e300, ParseDecimalValue("1e300"));
    EXPECT_DOUBLE_EQ(1.5e-300, ParseDecimalValue("1.5e-300"));
    // More digits than a double holds: close, and never NaN.
    EXPECT_DOUBLE_EQ(12345678901234567890123.0, ParseDecimalValue("12345678901234567890123"));
}

// The step setting's reader: the whole text, blanks around it aside, is digits with one point.
// The step setting's reader: digits with at most one point, blanks around; nothing else.
TEST(ParsePlainDecimal, Table)
{
    struct Case {
        const char* text;
        bool accepted;
        double expected;
    };
    const Case cases[] = {
        {"0.25", true, 0.25},   {" 1.0 ", true, 1.0},   {"\t0.5\t", true, 0.5},
        {".5", true, 0.5},      {"5.", true, 5.0},      {"0.0", true, 0.0},
        {"007.50", true, 7.5},  {"0.01", true, 0.01},   {"12345.678", true, 12345.678},
        {"5", true, 5.0},       {"1", true, 1.0},       {"0", true, 0.0},
        {" 12 ", true, 12.0},   {"", false, 0},
        {" ", false, 0},        {".", false, 0},        {"0,5", false, 0},
        {"1.5abc", false, 0},   {"abc", false, 0},      {"-0.5", false, 0},
        {"+0.5", false, 0},     {"1e-1", false, 0},     {"0.5.0", false, 0},
        {"0. 5", false, 0},     {"nan", false, 0},      {"1.0x", false, 0},
        {"1 2", false, 0},      {"5abc", false, 0},
    };
    for (const Case& c : cases) {
        double value = -1.0;
        EXPECT_EQ(c.accepted, ParsePlainDecimal(c.text, &value)) << "text \"" << c.text << "\"";
        if (c.accepted)
            EXPECT_EQ(c.expected, value) << "text \"" << c.text << "\"";
        else
            EXPECT_EQ(-1.0, value) << "text \"" << c.text << "\": the value was written";
    }
}

// A switch in a pilot's words: yes/no, on/off, true/false in any case, or a whole number.
TEST(ParseSwitch, Table)
{
    enum Answer { Off, On, Refused };
    struct Case {
        const char* text;
        Answer answer;
    };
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
    for (const Case& c : cases) {
        bool on = true;
        bool probe = false;
        bool accepted = ParseSwitch(c.text, &on);
        ParseSwitch(c.text, &probe);
        EXPECT_EQ(c.answer != Refused, accepted) << "text \"" << c.text << "\"";
        if (c.answer == Refused) {
            EXPECT_TRUE(on && !probe) << "text \"" << c.text << "\": the value was written";
        } else {
            EXPECT_EQ(c.answer == On, on) << "text \"" << c.text << "\"";
            EXPECT_EQ(c.answer == On, probe) << "text \"" << c.text << "\"";
        }
    }
}

#include "../../src/base/path_rule.h"

#include <gtest/gtest.h>

#include <string>

#include "../../src/base/text.h"

TEST(JoinCurrentDirPath, Table)
{
    struct Case {
        const char* currentDir;
        const char* relative;
        const char* expected;
    };
    const Case cases[] = {
        {"D:\\Sim", "modules\\varimond.ini", "D:\\Sim\\modules\\varimond.ini"},
        {"D:\\Sim", "\\x", "D:\\Sim\\x"},
        {"D:\\Sim", "", "D:\\Sim"},
        {"D:\\", "modules\\varimond.ini", "D:\\\\modules\\varimond.ini"},
        {"D:\\Sim", "..\\x.air", "D:\\Sim\\..\\x.air"},
    };
    for (const Case& c : cases) {
        char path[260];
        EXPECT_TRUE(JoinCurrentDirPath(path, sizeof path, c.currentDir, c.relative)) << c.relative;
        EXPECT_STREQ(c.expected, path);
    }
}

TEST(JoinCurrentDirPath, APathThatDoesNotFitIsNotCut)
{
    // 259 characters fit exactly; one more and the result is empty, not a cut path that could
    // name another file ("...\modules\varimond.in" or "...\modules\varimond").
    std::string dir = "C:\\" + std::string(235, 'd');
    std::string relative = "modules\\varimond.ini";    // 20 characters
    ASSERT_EQ(259u, dir.size() + 1 + relative.size());
    char path[260];
    memset(path, 'X', sizeof path);
    EXPECT_TRUE(JoinCurrentDirPath(path, sizeof path, dir.c_str(), relative.c_str()));
    EXPECT_EQ(dir + "\\" + relative, path);

    dir += "d";
    memset(path, 'X', sizeof path);
    EXPECT_FALSE(JoinCurrentDirPath(path, sizeof path, dir.c_str(), relative.c_str()));
    EXPECT_STREQ("", path);

    // The guard bytes after a small destination stay untouched.
    char small[16 + 4];
    memset(small, 'G', sizeof small);
    EXPECT_FALSE(JoinCurrentDirPath(small, 16, "C:\\Simulator", "modules\\x.ini"));
    EXPECT_EQ(std::string(4, 'G'), std::string(small + 16, 4));
}

TEST(ModuleNameFromPath, Table)
{
    struct Case {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\Sim\\modules\\varimond.dll", "varimond"},
        {"C:\\Sim\\modules\\other.dll", "other"},
        {"C:\\Sim\\modules\\a.b.dll", "a.b"},
        {"C:\\Sim\\modules\\noextension", "noextension"},
        {"C:\\Sim.d\\modules\\plain", "plain"},
        {"varimond.dll", "varimond"},
        {"C:\\Sim\\modules\\.dll", ""},
    };
    for (const Case& c : cases) {
        char name[260];
        ModuleNameFromPath(name, sizeof name, c.path);
        EXPECT_STREQ(c.expected, name) << c.path;
    }
}

TEST(BoundedText, CopyAppendFormatNeverOverrun)
{
    char buffer[8 + 4];
    memset(buffer, 'G', sizeof buffer);
    EXPECT_TRUE(CopyText(buffer, 8, "1234567"));
    EXPECT_STREQ("1234567", buffer);
    EXPECT_FALSE(CopyText(buffer, 8, "12345678"));
    EXPECT_STREQ("1234567", buffer);
    EXPECT_FALSE(AppendText(buffer, 8, "x"));
    EXPECT_TRUE(CopyText(buffer, 8, "ab"));
    EXPECT_TRUE(AppendText(buffer, 8, "cdefg"));
    EXPECT_STREQ("abcdefg", buffer);
    EXPECT_TRUE(FormatText(buffer, 8, "%d-%s", 12, "abcd"));
    EXPECT_STREQ("12-abcd", buffer);
    EXPECT_FALSE(FormatText(buffer, 8, "%d-%s", 123, "abcd"));
    EXPECT_STREQ("123-abc", buffer);
    EXPECT_EQ(std::string(4, 'G'), std::string(buffer + 8, 4));
    // A source without a terminator is read no further than the capacity.
    const char unterminated[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(4u, BoundedLength(unterminated, 4));
    EXPECT_FALSE(CopyText(buffer, 4, unterminated));
    EXPECT_STREQ("abc", buffer);
}

// A settings value written by one of the text helpers into a buffer of that capacity: whether it
// fit, what it wrote, and nothing past the capacity.
void ExpectWritten(bool (*write)(char*, size_t, const char*), const char* source, size_t capacity,
                   bool fits, const char* expected)
{
    char buffer[40];
    memset(buffer, 'G', sizeof buffer);
    EXPECT_EQ(fits, write(buffer, capacity, source)) << source;
    EXPECT_STREQ(expected, buffer) << source;
    EXPECT_EQ(std::string(sizeof buffer - capacity, 'G'),
              std::string(buffer + capacity, sizeof buffer - capacity))
        << source << ": written past the capacity";
}

// A joystick's name as the settings file keeps it: a line break would end the line and start a key
// of its own (a device named "Stick\r\nLogging=1" would switch the log on), so control characters
// become '?'; blanks around it go, since the file gives none back; the rest stays as it is.
TEST(BoundedText, SettingValueKeepsOneLine)
{
    struct Case {
        const char* source;
        size_t capacity;
        bool fits;
        const char* expected;
    };
    const Case cases[] = {
        {"Throttle quadrant", 32, true, "Throttle quadrant"},
        {"  Stick \t", 32, true, "Stick"},
        {"Stick\r\nLogging=1", 32, true, "Stick??Logging=1"},
        {"a\tb\x7f" "c\x01", 32, true, "a?b?c?"},
        {"Caf\xe9 \xfc", 32, true, "Caf\xe9 \xfc"},
        {" \t ", 32, true, ""},
        {"", 32, true, ""},
        {"abcdefgh", 5, false, "abcd"},
        {"ab  cdefgh", 5, false, "ab"},    // cut first, then the blanks at its end
    };
    for (const Case& c : cases)
        ExpectWritten(CopySettingValue, c.source, c.capacity, c.fits, c.expected);
}

// A value as the settings file must hold it: the profile functions drop the blanks around a value
// and one pair of quotes (double or single) around it when they read it, so such a value gets a
// pair of double quotes; any other value stays as it is. A value that does not fit leaves the empty
// text, never a cut one.
TEST(BoundedText, SettingValueKeepsItsQuotes)
{
    struct Case {
        const char* value;
        size_t capacity;
        bool fits;
        const char* written;
    };
    const Case cases[] = {
        {"Stick", 16, true, "Stick"},
        {"\"Quoted Stick\"", 32, true, "\"\"Quoted Stick\"\""},
        {"'Single'", 16, true, "\"'Single'\""},
        {"\"Open", 16, true, "\"Open"},             // not around the value: read back as it is
        {"'Mixed\"", 16, true, "'Mixed\""},
        {"\"", 16, true, "\""},                     // one character is no pair
        {"\"\"", 16, true, "\"\"\"\""},
        {"", 16, true, ""},
        {" Title", 16, true, "\" Title\""},
        {"Title\t", 16, true, "\"Title\t\""},
        {"A = B; [C]", 16, true, "A = B; [C]"},
        {"\"abcdef\"", 11, true, "\"\"abcdef\"\""},  // just fits: 10 characters
        {"\"abcdef\"", 10, false, ""},
        {"abcdefghij", 10, false, ""},
    };
    for (const Case& c : cases)
        ExpectWritten(QuoteSettingValue, c.value, c.capacity, c.fits, c.written);
}

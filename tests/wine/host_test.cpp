// The stand-in host itself, without varimond: its script command table against the README's.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "standin.h"

namespace {

std::string ProgramDirectory()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::vector<std::string> TextLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The rows of the README's stand-in host command table.
std::vector<std::string> ReadmeCommandRows(const std::string& readme)
{
    std::vector<std::string> lines = TextLines(readme), rows;
    size_t header = 0;
    while (header < lines.size() && lines[header] != "| Command | Does |")
        ++header;
    for (size_t i = header + 2; i < lines.size() && lines[i].rfind("|", 0) == 0; ++i)
        rows.push_back(lines[i]);
    return rows;
}

}  // namespace

// The README's command table is the program's own table: every row of one is a row of the
// other. README.md is copied beside this program by the build.
TEST(StandinCommandsTest, ReadmeTableIsTheProgramsTable)
{
    std::string readme = standin::ReadFileText((ProgramDirectory() + "README.md").c_str());
    std::vector<std::string> documented = ReadmeCommandRows(readme);
    ASSERT_FALSE(documented.empty()) << "no \"| Command | Does |\" table in README.md";
    std::string output;
    int exitCode = standin::RunProgramOutput(
        "\"" + ProgramDirectory() + "standin.exe\" --help-markdown", &output);
    ASSERT_EQ(0, exitCode) << output;
    std::vector<std::string> program;
    for (const std::string& line : TextLines(output)) {
        if (line.rfind("| `", 0) == 0)
            program.push_back(line);
    }
    std::set<std::string> inReadme(documented.begin(), documented.end());
    std::set<std::string> inProgram(program.begin(), program.end());
    for (const std::string& row : program)
        EXPECT_TRUE(inReadme.count(row)) << "standin --help-markdown has, README.md lacks: " << row;
    for (const std::string& row : documented)
        EXPECT_TRUE(inProgram.count(row)) << "README.md has, standin lacks: " << row;
    EXPECT_EQ(program.size(), documented.size()) << "a row twice in one of them";

    // Every command of the table is in the usage that --help prints, and an unknown command
    // prints the same list.
    std::string help;
    ASSERT_EQ(0, standin::RunProgramOutput("\"" + ProgramDirectory() + "standin.exe\" --help", &help))
        << help;
    std::string script = ProgramDirectory() + "host-test-unknown.txt";
    ASSERT_TRUE(standin::WriteFileText(script.c_str(), "no-such-command 1\n"));
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string unknown;
    EXPECT_EQ(1, standin::RunProgramOutput("\"" + ProgramDirectory() + "standin.exe\" --quiet \"" +
                                               temp + ".\" modules\\none.dll \"" + script + "\"",
                                           &unknown))
        << unknown;
    DeleteFileA(script.c_str());
    EXPECT_NE(std::string::npos, unknown.find("unknown command no-such-command")) << unknown;
    for (const std::string& row : program) {
        std::string name = row.substr(3, row.find_first_of(" `", 3) - 3);
        EXPECT_NE(std::string::npos, help.find("\n  " + name + " ")) << name << " not in:\n" << help;
        EXPECT_NE(std::string::npos, unknown.find("\n  " + name + " ")) << name << " not in:\n"
                                                                         << unknown;
    }
}

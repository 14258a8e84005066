// The stand-in host's script: one command per line, '#' starts a comment.
#pragma once
#include <string>
#include <vector>

class ScriptRunner {
public:
    explicit ScriptRunner(std::string modulePath);
    // Exit codes: 0 when every command ran, 1 when one failed (the run stops there).
    int RunFile(const std::string& path);
    int RunLines(const std::vector<std::string>& lines);
    bool RunCommand(const std::string& line);

private:
    std::string modulePath_;
    bool started_ = false;
};

// The menu bar of a window as indented text, one item a line, "[x]" for a check mark.
std::string DescribeMenu(void* menu, int depth = 0);

// The stand-in host's script: one command per line; lines beginning with '#' are comments.
#pragma once
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

#include <sstream>

class ScriptRunner {
public:
    explicit ScriptRunner(std::string modulePath);
    // Exit codes: 0 when every command ran, 1 when one failed (the run stops there).
    int RunFile(const std::string& path);
    int RunLines(const std::vector<std::string>& lines);
    bool RunCommand(const std::string& line);

private:
    bool RunOne(const std::string& command, std::istringstream& words);
    // The timeline: one line per tick (elevator, trim, what was sent) and per input, and a CSV
    // row per tick for plotting.
    void TimedTick();
    void PrintNewRecords(size_t events, size_t texts, size_t notifications, const char* indent);

    std::string modulePath_;
    bool started_ = false;
    bool timeline_ = false;
    FILE* timelineCsv_ = nullptr;
    int tickNumber_ = 0;
    double secondsPerTick_ = 0.05;
};

// One item of a menu as USER32 reports it.
struct MenuItemSeen {
    std::string text;
    unsigned id;
    HMENU popup;    // null for a plain item
    bool checked;
};
std::vector<MenuItemSeen> MenuItems(HMENU menu);

// The menu bar of a window as indented text, one item a line, "[x]" for a check mark.
std::string DescribeMenu(HMENU menu, int depth = 0);

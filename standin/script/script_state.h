// What a script run keeps between its commands, and what each command's handler is given.
#pragma once
#include <stdio.h>

#include <sstream>
#include <string>

#include "standin.h"

struct Script {
    // The modules the commands mean: one module (module 0 of the host), or in folder mode every
    // module of "modules", as the simulator loads them.
    std::string modulePath;
    bool allModules = false;
    // The timeline: one line per tick (elevator, trim, what was sent) and per input, and a CSV
    // row per tick for plotting, whose last column holds the inputs since the tick before.
    bool timeline = false;
    FILE* timelineCsv = nullptr;
    std::string inputsSinceTick;    // script lines, "; " between them
    int tickNumber = 0;
    double secondsPerTick = 0.05;
    // Inside a dialog block: the modal dialog its lines act on.
    HWND dialog = nullptr;

    // Folder mode takes the modules through their life as the simulator does; one module gets
    // every call the script makes, so that a script can try the module's own guards.
    standin::LifeCalls ModuleCalls() const
    {
        return allModules ? standin::LifeCalls::WhereDue : standin::LifeCalls::Every;
    }
};

// A command's arguments, read word by word.
typedef std::istringstream Words;

// command: the name it was called by (one handler may serve several).
typedef bool (*CommandHandler)(Script& script, const std::string& command, Words& words);

// The rest of the line after the words read so far, without its leading blanks.
inline std::string Rest(Words& words)
{
    std::string rest;
    std::getline(words, rest);
    size_t start = rest.find_first_not_of(" \t");
    return start == std::string::npos ? "" : rest.substr(start);
}

// standin: runs a flight simulator module in the stand-in host, driven by a script.
//
//   standin [--product-version 9.0|9.1|10.0|none] [--quiet] <simulator folder> [module] [script]
//
// The simulator folder becomes the current directory and holds "modules\" (the module defaults
// to modules\varimond.dll there). Without a script the module is started, the message loop runs
// for a second with a repaint, and the module is stopped. Every host-side happening is printed
// as it comes. --help prints the script commands; --help-markdown prints them as the rows of
// README.md's command table.
#include <windows.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "aircraft_files.h"
#include "script.h"
#include "standin.h"
#include "version_resource.h"

namespace {

const char kUsage[] =
    "usage: standin [--product-version 9.0|9.1|10.0|none] [--quiet] <simulator folder> [module] "
    "[script]\n"
    "       standin --help | --help-markdown\n";

int Usage()
{
    fputs(kUsage, stderr);
    return 2;
}

// The script commands: as a list, or as the rows of README.md's command table.
int Help(bool markdown)
{
    if (markdown) {
        PrintScriptCommandsMarkdown(stdout);
    } else {
        fputs(kUsage, stdout);
        PrintScriptCommands(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    setvbuf(stdout, nullptr, _IONBF, 0);
    std::vector<std::string> positional;
    std::string productVersion;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--product-version" && i + 1 < argc)
            productVersion = argv[++i];
        else if (argument == "--quiet")
            quiet = true;
        else if (argument == "--help" || argument == "--help-markdown")
            return Help(argument == "--help-markdown");
        else if (argument.rfind("--", 0) == 0)
            return Usage();
        else
            positional.push_back(argument);
    }
    if (positional.empty() || positional.size() > 3)
        return Usage();

    // Another product version: a copy of this program with that version resource runs instead.
    if (!productVersion.empty())
        return RunWithProductVersion(productVersion, argc, argv);

    std::string script = positional.size() > 2 ? standin::FullPath(positional[2].c_str()) : "";
    if (!SetCurrentDirectoryA(positional[0].c_str())) {
        fprintf(stderr, "standin: cannot enter %s\n", positional[0].c_str());
        return 2;
    }
    // A relative module path is taken from the simulator's folder.
    std::string module =
        standin::FullPath(positional.size() > 1 ? positional[1].c_str() : "modules\\varimond.dll");
    if (!quiet)
        standin::SetTrace(stdout);

    Script run;
    run.modulePath = module;
    if (!script.empty())
        return RunScriptFile(run, script);
    return RunScriptLines(run, {"start", "run 1000", "paint", "menu", "stop", "log"});
}

// standin: runs flight simulator modules in the stand-in host, driven by a script.
//
//   standin [options] <simulator folder> [module] [script]
//   standin [options] --all-modules <simulator folder> [script]
//
// The simulator folder becomes the current directory and holds "modules\" (the module defaults
// to modules\varimond.dll there). With --all-modules the host loads every module DLL of
// "modules\" as the simulator does, in the order of their file names, starts them in that order
// and stops them in the unload order (--unload-order). --fpu sets the x87 FPU control word that
// the host keeps for every call into a module. Without a script the modules are started, the
// message loop runs for a second with a repaint, and they are stopped. Every host-side happening
// is printed as it comes. --help prints the script commands; --help-markdown prints them as the
// rows of README.md's command table.
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "script.h"
#include "standin.h"
#include "text_files.h"
#include "version_resource.h"

namespace {

const char kUsage[] =
    "usage: standin [options] <simulator folder> [module] [script]\n"
    "       standin [options] --all-modules <simulator folder> [script]\n"
    "       standin --help | --help-markdown\n"
    "options: --product-version 9.0|9.1|10.0|none   --quiet   --unload-order load|reverse\n"
    "         --fpu <control word, hexadecimal>|d3d|default\n";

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
    bool allModules = false;
    std::string unloadOrder = "load";
    std::string fpu;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--product-version" && i + 1 < argc)
            productVersion = argv[++i];
        else if (argument == "--quiet")
            quiet = true;
        else if (argument == "--all-modules")
            allModules = true;
        else if (argument == "--unload-order" && i + 1 < argc)
            unloadOrder = argv[++i];
        else if (argument == "--fpu" && i + 1 < argc)
            fpu = argv[++i];
        else if (argument == "--help" || argument == "--help-markdown")
            return Help(argument == "--help-markdown");
        else if (argument.rfind("--", 0) == 0)
            return Usage();
        else
            positional.push_back(argument);
    }
    size_t scriptAt = allModules ? 1 : 2;    // folder mode names no module
    uint16_t fpuWord = 0;
    if (positional.empty() || positional.size() > scriptAt + 1 ||
        (unloadOrder != "load" && unloadOrder != "reverse") ||
        (!fpu.empty() && !standin::ParseFpuControlWord(fpu, &fpuWord)))
        return Usage();

    // Another product version: a copy of this program with that version resource runs instead.
    if (!productVersion.empty())
        return RunWithProductVersion(productVersion, argc, argv);

    std::string script =
        positional.size() > scriptAt ? standin::FullPath(positional[scriptAt].c_str()) : "";
    if (!SetCurrentDirectoryA(positional[0].c_str())) {
        fprintf(stderr, "standin: cannot enter %s\n", positional[0].c_str());
        return 2;
    }
    if (!quiet)
        standin::SetTrace(stdout);
    standin::SetUnloadOrder(unloadOrder == "load" ? standin::UnloadOrder::LoadOrder
                                                  : standin::UnloadOrder::ReverseOrder);
    if (!fpu.empty())
        standin::SetFpuControlWord(fpuWord);

    Script run;
    run.allModules = allModules;
    // A relative module path is taken from the simulator's folder.
    if (!allModules)
        run.modulePath = standin::FullPath(positional.size() > 1 ? positional[1].c_str()
                                                                 : "modules\\varimond.dll");
    if (!script.empty())
        return RunScriptFile(run, script);
    if (allModules)
        return RunScriptLines(run, {"start", "run 1000", "paint", "menu", "modules", "neighbour",
                                    "stop", "fpu-record", "log"});
    return RunScriptLines(run, {"start", "run 1000", "paint", "menu", "stop", "log"});
}

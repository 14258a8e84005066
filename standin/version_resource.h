// Running the stand-in host as a simulator of another product version: the module reads the
// version of the process's executable, so a copy of the program gets another version resource.
#pragma once
#include <string>

// "9.0", "9.1", "10.0" (any major.minor) or "none"; runs the copy with the other arguments and
// answers its exit code.
int RunWithProductVersion(const std::string& version, int argc, char** argv);
// Writes a copy of the program at copyPath with that product version (or no version resource).
bool WriteProgramCopy(const std::string& version, const std::string& copyPath);

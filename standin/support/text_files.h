// Whole files as text, for the script's commands and the tests.
#pragma once
#include <string>

namespace standin {

// The file's bytes; empty when it cannot be read.
std::string ReadFileText(const char* path);
// The file created or replaced with exactly these bytes.
bool WriteFileText(const char* path, const std::string& text);
// The full path of a relative one (as GetFullPathNameA makes it); the path itself when that fails.
std::string FullPath(const char* relative);

}  // namespace standin

#include "fixture.h"

#include <stdio.h>

#include "aircraft_files.h"

namespace {

std::string SanitisedTestName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
        if (!isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_')
            c = '_';
    }
    return name;
}

void RemoveTree(const std::string& folder)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string path = folder + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path + "\\");
            } else {
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

}  // namespace

std::string ProgramFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string ReleaseModulePath()
{
    return ProgramFolder() + "varimond.dll";
}

int RunProgram(const std::string& commandLine, std::string* output, DWORD timeoutMs)
{
    SECURITY_ATTRIBUTES security = {sizeof security, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &security, 0))
        return -1;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process;
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                  nullptr, &startup, &process);
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return -1;
    }
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        if (output)
            output->append(buffer, read);
    }
    CloseHandle(readEnd);
    DWORD exitCode = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &exitCode);
    else
        TerminateProcess(process.hProcess, 99);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}

std::string Visible(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n\n";
        else out += c;
    }
    return out;
}

void ModuleTest::SetUp()
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string root = std::string(temp) + "varimond-wine-tests\\";
    CreateDirectoryA(root.c_str(), nullptr);
    simFolder_ = root + SanitisedTestName() + "\\";
    RemoveTree(simFolder_);
    ASSERT_TRUE(CreateDirectoryA(simFolder_.c_str(), nullptr)) << simFolder_;
    ASSERT_TRUE(CreateDirectoryA(SimPath("modules").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(SimPath("aircraft").c_str(), nullptr));
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof current, current);
    previousDirectory_ = current;
    ASSERT_TRUE(SetCurrentDirectoryA(simFolder_.c_str()));
    standin::ClearRecords();
    // What an earlier test may have changed in the host.
    standin::SetHostNotifyResult(standin::kHostNotifyResult);
    // Every test starts on a machine with no joystick attached.
    if (const ScriptableDinput* dinput = standin::Joysticks())
        dinput->Reset();
}

void ModuleTest::TearDown()
{
    StopModule();
    standin::DestroyMainWindow();
    SetCurrentDirectoryA(previousDirectory_.c_str());
    if (!HasFailure())
        RemoveTree(simFolder_);
}

void ModuleTest::WriteSettings(const std::string& text, const std::string& moduleName)
{
    ASSERT_TRUE(standin::WriteFileText(SimPath("modules\\" + moduleName + ".ini").c_str(), text));
}

std::string ModuleTest::ReadSettings(const std::string& moduleName) const
{
    return standin::ReadFileText(SimPath("modules\\" + moduleName + ".ini").c_str());
}

std::string ModuleTest::ReadLog(const std::string& moduleName) const
{
    return standin::ReadFileText(SimPath("modules\\" + moduleName + ".log").c_str());
}

std::vector<std::string> ModuleTest::LogLines(const std::string& moduleName) const
{
    std::vector<std::string> lines;
    std::string log = ReadLog(moduleName);
    size_t start = 0;
    for (size_t end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(log.substr(start, end - start));
    if (start < log.size())
        lines.push_back(log.substr(start) + "<no CR LF>");
    return lines;
}

void ModuleTest::StartModule(const std::string& fileName, bool withWindow)
{
    LoadModule(fileName, withWindow);
    if (!HasFatalFailure())
        InitModule();
}

void ModuleTest::LoadModule(const std::string& fileName, bool withWindow)
{
    std::string target = SimPath("modules\\" + fileName);
    ASSERT_TRUE(CopyFileA(ReleaseModulePath().c_str(), target.c_str(), FALSE))
        << ReleaseModulePath() << " -> " << target;
    if (withWindow && !standin::MainWindow())
        ASSERT_TRUE(standin::CreateMainWindow());
    std::string error;
    ASSERT_TRUE(standin::LoadModule(target.c_str(), &error)) << error;
    loaded_ = true;
}

void ModuleTest::InitModule()
{
    standin::InitModule();
    initialised_ = true;
}

void ModuleTest::StopModule()
{
    if (initialised_)
        standin::DeinitModule();
    if (loaded_)
        standin::UnloadModule();
    initialised_ = loaded_ = false;
}

void ModuleTest::WriteAircraft(const std::string& name, const std::vector<uint8_t>& air,
                               const std::string& cfg)
{
    std::string folder = SimPath("aircraft\\" + name);
    CreateDirectoryA(folder.c_str(), nullptr);
    ASSERT_TRUE(standin::WriteFileText((folder + "\\" + name + ".air").c_str(),
                                       std::string(air.begin(), air.end())));
    ASSERT_TRUE(standin::WriteFileText((folder + "\\aircraft.cfg").c_str(), cfg));
}

int32_t ModuleTest::LoadAircraft(const std::string& name, double hostLimitDegrees,
                                 const std::string& title)
{
    std::string folder = "aircraft\\" + name;
    return standin::LoadAircraft(folder.c_str(), (folder + "\\" + name).c_str(),
                                 (title.empty() ? name : title).c_str(),
                                 hostLimitDegrees * 3.141592653589793 / 180.0);
}

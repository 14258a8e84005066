#include "fixture.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "aircraft_file_writer.h"
#include "host_clock.h"

namespace {

// Every character other than a letter, digit, '.' or '_' becomes '_', so the name can be a folder
// name: "Faults/SettingsFaultTest.SwitchesHoldUntilTheEnd/ReadOnly" becomes
// "Faults_SettingsFaultTest.SwitchesHoldUntilTheEnd_ReadOnly".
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

// The folder must end in a backslash, since "*" and entry names are appended directly. Subfolders
// are emptied and removed before the folder itself, and each failure is ignored, so a file still
// held open just stays.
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
                // Clears the read-only attribute first, so files a fault test marked read-only can
                // be deleted too.
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

}  // namespace

// Each entry names a DLL and one of its imports. The flag is true for the five releasing calls
// (free, HeapFree, LocalFree, GlobalFree, VirtualFree) and false for those that obtain memory,
// HeapCreate included.
const Allocator kAllocators[kAllocatorCount] = {
    {"msvcrt.dll", "malloc", false},         {"msvcrt.dll", "calloc", false},
    {"msvcrt.dll", "realloc", false},        {"msvcrt.dll", "_strdup", false},
    {"msvcrt.dll", "free", true},            {"KERNEL32.dll", "HeapAlloc", false},
    {"KERNEL32.dll", "HeapReAlloc", false},  {"KERNEL32.dll", "HeapCreate", false},
    {"KERNEL32.dll", "HeapFree", true},      {"KERNEL32.dll", "LocalAlloc", false},
    {"KERNEL32.dll", "LocalReAlloc", false}, {"KERNEL32.dll", "LocalFree", true},
    {"KERNEL32.dll", "GlobalAlloc", false},  {"KERNEL32.dll", "GlobalReAlloc", false},
    {"KERNEL32.dll", "GlobalFree", true},    {"KERNEL32.dll", "VirtualAlloc", false},
    {"KERNEL32.dll", "VirtualFree", true},
};

std::string ReleaseModulePath()
{
    // ProgramFolder's result must end in a separator, because the file name is appended with none
    // between.
    return ProgramFolder() + "varimond.dll";
}

// Shared by ChildProcess and its reader thread. The lock guards text, because ReadOutput appends
// to it while Output copies it.
struct ChildProcess::Pipe {
    HANDLE readEnd = nullptr;
    CRITICAL_SECTION lock;
    std::string text;

    Pipe() { InitializeCriticalSection(&lock); }
    ~Pipe()
    {
        if (readEnd)
            CloseHandle(readEnd);
        DeleteCriticalSection(&lock);
    }
};

ChildProcess::~ChildProcess()
{
    // Ending the child first closes the last write end, so the reader's ReadFile fails and its
    // thread can finish.
    End();
    if (reader_) {
        // A pipe that does not end (a process outside the job holds its write end) stays with
        // the thread that reads it.
        if (WaitForSingleObject(reader_, 10000) != WAIT_OBJECT_0)
            pipe_ = nullptr;
        CloseHandle(reader_);
    }
    delete pipe_;
    if (process_)
        CloseHandle(process_);
    if (job_)
        CloseHandle(job_);
}

// Can be called once only. pipe_ is set on the first call even when that call fails, so any later
// call reports "started already". On success the child is running, with stdout and stderr both
// going into one pipe.
bool ChildProcess::Start(const std::string& commandLine, std::string* error, const ChildInput& input)
{
    if (pipe_) {
        *error = "started already";
        return false;
    }
    char reason[160];
    SECURITY_ATTRIBUTES security = {sizeof security, nullptr, TRUE};
    HANDLE writeEnd = nullptr;
    // Set before CreatePipe so that the destructor frees it on every failure path.
    pipe_ = new Pipe;
    if (!CreatePipe(&pipe_->readEnd, &writeEnd, &security, 0)) {
        snprintf(reason, sizeof reason, "CreatePipe failed, error %lu", GetLastError());
        *error = reason;
        return false;
    }
    // Only the write end is inherited; the parent keeps the sole read end.
    SetHandleInformation(pipe_->readEnd, HANDLE_FLAG_INHERIT, 0);
    // Ended, with whatever it starts, when the last handle of the job is closed.
    job_ = CreateJobObjectA(nullptr, nullptr);
    if (job_) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits;
        memset(&limits, 0, sizeof limits);
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        // If this call fails the job has no kill-on-close limit, and End's explicit
        // TerminateJobObject is what remains.
        SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    DWORD flags = CREATE_SUSPENDED;
    HANDLE inputEnd = nullptr;
    if (input.text) {
        HANDLE inputWriteEnd = nullptr;
        // The pipe is sized to hold the whole text, so the write completes before any reader
        // exists; a smaller buffer could block here.
        DWORD written = 0, length = static_cast<DWORD>(strlen(input.text));
        if (!CreatePipe(&inputEnd, &inputWriteEnd, &security, length + 1) ||
            !WriteFile(inputWriteEnd, input.text, length, &written, nullptr) || written != length) {
            snprintf(reason, sizeof reason, "the input pipe failed, error %lu", GetLastError());
            *error = reason;
            CloseHandle(writeEnd);
            if (inputEnd)
                CloseHandle(inputEnd);
            if (inputWriteEnd)
                CloseHandle(inputWriteEnd);
            return false;
        }
        CloseHandle(inputWriteEnd);    // the child reads the text, then the end of its input
        startup.hStdInput = inputEnd;
    } else if (input.newConsole) {
        // No input handle: the child's input becomes the console it gets (its output still
        // comes through the pipe).
        startup.hStdInput = nullptr;
        flags |= CREATE_NEW_CONSOLE;
    }
    PROCESS_INFORMATION process;
    // CreateProcessA may write into its command-line buffer, so it gets a writable, NUL-ended
    // copy.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    // Suspended until it is in the job, so that nothing it starts can escape the job.
    BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, flags, nullptr,
                                  nullptr, &startup, &process);
    // Saved before the CloseHandle calls below, which may overwrite the last error.
    DWORD startError = GetLastError();
    CloseHandle(writeEnd);    // the child's copy is the only one left: the pipe ends with it
    // The child has its own inherited copy of the input end; the parent's is not needed.
    if (inputEnd)
        CloseHandle(inputEnd);
    if (!started) {
        snprintf(reason, sizeof reason, "CreateProcess failed, error %lu", startError);
        *error = reason;
        return false;
    }
    // Set only after a successful start. Wait and End do nothing while it is null.
    process_ = process.hProcess;
    if (job_ && !AssignProcessToJobObject(job_, process_)) {
        // Ended by TerminateProcess alone then, which reaches the child but not what it starts.
        CloseHandle(job_);
        job_ = nullptr;
    }
    // Resumed only after the job assignment has been tried.
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    // The thread gets the Pipe, not this object, so it depends only on what the destructor may
    // leave alive.
    reader_ = CreateThread(nullptr, 0, ReadOutput, pipe_, 0, nullptr);
    if (!reader_) {
        snprintf(reason, sizeof reason, "CreateThread for its output failed, error %lu",
                 GetLastError());
        *error = reason;
        // The child is already running, so it is ended here, and the call still reports failure.
        End();
        return false;
    }
    return true;
}

// Appends up to 4096 bytes per read, under the lock. It stops when ReadFile fails, which it does
// once every write end is closed, or when a read returns nothing.
DWORD WINAPI ChildProcess::ReadOutput(void* pipe)
{
    Pipe* from = static_cast<Pipe*>(pipe);
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(from->readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        EnterCriticalSection(&from->lock);
        from->text.append(buffer, read);
        LeaveCriticalSection(&from->lock);
    }
    return 0;
}

// Returns false on timeout or when nothing was started, and leaves *exitCode untouched then. If
// GetExitCodeProcess fails, the -1 preset comes through as the exit code.
bool ChildProcess::Wait(DWORD timeoutMs, int* exitCode)
{
    if (!process_ || WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0)
        return false;
    DWORD code = static_cast<DWORD>(-1);
    GetExitCodeProcess(process_, &code);
    *exitCode = static_cast<int>(code);
    // Everything it printed is read once the pipe has ended.
    if (reader_)
        WaitForSingleObject(reader_, 10000);
    return true;
}

// A child still running is ended with code 99, through the job where there is one so its
// descendants go too, otherwise with TerminateProcess alone.
void ChildProcess::End()
{
    if (!process_)
        return;
    if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) {
        if (!job_ || !TerminateJobObject(job_, 99))
            TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 10000);
    }
    // What it started, should it still run.
    if (job_)
        TerminateJobObject(job_, 99);
}

// Returns a copy taken under the lock, so it can be called while the reader still runs. It returns
// "" before Start.
std::string ChildProcess::Output() const
{
    if (!pipe_)
        return "";
    EnterCriticalSection(&pipe_->lock);
    std::string copy = pipe_->text;
    LeaveCriticalSection(&pipe_->lock);
    return copy;
}

// Returns the exit code, or -1 when the program could not start or ran past the timeout; a program
// that really exits with -1 looks the same. Failures are recorded with ADD_FAILURE, which does not
// stop the caller.
int RunProgram(const std::string& commandLine, std::string* output, DWORD timeoutMs,
               const ChildInput& input)
{
    ChildProcess child;
    std::string error;
    if (!child.Start(commandLine, &error, input)) {
        ADD_FAILURE() << "cannot run " << commandLine << ": " << error;
        return -1;
    }
    int exitCode = -1;
    bool ended = child.Wait(timeoutMs, &exitCode);
    if (!ended)
        child.End();
    if (output)
        *output = child.Output();
    if (!ended) {
        ADD_FAILURE() << commandLine << "\nran past " << timeoutMs
                      << " ms and was ended; it printed:\n" << child.Output();
    }
    return exitCode;
}

void SetTrimInhibit(bool inhibited)
{
    // Two 32-bit words go to the host: the first is 1 when inhibited and 0 otherwise, the second
    // always 0.
    int32_t raw[2] = {inhibited ? 1 : 0, 0};
    standin::SetVariableRaw(VarTrimInhibit, 1, raw);
}

EventList SentEvents()
{
    EventList events;
    for (const standin::SentEvent& sent : standin::Recorded().events)
        events.push_back({sent.event, sent.value});
    return events;
}

// Keeps the values of one event id, in the order they were sent.
std::vector<int32_t> SentValues(int32_t event)
{
    std::vector<int32_t> values;
    for (const standin::SentEvent& sent : standin::Recorded().events) {
        if (sent.event == event)
            values.push_back(sent.value);
    }
    return values;
}

std::vector<std::string> ShownTexts()
{
    std::vector<std::string> texts;
    for (const standin::ShownText& shown : standin::Recorded().texts)
        texts.push_back(shown.text);
    return texts;
}

// KeyStep equality: the takeover flag must match, and the events must match in order, id and
// value.
bool operator==(const KeyStep& a, const KeyStep& b)
{
    return a.takenOver == b.takenOver && a.events == b.events;
}

// Googletest uses this to print a KeyStep in failures, e.g. "taken over, event <id> 204" or
// "passed on to the host, nothing sent".
void PrintTo(const KeyStep& step, std::ostream* out)
{
    *out << (step.takenOver ? "taken over" : "passed on to the host");
    if (step.events.empty())
        *out << ", nothing sent";
    for (const auto& event : step.events)
        *out << ", event " << event.first << " " << event.second;
}

KeyStep TrimUpStep()
{
    // The step is measured from neutral trim, and clearing the records means only this key's
    // effects are counted.
    standin::SetVariable(VarTrimDeflection, 0.0);
    standin::ClearRecords();
    KeyStep step;
    // Taken over only when the key event returns 0 and the host recorded no notification, which
    // means the module did not pass the key on.
    step.takenOver = standin::KeyEvent(EventTrimUp) == 0 && standin::Recorded().notifications.empty();
    // One tick lets the module send what the key queued; events holds everything sent up to the
    // end of that tick.
    standin::Tick();
    step.events = SentEvents();
    return step;
}

KeyStep StepSends(int32_t value) { return {true, {{EventTrimSet, value}}}; }
KeyStep StepSendsNothing() { return {true, {}}; }
KeyStep StepPassedOn() { return {false, {}}; }

// Splits at '\n' and drops one trailing '\r' from each line. "a\r\nb" gives {"a","b"} and "a\n\nb"
// gives {"a","","b"}; a final newline adds no empty line, and empty text gives none.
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

std::string Listed(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "    " + line + "\n";
    // "(none)" keeps an empty list visible in failure messages; a list holding one empty line
    // prints as a blank indented line instead.
    return text.empty() ? "    (none)\n" : text;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Only the first '*' is a wildcard; a later one is literal. The length check keeps head and tail
// from overlapping, so "a*a" does not match "a", while "Cannot write *: x" matches "Cannot write
// C:\s.ini: x".
bool MatchesPattern(const std::string& pattern, const std::string& line)
{
    size_t star = pattern.find('*');
    if (star == std::string::npos)
        return pattern == line;
    std::string head = pattern.substr(0, star), tail = pattern.substr(star + 1);
    return line.size() >= head.size() + tail.size() && line.compare(0, head.size(), head) == 0 &&
           line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

// Lists match only with equal counts and each pattern matching the line at the same index. The
// failure is reported at the caller's file and line, and the test goes on.
void ExpectLinesAt(const char* file, int line, const std::vector<std::string>& expected,
                   const std::vector<std::string>& actual)
{
    bool same = expected.size() == actual.size();
    for (size_t i = 0; same && i < actual.size(); ++i)
        same = MatchesPattern(expected[i], actual[i]);
    if (!same)
        ADD_FAILURE_AT(file, line) << "expected:\n" << Listed(expected) << "saw:\n" << Listed(actual);
}

AircraftNotification::AircraftNotification(const char* folder, const char* airPath, const char* title)
{
    // Zeroed first, so each field is NUL-ended and unset bytes read as zero; lstrcpynA cuts each
    // string to 259 characters.
    memset(info, 0, sizeof info);
    lstrcpynA(info + kAircraftFolderOffset, folder, 260);
    lstrcpynA(info + kAircraftTitleOffset, title, 260);
    lstrcpynA(info + kAircraftAirPathOffset, airPath, 260);
    // The record points into this object's own buffer, so it holds only as long as the object
    // lives.
    record = {0, 0, info};
}

// A folder is made at the path, or the text is written and then marked read-only or held open.
// inPlace_ stays false when the write or the fault step fails.
UnwritableFile::UnwritableFile(const std::string& path, FileFault fault, const std::string& text)
{
    if (fault == FileFault::Folder) {
        inPlace_ = CreateDirectoryA(path.c_str(), nullptr) != FALSE;
        return;
    }
    if (!standin::WriteFileText(path.c_str(), text))
        return;
    if (fault == FileFault::ReadOnly) {
        inPlace_ = SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY) != FALSE;
        return;
    }
    // A reader that shares reading only lets others read it but not write it; an opener that
    // shares nothing lets nobody in.
    handle_ = fault == FileFault::HeldByReader
                  ? CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr)
                  : CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    inPlace_ = handle_ != INVALID_HANDLE_VALUE;
}

// Closes the hold, if there is one; a second call does nothing. A read-only attribute or a folder
// stays.
void UnwritableFile::Release()
{
    if (handle_ != INVALID_HANDLE_VALUE)
        CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}

// Writes a probe file, marks it read-only and tries to open it for writing; the attribute counts
// as enforced only when that open fails. The probe is deleted afterwards.
bool ReadOnlyIsEnforced(const std::string& probe)
{
    standin::WriteFileText(probe.c_str(), "probe");
    SetFileAttributesA(probe.c_str(), FILE_ATTRIBUTE_READONLY);
    HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    bool enforced = file == INVALID_HANDLE_VALUE;
    if (!enforced)
        CloseHandle(file);
    SetFileAttributesA(probe.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(probe.c_str());
    return enforced;
}

void FileFaultTest::SetUp()
{
    ModuleTest::SetUp();
    // Only the ReadOnly case depends on the platform; the other faults always run.
    if (GetParam() == FileFault::ReadOnly && !ReadOnlyIsEnforced(SimPath("probe.txt")))
        GTEST_SKIP() << "this platform writes read-only files (Wine as root)";
}

void FileFaultTest::TearDown()
{
    unwritable_.reset();
    // path_ is empty when PutInPlace was never called; the read-only attribute is dropped so the
    // file can be removed.
    if (!path_.empty() && GetParam() != FileFault::Folder)
        SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    ModuleTest::TearDown();
}

::testing::AssertionResult FileFaultTest::PutInPlace(const std::string& relativePath,
                                                     const std::string& text)
{
    // Kept for ExpectLeftAsItWas, which compares the file against them.
    path_ = SimPath(relativePath);
    text_ = text;
    unwritable_.reset(new UnwritableFile(path_, GetParam(), text));
    if (!unwritable_->InPlace())
        return ::testing::AssertionFailure() << FileFaultName({GetParam(), 0}) << " " << path_
                                             << " not in place: error " << GetLastError();
    return ::testing::AssertionSuccess();
}

void FileFaultTest::ExpectLeftAsItWas()
{
    ASSERT_TRUE(unwritable_) << "no file was put in place";
    // The hold is released first, because an opener that shares nothing would keep the file from
    // being read back.
    unwritable_->Release();
    if (GetParam() == FileFault::Folder) {
        EXPECT_TRUE(IsFolder(path_)) << path_;
    } else {
        // Compared through Visible, so that a difference in CR or LF shows in the message.
        EXPECT_EQ(Visible(text_), Visible(standin::ReadFileText(path_.c_str()))) << path_;
    }
}

std::string FileFaultName(const ::testing::TestParamInfo<FileFault>& info)
{
    const char* const names[] = {"ReadOnly", "HeldByReader", "HeldByAnother", "Folder"};
    // Indexed by the enumerator's numeric value, so this list follows FileFault's declaration
    // order.
    return names[static_cast<int>(info.param)];
}

bool IsFolder(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// "a\r\nb" becomes "a\\r\\n" plus a real newline, then "b": every line end can be seen while the
// text still prints line by line.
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
    // Clears what an earlier failed run kept, since TearDown leaves the folder whenever a test
    // fails.
    RemoveTree(simFolder_);
    ASSERT_TRUE(CreateDirectoryA(simFolder_.c_str(), nullptr)) << simFolder_;
    ASSERT_TRUE(CreateDirectoryA(SimPath("modules").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(SimPath("aircraft").c_str(), nullptr));
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof current, current);
    previousDirectory_ = current;
    // The host and module resolve relative paths such as "aircraft\\c172" from here.
    ASSERT_TRUE(SetCurrentDirectoryA(simFolder_.c_str()));
    standin::ClearRecords();
    // What an earlier test may have changed in the host.
    standin::SetHostNotifyResult(standin::kHostNotifyResult);
    // Every test starts on a machine with no joystick attached.
    if (const ScriptableDinput* dinput = standin::Joysticks())
        dinput->Reset();
    // Saved so TearDown can put back an FPU control word the module may have changed.
    controlWord_ = standin::CurrentFpuControlWord();
}

void ModuleTest::TearDown()
{
    StopModule();
    // Modules a test loaded from the folder, stopped in the host's usual order; where one left a
    // hook into code that is gone, the host's own go back before the window does.
    standin::StopModules();
    if (!standin::Recorded().leftHooks.empty())
        standin::RestoreHostHooks();
    // Returns to load order in case a test changed it, so the next test does not inherit it.
    standin::SetUnloadOrder(standin::UnloadOrder::LoadOrder);
    standin::SetFpuControlWord(controlWord_);
    standin::UnsetFpuControlWord();
    standin::UnsetServiceFpuControlWord();
    standin::DestroyMainWindow();
    SetCurrentDirectoryA(previousDirectory_.c_str());
    // Kept on failure so its files can be looked at.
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

// Splits only at CR LF. A last part with no CR LF is kept with "<no CR LF>" added, so a line the
// module left unfinished fails comparisons visibly; a lone '\n' stays inside its line.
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

// Looks only at lines starting "<moduleName>:" and strips that start. A message is kept, in log
// order, when it begins with any prefix, and at most once. "varimond:Cannot write x: y" with
// "Cannot write" gives "Cannot write x: y".
std::vector<std::string> ModuleTest::LoggedMessages(std::initializer_list<const char*> prefixes,
                                                    const std::string& moduleName) const
{
    std::vector<std::string> messages;
    const std::string lineStart = moduleName + ":";
    for (const std::string& line : LogLines(moduleName)) {
        if (line.compare(0, lineStart.size(), lineStart) != 0)
            continue;
        std::string message = line.substr(lineStart.size());
        for (const char* prefix : prefixes) {
            if (message.rfind(prefix, 0) == 0) {
                messages.push_back(message);
                break;
            }
        }
    }
    return messages;
}

void ModuleTest::StartModule(const std::string& fileName, bool withWindow)
{
    LoadModule(fileName, withWindow);
    // An ASSERT failure inside LoadModule returns from that function only, so it is checked here
    // before starting the module.
    if (!HasFatalFailure())
        InitModule();
}

void ModuleTest::LoadModule(const std::string& fileName, bool withWindow)
{
    std::string target = SimPath("modules\\" + fileName);
    // Overwrites any copy already there, so the module is always the current release build.
    ASSERT_TRUE(CopyFileA(ReleaseModulePath().c_str(), target.c_str(), FALSE))
        << ReleaseModulePath() << " -> " << target;
    if (withWindow && !standin::MainWindow())
        ASSERT_TRUE(standin::CreateMainWindow());
    std::string error;
    ASSERT_TRUE(standin::LoadModule(target.c_str(), &error)) << error;
    // Set only after a successful load, so StopModule never unloads a module that did not load.
    loaded_ = true;
    // The module's time is the host's: each tick 50 ms on.
    ASSERT_TRUE(standin::ConnectHostClock(standin::ModuleHandle()));
}

void ModuleTest::InitModule()
{
    standin::InitModule();
    initialised_ = true;
}

// Deinitialises before unloading, each step only if it was done. A second call does nothing.
void ModuleTest::StopModule()
{
    if (initialised_)
        standin::DeinitModule();
    if (loaded_)
        standin::UnloadModule();
    initialised_ = loaded_ = false;
}

void ModuleTest::StartFlying(const std::string& settings, const FlightStart& start)
{
    if (start.settingsFile)
        WriteSettings("[varimond]\r\nLogging=1\r\n" + settings);
    WriteAircraft("c172", SampleAirFile(20.0), SampleAircraftCfg("Cessna", -1));
    StartModule();
    if (HasFatalFailure())
        return;
    if (start.loadAircraft)
        LoadAircraft("c172", 20.0, start.title);
    // The first tick's sends are cleared, so the test sees only what comes after.
    if (start.firstTick) {
        standin::Tick();
        standin::ClearRecords();
    }
}

void ModuleTest::Attach(std::initializer_list<std::string> names)
{
    const ScriptableDinput* dinput = standin::Joysticks();
    ASSERT_NE(nullptr, dinput) << "no scriptable DirectInput in this process";
    for (const std::string& name : names)
        ASSERT_LE(0, dinput->AddJoystick(name.c_str())) << name;
}

// CreateDirectoryA may fail because the folder already exists, which is fine; the .air and
// aircraft.cfg are then written over.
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
    // The paths are relative to the simulator folder, and the .air path has no extension:
    // "aircraft\\c172\\c172". The title defaults to the name, and the host's limit goes in as
    // radians.
    return standin::LoadAircraft(folder.c_str(), (folder + "\\" + name).c_str(),
                                 (title.empty() ? name : title).c_str(), Radians(hostLimitDegrees));
}

void ModuleTest::LoadTwentyDegreeAircraft()
{
    WriteAircraft("c172", SampleAirFile(20.0), SampleAircraftCfg("Cessna", -1));
    LoadAircraft("c172");
}

int ModuleTest::RunStandinScript(const std::string& lines, std::string* output, StandinAt at)
{
    std::string module = SimPath("modules\\varimond.dll"), script = SimPath("script.txt");
    if (!CopyFileA(ReleaseModulePath().c_str(), module.c_str(), FALSE)) {
        ADD_FAILURE() << "cannot copy " << ReleaseModulePath() << " to " << module;
        return -1;
    }
    if (!standin::WriteFileText(script.c_str(), lines)) {
        ADD_FAILURE() << "cannot write " << script;
        return -1;
    }
    std::string program = ProgramFolder() + "standin.exe";
    if (at == StandinAt::SimulatorFolder) {
        std::string copy = SimPath("standin.exe");
        if (!CopyFileA(program.c_str(), copy.c_str(), FALSE)) {
            ADD_FAILURE() << "cannot copy " << program << " to " << copy;
            return -1;
        }
        program = copy;
    }
    // SimFolder ends in a backslash, and a backslash before a closing quote would escape it; the
    // added "." keeps the quote closing the argument.
    return RunProgram("\"" + program + "\" --quiet \"" + SimFolder() + ".\" modules\\varimond.dll \"" +
                          script + "\"",
                      output);
}

void JoystickModuleTest::SetUp()
{
    ModuleTest::SetUp();
    // Every joystick test needs the scriptable DirectInput, and the ASSERT stops the test before
    // its body runs.
    dinput_ = standin::Joysticks();
    ASSERT_NE(nullptr, dinput_)
        << "this process has " << standin::DirectInputPath()
        << ", not the scriptable DirectInput beside it: WINEDLLOVERRIDES needs dinput=n,b "
           "(scripts/wine32/env.sh)";
}

// The in-Wine test fixture: a fresh simulator folder for every test, the release module copied
// into its "modules" folder under the name a test asks for, and the stand-in host driving it from
// this process. Unloading the module between tests gives every test a fresh module, and every
// test starts with no joystick attached to the stand-in host's scriptable DirectInput.
//
// Also the helpers the test files share: child processes, trim key steps, the events the host
// received, and the module's own constants (from its headers, never written again here).
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <stdint.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../src/base/angles.h"
#include "../../src/base/host_protocol.h"
#include "../../src/dialog/settings_dialog.h"
#include "../../src/trim/trim_menu.h"
#include "../../src/trim/trim_math.h"
#include "../common/expected_values.h"
#include "menu_reader.h"
#include "standin.h"
#include "text_files.h"
#include "wine_helpers.h"

// The release module beside this program.
std::string ReleaseModulePath();

// What a child process reads: by default this process's own input.
struct ChildInput {
    const char* text = nullptr;    // this text, through a pipe that ends after it
    bool newConsole = false;       // a console of its own, as a double-click in Explorer gives it
};

// A program of this folder (standin.exe, the trim inspector) run as a child process. A thread of
// its own reads what the child prints (standard output and error) as it comes, so a child that
// prints much or never ends cannot block the test. The child runs in a job object that is ended
// with the ChildProcess: no child outlives its test, whatever the test's outcome.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False, with the reason in *error, when the program cannot be started.
    bool Start(const std::string& commandLine, std::string* error, const ChildInput& input = {});
    // Waits up to timeoutMs: true with the exit code once the child has ended, false while it runs.
    bool Wait(DWORD timeoutMs, int* exitCode);
    // Ends the child and whatever it started, and waits until it is gone.
    void End();
    // What the child printed so far.
    std::string Output() const;

private:
    struct Pipe;    // the read end and what came through it, shared with the reading thread
    static DWORD WINAPI ReadOutput(void* pipe);

    HANDLE job_ = nullptr;
    HANDLE process_ = nullptr;
    HANDLE reader_ = nullptr;
    Pipe* pipe_ = nullptr;
};

// Runs a program to its end and collects what it prints; answers its exit code. A program that
// cannot start, or runs past timeoutMs (it is ended then), fails the current test with the
// command line and what the program printed, and answers -1.
int RunProgram(const std::string& commandLine, std::string* output, DWORD timeoutMs = 60000,
               const ChildInput& input = {});

inline double Radians(double degrees) { return degrees * kPi / 180.0; }

// The on-screen text of a trim button capture.
constexpr char kCapturePrompt[] = "Varimond: Press Trim Button on Joystick, ESC to cancel";

// The host's trim inhibit flag (VarTrimInhibit): an integer in the first word of the value.
void SetTrimInhibit(bool inhibited);

// The events the host received, as {event, value}; the values of one event.
typedef std::vector<std::pair<int32_t, int32_t>> EventList;
EventList SentEvents();
std::vector<int32_t> SentValues(int32_t event);
// The texts the host was asked to show, in order.
std::vector<std::string> ShownTexts();

// What one trim-up key does with the trim at 0: whether the module took it over (the host got 0
// and its own handler never saw the key), and the events the next tick sent.
struct KeyStep {
    bool takenOver;
    EventList events;
};
bool operator==(const KeyStep& a, const KeyStep& b);
void PrintTo(const KeyStep& step, std::ostream* out);
KeyStep TrimUpStep();
// The steps a test expects: taken over and one EventTrimSet with the value, taken over and
// nothing sent (no usable limit), passed on to the host.
KeyStep StepSends(int32_t value);
KeyStep StepSendsNothing();
KeyStep StepPassedOn();

// A text's lines, without their line ends (LF or CR LF).
std::vector<std::string> TextLines(const std::string& text);
// Lines, one a row and indented, for failure messages; "(none)" for no line.
std::string Listed(const std::vector<std::string>& lines);
bool Contains(const std::vector<std::string>& lines, const std::string& line);
// Lists of lines one after another.
std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts);
// Whether a line is what a pattern says: '*' in the pattern stands for any text.
bool MatchesPattern(const std::string& pattern, const std::string& line);
// The lines, each as its pattern says ('*': any text), in order; a failure lists both.
void ExpectLinesAt(const char* file, int line, const std::vector<std::string>& expected,
                   const std::vector<std::string>& actual);
#define EXPECT_LINES(...) ExpectLinesAt(__FILE__, __LINE__, __VA_ARGS__)

// The host's record of an aircraft-loaded notification: the aircraft record (folder, title and
// flight model at their offsets) and the notification record that points to it (or to nothing).
struct AircraftNotification {
    AircraftNotification(const char* folder, const char* airPath, const char* title);
    char info[kAircraftAirPathOffset + 260];
    struct Record {
        uint32_t reserved0;
        uint32_t reserved1;
        char* info;
    } record;
};

// A file the module must not be able to write: read-only, held open by a reader that lets others
// read but not write, held by an opener that lets nobody in, or a folder in its place. The file
// is written with the text first (not for a folder); the hold ends with the object.
enum class FileFault { ReadOnly, HeldByReader, HeldByAnother, Folder };
class UnwritableFile {
public:
    UnwritableFile(const std::string& path, FileFault fault, const std::string& text);
    ~UnwritableFile() { Release(); }
    UnwritableFile(const UnwritableFile&) = delete;
    UnwritableFile& operator=(const UnwritableFile&) = delete;
    // Whether the fault is in place (a failure to set it up fails the test where it is checked).
    bool InPlace() const { return inPlace_; }
    void Release();

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    bool inPlace_ = false;
};
// Whether the platform refuses to write a read-only file. Wine running as root does not: it keeps
// the attribute as the file's Unix write permissions, which root passes.
bool ReadOnlyIsEnforced(const std::string& probe);
bool IsFolder(const std::string& path);

// Every allocating function the module might import, redirected to a counting thunk for a run
// (standin::CountModuleImport).
struct Allocator {
    const char* dll;
    const char* name;
    bool givesBack;    // frees rather than allocates
};
constexpr size_t kAllocatorCount = 17;
extern const Allocator kAllocators[kAllocatorCount];

// After each test the host is as a test found it: no module loaded (also those of a folder), its
// own window procedure and notification handler, the load order for unloading, no FPU control
// word of its own, no window.
class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The simulator folder (current directory during the test), with a trailing backslash.
    const std::string& SimFolder() const { return simFolder_; }
    std::string SimPath(const std::string& relative) const { return simFolder_ + relative; }

    // modules\<name>.ini; the text is written as it is (use \r\n line ends or not, INI accepts both).
    void WriteSettings(const std::string& text, const std::string& moduleName = "varimond");
    std::string ReadSettings(const std::string& moduleName = "varimond") const;
    // The log as bytes; only readable once the module has closed it (DeinitModule).
    std::string ReadLog(const std::string& moduleName = "varimond") const;
    std::vector<std::string> LogLines(const std::string& moduleName = "varimond") const;
    // The messages of the log (each line without "<module name>:") that begin with one of the
    // prefixes, in order.
    std::vector<std::string> LoggedMessages(std::initializer_list<const char*> prefixes,
                                            const std::string& moduleName = "varimond") const;

    // Copies the release module to modules\<fileName>, creates the host window (unless told not
    // to), loads and starts the module.
    void StartModule(const std::string& fileName = "varimond.dll", bool withWindow = true);
    // The same in two steps, so a test can look at the loaded module before InitModule.
    void LoadModule(const std::string& fileName = "varimond.dll", bool withWindow = true);
    void InitModule();
    // DeinitModule and unload; safe to call twice.
    void StopModule();
    bool ModuleRunning() const { return loaded_; }

    // How a test starts flying: the settings (these lines after "[varimond]" and "Logging=1"), the
    // module started, the 20 degree sample Cessna (aircraft\c172, of this title: "" for c172)
    // loaded, and one idle tick (a stick's first read after start asks for its acquisition) after
    // which the host's records are cleared. Joysticks are attached before, with Attach.
    struct FlightStart {
        bool settingsFile = true;    // false: no settings file at all
        std::string title;
        bool loadAircraft = true;
        bool firstTick = true;       // false: no tick, and the records kept
    };
    void StartFlying(const std::string& settings, const FlightStart& start);
    void StartFlying(const std::string& settings) { StartFlying(settings, FlightStart()); }
    static FlightStart WithoutFirstTick()
    {
        FlightStart start;
        start.firstTick = false;
        return start;
    }
    static FlightStart WithoutAircraft()
    {
        FlightStart start;
        start.loadAircraft = false;
        return start;
    }
    static FlightStart Titled(const std::string& title)
    {
        FlightStart start;
        start.title = title;
        return start;
    }
    // Joysticks of the scriptable DirectInput, next in the enumeration order.
    void Attach(std::initializer_list<std::string> names);

    // An aircraft of this folder: aircraft\<name>\<name>.air and aircraft.cfg.
    void WriteAircraft(const std::string& name, const std::vector<uint8_t>& air,
                       const std::string& cfg);
    int32_t LoadAircraft(const std::string& name, double hostLimitDegrees = 20.0,
                         const std::string& title = "");
    // The sample Cessna (aircraft\c172) with a 20 degree limit in its .air file, written and loaded.
    void LoadTwentyDegreeAircraft();

    // Runs standin.exe, a process of its own, with --quiet on this simulator folder, the release
    // module copied to modules\varimond.dll and a script of these lines (written to script.txt
    // here); answers its exit code, and what it printed in *output. Where StandinAt says, the
    // program is copied into the simulator folder and run from there, away from the scriptable
    // dinput.dll beside this program: it then has the platform's DirectInput.
    enum class StandinAt { ProgramFolder, SimulatorFolder };
    int RunStandinScript(const std::string& lines, std::string* output,
                         StandinAt at = StandinAt::ProgramFolder);

private:
    std::string simFolder_;
    std::string previousDirectory_;
    uint16_t controlWord_ = 0;    // this thread's FPU control word before the test
    bool loaded_ = false;
    bool initialised_ = false;
};

// A test with the stand-in host's scriptable DirectInput, whose joysticks the module finds.
class JoystickModuleTest : public ModuleTest {
protected:
    void SetUp() override;
    const ScriptableDinput& Dinput() const { return *dinput_; }

private:
    const ScriptableDinput* dinput_ = nullptr;
};

// A test of a file that the module cannot write, run once for each fault (FileFaultName names
// them). SetUp skips the read-only fault where the platform writes read-only files anyway (Wine as
// root). PutInPlace writes the file, a path in the simulator folder, with its text and makes it
// unwritable; ExpectLeftAsItWas, once the module has stopped, ends the hold and checks that the
// file still holds that text (a folder is still a folder). TearDown ends the fault in any case.
class FileFaultTest : public ModuleTest, public ::testing::WithParamInterface<FileFault> {
protected:
    void SetUp() override;
    void TearDown() override;
    ::testing::AssertionResult PutInPlace(const std::string& relativePath, const std::string& text);
    void ExpectLeftAsItWas();
    // Read-only and held by a reader that lets others read are the same to the module: readable,
    // not writable.
    bool Readable() const
    {
        return GetParam() == FileFault::ReadOnly || GetParam() == FileFault::HeldByReader;
    }
    const std::string& FaultyPath() const { return path_; }

private:
    std::unique_ptr<UnwritableFile> unwritable_;
    std::string path_, text_;
};
std::string FileFaultName(const ::testing::TestParamInfo<FileFault>& info);

// Text equality that shows CR and LF when it fails.
std::string Visible(const std::string& text);

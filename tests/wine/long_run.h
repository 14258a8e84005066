// A long mixed run of everything the simulator and the pilot do to a started module, for the
// no-heap test and the soak: window messages of every kind the module looks at or passes on,
// timer ticks with trim button holds, take-off trim runs and taken-over trim keys, wheel turns,
// menu commands (switches and trim button captures, some cancelled with Esc), non-client paints,
// and, when the plan asks for them, aircraft loads of valid and corrupt files, Save Current Trim,
// menu bar replacements and joysticks losing acquisition and failing reads.
//
// The run is deterministic. It allocates nothing itself between its checkpoints (messages are
// sent and posted, buttons set, aircraft notified from fixed records), so that a heap measured
// around it shows what the module and the platform allocate. The host's recording must be off.
#pragma once
#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "fixture.h"

struct LongRunPlan {
    int64_t messages = 0;          // window messages in all, the ticks among them
    int64_t ticks = 0;             // WM_TIMER messages
    int aircraftLoads = 0;         // aircraft-loaded notifications, valid and corrupt files in turn
    int menuBarReplacements = 0;   // the host puts a new menu bar in place (the old one destroyed)
    bool joystickFaults = false;   // stretches of lost acquisition, failing reads and acquires
    bool takeoffTrimSaves = false; // Save Current Trim among the menu commands
    int checkpoints = 10;          // how often the checkpoint callback runs (evenly spread)
};

struct LongRunCounts {
    int64_t messages = 0;
    int64_t ticks = 0;
    int64_t paints = 0;
    int64_t wheelMessages = 0;     // posted and dispatched through the message loop
    int64_t keyEvents = 0;         // trim key notifications
    int64_t menuCommands = 0;
    int64_t captures = 0;          // captures begun (each ends with a button or with Esc)
    int64_t holdTicks = 0;         // ticks with the trim button held
    int64_t takeoffPresses = 0;    // presses of the take-off trim button (each starts a run)
    int64_t takeoffSaves = 0;
    int aircraftLoads = 0;
    int menuBarReplacements = 0;
    int joystickFaultStretches = 0;
    // The switches as the run left them, for checking the settings file.
    bool adjustTrimIncrements = true;
    bool trimWithMouseWheel = false;
};

// The aircraft folders the run loads, written under the current directory's "aircraft" folder:
// a valid one and corrupt ones (cut, garbage, looping lengths, missing files, a folder where a
// file should be). Call once before the run.
void WriteLongRunAircraft();
// Number of aircraft kinds WriteLongRunAircraft writes; loads go through them in turn.
int LongRunAircraftKinds();

// Loads every aircraft kind once, in order, then reads the module's settings file: the
// platform's cache of INI files (it keeps the last few files read) is then the same whatever
// came before, so heap use measured after this can be compared.
void SettleProfileCache(const char* settingsPath);

typedef void (*LongRunCheckpoint)(void* context, int index, const LongRunCounts& counts);

// Runs the plan against the started module in the stand-in host (its joystick 0 with button 0
// the trim button, the default). The checkpoint callback runs `checkpoints` times, after a paint,
// with the counts so far; it may allocate.
void RunLongRun(const LongRunPlan& plan, LongRunCounts& counts,
                LongRunCheckpoint checkpoint = nullptr, void* context = nullptr);

// The section of the take-off trims that StartForLongRun writes: a triple for each flight model of
// the run's aircraft, its trim 1 degree (the lines after its header, as the file has them).
std::vector<std::string> LongRunTakeoffTrimLines();

// Heap use of the whole process: every heap's busy blocks.
struct HeapUse {
    uint64_t bytes = 0;
    uint64_t blocks = 0;
    int heaps = 0;
};
HeapUse MeasureProcessHeaps();

// A module started for a long run: two joysticks of the scriptable DirectInput, a settings file
// that holds every key (the run changes values only: a key written the first time would make the
// platform's cached copy of the file grow), the take-off trim button (button 2 of joystick 1) and
// a take-off trim for each of the run's aircraft, the run's aircraft written, and the host's
// recording off until the test ends.
class LongRunTest : public ModuleTest {
protected:
    void StartForLongRun();
    // After a run: the host's recording back on, the valid aircraft loaded, a capture or a hold
    // the run left going ended, the increments switched on (counts follows); then one trim key
    // must step exactly 204.
    void ExpectTheModuleStillTrims(LongRunCounts& counts);
    void TearDown() override;
};

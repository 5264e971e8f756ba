// Replays: the whole program through WinMain on the headless back end, with a fake clock and a fixed
// local time, fed a pad script (support/pad_script.h). Each run starts in a process of its own (this
// test program again, filtered to one test), records checkpoints with a hash of the back buffer and
// writes them to a file the parent reads back; two runs are then compared hash for hash.
//
// A replay file has two tests: one that runs the program when `Replay_InChild()` (it calls
// `Replay_RunHere`) and one that starts it with `Replay_RunApart` and checks the results.
#pragma once

#include "support/test_env.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ReplayCheckpoint {
    std::string name;
    int32_t scene = 0;
    uint8_t overlay = 0; // the system menu is open
    std::string field;   // the field's name, empty without one
    int event = 0;       // an event runs
    int x = 0, y = 0;    // the player
    uint64_t hash = 0;   // the back buffer
    // The replay's own fields, by name (a name holds no white space; a value may hold anything).
    std::map<std::string, std::string> fields;

    void Set(const std::string& key, const std::string& value) { fields[key] = value; }
    void Set(const std::string& key, int64_t value) { fields[key] = std::to_string(value); }
    // The field's text; empty when missing.
    std::string Text(const std::string& key) const;
    // The field read as a number; 0 when missing or not a number.
    int64_t Int(const std::string& key) const;
};

// Fills the replay's own fields at a checkpoint (null: none).
using ReplayFieldsFn = void (*)(ReplayCheckpoint* checkpoint);
// Called in the child with the run's fresh program folder: before the start, and after the end.
using ReplayFolderFn = void (*)(const TestProgramFolder& folder);

struct ReplaySetup {
    std::string script; // pad script text
    ReplayFieldsFn fields = nullptr;
    ReplayFolderFn prepare = nullptr;
    ReplayFolderFn finish = nullptr;
    // When not empty: the profile folder's files are copied in from here before the start, and out to
    // here after the end.
    std::string profilesIn, profilesOut;
    // The mixer runs as the game does: after each frame a frame interval's worth of sound is pulled
    // (the headless back end mixes only when pulled; streamed tunes advance with it).
    bool pullAudio = false;
};

// With `pullAudio`: the sound pulled after the last frames (at most half a second), for the fields.
const std::vector<int16_t>& Replay_RecentAudio();

struct ReplayRun {
    bool ranOut = true;   // the script ended before the game did
    bool rectLeft = true; // "temp/main.rect" was left after the end
    int frames = 0;
    int loopState = 0; // g_mainLoopState after WinMain
    std::vector<ReplayCheckpoint> checkpoints;

    // The checkpoint of that name; an empty one (name "") when there is none.
    const ReplayCheckpoint& At(const std::string& name) const;
};

// True in a process started by Replay_RunApart.
bool Replay_InChild();
// The value of an environment variable, "" when unset.
std::string Replay_Env(const char* name);

// The script lines of the system menu's Quit and Yes: Menu, `menuFrames` frames for the menu to open,
// Down three times onto Quit, Swim, 3 frames for the question, Up onto Yes and a frame, Swim, and 20
// frames the game ends before. The checkpoints that are not empty are recorded after the menu's wait,
// the question's and Yes's.
std::string Replay_QuitScript(int menuFrames, const std::string& atMenu, const std::string& atQuestion,
                              const std::string& atYes = "");

// The state a run of the program starts from: the back end reset, the fixed local time and a clock that
// moves on each read, the screen and main-loop globals of a first start, no error record (the program
// makes its own), no glyph map, no pad button held.
void Replay_ResetProgram();

// In the child: runs the program once from a fresh folder and writes the results to the file the
// parent named. Failures are reported as test failures of the child (the parent sees a non-zero exit).
void Replay_RunHere(const ReplaySetup& setup);

// One start of the game in a process of its own: this test program again with only `test` ("Suite.Name"),
// with the extra environment `env` ("NAME=value"; names start "BRINNOCK_REPLAY_"), its results written
// to `outPath`. `ok` is false when it did not finish cleanly or its results do not read.
struct ReplayJob {
    std::string test, outPath;
    std::vector<std::string> env;
    ReplayRun run;
    bool ok = false;
};
// Runs the jobs side by side and waits for all of them.
void Replay_RunApartAll(std::vector<ReplayJob>* jobs);
// One job; its `ok`.
bool Replay_RunApart(const std::string& test, const std::string& outPath, const std::vector<std::string>& env,
                     ReplayRun* run);

// The run ended by the system menu's Quit before its script did, and left no window rectangle.
void Replay_ExpectQuitFromMenu(const ReplayRun& run);

// Same frame count, same checkpoints, same back-buffer hash at every checkpoint.
void Replay_ExpectSameHashes(const ReplayRun& a, const ReplayRun& b);

// The fixture of the replay tests: the sample resources, and the back end's hooks cleared afterwards.
class ReplayEnv : public HeadlessTest {
protected:
    bool WantsSampleResources() const override { return true; }
    void TearDown() override;
};

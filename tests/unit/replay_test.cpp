// The whole program through WinMain on the headless back end, fed a readable script of held pad buttons
// per frame (pressed as pointers on the pad's buttons), with a fake clock and a fixed local time: the
// title, a new game into the first field, moving and swimming, the system menu cancelled, then Quit and
// Yes. Checkpoints record the scene, the overlay and a hash of the back buffer; two runs from fresh
// folders give the same hashes at every checkpoint.
#include "app/app_shell.h"
#include "app/main_window.h"
#include "app/win_input.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/rand.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "game/game_main.h"
#include "game/scene.h"
#include "platform/headless/headless.h"
#include "support/pad_script.h"
#include "support/test_env.h"
#include "units/mpc.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

const char* const SCRIPT = R"(
# The title; no profile yet, so the cursor is on New game.
40 -                @title
1 Swim              # New game
10 -                @profile
1 Swim              # into a slot
200 -               @welcome  # the first field's greeting waits for a key
1 Swim              # the rest of the text at once
19 -
1 Swim
19 -
1 Swim              # and the box closes
19 -
1 Swim
30 -                @free
20 Right            @moved
10 Left
15 Swim             # a stroke
30 -                @swum
1 Item
10 -                @items
1 Shot
10 -                @back
1 Map
10 -                @map
1 Shot
10 -
1 Menu
6 -                 @menu
1 Shot              # cancelled
10 -                @field-again
1 Menu
3 -
1 Down
1 -
1 Down
1 -
1 Down
1 -
1 Swim              # Quit?
3 -                 @question
1 Up                # Yes
1 -
1 Swim
20 -                # the game ends before these
)";

struct Checkpoint {
    std::string name;
    int32_t scene;
    uint8_t overlay;
    std::string field;
    int event; // an event runs
    int x, y;  // the player
    uint64_t hash;
};

struct Replay {
    std::vector<PadScriptStep> steps;
    size_t step = 0;
    int framesLeft = 0;
    int lastPresents = -1;
    int frames = 0;
    std::vector<Checkpoint> checkpoints;
    bool ranOut = false;
};
Replay* g_replay = nullptr;

// Between two game frames (the pacer waits): the last frame is in the back buffer and the next frame's
// buttons go down.
void ReplayHook(uint32_t) {
    Replay& r = *g_replay;
    if (g_mainLoopState != 2 || Headless_PresentCount() == r.lastPresents) {
        return;
    }
    r.lastPresents = Headless_PresentCount();
    if (r.frames > 0 && r.framesLeft == 0 && r.step < r.steps.size()) {
        const PadScriptStep& done = r.steps[r.step];
        if (!done.checkpoint.empty()) {
            const char* field = g_field && g_field->Name() ? g_field->Name() : "";
            const int event = g_eveReader && (g_eveReader->GetStatus() & EVE_STATUS_ACTIVE) ? 1 : 0;
            r.checkpoints.push_back(Checkpoint{done.checkpoint, g_scene, g_sysMenuOpen, field, event,
                                               (int)g_mpcX, (int)g_mpcY, PadScript_BackBufferHash()});
        }
        ++r.step;
    }
    if (r.step >= r.steps.size()) {
        r.ranOut = true;
        PadScript_Hold(0);
        Headless_PostInput(PLAT_MSG_CLOSE, 0, 0);
        return;
    }
    if (r.framesLeft == 0) {
        r.framesLeft = r.steps[r.step].frames;
    }
    PadScript_Hold(r.steps[r.step].mask);
    --r.framesLeft;
    ++r.frames;
}

class ReplayTest : public HeadlessTest {
protected:
    bool WantsSampleResources() const override { return true; }
    void TearDown() override {
        Headless_SetSleepHook(nullptr);
        Headless_ClearLocalTime();
        g_widescreen = 1;
        g_magnification = 2;
        HeadlessTest::TearDown();
    }

    // One run of the program from a fresh folder.
    static Replay Run(const std::vector<PadScriptStep>& steps, bool* mainRectLeft) {
        TestProgramFolder fresh(true);
        Headless_Reset();
        Headless_SetLocalTime(PlatLocalTime{2031, 5, 3, 14, 5, 0, 0, 0});
        Headless_SetTickStep(1); // the start-up wait reads the clock without sleeping
        delete g_errorInfo;      // the program makes its own
        g_errorInfo = nullptr;
        g_magnification = 2;
        g_widescreen = 1;
        g_mainLoopState = 0;
        g_frameStamp = 0;
        g_rotated = 0;
        std::memset(g_unicodeGlyph, 0, sizeof g_unicodeGlyph);
        g_glyphSection = 0;
        PadScript_Reset();
        Replay replay;
        replay.steps = steps;
        g_replay = &replay;
        Headless_SetSleepHook(ReplayHook);
        EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), WINMAIN_RAN);
        Headless_SetSleepHook(nullptr);
        g_replay = nullptr;
        EXPECT_EQ(g_mainLoopState, 3) << "the system menu's quit ended the loop";
        *mainRectLeft = std::filesystem::exists(fresh.Path() + "/temp/main.rect");
        WinInput_Reset();
        return replay;
    }
};

// The program's run in this process, its results written to the file BRINNOCK_REPLAY_OUT names: started
// by the check below in a process of its own, so that each run starts as the program does.
TEST_F(ReplayTest, OneRunInAProcessOfItsOwn) {
    const char* out = std::getenv("BRINNOCK_REPLAY_OUT");
    if (!out) {
        GTEST_SKIP() << "run by the replay check";
    }
    std::vector<PadScriptStep> steps;
    std::string error;
    ASSERT_TRUE(PadScript_Parse(SCRIPT, &steps, &error)) << error;
    bool rectLeft = true;
    const Replay r = Run(steps, &rectLeft);
    std::ofstream file(out);
    file << r.ranOut << " " << rectLeft << " " << r.frames << " " << g_mainLoopState << "\n";
    for (const Checkpoint& c : r.checkpoints) {
        file << c.name << " " << c.scene << " " << (int)c.overlay << " " << (c.field.empty() ? "-" : c.field)
             << " " << c.event << " " << c.x << " " << c.y << " " << c.hash << "\n";
    }
}

struct RunResult {
    bool ranOut = true, rectLeft = true;
    int frames = 0, loopState = 0;
    std::vector<Checkpoint> checkpoints;
};

// Runs this test program again for one replay; false when it did not finish cleanly.
bool RunApart(const std::string& outPath, RunResult* result) {
    std::string outVar = "BRINNOCK_REPLAY_OUT=" + outPath;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "BRINNOCK_REPLAY_OUT=", 20) != 0) {
            env.push_back(*e);
        }
    }
    env.push_back(outVar.data());
    env.push_back(nullptr);
    char exe[] = "/proc/self/exe";
    char filter[] = "--gtest_filter=ReplayTest.OneRunInAProcessOfItsOwn";
    char* argv[] = {exe, filter, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe, &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return false;
    }
    std::ifstream in(outPath);
    if (!(in >> result->ranOut >> result->rectLeft >> result->frames >> result->loopState)) {
        return false;
    }
    Checkpoint c;
    int overlay = 0;
    while (in >> c.name >> c.scene >> overlay >> c.field >> c.event >> c.x >> c.y >> c.hash) {
        c.overlay = (uint8_t)overlay;
        if (c.field == "-") {
            c.field.clear();
        }
        result->checkpoints.push_back(c);
    }
    return true;
}

TEST_F(ReplayTest, TitleNewGameFieldSystemMenuAndQuitMatchThemselves) {
    if (std::getenv("BRINNOCK_REPLAY_OUT")) {
        GTEST_SKIP();
    }
    RunResult first, second;
    ASSERT_TRUE(RunApart(folder->Path() + "/first.txt", &first));
    EXPECT_FALSE(first.ranOut) << "the script ended before the game";
    EXPECT_FALSE(first.rectLeft) << "a quit from the system menu saves no window rectangle";
    EXPECT_EQ(first.loopState, 3) << "the system menu's quit ended the loop";
    struct Expect {
        const char* name;
        int32_t scene;
        uint8_t overlay;
        const char* field;
        int event;
    } expected[] = {
        {"title", SCENE_TITLE, 0, "", 0},
        {"profile", SCENE_PROFILE, 0, "", 1}, // its "NwStart" text holds
        {"welcome", SCENE_FIELD, 0, "dmPen0", 1},
        {"free", SCENE_FIELD, 0, "dmPen0", 0},
        {"moved", SCENE_FIELD, 0, "dmPen0", 0},
        {"swum", SCENE_FIELD, 0, "dmPen0", 0},
        {"items", SCENE_ITEM, 0, "dmPen0", 1},
        {"back", SCENE_FIELD, 0, "dmPen0", 0},
        {"map", SCENE_MAP, 0, "dmPen0", 0},
        {"menu", SCENE_FIELD, 1, "dmPen0", 0},
        {"field-again", SCENE_FIELD, 0, "dmPen0", 0},
        {"question", SCENE_FIELD, 1, "dmPen0", 0},
    };
    ASSERT_EQ(first.checkpoints.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        const Checkpoint& c = first.checkpoints[i];
        EXPECT_EQ(c.name, expected[i].name);
        EXPECT_EQ(c.scene, expected[i].scene);
        EXPECT_EQ(c.overlay, expected[i].overlay);
        EXPECT_EQ(c.field, expected[i].field);
        EXPECT_EQ(c.event, expected[i].event);
    }
    const auto at = [&](const char* name) -> const Checkpoint& {
        for (const Checkpoint& c : first.checkpoints) {
            if (c.name == name) {
                return c;
            }
        }
        return first.checkpoints[0];
    };
    EXPECT_GT(at("moved").x, at("free").x) << "Right moved the player";
    EXPECT_NE(at("swum").y, at("moved").y) << "the stroke moved the player";
    EXPECT_EQ(at("field-again").x, at("menu").x) << "the field was frozen under the overlay";
    EXPECT_NE(at("title").hash, at("free").hash) << "the title and the field differ";
    EXPECT_NE(at("swum").hash, at("menu").hash) << "the menu covers the field";

    ASSERT_TRUE(RunApart(folder->Path() + "/second.txt", &second));
    ASSERT_EQ(second.checkpoints.size(), first.checkpoints.size());
    EXPECT_EQ(second.frames, first.frames);
    for (size_t i = 0; i < first.checkpoints.size(); ++i) {
        EXPECT_EQ(second.checkpoints[i].hash, first.checkpoints[i].hash) << first.checkpoints[i].name;
    }
}

} // namespace

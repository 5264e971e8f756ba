// The whole program through WinMain on the headless back end, fed a readable script of held pad buttons
// per frame (pressed as pointers on the pad's buttons), with a fake clock and a fixed local time: the
// title, a new game into the first field, moving and swimming, the item screen, the area map, the system
// menu cancelled, a talk with the diver (who gives sea grapes), eating them on the item screen, the save
// lamp, then Quit and Yes; then a second start that loads the save. Checkpoints record the scene, the
// overlay, event, player and item states, the saved summary and a hash of the back buffer; two runs from
// fresh folders give the same hashes at every checkpoint.
#include "app/app_shell.h"
#include "app/main_window.h"
#include "app/win_input.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/rand.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "game/game_main.h"
#include "game/items.h"
#include "game/profile.h"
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

constexpr int32_t SEA_GRAPES = 16;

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
90 Right            @talk     # up to the diver, who talks on touch
300 -               @talking  # all his text is out, the sea grapes given
1 Swim              # the box closes
30 -                @talked
1 Item
10 -                @grapes   # the cursor is on the sea grapes
1 Swim              # eat them?
150 -               @eat
1 Swim              # Yes
150 -
1 Swim
20 -                @eaten
1 Shot
10 -                @back-again
1 Menu
6 -                 @menu-again
1 Shot              # cancelled
10 -                @field-third
100 Left            # back past the start
10 Left+Swim        # and over the urchins
10 Left
10 Left+Swim
10 Left
10 Left+Swim
18 Left             # then down onto the save lamp
90 -                @lamp
200 -               @save-asked
1 Swim              # Yes
150 -               @saved
1 Swim
20 -                @after-save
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

// The second start, in a folder that holds the saved profile.
const char* const LOAD_SCRIPT = R"(
40 -                @title-load  # a profile: the cursor is on Load
1 Swim              # Load
10 -                @load
1 Swim              # the saved slot
2 -                 @loaded      # where the save was made, on the lamp
200 -               @quiet       # which keeps quiet
60 Right            @off-lamp    # off the lamp
60 Left             # and back on it
200 -               @asked-again # which asks
1 Down              # No
1 -
1 Swim
20 -                @free-load
1 Menu
3 -
1 Down
1 -
1 Down
1 -
1 Down
1 -
1 Swim              # Quit?
3 -                 @quit-load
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
    int life, lifeMax;
    int grapes; // the sea grapes are in the inventory
    int saved;  // "profile0" has a summary that reads
    int year, month, day, hour, minute;
    int playTime;
    std::string caption; // the summary's, spaces as "_"
};

Checkpoint TakeCheckpoint(const std::string& name) {
    Checkpoint c{};
    c.name = name;
    c.scene = g_scene;
    c.overlay = g_sysMenuOpen;
    c.field = g_field && g_field->Name() ? g_field->Name() : "";
    c.event = g_eveReader && (g_eveReader->GetStatus() & EVE_STATUS_ACTIVE) ? 1 : 0;
    c.x = (int)g_mpcX;
    c.y = (int)g_mpcY;
    c.hash = PadScript_BackBufferHash();
    c.life = g_mpcLife;
    c.lifeMax = g_mpcLifeMax;
    c.grapes = g_itemPlayer && g_itemPlayer->HasItem(SEA_GRAPES) ? 1 : 0;
    ProfThumb thumb;
    c.saved = Prof_ReadSummary(0, &thumb) ? 1 : 0;
    if (c.saved) {
        c.year = 2000 + thumb.year;
        c.month = thumb.month;
        c.day = thumb.day;
        c.hour = thumb.hour;
        c.minute = thumb.minute;
        c.playTime = thumb.playTime;
        c.caption.assign(thumb.caption, strnlen(thumb.caption, sizeof thumb.caption));
    }
    for (char& ch : c.caption) {
        if (ch == ' ' || ch == '\n' || ch == '\t') {
            ch = '_';
        }
    }
    if (c.caption.empty()) {
        c.caption = "-";
    }
    return c;
}

void WriteCheckpoint(std::ostream& out, const Checkpoint& c) {
    out << c.name << " " << c.scene << " " << (int)c.overlay << " " << (c.field.empty() ? "-" : c.field)
        << " " << c.event << " " << c.x << " " << c.y << " " << c.hash << " " << c.life << " " << c.lifeMax
        << " " << c.grapes << " " << c.saved << " " << c.year << " " << c.month << " " << c.day << " "
        << c.hour << " " << c.minute << " " << c.playTime << " " << c.caption << "\n";
}

bool ReadCheckpoint(std::istream& in, Checkpoint* c) {
    int overlay = 0;
    if (!(in >> c->name >> c->scene >> overlay >> c->field >> c->event >> c->x >> c->y >> c->hash >>
          c->life >> c->lifeMax >> c->grapes >> c->saved >> c->year >> c->month >> c->day >> c->hour >>
          c->minute >> c->playTime >> c->caption)) {
        return false;
    }
    c->overlay = (uint8_t)overlay;
    if (c->field == "-") {
        c->field.clear();
    }
    return true;
}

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
            r.checkpoints.push_back(TakeCheckpoint(done.checkpoint));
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

    // One run of the program from a fresh folder. The profile folder's files are copied in from
    // `profilesIn` before the start and out to `profilesOut` after the end (when given).
    static Replay Run(const std::vector<PadScriptStep>& steps, bool* mainRectLeft, const char* profilesIn,
                      const char* profilesOut) {
        TestProgramFolder fresh(true);
        const std::filesystem::path profiles = fresh.Resource("profile");
        std::filesystem::create_directories(profiles);
        if (profilesIn) {
            std::filesystem::copy(profilesIn, profiles,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        }
        Headless_Reset();
        Headless_SetLocalTime(PlatLocalTime{2031, 5, 6, 3, 14, 5, 0, 0});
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
        if (profilesOut) {
            std::filesystem::create_directories(profilesOut);
            std::filesystem::copy(profiles, profilesOut,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        }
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
    const char* profilesIn = std::getenv("BRINNOCK_REPLAY_PROFILES_IN");
    ASSERT_TRUE(PadScript_Parse(profilesIn ? LOAD_SCRIPT : SCRIPT, &steps, &error)) << error;
    bool rectLeft = true;
    const Replay r = Run(steps, &rectLeft, profilesIn, std::getenv("BRINNOCK_REPLAY_PROFILES_OUT"));
    std::ofstream file(out);
    file << r.ranOut << " " << rectLeft << " " << r.frames << " " << g_mainLoopState << "\n";
    for (const Checkpoint& c : r.checkpoints) {
        WriteCheckpoint(file, c);
    }
}

struct RunResult {
    bool ranOut = true, rectLeft = true;
    int frames = 0, loopState = 0;
    std::vector<Checkpoint> checkpoints;
};

// Runs this test program again for one start of the game: the new game (its profile folder left in
// `profiles`) or, with `load`, the start that loads from that folder. False when it did not finish cleanly.
bool RunApart(const std::string& outPath, const std::string& profiles, bool load, RunResult* result) {
    std::string outVar = "BRINNOCK_REPLAY_OUT=" + outPath;
    std::string profilesVar =
        std::string(load ? "BRINNOCK_REPLAY_PROFILES_IN=" : "BRINNOCK_REPLAY_PROFILES_OUT=") + profiles;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "BRINNOCK_REPLAY_", 16) != 0) {
            env.push_back(*e);
        }
    }
    env.push_back(outVar.data());
    env.push_back(profilesVar.data());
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
    while (ReadCheckpoint(in, &c)) {
        result->checkpoints.push_back(c);
    }
    return true;
}

// One replay: the new game in a fresh folder, then the start that loads its save in another.
struct Playthrough {
    RunResult newGame, load;
};

bool RunBoth(const std::string& base, Playthrough* p) {
    return RunApart(base + "-new.txt", base + "-profiles", false, &p->newGame) &&
           RunApart(base + "-load.txt", base + "-profiles", true, &p->load);
}

struct Expect {
    const char* name;
    int32_t scene;
    uint8_t overlay;
    const char* field;
    int event;
    int grapes;
    int saved;
};

void CheckStates(const RunResult& run, const Expect* expected, size_t count) {
    EXPECT_FALSE(run.ranOut) << "the script ended before the game";
    EXPECT_FALSE(run.rectLeft) << "a quit from the system menu saves no window rectangle";
    EXPECT_EQ(run.loopState, 3) << "the system menu's quit ended the loop";
    ASSERT_EQ(run.checkpoints.size(), count);
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(expected[i].name);
        const Checkpoint& c = run.checkpoints[i];
        EXPECT_EQ(c.name, expected[i].name);
        EXPECT_EQ(c.scene, expected[i].scene);
        EXPECT_EQ(c.overlay, expected[i].overlay);
        EXPECT_EQ(c.field, expected[i].field);
        EXPECT_EQ(c.event, expected[i].event);
        EXPECT_EQ(c.grapes, expected[i].grapes);
        EXPECT_EQ(c.saved, expected[i].saved);
        if (c.saved) {
            EXPECT_EQ(c.year, 2031);
            EXPECT_EQ(c.month, 5);
            EXPECT_EQ(c.day, 3);
            EXPECT_EQ(c.hour, 14);
            EXPECT_EQ(c.minute, 5);
            EXPECT_GT(c.playTime, 0);
        }
    }
}

const Checkpoint& At(const RunResult& run, const char* name) {
    for (const Checkpoint& c : run.checkpoints) {
        if (c.name == name) {
            return c;
        }
    }
    return run.checkpoints[0];
}

void ExpectSameHashes(const RunResult& a, const RunResult& b) {
    ASSERT_EQ(b.checkpoints.size(), a.checkpoints.size());
    EXPECT_EQ(b.frames, a.frames);
    for (size_t i = 0; i < a.checkpoints.size(); ++i) {
        EXPECT_EQ(b.checkpoints[i].hash, a.checkpoints[i].hash) << a.checkpoints[i].name;
    }
}

TEST_F(ReplayTest, TitleNewGameFieldSystemMenuAndQuitMatchThemselves) {
    if (std::getenv("BRINNOCK_REPLAY_OUT")) {
        GTEST_SKIP();
    }
    Playthrough first, second;
    ASSERT_TRUE(RunBoth(folder->Path() + "/first", &first));
    const Expect expected[] = {
        {"title", SCENE_TITLE, 0, "", 0, 0, 0},
        {"profile", SCENE_PROFILE, 0, "", 1, 0, 0}, // its "NwStart" text holds
        {"welcome", SCENE_FIELD, 0, "dmPen0", 1, 0, 0},
        {"free", SCENE_FIELD, 0, "dmPen0", 0, 0, 0},
        {"moved", SCENE_FIELD, 0, "dmPen0", 0, 0, 0},
        {"swum", SCENE_FIELD, 0, "dmPen0", 0, 0, 0},
        {"items", SCENE_ITEM, 0, "dmPen0", 1, 0, 0},
        {"back", SCENE_FIELD, 0, "dmPen0", 0, 0, 0},
        {"map", SCENE_MAP, 0, "dmPen0", 0, 0, 0},
        {"menu", SCENE_FIELD, 1, "dmPen0", 0, 0, 0},
        {"field-again", SCENE_FIELD, 0, "dmPen0", 0, 0, 0},
        {"talk", SCENE_FIELD, 0, "dmPen0", 1, 0, 0},
        {"talking", SCENE_FIELD, 0, "dmPen0", 1, 1, 0},
        {"talked", SCENE_FIELD, 0, "dmPen0", 0, 1, 0},
        {"grapes", SCENE_ITEM, 0, "dmPen0", 1, 1, 0},
        {"eat", SCENE_ITEM, 0, "dmPen0", 1, 1, 0}, // the question
        {"eaten", SCENE_ITEM, 0, "dmPen0", 1, 0, 0},
        {"back-again", SCENE_FIELD, 0, "dmPen0", 0, 0, 0},
        {"menu-again", SCENE_FIELD, 1, "dmPen0", 0, 0, 0},
        {"field-third", SCENE_FIELD, 0, "dmPen0", 0, 0, 0},
        {"lamp", SCENE_FIELD, 0, "dmPen0", 1, 0, 0},
        {"save-asked", SCENE_FIELD, 0, "dmPen0", 1, 0, 0},
        {"saved", SCENE_FIELD, 0, "dmPen0", 1, 0, 1},
        {"after-save", SCENE_FIELD, 0, "dmPen0", 0, 0, 1},
        {"question", SCENE_FIELD, 1, "dmPen0", 0, 0, 1},
    };
    {
        SCOPED_TRACE("new game");
        CheckStates(first.newGame, expected, std::size(expected));
    }
    const RunResult& run = first.newGame;
    ASSERT_FALSE(run.checkpoints.empty());
    EXPECT_GT(At(run, "moved").x, At(run, "free").x) << "Right moved the player";
    EXPECT_NE(At(run, "swum").y, At(run, "moved").y) << "the stroke moved the player";
    EXPECT_EQ(At(run, "field-again").x, At(run, "menu").x) << "the field was frozen under the overlay";
    EXPECT_NE(At(run, "title").hash, At(run, "free").hash) << "the title and the field differ";
    EXPECT_NE(At(run, "swum").hash, At(run, "menu").hash) << "the menu covers the field";
    EXPECT_EQ(At(run, "welcome").life, 8) << "the first event fills the hero's life";
    EXPECT_EQ(At(run, "welcome").lifeMax, 8);
    EXPECT_EQ(At(run, "after-save").life, 8) << "the route keeps away from harm";
    EXPECT_LT(At(run, "lamp").x, 48) << "the save lamp stands at the pen's left end";
    EXPECT_EQ(At(run, "field-third").x, At(run, "menu-again").x) << "frozen under the overlay";

    const Expect loadExpected[] = {
        {"title-load", SCENE_TITLE, 0, "", 0, 0, 1},
        {"load", SCENE_PROFILE, 0, "", 1, 0, 1},       // its "LdStart" text holds
        {"loaded", SCENE_FIELD, 0, "dmPen0", 0, 0, 1}, // its "IN" has run
        {"quiet", SCENE_FIELD, 0, "dmPen0", 0, 0, 1},  // no question on the lamp
        {"off-lamp", SCENE_FIELD, 0, "dmPen0", 0, 0, 1},
        {"asked-again", SCENE_FIELD, 0, "dmPen0", 1, 0, 1},
        {"free-load", SCENE_FIELD, 0, "dmPen0", 0, 0, 1},
        {"quit-load", SCENE_FIELD, 1, "dmPen0", 0, 0, 1},
    };
    {
        SCOPED_TRACE("load");
        CheckStates(first.load, loadExpected, std::size(loadExpected));
    }
    ASSERT_FALSE(first.load.checkpoints.empty());
    const Checkpoint& saved = At(run, "saved");
    const Checkpoint& loaded = At(first.load, "loaded");
    EXPECT_EQ(loaded.x, saved.x) << "the player stands where the save was made";
    EXPECT_EQ(loaded.y, saved.y);
    EXPECT_EQ(loaded.life, saved.life);
    EXPECT_EQ(loaded.lifeMax, saved.lifeMax);
    EXPECT_GT(At(first.load, "off-lamp").x, 56) << "more than 12 pixels off the lamp's touch box";
    EXPECT_LT(At(first.load, "asked-again").x, 48) << "back on the lamp";
    EXPECT_EQ(At(first.load, "title-load").playTime, saved.playTime) << "the summary of the save";
    EXPECT_EQ(At(first.load, "title-load").caption, saved.caption);
    EXPECT_EQ(At(first.load, "quit-load").playTime, saved.playTime) << "declining the lamp saves nothing";

    ASSERT_TRUE(RunBoth(folder->Path() + "/second", &second));
    {
        SCOPED_TRACE("new game, second run");
        ExpectSameHashes(first.newGame, second.newGame);
    }
    {
        SCOPED_TRACE("load, second run");
        ExpectSameHashes(first.load, second.load);
    }
}

} // namespace

// The whole program through WinMain on the headless back end, fed a readable script of held pad buttons
// per frame (pressed as pointers on the pad's buttons), with a fake clock and a fixed local time: the
// title, a new game into the first field, moving and swimming, the item screen, the area map, the system
// menu cancelled, a talk with the diver (who gives sea grapes), eating them on the item screen, the save
// lamp, then Quit and Yes; then a second start that loads the save. Checkpoints record the scene, the
// overlay, event, player and item states, the saved summary and a hash of the back buffer; two runs from
// fresh folders give the same hashes at every checkpoint.
#include "game/items.h"
#include "game/profile.h"
#include "game/scene.h"
#include "support/replay_env.h"
#include "units/mpc.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t SEA_GRAPES = 16;

const std::string SCRIPT = R"(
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
)" + Replay_QuitScript(3, "", "question");

// The second start, in a folder that holds the saved profile.
const std::string LOAD_SCRIPT = R"(
40 -                @title-load  # a profile: the cursor is on Load
1 Swim              # Load
10 -                @load
1 Swim              # the saved slot
2 -                 @loaded      # where the save was made, on the lamp
200 -               @quiet       # which keeps quiet
60 Right            @off-lamp    # off the lamp
60 Left             # and back on it
200 -               @asked-again # which asks
tap Down            # No
1 Swim
20 -                @free-load
)" + Replay_QuitScript(3, "", "quit-load");

// The game's own checkpoint fields.
void GameFields(ReplayCheckpoint* c) {
    c->Set("life", g_mpcLife);
    c->Set("lifeMax", g_mpcLifeMax);
    c->Set("grapes", g_itemPlayer && g_itemPlayer->HasItem(SEA_GRAPES) ? 1 : 0);
    ProfThumb thumb;
    const bool saved = Prof_ReadSummary(0, &thumb); // "profile0" has a summary that reads
    c->Set("saved", saved ? 1 : 0);
    if (saved) {
        c->Set("year", 2000 + thumb.year);
        c->Set("month", thumb.month);
        c->Set("day", thumb.day);
        c->Set("hour", thumb.hour);
        c->Set("minute", thumb.minute);
        c->Set("playTime", thumb.playTime);
        c->Set("caption", std::string(thumb.caption, strnlen(thumb.caption, sizeof thumb.caption)));
    }
}

using ReplayTest = ReplayEnv;

// The program's run in this process, started by the check below in a process of its own, so that each
// run starts as the program does.
TEST_F(ReplayTest, OneRunInAProcessOfItsOwn) {
    if (!Replay_InChild()) {
        GTEST_SKIP() << "run by the replay check";
    }
    ReplaySetup setup;
    setup.profilesIn = Replay_Env("BRINNOCK_REPLAY_PROFILES_IN");
    setup.profilesOut = Replay_Env("BRINNOCK_REPLAY_PROFILES_OUT");
    setup.script = setup.profilesIn.empty() ? SCRIPT : LOAD_SCRIPT;
    setup.fields = GameFields;
    Replay_RunHere(setup);
}

// One start of the game in a process of its own: the new game (its profile folder left in `profiles`) or,
// with `load`, the start that loads from that folder.
ReplayJob Job(const std::string& outPath, const std::string& profiles, bool load) {
    ReplayJob job;
    job.test = "ReplayTest.OneRunInAProcessOfItsOwn";
    job.outPath = outPath;
    job.env = {(load ? "BRINNOCK_REPLAY_PROFILES_IN=" : "BRINNOCK_REPLAY_PROFILES_OUT=") + profiles};
    return job;
}

// One replay: the new game in a fresh folder, then the start that loads its save in another.
struct Playthrough {
    ReplayRun newGame, load;
};

// Two replays side by side: both new games, then both starts that load their saves. False when a run did
// not finish cleanly.
bool RunTwice(const std::string& base, Playthrough* first, Playthrough* second) {
    std::vector<ReplayJob> jobs;
    for (const char* run : {"/first", "/second"}) {
        jobs.push_back(Job(base + run + "-new.txt", base + run + "-profiles", false));
    }
    Replay_RunApartAll(&jobs);
    if (!jobs[0].ok || !jobs[1].ok) {
        return false;
    }
    first->newGame = jobs[0].run;
    second->newGame = jobs[1].run;
    jobs.clear();
    for (const char* run : {"/first", "/second"}) {
        jobs.push_back(Job(base + run + "-load.txt", base + run + "-profiles", true));
    }
    Replay_RunApartAll(&jobs);
    first->load = jobs[0].run;
    second->load = jobs[1].run;
    return jobs[0].ok && jobs[1].ok;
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

void CheckStates(const ReplayRun& run, const Expect* expected, size_t count) {
    Replay_ExpectQuitFromMenu(run);
    ASSERT_EQ(run.checkpoints.size(), count);
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(expected[i].name);
        const ReplayCheckpoint& c = run.checkpoints[i];
        EXPECT_EQ(c.name, expected[i].name);
        EXPECT_EQ(c.scene, expected[i].scene);
        EXPECT_EQ(c.overlay, expected[i].overlay);
        EXPECT_EQ(c.field, expected[i].field);
        EXPECT_EQ(c.event, expected[i].event);
        EXPECT_EQ(c.Int("grapes"), expected[i].grapes);
        EXPECT_EQ(c.Int("saved"), expected[i].saved);
        if (c.Int("saved")) {
            EXPECT_EQ(c.Int("year"), 2031);
            EXPECT_EQ(c.Int("month"), 5);
            EXPECT_EQ(c.Int("day"), 3);
            EXPECT_EQ(c.Int("hour"), 14);
            EXPECT_EQ(c.Int("minute"), 5);
            EXPECT_GT(c.Int("playTime"), 0);
        }
    }
}

TEST_F(ReplayTest, TitleNewGameFieldSystemMenuAndQuitMatchThemselves) {
    if (Replay_InChild()) {
        GTEST_SKIP();
    }
    Playthrough first, second;
    ASSERT_TRUE(RunTwice(folder->Path(), &first, &second));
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
    const ReplayRun& run = first.newGame;
    ASSERT_FALSE(run.checkpoints.empty());
    EXPECT_GT(run.At("moved").x, run.At("free").x) << "Right moved the player";
    EXPECT_NE(run.At("swum").y, run.At("moved").y) << "the stroke moved the player";
    EXPECT_EQ(run.At("field-again").x, run.At("menu").x) << "the field was frozen under the overlay";
    EXPECT_NE(run.At("title").hash, run.At("free").hash) << "the title and the field differ";
    EXPECT_NE(run.At("swum").hash, run.At("menu").hash) << "the menu covers the field";
    EXPECT_EQ(run.At("welcome").Int("life"), 8) << "the first event fills the hero's life";
    EXPECT_EQ(run.At("welcome").Int("lifeMax"), 8);
    EXPECT_EQ(run.At("after-save").Int("life"), 8) << "the route keeps away from harm";
    EXPECT_LT(run.At("lamp").x, 48) << "the save lamp stands at the pen's left end";
    EXPECT_EQ(run.At("field-third").x, run.At("menu-again").x) << "frozen under the overlay";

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
    const ReplayCheckpoint& saved = run.At("saved");
    const ReplayCheckpoint& loaded = first.load.At("loaded");
    EXPECT_EQ(loaded.x, saved.x) << "the player stands where the save was made";
    EXPECT_EQ(loaded.y, saved.y);
    EXPECT_EQ(loaded.Int("life"), saved.Int("life"));
    EXPECT_EQ(loaded.Int("lifeMax"), saved.Int("lifeMax"));
    EXPECT_GT(first.load.At("off-lamp").x, 56) << "more than 12 pixels off the lamp's touch box";
    EXPECT_LT(first.load.At("asked-again").x, 48) << "back on the lamp";
    EXPECT_EQ(first.load.At("title-load").Int("playTime"), saved.Int("playTime"))
        << "the summary of the save";
    EXPECT_EQ(saved.Text("caption"), "The First Pen") << "the first save of a new game names its place";
    EXPECT_EQ(first.load.At("title-load").Text("caption"), saved.Text("caption"));
    EXPECT_EQ(first.load.At("quit-load").Int("playTime"), saved.Int("playTime"))
        << "declining the lamp saves nothing";

    {
        SCOPED_TRACE("new game, second run");
        Replay_ExpectSameHashes(first.newGame, second.newGame);
    }
    {
        SCOPED_TRACE("load, second run");
        Replay_ExpectSameHashes(first.load, second.load);
    }
}

} // namespace

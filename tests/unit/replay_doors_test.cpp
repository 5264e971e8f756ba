// The whole program through WinMain from the title's test start (Shift held) through each door of the
// lab, one recorded button trace per room (tests/resources/replay_doors/*.pad): the stone from the ground
// room and its rock broken by it, the drops taken; the magnet switched on and every coin, healer and star
// of the pick-up room; the swimmers' room; a push block crashed over its ledge; then the three bosses,
// each picked by its door and beaten by the player's stones alone, with trips to the pick-up room's
// healers between the fights; and back into the lab with nothing in the error record. Two runs in
// processes of their own give the same back buffer at every checkpoint. The traces are recorded by the
// bot of tools/doors_bot; record them again when a room or a routine they meet changes.
#include "engine/error_info.h"
#include "engine/qv_flag.h"
#include "field/field.h"
#include "game/scene.h"
#include "game/status_bar.h"
#include "support/replay_env.h"
#include "units/mpc.h"
#include "units/npc_act.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t FLAG_CRASHED = 1510; // the right-facing push block's flag
constexpr const char* ROOMS[] = {"title", "tsGround", "tsPickup", "tsSwim", "tsHazard", "tsBoss"};

std::string Script() {
    std::string script;
    for (const char* room : ROOMS) {
        std::ifstream in(std::string(BRINNOCK_SOURCE_DIR) + "/tests/resources/replay_doors/" + room + ".pad");
        std::ostringstream text;
        text << in.rdbuf();
        EXPECT_FALSE(text.str().empty()) << room;
        script += text.str();
    }
    return script;
}

// The field's active NPCs of that routine (in `mode` when it is not negative), in slot order.
std::vector<const FldUnit*> ActiveOf(FldUnitAct act, int32_t mode = -1) {
    std::vector<const FldUnit*> out;
    for (int32_t i = 0; g_field && i < g_field->npcCount; ++i) {
        const FldUnit& u = g_field->npcs[(size_t)i];
        if ((u.flags & UNIT_ACTIVE) && u.act == act && (mode < 0 || u.mode == mode)) {
            out.push_back(&u);
        }
    }
    return out;
}

int64_t CountActive(FldUnitAct act, int32_t mode = -1) {
    return (int64_t)ActiveOf(act, mode).size();
}

void DoorsFields(ReplayCheckpoint* c) {
    c->Set("life", g_mpcLife);
    c->Set("lifeMax", g_mpcLifeMax);
    c->Set("money", g_money);
    c->Set("weapon", g_field ? g_field->player.value : -1);
    c->Set("magnet", g_toggleFlags[0]);
    c->Set("crashed", g_gameFlags && g_gameFlags->Test(FLAG_CRASHED) ? 1 : 0);
    c->Set("rocks", CountActive(NpcAct_Rock));
    c->Set("drops", CountActive(NpcAct_Coin) + CountActive(NpcAct_DropWorm));
    c->Set("stars", CountActive(NpcAct_Collectible, 10));
    const int16_t* gauge = g_statusBar ? g_statusBar->GetBossLife() : nullptr;
    c->Set("gauge", gauge ? *gauge : -1);
    const std::pair<const char*, FldUnitAct> bosses[] = {
        {"fish", NpcAct_Boss44}, {"shell", NpcAct_Boss40}, {"octo", NpcAct_Boss39}};
    for (const auto& [name, act] : bosses) {
        const std::vector<const FldUnit*> active = ActiveOf(act);
        const FldUnit* boss = active.empty() ? nullptr : active.front();
        c->Set(name, boss ? boss->life : -1);
        if (boss && boss->cellW && boss->cellH) {
            const FRect& src = boss->parts[0].src;
            c->Set(std::string(name) + "Mode", boss->mode);
            c->Set(std::string(name) + "Cell",
                   std::to_string(((int)src.left - boss->sheetX) / boss->cellW) + "," +
                       std::to_string(((int)src.top - boss->sheetY) / boss->cellH));
        }
    }
    c->Set("error", g_errorInfo ? g_errorInfo->GetText() : "");
}

using ReplayDoorsTest = ReplayEnv;

TEST_F(ReplayDoorsTest, OneRunInAProcessOfItsOwn) {
    if (!Replay_InChild()) {
        GTEST_SKIP() << "run by the replay check";
    }
    ReplaySetup setup;
    setup.script = Script();
    setup.fields = DoorsFields;
    Replay_RunHere(setup);
}

struct Expect {
    const char* name;
    int32_t scene;
    const char* field;
};

TEST_F(ReplayDoorsTest, FromTheTestStartThroughEveryDoorWinningEachFight) {
    if (Replay_InChild()) {
        GTEST_SKIP();
    }
    // The two runs side by side.
    std::vector<ReplayJob> jobs(2);
    for (size_t i = 0; i < jobs.size(); ++i) {
        jobs[i].test = "ReplayDoorsTest.OneRunInAProcessOfItsOwn";
        jobs[i].outPath = folder->Path() + "/run" + std::to_string(i) + ".txt";
    }
    Replay_RunApartAll(&jobs);
    ASSERT_TRUE(jobs[0].ok);
    ASSERT_TRUE(jobs[1].ok);
    const ReplayRun& first = jobs[0].run;
    const ReplayRun& second = jobs[1].run;

    const Expect expected[] = {
        {"title", SCENE_TITLE, ""},
        {"lab", SCENE_FIELD, "rmTest"},
        {"ground", SCENE_FIELD, "tsGround"},
        {"stone", SCENE_FIELD, "tsGround"},
        {"rock", SCENE_FIELD, "tsGround"},
        {"drops", SCENE_FIELD, "tsGround"},
        {"lab-ground", SCENE_FIELD, "rmTest"},
        {"pickup", SCENE_FIELD, "tsPickup"},
        {"magnet", SCENE_FIELD, "tsPickup"},
        {"coins", SCENE_FIELD, "tsPickup"},
        {"worms", SCENE_FIELD, "tsPickup"},
        {"stars", SCENE_FIELD, "tsPickup"},
        {"all-taken", SCENE_FIELD, "tsPickup"},
        {"lab-pickup", SCENE_FIELD, "rmTest"},
        {"swim", SCENE_FIELD, "tsSwim"},
        {"lab-swim", SCENE_FIELD, "rmTest"},
        {"hazard", SCENE_FIELD, "tsHazard"},
        {"crashed", SCENE_FIELD, "tsHazard"},
        {"lab-hazard", SCENE_FIELD, "rmTest"},
        {"boss-room", SCENE_FIELD, "tsBoss"},
        {"fish-entrance", SCENE_FIELD, "tsBoss"},
        {"fish-fight", SCENE_FIELD, "tsBoss"},
        {"fish-dead", SCENE_FIELD, "tsBoss"},
        {"fish-gone", SCENE_FIELD, "tsBoss"},
        {"lab-fish", SCENE_FIELD, "rmTest"},
        {"heal-1", SCENE_FIELD, "tsPickup"},
        {"healed-1", SCENE_FIELD, "tsPickup"},
        {"boss-room-2", SCENE_FIELD, "tsBoss"},
        {"shell-entrance", SCENE_FIELD, "tsBoss"},
        {"shell-fight", SCENE_FIELD, "tsBoss"},
        {"shell-dead", SCENE_FIELD, "tsBoss"},
        {"shell-still", SCENE_FIELD, "tsBoss"},
        {"lab-shell", SCENE_FIELD, "rmTest"},
        {"heal-2", SCENE_FIELD, "tsPickup"},
        {"healed-2", SCENE_FIELD, "tsPickup"},
        {"boss-room-3", SCENE_FIELD, "tsBoss"},
        {"octo-entrance", SCENE_FIELD, "tsBoss"},
        {"octo-fight", SCENE_FIELD, "tsBoss"},
        {"octo-dead", SCENE_FIELD, "tsBoss"},
        {"octo-gone", SCENE_FIELD, "tsBoss"},
        {"lab-octo", SCENE_FIELD, "rmTest"},
        {"end", SCENE_FIELD, "rmTest"},
    };
    const ReplayRun& run = first;
    ASSERT_EQ(run.checkpoints.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        const ReplayCheckpoint& c = run.checkpoints[i];
        EXPECT_EQ(c.name, expected[i].name);
        EXPECT_EQ(c.scene, expected[i].scene);
        EXPECT_EQ(c.field, expected[i].field);
        EXPECT_EQ(c.Text("error"), "no error.");
        if (c.scene == SCENE_FIELD) {
            EXPECT_GT(c.Int("life"), 0) << "the player lives all the way";
        }
    }

    // The ground room: the stone equipped, the rock broken by it, the drops of the fallen taken.
    EXPECT_EQ(run.At("ground").Int("weapon"), 0);
    EXPECT_EQ(run.At("stone").Int("weapon"), 2);
    EXPECT_EQ(run.At("stone").Int("rocks"), 1);
    EXPECT_EQ(run.At("rock").Int("rocks"), 0);
    EXPECT_GT(run.At("rock").Int("drops"), 0) << "the fallen left drops";
    EXPECT_GT(run.At("drops").Int("money"), run.At("rock").Int("money")) << "a dropped coin taken";

    // The pick-up room: the magnet brings all sixteen coins (2 x (1 + 1 + 3 + 10 + 30 + 100 + 255 + 1));
    // the healers fill the life; the three stars set off the kind trigger's section, which gives 10.
    EXPECT_EQ(run.At("pickup").Int("magnet"), 0);
    EXPECT_EQ(run.At("magnet").Int("magnet"), 1);
    EXPECT_EQ(run.At("coins").Int("money") - run.At("pickup").Int("money"), 802);
    EXPECT_LT(run.At("pickup").Int("life"), run.At("pickup").Int("lifeMax"));
    EXPECT_EQ(run.At("worms").Int("life"), 8);
    EXPECT_EQ(run.At("worms").Int("lifeMax"), 8);
    EXPECT_EQ(run.At("all-taken").Int("stars"), 3);
    EXPECT_EQ(run.At("all-taken").Int("money") - run.At("worms").Int("money"), 10);
    EXPECT_EQ(run.At("lab-pickup").Int("money"), run.At("all-taken").Int("money"));

    // The hazard room: the right-facing block crashed down its ledge and set its flag.
    EXPECT_EQ(run.At("hazard").Int("crashed"), 0);
    EXPECT_EQ(run.At("crashed").Int("crashed"), 1);

    // The bosses: each binds the gauge to its life while it fights and unbinds it when it dies; the fish
    // and the octopus leave, the shell stays on cell (1, 1).
    struct Fight {
        std::string boss;
        const char* after; // its checkpoint once its death section is over
        int life;
        int entranceFrom, entranceTo; // its states in the entrance's first frame
    };
    for (const Fight& f : {Fight{"fish", "gone", 40, 10, 11}, Fight{"shell", "still", 30, 20, 20},
                           Fight{"octo", "gone", 64, 10, 11}}) {
        SCOPED_TRACE(f.boss);
        const ReplayCheckpoint& entrance = run.At(f.boss + "-entrance");
        const ReplayCheckpoint& fight = run.At(f.boss + "-fight");
        EXPECT_EQ(entrance.event, 1) << "its door's section plays the entrance";
        EXPECT_GE(entrance.Int(f.boss + "Mode"), f.entranceFrom);
        EXPECT_LE(entrance.Int(f.boss + "Mode"), f.entranceTo);
        EXPECT_EQ(fight.event, 0) << "the fight lets the player go";
        EXPECT_EQ(fight.Int("gauge"), f.life) << "bound, at its full life";
        EXPECT_EQ(fight.Int(f.boss), f.life);
        EXPECT_EQ(run.At(f.boss + "-dead").Int(f.boss), 0) << "beaten by the stones";
        EXPECT_EQ(run.At(f.boss + "-" + f.after).Int("gauge"), -1) << "unbound";
    }
    EXPECT_EQ(run.At("fish-entrance").Int("gauge"), -1) << "the fish binds the gauge when its fight starts";
    EXPECT_EQ(run.At("octo-entrance").Int("gauge"), -1) << "and so does the octopus";
    EXPECT_EQ(run.At("shell-entrance").Int("gauge"), 30) << "the shell's entrance is its fight's start";
    EXPECT_EQ(run.At("fish-gone").Int("fish"), -1) << "gone";
    EXPECT_EQ(run.At("octo-gone").Int("octo"), -1) << "gone";
    EXPECT_EQ(run.At("shell-still").Int("shellMode"), 100);
    EXPECT_EQ(run.At("shell-still").Text("shellCell"), "1,1");
    EXPECT_EQ(run.At("boss-room-2").Int("fish"), -1) << "its flag cleared, the fish is not placed again";

    Replay_ExpectSameHashes(first, second);
}

} // namespace

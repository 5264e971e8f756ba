// Enemy shots and hazards: pushing, falling and crashing blocks, the falling block, and the flights and
// bursts of the slow, bolt, spread and homing shots.
#include "engine/qv_flag.h"
#include "engine/timing.h"
#include "engine/touch_pad.h"
#include "support/units_env.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/unit_msg.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Checks blocks and enemy shots through their spawn state, their reactions to the player and the
// way they end. Most tests walk a table of cases: spawn a unit, place the player, run frames with
// chosen hit bits and held keys, then compare position, mode, sounds and spawn requests. Sounds,
// requests and game flags outlive a unit, so cases that count them clear them in between. The
// helper Npc takes param, dir and then the position here, unlike the helper in the ground tests.
constexpr int32_t ROW_PUSH = 14, ROW_RAISED = 18, ROW_FALLING = 26, ROW_SLOW = 45, ROW_BOLT = 46,
                  ROW_SPREAD = 47, ROW_HOMING = 48;
constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

class NpcHazardTest : public UnitsTest {
protected:
    // Runs before any spawn. A test that needs another life value writes it to the row afterwards,
    // but still before it spawns the unit.
    void SetUp() override {
        UnitsTest::SetUp();
        SizeNpcRows(8, 1);
        PlayerAt(1000, 1000);
    }
};

TEST_F(NpcHazardTest, ThePlayerPushesABlockOnlyLevelWithItAndBeside) {
    struct Case {
        const char* what;
        float dx, dy;
        uint32_t held;
        float moved;
    };
    // The offsets run from the block to the player. A push needs the player beside the block,
    // holding the key towards it: 10 aside works and 14 does not, and a height difference of 6.5
    // works while 7 is already too much.
    const Case cases[] = {
        {"right side holding left", 10, 0, KEY_LEFT, -1},
        {"left side holding right", -10, 0, KEY_RIGHT, 1},
        {"right side holding right", 10, 0, KEY_RIGHT, 0},
        {"too far", 14, 0, KEY_LEFT, 0},
        {"on the edge of level", 10, 7, KEY_LEFT, 0},
        {"just level", 10, 6.5f, KEY_LEFT, -1},
        {"nothing held", 10, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FldUnit* b = Npc(ROW_PUSH);
        EXPECT_EQ(b->contactBits & 0x07, 0x07);
        PlayerAt(100 + c.dx, 100 + c.dy);
        b->vy = 0;
        Frames(1, b, HIT_FLOOR, c.held);
        EXPECT_EQ(b->x, 100 + c.moved);
        EXPECT_EQ(PlayedCount(53), 0) << "not in the frame of the move";
        // No key is held in this frame, so a sound here can only come from the push in the frame
        // before.
        Frames(1, b, HIT_FLOOR);
        EXPECT_EQ(PlayedCount(53), c.moved != 0 ? 1 : 0) << "the sound follows the move";
        // The sound counts would otherwise carry over and spoil the zero expected in the next
        // case.
        ClearSounds();
        b->flags = 0;
    }
}

TEST_F(NpcHazardTest, AnEventBlockIsHeldUntilModeOne) {
    FldUnit* b = Npc(ROW_PUSH);
    // Adds the bit without touching the others, so the block stays active and is only held.
    b->flags |= UNIT_EVENT;
    PlayerAt(110, 100);
    Frames(5, b, HIT_FLOOR, KEY_LEFT);
    EXPECT_EQ(b->x, 100.0f);
    // The context is null: the block has to handle this message without using one. Any argument
    // other than 1 leaves it held.
    FldUnit_Send(b, UNIT_MSG_MODE, 2, nullptr);
    EXPECT_NE(b->flags & UNIT_EVENT, 0);
    FldUnit_Send(b, UNIT_MSG_MODE, 1, nullptr);
    EXPECT_EQ(b->flags & UNIT_EVENT, 0);
    EXPECT_EQ(b->mode, 0) << "the argument is no mode";
    Frames(1, b, HIT_FLOOR, KEY_LEFT);
    EXPECT_EQ(b->x, 99.0f);
}

TEST_F(NpcHazardTest, FallsOfSevenFramesLandAndOfEightCrash) {
    struct Case {
        const char* what;
        int32_t fall; // frames counted, the landing one included
        int32_t dir;
        bool crash, survives;
    };
    // The eighth frame makes the crash. Dir then decides what becomes of the block: with 0 it
    // breaks up, with 1 it stays and returns to mode 0.
    const Case cases[] = {
        {"seven", 7, 0, false, true},
        {"eight facing left", 8, 0, true, false},
        {"eight facing right", 8, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        made.clear();
        FldUnit* b = Npc(ROW_PUSH, 0, c.dir);
        b->flagNo = 30;
        b->soundRow = 12; // past the table: row 0's debris count
        // The flag is global, so a crash in an earlier case would still show here.
        g_gameFlags->Clear(30);
        // The landing frame counts too: a fall of 8 is 7 frames in the air and 1 with the floor
        // bit.
        Frames(c.fall - 1, b, 0);
        EXPECT_EQ(b->mode, 1);
        Frames(1, b, HIT_FLOOR);
        EXPECT_EQ(MadeOf(UNIT_KIND_BLLT, 5).size(), c.crash ? 1u : 0u);
        EXPECT_EQ(g_gameFlags->Test(30), c.crash);
        // A crash spends the flag number, while a soft landing keeps it for a later fall.
        EXPECT_EQ(b->flagNo, c.crash ? 0 : 30);
        EXPECT_EQ(PlayedCount(31), c.crash ? 1 : 0);
        EXPECT_EQ((b->flags & UNIT_ACTIVE) != 0, c.survives);
        // Only a block that breaks up makes explosions. Their number is read from the damage
        // table, so the test follows changes to that table.
        EXPECT_EQ(MadeOf(UNIT_KIND_SRT, 9).size(),
                  c.survives ? 0u : (size_t)FldUnit_DamageSounds(0).explosions);
        if (c.crash) {
            const std::vector<Made> blast = MadeOf(UNIT_KIND_BLLT, 5);
            // The blast is requested before the block's last move, so vy is taken off again. The
            // fields stay readable even after the block has been removed.
            EXPECT_NEAR(blast[0].request.y, b->y - b->vy + 8, 1e-4f) << "under the block";
        }
        if (c.survives) {
            EXPECT_EQ(b->mode, 0);
        }
        ClearSounds();
        b->flags = 0;
    }
}

TEST_F(NpcHazardTest, ACrashSetsTheFlagOnlyOnce) {
    // Dir 1, since the block has to survive its first crash to fall a second time.
    FldUnit* b = Npc(ROW_PUSH, 0, 1);
    b->flagNo = 31;
    Frames(8, b, 0);
    Frames(1, b, HIT_FLOOR);
    ASSERT_TRUE(g_gameFlags->Test(31));
    // Cleared by hand, so that a second crash that set it again would be noticed. It does not,
    // because the first crash left flagNo at 0.
    g_gameFlags->Clear(31);
    Frames(8, b, 0);
    Frames(1, b, HIT_FLOOR);
    EXPECT_FALSE(g_gameFlags->Test(31));
    EXPECT_EQ(MadeOf(UNIT_KIND_BLLT, 5).size(), 2u) << "each crash blasts";
}

// At spawn this unit moves up 8 pixels and hands itself over to the push block, taking both its
// routine and its row. From then on its own routine is no longer called for it.
TEST_F(NpcHazardTest, TheRaisedBlockIsAPushBlockByRoutine) {
    FldUnit* b = Npc(ROW_RAISED);
    EXPECT_EQ(b->act, NpcAct_PushBlock);
    EXPECT_EQ(b->y, 92.0f);
    EXPECT_EQ(b->homeX, 100.0f);
    EXPECT_EQ(b->contactBits & 0x07, 0x07);
    EXPECT_EQ(Active(UNIT_KIND_NPC, ROW_PUSH).size(), 1u);
    // Called directly, since act now points to the push block's routine. Outside the spawn it
    // reports messages as not handled.
    EXPECT_FALSE(NpcAct_PushBlockRaised(b, UNIT_MSG_ACT, 0, &field->ctx));
    EXPECT_FALSE(NpcAct_PushBlockRaised(b, UNIT_MSG_MODE, 1, nullptr));
}

TEST_F(NpcHazardTest, TheFallingBlockDropsOnAPlayerBelow) {
    struct Case {
        float dx, dy;
        bool falls;
    };
    // The reach is 16 to either side, limit included, and the player must be at least 8 below: 7.5
    // is too little.
    const Case cases[] = {{16, 8, true}, {-16, 20, true}, {17, 20, false}, {0, 7.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy);
        FldUnit* f = Npc(ROW_FALLING);
        EXPECT_EQ(f->y, 94.0f);
        EXPECT_EQ(f->damage, 3);
        // Measured from 94, because the block lifts itself 6 pixels at spawn.
        PlayerAt(100 + c.dx, 94 + c.dy);
        Frames(1, f);
        EXPECT_EQ(f->mode, c.falls ? 10 : 0);
        // The fall starts in the frame that notices the player: a speed of 0.06 is gained and
        // moved at once.
        EXPECT_EQ(f->y, c.falls ? 94.06f : 94.0f);
        f->flags = 0;
    }
    FldUnit* f = Npc(ROW_FALLING);
    // These are the coordinates that a PLACE message would move the unit to, far enough from 100
    // to show.
    field->ctx.x = field->ctx.y = 0;
    FldUnit_Send(f, UNIT_MSG_PLACE, 0, &field->ctx);
    EXPECT_EQ(f->x, 100.0f) << "PLACE is ignored";
    PlayerAt(100, 150);
    made.clear();
    // Six frames in all, a fall that a push block would survive. This block breaks at its first
    // landing, however short the drop.
    Frames(5, f);
    Frames(1, f, HIT_FLOOR);
    EXPECT_EQ(f->flags, 0);
    EXPECT_EQ(MadeOf(UNIT_KIND_SRT, 9).size(), 1u);
    EXPECT_EQ(PlayedCount(31), 1);
}

TEST_F(NpcHazardTest, ShotFlightsAndBursts) {
    struct Case {
        const char* what;
        int32_t row;
        int16_t life;
        uint8_t hit;
        int32_t gone; // frames until removed
    };
    // A wall ends the flight at once, so the slow shot takes 18 frames instead of 258. Life 0 does
    // the same for the spread shot, 22 instead of 262. The bolt is gone in the very frame it
    // strikes.
    const Case cases[] = {
        // The burst's first frame is the one that ends the flight; three cells of six frames.
        {"slow shot times out", ROW_SLOW, 1, 0, 240 + 3 * 6},
        {"slow shot on a wall", ROW_SLOW, 1, HIT_LEFT, 3 * 6},
        {"spread shot of life 0", ROW_SPREAD, 0, 0, 2 * 11},
        {"spread shot times out", ROW_SPREAD, 1, 0, 240 + 2 * 11},
        {"bolt on a wall", ROW_BOLT, 1, HIT_FLOOR, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_npcTable[c.row].life = c.life;
        PlayerAt(200, 100);
        FldUnit* s = Npc(c.row);
        EXPECT_EQ(FramesToGo(s, 1000, c.hit), c.gone);
    }
}

TEST_F(NpcHazardTest, ShotsAimAtThePlayer) {
    // The player is placed before the spawns because the aim is taken there: the speeds below are
    // read without running a frame.
    PlayerAt(100, 200); // straight below
    FldUnit* slow = Npc(ROW_SLOW);
    EXPECT_NEAR(slow->vx, 0.0f, 1e-6f);
    EXPECT_EQ(slow->vy, 0.5f);
    EXPECT_EQ(slow->damage, 1);
    FldUnit* bolt = Npc(ROW_BOLT);
    EXPECT_EQ(bolt->vy, 1.0f);
    EXPECT_NE(bolt->contactBits & UNIT_CONTACT_WEARS, 0);
    // The spread differs from shot to shot, so many are sampled. With y growing downwards,
    // straight below is pi / 2, and the limits are uneven: 16/64 to one side and 15/64 to the
    // other, or about 1.321 to 1.805.
    for (int32_t i = 0; i < 50; ++i) {
        FldUnit* spread = Npc(ROW_SPREAD);
        const float a = (float)Angle_FromVector(spread->vx, spread->vy);
        EXPECT_GE(a, std::numbers::pi_v<float> / 2 - 0.25f - 1e-5f);
        EXPECT_LE(a, std::numbers::pi_v<float> / 2 + 0.234375f + 1e-5f);
        EXPECT_EQ(spread->stateBits & UNIT_STATE_NUMBERS, 0);
        spread->flags = 0;
    }
}

TEST_F(NpcHazardTest, ABoltLivesUntilItStrikesTheMapAndWearsShots) {
    g_npcTable[ROW_BOLT].life = 3;
    PlayerAt(1000, 100);
    FldUnit* bolt = Npc(ROW_BOLT);
    FldUnit* shot = Spawn(UNIT_KIND_BLLT, 0, bolt->x, bolt->y);
    // More damage than the bolt has life, so an ordinary hit would have killed it.
    shot->damage = 5;
    shot->life = 2;
    shot->contactBits |= UNIT_CONTACT_HITS;
    FldUnit_Send(bolt, UNIT_MSG_HIT, (intptr_t)shot, &field->ctx);
    EXPECT_EQ(bolt->life, 3) << "the bolt loses none";
    EXPECT_EQ(shot->life, 1) << "the shot wears";
    Frames(600, bolt);
    EXPECT_NE(bolt->flags, 0) << "no timeout";
    // The counter still runs down from 240 and goes far below zero, but for a bolt it ends
    // nothing.
    EXPECT_EQ(bolt->count2, 240 - 600);
    Frames(1, bolt, HIT_RIGHT);
    EXPECT_EQ(bolt->flags, 0);
    EXPECT_EQ(PlayedCount(21), 1);
    EXPECT_EQ(MadeOf(UNIT_KIND_SRT, 2).size(), 1u);
}

TEST_F(NpcHazardTest, TheHomingShotTurnsAtMostAHundredthOfACircleAndBurstsAfter360) {
    g_npcTable[ROW_HOMING].life = 1;
    PlayerAt(100, 300);
    // Param gives the heading in 256ths of a circle, so 128 is half a turn.
    FldUnit* h = Npc(ROW_HOMING, 128, 0, 100, 100); // heading pi, player below
    EXPECT_NEAR(h->aux, std::numbers::pi_v<float>, 1e-6f);
    EXPECT_NEAR(h->vx, -1.0f, 1e-6f) << "speed 1 at INIT";
    EXPECT_EQ(h->damage, 2);
    EXPECT_EQ(h->count2, 360);
    float last = h->aux;
    int32_t n = 0;
    // The limit of 400 only stops a shot that never bursts; n then misses the expected 361.
    for (; n < 400 && h->mode == 0; ++n) {
        Frames(1, h);
        // The frame that starts the burst is left out, as the flight rules no longer apply to it.
        if (h->mode == 0) {
            // Angle_Diff measures across the wrap: going from 0.02 to just under TWO_PI is a turn
            // of 0.05, not of more than 6.
            const float turn = std::fabs((float)Angle_Diff(last, h->aux));
            // The turn has this size in each frame of the flight, so the heading swings about the
            // target instead of settling on it.
            EXPECT_NEAR(turn, 0.05f, 1e-4f);
            EXPECT_GE(h->aux, 0.0f);
            EXPECT_LT(h->aux, TWO_PI);
            EXPECT_NEAR(std::hypot(h->vx, h->vy), 0.5f, 1e-5f);
            last = h->aux;
        }
    }
    EXPECT_EQ(n, 361) << "count2 below 0 after 361 frames";
    EXPECT_EQ(h->mode, 10);

    FldUnit* wrap = Npc(ROW_HOMING, 0, 0, 100, 100); // heading 0, player below: turns positive
    // Moved after the spawn: the shot steers by where the player is now, not by where it was at
    // spawn.
    PlayerAt(100, 90);                               // above: turns negative, wrapping below 0
    Frames(1, wrap);
    EXPECT_NEAR(wrap->aux, TWO_PI - 0.05f, 1e-5f);
}

TEST_F(NpcHazardTest, EveryMemberHandlesItsOwnMessages) {
    // One row per routine, with the answers ExpectHandled should find. A routine that takes on or
    // drops a message needs its row changed.
    const HandledCase cases[] = {
        {NpcAct_PushBlock, true, true, false},    {NpcAct_FallingBlock, false, false, true},
        {NpcAct_SlowShot, false, false, false},   {NpcAct_AimedBolt, true, false, false},
        {NpcAct_SpreadShot, false, false, false}, {NpcAct_HomingShot, true, false, false},
    };
    for (const HandledCase& c : cases) {
        ExpectHandled(c, 1);
    }
}

} // namespace

// Enemies on the ground: the hopper's wake and way home, the walker's spits, the leaper's three leaps,
// the wall hopper's life, the stomper's flip, the rock and stones, the armoured unit's hits.
#include "engine/camera.h"
#include "support/units_env.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/shot.h"
#include "units/unit_msg.h"

#include <cmath>
#include <vector>

namespace {

// Steps enemies through frames with hand-set inputs and compares their state with worked-out
// values. Each test spawns a unit by table row, places the player, then runs Frames, which writes
// the unit's hitBits before every step, so floors, walls and ceilings are whatever the test passes
// in. Hits skip the overlap check as well: Hit sends the message straight to the unit. Results are
// read from the unit's fields, from PlayedCount for sounds and from made for spawn requests; both
// of these add up over a test unless cleared.
constexpr int32_t ROW_HOPPER = 2, ROW_WALKER = 23, ROW_LEAPER = 24, ROW_WALLHOP = 33, ROW_STOMPER = 35,
                  ROW_ROCK = 63, ROW_ARMORED = 75;

class NpcGroundTest : public UnitsTest {
protected:
    // Levels the table before anything spawns, because a unit takes its life from its row at
    // spawn. The player starts far from the default spawn point of 100, 100, so a unit that reacts
    // to nearness stays idle until a test moves the player.
    void SetUp() override {
        UnitsTest::SetUp();
        for (FldUnitTableRow& row : g_npcTable) {
            row.cellW = row.cellH = 16;
            row.life = 5;
        }
        PlayerAt(1000, 1000);
    }
    static void PlayerAt(float x, float y) {
        g_mpcX = x;
        g_mpcY = y;
    }
    // The param comes before the position and dir comes last, while Spawn takes dir before param.
    FldUnit* Npc(int32_t row, int32_t param = 0, float x = 100, float y = 100, int32_t dir = 0) {
        FldUnit* u = Spawn(UNIT_KIND_NPC, row, x, y, dir, param);
        EXPECT_NE(u, nullptr);
        return u;
    }
    // NPC frames without the player acting; `hit` are the collision bits each frame starts with.
    void Frames(int32_t count, FldUnit* unit, uint8_t hit = 0) {
        for (int32_t i = 0; i < count; ++i) {
            unit->hitBits = hit;
            Frame(0, 0, false);
        }
    }
    // Frames until `done` holds (at most `limit`); the number of frames, or -1.
    template <typename Done>
    int32_t FramesUntil(FldUnit* unit, int32_t limit, uint8_t hit, Done done) {
        // The condition is tested after each frame, so the smallest result is 1, even if it
        // already held before the call.
        for (int32_t n = 1; n <= limit; ++n) {
            Frames(1, unit, hit);
            if (done()) {
                return n;
            }
        }
        return -1;
    }
    // Damage and life are overwritten after the spawn, so the tests do not depend on the values in
    // the shot's row.
    FldUnit* Shot(int32_t row, float x, float y, int8_t damage = 1, int16_t life = 1) {
        FldUnit* s = Spawn(UNIT_KIND_BLLT, row, x, y);
        EXPECT_NE(s, nullptr);
        s->damage = damage;
        s->life = life;
        s->contactBits |= UNIT_CONTACT_HITS;
        return s;
    }
    // The shot travels as the message argument, and the effects on both units can be read as soon
    // as this returns.
    void Hit(FldUnit* unit, FldUnit* shot) { FldUnit_Send(unit, UNIT_MSG_HIT, (intptr_t)shot, &field->ctx); }
};

TEST_F(NpcGroundTest, AShotHopperWakesJumpsAndHopsHome) {
    FldUnit* hopper = Npc(ROW_HOPPER);
    Frames(5, hopper, HIT_FLOOR);
    EXPECT_EQ(hopper->mode, 0);
    hopper->lifePopAge = 10; // hurt, well before its 60-frame count is up
    // The player is level and 200 pixels aside, outside the region that wakes a hopper by sight,
    // so only the hurt can wake it here.
    PlayerAt(300, 100);
    Frames(1, hopper, HIT_FLOOR);
    EXPECT_EQ(hopper->mode, 1);
    hopper->lifePopAge = 0;
    // With the waking frame before it, the jump comes on the 20th frame after the hurt.
    EXPECT_EQ(FramesUntil(hopper, 100, HIT_FLOOR, [&] { return hopper->mode == 2; }), 19) << "the crouch";
    EXPECT_EQ(PlayedCount(50), 1);
    EXPECT_EQ(hopper->damage, 3);
    EXPECT_EQ(hopper->vx, 0.5f) << "at the player";
    // In the air, then down again once falling.
    Frames(60, hopper, 0);
    EXPECT_EQ(hopper->mode, 2);
    EXPECT_GT(hopper->vy, 0.0f);
    Frames(1, hopper, HIT_FLOOR);
    EXPECT_EQ(hopper->mode, 10);
    EXPECT_EQ(hopper->damage, 1);
    EXPECT_EQ(PlayedCount(49), 1);
    // Hops home until within 16 pixels; exactly 16 counts as home.
    hopper->x = hopper->homeX + 16;
    EXPECT_EQ(FramesUntil(hopper, 100, HIT_FLOOR, [&] { return hopper->mode == 11; }), 9);
    EXPECT_EQ(hopper->vx, -0.5f) << "towards home";
    // The fall speed is already added in the frame of the take-off, so -1.3 reads as -1.26.
    EXPECT_EQ(hopper->vy, -1.3f + 0.04f);
    Frames(40, hopper, 0);
    // Forty frames at -0.5 carry it about 20 pixels, so it is put back on the limit for the
    // landing to be judged at exactly 16.
    hopper->x = hopper->homeX + 16;
    Frames(1, hopper, HIT_FLOOR);
    EXPECT_EQ(hopper->mode, 0) << "home";
}

TEST_F(NpcGroundTest, AHopperWakesOnlyInViewWithThePlayerAbove) {
    struct Case {
        const char* what;
        float x, playerDx, playerDy;
        int32_t frames;
        bool wakes;
    };
    // Each sleeping row breaks one condition of the waking one. The position rows run 100 frames
    // or more, well past the count of 60, so time cannot be what keeps them asleep.
    const Case cases[] = {
        {"player 100 above", 100, 0, -100, 61, true},   {"too early", 100, 0, -100, 59, false},
        {"player 10 above", 100, 0, -10, 100, false},   {"player 129 above", 100, 0, -129, 100, false},
        {"player 65 aside", 100, 65, -100, 100, false}, {"off view", 2000, 0, -100, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FldUnit* hopper = Npc(ROW_HOPPER, 0, c.x);
        PlayerAt(c.x + c.playerDx, 100 + c.playerDy);
        Frames(c.frames, hopper, HIT_FLOOR);
        EXPECT_EQ(hopper->mode != 0, c.wakes);
        // Clearing flags removes the unit, so that the next case starts with its own hopper only.
        hopper->flags = 0;
    }
}

TEST_F(NpcGroundTest, AHurtWalkerSpitsOnceUnlessThePlayerComesClose) {
    FldUnit* walker = Npc(ROW_WALKER);
    walker->lifePopAge = 50;
    auto spits = [&] {
        int32_t n = 0;
        for (const Made& m : made) {
            // The comparison adds 0 or 1. The list is not cleared in this test, so the results are
            // running totals: 2 at the end means one new spit.
            n += m.request.pool == UNIT_KIND_NPC && m.request.row == 45;
        }
        return n;
    };
    Frames(60, walker, HIT_FLOOR);
    EXPECT_EQ(spits(), 1);
    EXPECT_EQ(PlayedCount(35), 1);
    EXPECT_EQ(walker->mode, 0);
    Frames(30, walker, HIT_FLOOR);
    EXPECT_EQ(spits(), 1) << "still hurt: no second spit";
    // Placed relative to the walker, which may have moved by now. The offset of 16 upwards lies on
    // the limit and still counts as close.
    PlayerAt(walker->x - 8, walker->y - 16);
    Frames(30, walker, HIT_FLOOR);
    EXPECT_EQ(spits(), 2) << "the player within 16 pixels";
}

TEST_F(NpcGroundTest, ALeaperLeapsThreeTimesAndTurnsAtWalls) {
    FldUnit* leaper = Npc(ROW_LEAPER, 0, 100, 100, 1);
    PlayerAt(100, 100);
    Frames(1, leaper, HIT_FLOOR);
    EXPECT_EQ(leaper->mode, 10);
    Frames(10, leaper, HIT_FLOOR);
    EXPECT_EQ(leaper->mode, 20);
    // Once in mode 20 the leaper no longer needs the player near: the leaps below happen with the
    // player far away.
    PlayerAt(1000, 1000);
    Frames(1, leaper, HIT_FLOOR);
    EXPECT_EQ(leaper->count1, 1) << "the first leap at once";
    // The damping of 0.99 applies in the frame of the leap itself, so the speed reads -2.97 and
    // not -3.
    EXPECT_EQ(leaper->vx, -3.0f * 0.99f) << "against its facing";
    EXPECT_EQ(PlayedCount(48), 1);
    // A wall on the left turns it and sets dir 0, so the next leap goes right, away from it.
    Frames(1, leaper, HIT_LEFT);
    EXPECT_EQ(leaper->dir, 0);
    EXPECT_GT(leaper->vx, 0.0f);
    EXPECT_EQ(PlayedCount(22), 1);
    // At one leap per 60 frames, 400 frames leave room for six, so the count of 3 shows the limit
    // and not a lack of time.
    Frames(400, leaper, 0); // in the air: the leaps go on every 60 frames
    EXPECT_EQ(leaper->count1, 3);
    EXPECT_EQ(PlayedCount(48), 3) << "at most three leaps";
    // A slow speed is written in directly instead of waiting for the damping. On the floor it ends
    // the leaping and returns the unit to mode 0.
    leaper->vx = 0.04f;
    Frames(1, leaper, HIT_FLOOR);
    EXPECT_EQ(leaper->mode, 0);
}

TEST_F(NpcGroundTest, WallHopperLife) {
    struct Case {
        int32_t param;
        int16_t rowLife, life;
    };
    // Param 1 doubles the row's life and caps it at the int16_t maximum: 20000 would become 40000,
    // which does not fit, so 32767 is kept.
    const Case cases[] = {{0, 40, 40}, {1, 40, 80}, {1, 20000, 32767}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rowLife);
        g_npcTable[ROW_WALLHOP].life = c.rowLife;
        FldUnit* u = Npc(ROW_WALLHOP, c.param);
        EXPECT_EQ(u->life, c.life);
        EXPECT_EQ(u->lifeMax, c.rowLife) << "the maximum stays the row's";
        u->flags = 0;
    }
}

TEST_F(NpcGroundTest, AStomperThatReachesTheCeilingWatchesDownwards) {
    FldUnit* stomper = Npc(ROW_STOMPER, 0);
    // Param 0 watches upwards, here with the player 16 aside and 40 above.
    PlayerAt(100 + 16, 100 - 40);
    EXPECT_EQ(FramesUntil(stomper, 40, HIT_FLOOR, [&] { return stomper->mode == 1; }), 20);
    EXPECT_EQ(PlayedCount(46), 1);
    // The frame that enters mode 1 does not move the stomper yet, so three frames give 3 * 6 = 18
    // pixels from the spawn height.
    Frames(3, stomper, 0);
    EXPECT_EQ(stomper->y, 100 - 18.0f) << "6 pixels a frame";
    Frames(1, stomper, HIT_CEILING);
    EXPECT_EQ(stomper->mode, 2);
    EXPECT_EQ(stomper->param, 1);
    EXPECT_EQ(PlayedCount(45), 1);
    Frames(20, stomper, HIT_CEILING);
    EXPECT_EQ(stomper->mode, 0);
    // Now it watches 40 below and 8 above.
    PlayerAt(stomper->x + 16, stomper->y + 40);
    EXPECT_EQ(FramesUntil(stomper, 40, HIT_CEILING, [&] { return stomper->mode == 1; }), 20);
}

TEST_F(NpcGroundTest, ARockPushedByAGunShotIsStoneProof) {
    FldUnit* rock = Npc(ROW_ROCK);
    FldUnit* stone = Shot(1, 90, 100, 2, 3);
    // The rock tells stones from other shots, so the test stops here if row 1 does not run the
    // stone routine.
    ASSERT_EQ(stone->act, BlltAct_Stone);
    Hit(rock, stone);
    EXPECT_EQ(rock->life, 3) << "a stone hurts it";
    FldUnit* other = Shot(3, 110, 100);
    Hit(rock, other);
    EXPECT_EQ(rock->vx, 0.4f) << "pushed";
    EXPECT_NE(rock->contactBits & UNIT_CONTACT_WEARS, 0);
    EXPECT_EQ(other->life, 1) << "not worn by the push";
    Hit(rock, stone);
    // Still 5 - 2 = 3: neither the push nor the second stone took any life.
    EXPECT_EQ(rock->life, 3) << "stones wear out on it now";
    rock->vx = 0.03f;
    Frames(1, rock, HIT_FLOOR);
    // Floor friction takes 0.01 a frame, but from 0.02 the rock stops outright instead of passing
    // through 0.01.
    EXPECT_EQ(rock->vx, 0.02f);
    Frames(1, rock, HIT_FLOOR);
    EXPECT_EQ(rock->vx, 0.0f);
}

TEST_F(NpcGroundTest, ArmouredHitsAndTheOneLifeShot) {
    FldUnit* armored = Npc(ROW_ARMORED, 3);
    // With this bit set the damage gathers in lifePop, even for hits that take no life.
    armored->stateBits |= UNIT_STATE_NUMBERS;
    for (int32_t hit = 1; hit <= 2; ++hit) {
        SCOPED_TRACE(hit);
        FldUnit* shot = Shot(3, 100, 100, 2, 5);
        Hit(armored, shot);
        EXPECT_EQ(armored->life, 5) << "no life from the first two hits";
        EXPECT_EQ(armored->lifePop, -2 * hit);
        EXPECT_EQ(armored->invincible, 30);
        EXPECT_EQ(shot->life, 4) << "worn once";
        // Each hit grants 30 frames of invincibility; it is cleared so that the next hit is not
        // refused.
        armored->invincible = 0;
        shot->flags = 0;
    }
    // The third hit is the common reaction; a 1-life shot dies once.
    FldUnit* owner = &player();
    owner->liveShots = 2;
    FldUnit* shot = Shot(3, 100, 100, 2, 1);
    shot->owner = owner;
    // Drops the requests of the earlier hits, so the puffs counted below belong to this one.
    made.clear();
    Hit(armored, shot);
    EXPECT_EQ(armored->life, 3);
    EXPECT_EQ(armored->lifePop, -6) << "the number counts the damage once";
    EXPECT_EQ(shot->flags, 0);
    EXPECT_EQ(owner->liveShots, 1) << "the owner's count falls once";
    // A frame runs after the shot's death, so a second puff requested by that frame would be
    // counted too.
    Frame(0, 0, false);
    int32_t puffs = 0;
    for (const Made& m : made) {
        puffs += m.request.pool == UNIT_KIND_SRT && m.request.row == 0;
    }
    EXPECT_EQ(puffs, 1);
}

} // namespace

// Swimming enemies: the dasher's watch and dash, the floater's knock-down, the jetter's flight, the
// ambusher's volley, the turret's homing shots, the bobber, the vertical dasher and the chasers.
#include "support/units_env.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/unit_msg.h"

#include <cmath>
#include <vector>

namespace {

// Spawns a swimming enemy, places the player, then advances the simulation frame by frame, feeding
// in wall, floor or ceiling contacts and hits where a case needs them. What the enemy does is read
// back from its mode, speed, damage and picture cell, and from the recorded spawns and sounds.
// State carries over within a test, so cases that share one clear the spawn and sound records or
// deactivate the finished unit before the next. Many expectations depend on exact frame counts, so
// adding or removing a step shifts the ones after it.
constexpr int32_t ROW_FLOATER = 27, ROW_JETTER = 28, ROW_AMBUSHER = 31, ROW_TURRET = 36, ROW_DASHER = 37,
                  ROW_BOBBER = 59, ROW_VDASHER = 62, ROW_CHASER64 = 64, ROW_CHASER67 = 67;
// Rows of the shots fired by the ambusher and the turret, used to pick those shots out of the
// recorded spawn requests.
constexpr int32_t ROW_SPREAD = 47, ROW_HOMING = 48;

// Parks the player at (1000, 1000), far from where the units are spawned, so they stay idle until
// a test moves the player close.
class NpcSwimTest : public UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        SizeNpcRows(6, 4);
        PlayerAt(1000, 1000);
    }
    // A shot of `damage` touching the unit, moving with `vx`.
    FldUnit* HitBy(FldUnit* unit, int32_t damage, float vx = 1) {
        // The shot sits on the unit's own position and the hit message is sent by hand, so the
        // reaction happens within this call, without stepping a frame.
        FldUnit* shot = Spawn(UNIT_KIND_BLLT, 0, unit->x, unit->y);
        EXPECT_NE(shot, nullptr);
        shot->damage = (int8_t)damage;
        shot->life = 1;
        shot->vx = vx;
        shot->contactBits |= UNIT_CONTACT_HITS;
        FldUnit_Send(unit, UNIT_MSG_HIT, (intptr_t)shot, &field->ctx);
        return shot;
    }
    // Turns the source rectangle of the first part into a 16-pixel cell column: a left edge of 64
    // gives column 4. The picture must have been set before this is read.
    static int32_t Column(const FldUnit* u) { return (int32_t)u->parts[0].src.left / 16; }
    static int32_t CellRow(const FldUnit* u) { return (int32_t)u->parts[0].src.top / 16; }
};

// Both edges of the watch range are inclusive. Facing left (dir 0) from x 300, a player at 108 is
// noticed and one at 107 is not; facing right, the limit is 524. A player slightly behind is
// ignored in both directions.
TEST_F(NpcSwimTest, TheDasherWatchesAheadByItsFacing) {
    struct Case {
        int32_t dir;
        float dx;
        bool alerted;
    };
    const Case cases[] = {{0, -192, true}, {0, -193, false}, {0, 10, false},
                          {1, 224, true},  {1, 225, false},  {1, -10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dir << " " << c.dx);
        FldUnit* d = Npc(ROW_DASHER, 0, c.dir, 300, 100);
        EXPECT_EQ(d->damage, 1);
        EXPECT_EQ(d->vy, -0.25f);
        PlayerAt(300 + c.dx, 116);
        Frames(1, d);
        EXPECT_EQ(d->mode, c.alerted ? 10 : 0) << "at home height it dashes at once";
        // Deactivates this dasher so it takes no part in the next case.
        d->flags = 0;
    }
}

TEST_F(NpcSwimTest, AnAlertedDasherDashesHomeHeightFirstThenRecoilsFromTheWall) {
    FldUnit* d = Npc(ROW_DASHER, 0, 0, 200, 100);
    d->y = 110; // knocked off its row
    PlayerAt(100, 110);
    Frames(1, d);
    // The alert is held in count2, separately from mode, which stays 0 until the dasher is back at
    // its home height of 100.
    ASSERT_EQ(d->count2, 1);
    ASSERT_EQ(d->mode, 0);
    PlayerAt(300, 100); // behind it: out of the watch box, but it stays alerted
    int32_t frames = 1;
    // The cap of 200 frames makes a dasher that never starts fail the assertion below instead of
    // hanging the test.
    while (d->mode == 0 && frames < 200) {
        Frames(1, d);
        ++frames;
    }
    ASSERT_EQ(d->mode, 10);
    EXPECT_GT(frames, 2) << "it bobbed home first";
    EXPECT_EQ(d->dir, 1) << "dashes toward the player's side at that moment";
    EXPECT_EQ(d->damage, 3);
    EXPECT_EQ(d->y, 100.0f);
    const float x = d->x;
    Frames(30, d);
    EXPECT_GT(d->x, x);
    EXPECT_LE(d->vx, 2.0f);
    ClearSounds();
    const float atWall = d->x, vx = d->vx;
    Frames(1, d, HIT_RIGHT);
    EXPECT_EQ(d->mode, 20);
    EXPECT_EQ(d->damage, 1);
    EXPECT_EQ(d->x, atWall) << "no move in the frame it struck";
    // The dash speeds up by 0.1, capped at 2, before the wall reverses and halves it: at full
    // speed 2.0 the recoil is -1.0.
    EXPECT_EQ(d->vx, std::fmin(vx + 0.1f, 2.0f) * -0.5f);
    EXPECT_EQ(PlayedCount(53), 1);
    for (int32_t i = 0; i < 200 && d->mode == 20; ++i) {
        Frames(1, d);
    }
    // The recoil ends in the starting state, with the alert cleared, so the dasher has to notice
    // the player again before another dash.
    EXPECT_EQ(d->mode, 0);
    EXPECT_EQ(d->dir, 0) << "turned away from the wall";
    EXPECT_EQ(d->vy, -0.25f);
    EXPECT_EQ(d->count2, 0);
}

TEST_F(NpcSwimTest, AHitFloaterSinksAndRestsHarmless) {
    FldUnit* f = Npc(ROW_FLOATER);
    EXPECT_EQ(f->damage, 1);
    Frames(1, f, HIT_CEILING);
    EXPECT_EQ(f->vy, 0.13f);
    HitBy(f, 1, -3);
    // The shot's direction is taken over but not its speed: -3 becomes -1.
    EXPECT_EQ(f->vx, -1.0f) << "knocked the way the shot moved";
    Frames(1, f);
    EXPECT_EQ(f->mode, 10);
    EXPECT_EQ(f->contactBits & UNIT_CONTACT_HITS, 0) << "shots pass through it from now on";
    Frames(1, f);
    // Water drag starts on the second frame after the hit. Had it also applied on the first, the
    // speed would be -0.9216.
    EXPECT_EQ(f->vx, -1.0f * 0.96f);
    Frames(1, f, HIT_FLOOR);
    EXPECT_EQ(f->mode, 11);
    EXPECT_EQ(f->damage, 0);
    const float x = f->x, y = f->y;
    Frames(20, f);
    EXPECT_EQ(f->x, x);
    EXPECT_EQ(f->y, y);

    FldUnit* dead = Npc(ROW_FLOATER, 0, 0, 200, 100);
    dead->life = 1;
    HitBy(dead, 5);
    EXPECT_NE(dead->flags & UNIT_ACTIVE, 0) << "a lethal hit does not remove it";
}

TEST_F(NpcSwimTest, TheJetterFleesAtSpeedTwoBouncingOffWalls) {
    FldUnit* j = Npc(ROW_JETTER);
    EXPECT_EQ(j->damage, 0) << "no INIT handling";
    PlayerAt(60, 100); // in its box, to the left
    // Two frames bring it to mode 10, and the launch itself comes on the third.
    Frames(2, j);
    ASSERT_EQ(j->mode, 10);
    Frames(1, j);
    EXPECT_EQ(j->mode, 11);
    EXPECT_EQ(j->vx, 2.0f);
    EXPECT_EQ(PlayedCount(48), 1);
    ClearSounds();
    Frames(10, j);
    EXPECT_EQ(j->vx, 2.0f) << "no friction while it flees";
    Frames(1, j, HIT_RIGHT);
    EXPECT_EQ(j->vx, -2.0f);
    EXPECT_EQ(PlayedCount(22), 1);
    // Counts the frames already spent since mode 10 began: 1 for the launch, 10 of free flight and
    // 1 for the bounce.
    int32_t fast = 12;
    while (j->mode >= 10 && fast < 400) {
        Frames(1, j);
        ++fast;
    }
    EXPECT_GE(fast, 140);
    EXPECT_LE(fast, 142);
    Frames(1, j);
    EXPECT_LT(std::fabs(j->vx), 2.0f) << "slows down afterwards";
}

TEST_F(NpcSwimTest, TheAmbusherFiresThreeShotsPerEmergence) {
    struct Case {
        int32_t param;
        float startY, playerDy;
        int32_t column;
    };
    // Param 0 sits on the floor and param 1 on the ceiling, 4 pixels either side of the spawn
    // height of 100. The player is put on the open side, above or below.
    const Case cases[] = {{0, 96, -40, 0}, {1, 104, 40, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        made.clear();
        FldUnit* a = Npc(ROW_AMBUSHER, c.param, 0, 100, 100);
        EXPECT_EQ(a->y, c.startY);
        EXPECT_EQ(a->mapMask & 0x02, 0);
        PlayerAt(150, c.startY + c.playerDy);
        int32_t firstShot = -1, frame = 0, maxMode = 0, peeking = 0;
        std::vector<int32_t> shotFrames;
        // Mode 0 is both the start and the end of the cycle, so the loop stops on it only once
        // mode 4 has been reached.
        for (; frame < 400 && !(maxMode == 4 && a->mode == 0); ++frame) {
            // Remembering the size beforehand ties new spawns to the frame that made them.
            const size_t before = made.size();
            Frames(1, a);
            maxMode = std::max<int32_t>(maxMode, a->mode);
            if (a->mode == 2) {
                peeking += Column(a) == 4;
                EXPECT_EQ(a->contactBits & UNIT_CONTACT_HITS, 0) << "shots pass while it hides";
            }
            for (size_t i = before; i < made.size(); ++i) {
                if (made[i].request.row == ROW_SPREAD) {
                    shotFrames.push_back(frame);
                    EXPECT_EQ(made[i].request.x, 108.0f) << "ahead of it, facing the player";
                }
            }
        }
        ASSERT_EQ(shotFrames.size(), 3u);
        EXPECT_EQ(shotFrames[1] - shotFrames[0], 10);
        EXPECT_EQ(shotFrames[2] - shotFrames[1], 10);
        firstShot = shotFrames[0];
        EXPECT_GT(firstShot, 120);
        EXPECT_EQ(a->y, c.startY) << "back where it started";
        EXPECT_EQ(Column(a), c.column + 1) << "facing right";
        EXPECT_EQ(peeking, 119);
        EXPECT_EQ(PlayedCount(35), 3);
        ClearSounds();
        a->flags = 0;
    }
}

TEST_F(NpcSwimTest, AHurtTurretFiresOneHomingShotPerSixtyFrames) {
    FldUnit* t = Npc(ROW_TURRET, 0, 0, 100, 100);
    EXPECT_EQ(t->damage, 2);
    PlayerAt(200, 100); // to the right: the shot starts on the left, heading left
    t->life = 100;
    for (int32_t i = 0; i < 180; ++i) {
        // Keeps the turret looking freshly hurt and not invincible on each frame, so it goes on
        // firing: 180 frames at one shot per 60 give three.
        t->lifePop = -1;
        t->lifePopAge = 1;
        t->invincible = 0;
        Frames(1, t);
    }
    std::vector<Made> shots = MadeOf(UNIT_KIND_NPC, ROW_HOMING);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[1].frame - shots[0].frame, 60);
    EXPECT_NEAR(shots[0].request.x, 88.0f, 1e-3f);
    // Headings are packed into 256 steps per turn, so half a turn is 128.
    EXPECT_EQ(shots[0].request.param, 128) << "heading pi, away from the player";
    t->mode = 5;
    made.clear();
    for (int32_t i = 0; i < 120; ++i) {
        t->lifePopAge = 1;
        Frames(1, t);
    }
    EXPECT_TRUE(MadeOf(UNIT_KIND_NPC, ROW_HOMING).empty()) << "silenced by another mode";
}

TEST_F(NpcSwimTest, TurretsBobOutOfStepByParam) {
    struct Case {
        int32_t param;
    };
    for (int32_t param : {0, 1, 3}) {
        SCOPED_TRACE(param);
        FldUnit* t = Npc(ROW_TURRET, param);
        float y = 100, vy = -0.5f;
        // Repeats the bobbing four steps per param to predict the spawn state. At exactly 100 both
        // adjustments apply and cancel out, so param 1 gives y 99.5, 99.02, 98.56, 98.12 and ends
        // with vy -0.44. The results are compared exactly, so the order of the float operations
        // matters.
        for (int32_t i = 0; i < param * 4; ++i) {
            if (100.0f >= y) {
                vy += 0.02f;
            }
            if (y >= 100.0f) {
                vy -= 0.02f;
            }
            y += vy;
        }
        EXPECT_EQ(t->y, y);
        EXPECT_EQ(t->vy, vy);
        EXPECT_EQ(t->homeY, 100.0f);
        t->invincible = 3;
        Frames(1, t);
        EXPECT_EQ(CellRow(t), 2) << "held still while invincible";
        EXPECT_EQ(t->y, y);
        t->flags = 0;
    }
}

TEST_F(NpcSwimTest, TheBobberHurtsOnlyFromBelow) {
    FldUnit* b = Npc(ROW_BOBBER, 2);
    EXPECT_EQ(b->vy, -0.2f - 2.0f * 0.2f);
    // Damage follows the player's current side: 0 with the player above, 2 once the player is
    // below, since y grows downward.
    PlayerAt(100, 80);
    Frames(1, b);
    EXPECT_EQ(b->damage, 0);
    PlayerAt(100, 130);
    Frames(1, b);
    EXPECT_EQ(b->damage, 2);
    EXPECT_EQ(b->homeX, 100.0f);
}

TEST_F(NpcSwimTest, TheVerticalDasherEndsSixteenBelowTheCeilingAndTurns) {
    FldUnit* v = Npc(ROW_VDASHER, 0, 0, 100, 200);
    EXPECT_EQ(v->damage, 2);
    PlayerAt(120, 150);
    int32_t frames = 0;
    while (v->mode != 4 && frames < 500) {
        Frames(1, v);
        ++frames;
        if (v->mode == 2) {
            // While in mode 2 its target is the player's height, not its own starting height.
            EXPECT_EQ(v->homeY, 150.0f);
        }
    }
    ASSERT_EQ(v->mode, 4);
    EXPECT_LT(v->y, 150.0f) << "past the player's height";
    EXPECT_EQ(Column(v), 0 + 1) << "the upward picture, facing right";
    Frames(5, v);
    // Height just before the strike; the new home is measured from here, 16 pixels lower.
    const float ceiling = v->y;
    Frames(1, v, HIT_CEILING);
    EXPECT_EQ(v->mode, 5);
    Frames(10, v);
    EXPECT_EQ(v->mode, 0);
    EXPECT_EQ(v->param, 1);
    EXPECT_EQ(v->homeY, ceiling + 16);
    Frames(1, v);
    EXPECT_EQ(Column(v), 2 + 1) << "the downward picture";
}

TEST_F(NpcSwimTest, ChasersDriftHomeThenChaseForever) {
    FldUnit* a = Npc(ROW_CHASER64, 0, 0, 100, 100);
    FldUnit* b = Npc(ROW_CHASER67, 0, 0, 120, 100);
    EXPECT_EQ(Active(UNIT_KIND_NPC, ROW_CHASER64).size(), 1u) << "67 is counted apart from 64";
    EXPECT_EQ(Active(UNIT_KIND_NPC, ROW_CHASER67).size(), 1u);
    EXPECT_EQ(a->vy, -0.4f);
    EXPECT_EQ(b->damage, 2);
    // The player is still far away, so this is the drift around home. The first frame starts
    // exactly at home height and leaves vy alone; it moves the unit up, so the next frame pulls
    // back by 0.01.
    Frames(1, a);
    EXPECT_EQ(a->vx, 0.0f) << "no change on the home coordinate";
    EXPECT_EQ(a->vy, -0.4f);
    Frames(1, a);
    EXPECT_EQ(a->vy, -0.4f + 0.01f);
    // 200 pixels away on both axes is too far to start the chase; 150 across and 50 down is near
    // enough.
    PlayerAt(300, 300);
    Frames(1, a);
    EXPECT_EQ(a->mode, 0);
    PlayerAt(250, 150);
    Frames(1, a);
    EXPECT_EQ(a->mode, 1);
    // Stepping frames runs the other active units too, so the second chaser has noticed the player
    // as well.
    EXPECT_EQ(b->mode, 1);
    Frames(2000, a);
    EXPECT_EQ(a->mode, 1) << "the chase never ends";
    EXPECT_LE(std::fabs(a->vx), 1.0f);
    EXPECT_LE(std::fabs(a->vy), 0.5f);

    FldUnit* c = Npc(ROW_CHASER64, 0, 0, 500, 500);
    c->vx = 0.5f; // moving right fast, but dir follows vy
    c->vy = 0.1f;
    c->dir = 0;
    Frames(1, c);
    EXPECT_EQ(c->dir, 0);
    // A vy of 0.1 was too slow to turn it, while 0.4 is enough.
    c->vy = 0.4f;
    Frames(1, c);
    EXPECT_EQ(c->dir, 1);
    // Both speeds are set again because the frames before may have changed them; contact on two
    // sides then reverses both axes in one frame.
    c->vx = 0.5f;
    c->vy = 0.4f;
    Frames(1, c, HIT_RIGHT | HIT_FLOOR);
    EXPECT_LT(c->vx, 0.0f);
    EXPECT_LT(c->vy, 0.0f);
}

// Calls the routines directly on a zeroed unit; the result tells whether the message was handled.
// INIT and the unhandled messages get a null context, and HIT gets no shot, so the routines must
// cope with both.
TEST_F(NpcSwimTest, EveryMemberHandlesItsOwnMessages) {
    struct Case {
        FldUnitAct act;
        bool init;
    };
    const Case cases[] = {{NpcAct_Floater, true},        {NpcAct_Jetter, false},  {NpcAct_Ambusher, true},
                          {NpcAct_HomingTurret, true},   {NpcAct_Dasher, true},   {NpcAct_Bobber, true},
                          {NpcAct_VerticalDasher, true}, {NpcAct_Chaser64, true}, {NpcAct_Chaser67, true}};
    for (const Case& c : cases) {
        FldUnit u{};
        EXPECT_EQ(c.act(&u, UNIT_MSG_INIT, 0, nullptr), c.init);
        EXPECT_TRUE(c.act(&u, UNIT_MSG_ACT, 0, &field->ctx));
        EXPECT_TRUE(c.act(&u, UNIT_MSG_HIT, 0, &field->ctx));
        for (int32_t m : {UNIT_MSG_PLACE, UNIT_MSG_DRAWPOS, UNIT_MSG_WARP, UNIT_MSG_RESET, UNIT_MSG_MODE}) {
            EXPECT_FALSE(c.act(&u, m, 0, nullptr)) << m;
        }
    }
}

} // namespace

// The scripted bosses: life halving, the hand-over rule, boss 44's charge, boss 40's phases, boss 39's
// waits, slide and sound loop, the boss gauge, and the thrown shots.
#include "engine/camera.h"
#include "game/status_bar.h"
#include "platform/common/audio_mixer.h"
#include "platform/headless/headless.h"
#include "support/units_env.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/unit_msg.h"

#include <cmath>
#include <vector>

namespace {

// Drives the scripted bosses and their thrown shots through UNIT_MSG_MODE messages and single
// frames, then compares state number, counter, speed, sounds and spawned units with exact values.
// The contact bits handed to Frames stand in for a real floor or wall. To skip a long stretch, a
// test writes mode or count2 directly, so that the next act is the deciding one. Many expected
// frame counts are one short of a round number, because the act that entered the state had already
// spent its first count.
constexpr int32_t ROW_B39 = 39, ROW_B40 = 40, ROW_AIMED = 41, ROW_FLYER = 42, ROW_DROP = 43, ROW_B44 = 44,
                  ROW_SLOW = 45;

class NpcBossTest : public UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        SizeNpcRows(8, 1);
        // The lives go into the table before any spawn: boss 44 takes life and lifeMax from its
        // row when it is made, so a later change would not reach it.
        g_npcTable[ROW_B44].life = 40;
        g_npcTable[ROW_B40].life = 30;
        g_npcTable[ROW_B39].life = 64;
        PlayerAt(1000, 1000);
    }
    void Mode(FldUnit* u, int32_t value) { FldUnit_Send(u, UNIT_MSG_MODE, (int16_t)value, nullptr); }
    // Frames until `unit->mode` is `mode` (up to `limit`); the count, or -1.
    int32_t FramesUntil(FldUnit* unit, uint8_t mode, int32_t limit, uint8_t hit = 0) {
        // The frame runs before the comparison, so the result starts at 1 even for a unit that was
        // already in the mode. A state of 120 counts whose first count fell in an earlier frame
        // therefore gives 119.
        for (int32_t n = 1; n <= limit; ++n) {
            Frames(1, unit, hit);
            if (unit->mode == mode) {
                return n;
            }
        }
        return -1;
    }
    static int32_t Calls(int kind, int slot) {
        int32_t n = 0;
        for (const HeadlessAudioCall& c : Headless_AudioCalls()) {
            n += c.kind == kind && c.slot == slot;
        }
        return n;
    }
    static int32_t CellRow(const FldUnit* u) { return (int32_t)u->parts[0].src.top / 16; }
    // Floor rather than a plain cast, which cuts toward zero: a left edge of -8 gives column -1,
    // not 0.
    static int32_t Column(const FldUnit* u) { return (int32_t)std::floor(u->parts[0].src.left / 16); }
    // Compares addresses, not values: the gauge has to point at this unit's own life field, and
    // another unit with an equal life does not pass.
    bool GaugeOn(const FldUnit* u) const { return g_statusBar->GetBossLife() == &u->life; }
};

TEST_F(NpcBossTest, Boss44HalvesItsLifeByParam) {
    struct Case {
        int16_t rowLife;
        int32_t param;
        int16_t life;
    };
    // The param is the number of halvings: 40 with param 2 goes 40, 20, 10. A life of 1 stays 1
    // instead of reaching 0, and params 6 and 255 leave the row's life whole. lifeMax keeps the
    // row's value in each case.
    const Case cases[] = {{40, 2, 10}, {40, 0, 40}, {1, 1, 1}, {40, 6, 40}, {32767, 255, 32767}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rowLife << " " << c.param);
        g_npcTable[ROW_B44].life = c.rowLife;
        FldUnit* b = Npc(ROW_B44, c.param);
        EXPECT_EQ(b->life, c.life);
        EXPECT_EQ(b->lifeMax, c.rowLife);
        EXPECT_EQ(b->vy, -0.2f);
        b->flags = 0;
    }
}

TEST_F(NpcBossTest, AHandOverToTheNextStateRunsItInTheSameAct) {
    FldUnit* b = Npc(ROW_B44, 0, 0, 100, 200);
    Mode(b, 1);
    EXPECT_EQ(b->mode, 10) << "a MODE takes effect with the next act";
    EXPECT_EQ(b->y, 200.0f);
    Frames(1, b);
    EXPECT_EQ(b->mode, 11);
    EXPECT_EQ(b->y, 199.0f) << "state 11 ran in the same act";
    EXPECT_EQ(b->count2, 1);
    EXPECT_EQ(MadeOf(UNIT_KIND_SRT, 9).size(), 5u);
    EXPECT_EQ(PlayedCount(13), 1);
    // One act has already moved it up a pixel, so 127 more make 128: from y 200 it ends at 72,
    // which becomes its homeY.
    EXPECT_EQ(FramesUntil(b, 0, 200), 127);
    EXPECT_EQ(b->y, 200.0f - 128) << "at 128 it hovers from there";
    EXPECT_EQ(b->homeY, b->y);
    const float y = b->y, vy = b->vy;
    Frames(1, b);
    EXPECT_EQ(b->vy, vy - 0.01f) << "the hover began only in the next act; at home it sinks";
    EXPECT_EQ(b->y, y + b->vy);

    // 21 -> 30 -> 40: each the next of its list, all in one act.
    Mode(b, 2);
    EXPECT_TRUE(GaugeOn(b));
    Frames(1, b);
    EXPECT_EQ(b->mode, 21);
    EXPECT_EQ(b->damage, 2);
    // Writing 99 makes the next act the hundredth. That act changes state, restarts count2 and
    // runs the first step of state 30, which is why count2 reads 1 and neither 100 nor 0.
    b->count2 = 99;
    PlayerAt(300, b->y);
    Frames(1, b);
    EXPECT_EQ(b->mode, 30);
    EXPECT_EQ(b->count2, 1) << "the state-30 step ran";
    b->count2 = 29;
    Frames(1, b);
    EXPECT_EQ(b->mode, 40);
    EXPECT_EQ(b->count2, 1);
    EXPECT_EQ(b->vx, 4.0f);
    EXPECT_EQ(b->damage, 3);
}

TEST_F(NpcBossTest, Boss44ChargesIntoAWallAndRecoils) {
    FldUnit* b = Npc(ROW_B44, 0, 0, 100, 100);
    PlayerAt(300, 100);
    Mode(b, 2);
    b->mode = 30;
    b->count2 = 29;
    Frames(1, b);
    ASSERT_EQ(b->mode, 40);
    Frames(5, b);
    // Six steps, not five: the act that switched to state 40 also ran the first charge step, so x
    // is 124.
    EXPECT_EQ(b->x, 100.0f + 6 * 4);
    ClearSounds();
    g_camera->SetShake(0);
    Frames(1, b, HIT_RIGHT);
    EXPECT_EQ(b->mode, 50);
    EXPECT_EQ(b->damage, 1);
    EXPECT_EQ(g_camera->GetShake(), 10);
    EXPECT_EQ(PlayedCount(31), 1);
    // The charge speed 4 turns into -2 and is damped by 0.96 in the same act, giving -1.92. At
    // that rate 2 needs 74 steps to fall to 0.1, well inside the limit of 300 below.
    EXPECT_EQ(b->vx, -2.0f * 0.96f) << "half speed back, and the recoil step ran";
    int32_t n = FramesUntil(b, 20, 300);
    EXPECT_GT(n, 0);
    EXPECT_LE(std::fabs(b->vx), 0.1f);
    EXPECT_EQ(b->vy, -0.2f);
    EXPECT_EQ(b->homeX, b->x);
    Frames(1, b);
    EXPECT_EQ(b->mode, 21) << "back to the fight";
}

TEST_F(NpcBossTest, Boss44DiesAtTheDeathFloorAndLeaves) {
    FldUnit* b = Npc(ROW_B44, 0, 0, 100, 80);
    Mode(b, 2);
    Frames(1, b);
    Mode(b, 3);
    EXPECT_EQ(g_statusBar->GetBossLife(), nullptr) << "the death value unbinds";
    // The fight value is sent again to bind the gauge once more, so the second check covers the
    // death state's own act and not just the message.
    Mode(b, 2);
    Frames(1, b);
    Mode(b, 3);
    Frames(1, b);
    EXPECT_EQ(b->mode, 91);
    EXPECT_EQ(g_statusBar->GetBossLife(), nullptr);
    EXPECT_EQ(b->contactBits & UNIT_CONTACT_SOLID, 0);
    EXPECT_EQ(b->damage, 0);
    const int32_t n = FramesUntil(b, 92, 400);
    EXPECT_EQ(n, 179) << "180 counts, and it reached y 112";
    EXPECT_EQ(b->y, 112.0f);
    const float x = b->x;
    Frames(3, b);
    EXPECT_EQ(b->x, x - 3 * 4) << "4 pixels a frame to the left";
    EXPECT_EQ(b->dir, 0);
    Frames(1, b, HIT_LEFT);
    EXPECT_EQ(b->flags, 0);
}

TEST_F(NpcBossTest, Boss40AtLife19DropsOnceThenAlternates) {
    FldUnit* b = Npc(ROW_B40);
    EXPECT_EQ(b->x, 108.0f);
    EXPECT_EQ(b->y, 108.0f);
    EXPECT_NE(b->contactBits & UNIT_CONTACT_WEARS, 0);
    Mode(b, 1);
    Frames(1, b);
    EXPECT_TRUE(GaugeOn(b));
    EXPECT_EQ(b->mode, 20) << "from state 10 the wait is over at once";
    EXPECT_EQ(PlayedCount(51), 1);
    EXPECT_EQ(FramesUntil(b, 21, 20), 9);
    EXPECT_EQ(b->contactBits & UNIT_CONTACT_WEARS, 0) << "it can be hurt";
    made.clear();
    Frames(140, b);
    EXPECT_EQ(MadeOf(UNIT_KIND_NPC, ROW_AIMED).size(), 4u) << "30, 60, 90, 120";
    // The life is changed in the middle of state 21, so the switch to 40 has to come from the life
    // check and not from the state's own counter.
    b->life = 19;
    Frames(1, b);
    EXPECT_EQ(b->mode, 40) << "at once";
    EXPECT_EQ(b->count1, 1);
    made.clear();
    EXPECT_EQ(FramesUntil(b, 41, 20), 10);
    EXPECT_EQ(g_camera->GetShake(), 420);
    PlayerAt(10, 100); // clamped to 48
    EXPECT_EQ(FramesUntil(b, 20, 500), 419) << "420 frames with the one it began in";
    const std::vector<Made> drops = MadeOf(UNIT_KIND_NPC, ROW_DROP);
    // 420 frames hold 13 full periods of 32, the last ending at 416. The player's x of 10 counts
    // as 48, so the accepted range of 16 up to 96 reaches from 32 left of it to 48 right.
    EXPECT_EQ(drops.size(), 13u) << "every 32 frames";
    for (const Made& d : drops) {
        EXPECT_GE(d.request.x, 16.0f);
        EXPECT_LT(d.request.x, 96.0f);
        EXPECT_EQ(d.request.y, 64.0f);
    }
    EXPECT_EQ(FramesUntil(b, 21, 20), 10);
    // The life is still 19 here, so the low life alone must not start the drops again.
    EXPECT_EQ(FramesUntil(b, 30, 400), 299) << "no second drop phase";
    made.clear();
    EXPECT_EQ(FramesUntil(b, 11, 20), 9);
    const std::vector<Made> flyers = MadeOf(UNIT_KIND_NPC, ROW_FLYER);
    ASSERT_EQ(flyers.size(), 5u);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(flyers[(size_t)i].request.param, 4 - i) << "params 0 to 4 (made last first)";
    }
    EXPECT_EQ(FramesUntil(b, 20, 400), 300) << "from state 30 the wait lasts 300";
}

TEST_F(NpcBossTest, Boss40DiesOnCellOneOne) {
    FldUnit* b = Npc(ROW_B40);
    Mode(b, 1);
    Frames(1, b);
    Mode(b, 2);
    Frames(1, b);
    EXPECT_EQ(b->mode, 91);
    EXPECT_EQ(b->contactBits, 0);
    EXPECT_EQ(g_statusBar->GetBossLife(), nullptr);
    EXPECT_EQ(FramesUntil(b, 100, 300), 179);
    Frames(5, b);
    EXPECT_NE(b->flags, 0) << "it stays";
    EXPECT_EQ(Column(b), 1);
    EXPECT_EQ(CellRow(b), 1);
    FldUnit* c = Npc(ROW_B40, 0, 0, 200, 100);
    // The context holds 0, 0, so a boss that obeyed PLACE would jump there. 208 is the spawn x of
    // 200 plus the 8 this boss adds when it is made.
    field->ctx.x = field->ctx.y = 0;
    FldUnit_Send(c, UNIT_MSG_PLACE, 0, &field->ctx);
    EXPECT_EQ(c->x, 208.0f) << "PLACE is ignored";
}

TEST_F(NpcBossTest, Boss39WaitsJumpsAndSlidesWhenWeak) {
    FldUnit* b = Npc(ROW_B39);
    EXPECT_EQ(b->damage, 1);
    EXPECT_EQ(b->mapMask & 0x02, 0);
    Mode(b, 1);
    Frames(1, b);
    EXPECT_EQ(b->mode, 11);
    EXPECT_EQ(PlayedCount(46), 1);
    EXPECT_EQ(b->vy, -2.0f + 0.02f);
    // Gravity of 0.02 an act uses up the jump speed of -2 in about 100 acts, so state 12 begins at
    // the top.
    EXPECT_EQ(FramesUntil(b, 12, 200), 100);
    EXPECT_NE(b->mapMask & 0x02, 0) << "the map holds it from the top of its jump";
    EXPECT_EQ(FramesUntil(b, 14, 200, HIT_FLOOR), 40);
    EXPECT_EQ(PlayedCount(45), 1);
    EXPECT_EQ(MadeOf(UNIT_KIND_SRT, 15).size(), 2u);
    EXPECT_EQ(FramesUntil(b, 15, 200, HIT_FLOOR), 49);

    Mode(b, 2);
    Frames(1, b, HIT_FLOOR);
    EXPECT_TRUE(GaugeOn(b));
    EXPECT_EQ(b->mode, 21);
    EXPECT_EQ(FramesUntil(b, 22, 300, HIT_FLOOR), 119) << "120 counts";
    b->mode = 21;
    b->count2 = 0;
    int32_t n = 0;
    for (; n < 300 && b->mode == 21; ++n) {
        // Both fields are written before every frame so that each act finds a fresh hit. The
        // counter then rises by two, and 120 is reached after 60 frames.
        b->lifePop = -1;
        b->lifePopAge = 1;
        Frames(1, b, HIT_FLOOR);
    }
    EXPECT_EQ(n, 60) << "hurt all the time: by two";
    EXPECT_EQ(b->mode, 22);
    EXPECT_EQ(b->count2, 1) << "the state-22 step ran in that frame";

    made.clear();
    ASSERT_EQ(FramesUntil(b, 23, 30, HIT_FLOOR), 19);
    EXPECT_EQ(b->vy, -1.5f + 0.02f);
    Frames(60, b);
    EXPECT_EQ(MadeOf(UNIT_KIND_NPC, ROW_SLOW).size(), 1u);
    // The floor bit is set in all 15 frames but is ignored while the boss rises. With the entering
    // act and the 60 frames before, that is 76 acts; 75 of them use up the jump speed of -1.5 at
    // 0.02 each.
    EXPECT_EQ(FramesUntil(b, 24, 300, HIT_FLOOR), 15) << "lands only once falling";

    b->life = 48;
    b->mode = 21;
    b->count2 = 119;
    Frames(1, b, HIT_FLOOR);
    EXPECT_EQ(b->mode, 30) << "weak: it slides, from the next act";
    PlayerAt(300, 100);
    ClearSounds();
    EXPECT_EQ(FramesUntil(b, 32, 100, HIT_FLOOR), 40);
    EXPECT_EQ(b->vx, 2.0f);
    EXPECT_EQ(b->damage, 4);
    EXPECT_EQ(Calls(AUDIO_CALL_PLAY_LOOP, 40), 1);
    Frames(3, b, HIT_FLOOR);
    Frames(1, b, HIT_RIGHT | HIT_FLOOR);
    EXPECT_EQ(b->mode, 33);
    EXPECT_EQ(Calls(AUDIO_CALL_STOP, 40), 1);
    EXPECT_EQ(b->vx, -0.5f);
    EXPECT_EQ(g_camera->GetShake(), 20);

    ClearSounds();
    Mode(b, 3);
    Frames(1, b);
    EXPECT_EQ(Calls(AUDIO_CALL_PLAY_LOOP, 40), 1) << "sound 40 loops in its death";
    EXPECT_EQ(g_statusBar->GetBossLife(), nullptr);
    EXPECT_EQ(Calls(AUDIO_CALL_STOP, 40), 0);
    // Starts at 1 for the frame that ran just after the death value was sent.
    int32_t frames = 1;
    while (b->flags && frames < 400) {
        Frames(1, b);
        ++frames;
    }
    EXPECT_EQ(frames, 180);
    EXPECT_EQ(Calls(AUDIO_CALL_STOP, 40), 1);
    EXPECT_EQ(PlayedCount(15), 1);
}

TEST_F(NpcBossTest, TheThrownShots) {
    // The falling drop bursts on the first floor and shows the cell left of its picture in mode 1.
    g_npcTable[ROW_DROP].sheetX = 64;
    FldUnit* drop = Npc(ROW_DROP);
    EXPECT_EQ(drop->damage, 4);
    EXPECT_NE(drop->contactBits & UNIT_CONTACT_WEARS, 0);
    FldUnit_Send(drop, UNIT_MSG_MODE, 1, nullptr);
    Frames(1, drop);
    EXPECT_EQ(drop->parts[0].src.left, 48.0f);
    EXPECT_EQ(drop->vy, 0.02f);
    // 1.99 plus 0.02 would be 2.01, so this act shows the fall speed held at 2.
    drop->vy = 1.99f;
    Frames(1, drop);
    EXPECT_EQ(drop->vy, 2.0f);
    Frames(1, drop, HIT_FLOOR);
    EXPECT_EQ(drop->flags, 0);
    EXPECT_EQ(PlayedCount(21), 1);

    // The sine flyer drifts left on its wave and is gone after 300 frames.
    FldUnit* flyer = Npc(ROW_FLYER, 2, 0, 200, 100);
    EXPECT_EQ(flyer->count1, 40);
    EXPECT_EQ(flyer->stateBits & UNIT_STATE_NUMBERS, 0);
    Frames(1, flyer);
    EXPECT_EQ(flyer->homeX, 199.5f);
    // The wave uses count1 as it was before this act: 40 / 16 is 2.5 radians, which puts the flyer
    // near x 186.7, y 123.9. The centre in homeX drifts by half a pixel first.
    EXPECT_EQ(flyer->x, 199.5f + std::cos(40.0f / 16.0f) * 16.0f);
    EXPECT_EQ(flyer->y, 100.0f + std::sin(40.0f / 16.0f) * 40.0f);
    made.clear();
    int32_t n = 1;
    while (flyer->flags && n < 400) {
        Frames(1, flyer);
        ++n;
    }
    EXPECT_EQ(n, 300);
    EXPECT_EQ(MadeOf(UNIT_KIND_SRT, 0).size(), 1u);
    FldUnit* far = Npc(ROW_FLYER, 0, 0, -17, 100);
    Frames(1, far);
    EXPECT_EQ(far->flags, 0) << "gone once past the left edge";

    // The aimed shot cannot be shot and plays out two cells at a wall.
    PlayerAt(100, 300);
    FldUnit* aimed = Npc(ROW_AIMED);
    EXPECT_EQ(aimed->damage, 2);
    EXPECT_FALSE(NpcAct_AimedShot(aimed, UNIT_MSG_HIT, 0, &field->ctx));
    EXPECT_NEAR(std::hypot(aimed->vx, aimed->vy), 1.0f, 1e-5f);
    Frames(1, aimed, HIT_FLOOR);
    EXPECT_EQ(aimed->mode, 10);
    n = 1;
    while (aimed->flags && n < 100) {
        Frames(1, aimed);
        ++n;
    }
    EXPECT_EQ(n, 12);
}

} // namespace

namespace {

TEST_F(NpcBossTest, EveryMemberHandlesItsOwnMessages) {
    const HandledCase cases[] = {
        {NpcAct_Boss44, true, true, false},    {NpcAct_Boss40, true, true, true},
        {NpcAct_Boss39, true, true, false},    {NpcAct_AimedShot, false, false, false},
        {NpcAct_SineFlyer, true, false, true}, {NpcAct_FallingDrop, true, true, false},
    };
    for (const HandledCase& c : cases) {
        ExpectHandled(c, 7);
    }
    // A zeroed unit outside the pool and a null context are enough for these two MODE values.
    FldUnit boss{};
    NpcAct_Boss44(&boss, UNIT_MSG_MODE, 7, nullptr);
    EXPECT_EQ(boss.mode, 0) << "other values change nothing";
    NpcAct_Boss44(&boss, UNIT_MSG_MODE, 4, nullptr);
    EXPECT_EQ(boss.mode, 1);
}

} // namespace

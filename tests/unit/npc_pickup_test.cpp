// Pick-ups and drops: coin values and bounces, the magnet, the healers' timers and drift, the
// collectible and its flag, the bouncing healer.
#include "engine/qv_flag.h"
#include "field/field_bg.h"
#include "support/units_env.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/unit_msg.h"

#include <cmath>
#include <vector>

namespace {

// Spawns pick-up units by table row and param, steps them frame by frame and compares picture,
// speed, counters, sounds and requested effects with fixed numbers. The hit bits handed to Frames
// stand in for walls, floor and ceiling. Player position, magnet flag and stream mode are globals:
// the fixture sets them before a test and resets the last two after it. Loops over cases retire a
// unit by zeroing its flags before the next case spawns its own.
constexpr int32_t ROW_HEALER = 0, ROW_WORM = 9, ROW_COLLECT = 13, ROW_COIN = 21, ROW_DROP = 38,
                  ROW_BUBBLE = 61;

class NpcPickupTest : public UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        // Cells of 16 by 16 let Column and Row below turn a source rectangle back into a cell
        // number.
        for (FldUnitTableRow& row : g_npcTable) {
            row.cellW = row.cellH = 16;
        }
        // Read back by the param 7 case, whose coin takes its value from the table row.
        g_npcTable[ROW_COIN].value = 77;
        g_bgMode = BG_MODE_NONE;
        g_toggleFlags[0] = 0;
        // The position is held twice, in the player unit and in g_mpcX and g_mpcY, so both are
        // moved away together.
        player().x = 1000; // far from everything unless a test brings it close
        player().y = 1000;
        g_mpcX = player().x;
        g_mpcY = player().y;
    }
    void TearDown() override {
        g_bgMode = BG_MODE_NONE;
        g_toggleFlags[0] = 0;
        UnitsTest::TearDown();
    }
    // A source rectangle starting at 48 gives column 3.
    static int32_t Column(const FldUnit* u) { return (int32_t)u->parts[0].src.left / 16; }
    // The strip's first row (the animation steps downwards from it).
    static int32_t Row(const FldUnit* u) { return (int32_t)u->parts[0].src.top / 16 - u->parts[0].frame; }
};

TEST_F(NpcPickupTest, CoinValuesAndColumnsByParam) {
    struct Case {
        int32_t param;
        uint8_t value;
        int32_t column;
    };
    // Params 0 and 1 share value 1 and column 0; from 2 on the column is param - 1, so 6 gives 5.
    // 255 is the most the uint8_t value can hold.
    const Case cases[] = {{0, 1, 0},  {1, 1, 0},   {2, 3, 1},   {3, 10, 2},
                          {4, 30, 3}, {5, 100, 4}, {6, 255, 5}, {7, 77, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        FldUnit* coin = Npc(ROW_COIN, c.param);
        Frames(1, coin);
        EXPECT_EQ(coin->value, c.value);
        EXPECT_EQ(Column(coin), c.column);
        coin->flags = 0;
    }
}

TEST_F(NpcPickupTest, ABouncingCoinLandsThirteenTimesAndBlinksFromTheEleventh) {
    // Dir 1 at the spawn asks for a bouncing coin: it ends up as mode 1, and dir itself is back at
    // 0.
    FldUnit* coin = Npc(ROW_COIN, 2, 1);
    EXPECT_EQ(coin->mode, 1);
    EXPECT_EQ(coin->dir, 0);
    int32_t landings = 0;
    bool blinkedEarly = false, blinkedLate = false;
    // The floor is reported in each frame, so one frame is one landing. The limit of 20 ends the
    // loop should the coin not be removed.
    while (coin->flags && landings < 20) {
        Frames(1, coin, HIT_FLOOR);
        ++landings;
        // landings is already counted up here, so landings 1 to 9 feed blinkedEarly and 10 to 13
        // feed blinkedLate.
        const bool hidden = (coin->drawBits & UNIT_DRAW_HIDDEN) != 0;
        (landings < 10 ? blinkedEarly : blinkedLate) |= hidden; // from the 10th landing on
    }
    EXPECT_EQ(landings, 13) << "removed at the 13th landing";
    EXPECT_FALSE(blinkedEarly);
    EXPECT_TRUE(blinkedLate);
    // One play of 54 and twelve of 55 add up to the 13 landings.
    EXPECT_EQ(PlayedCount(54), 1);
    EXPECT_EQ(PlayedCount(55), 12);
}

TEST_F(NpcPickupTest, ALyingCoinNeverBouncesOrExpires) {
    FldUnit* coin = Npc(ROW_COIN, 1, 0);
    // -1 means the coin was still there after 2000 frames, although the floor was reported
    // throughout.
    EXPECT_EQ(FramesToGo(coin, 2000, HIT_FLOOR), -1);
    EXPECT_EQ(coin->count1, 0);
    EXPECT_EQ(coin->vy, 0.0f);
    EXPECT_TRUE(Played().empty());
}

TEST_F(NpcPickupTest, TheMagnetPullsACoinAndUsesUpItsBounces) {
    FldUnit* coin = Npc(ROW_COIN, 1, 1);
    g_toggleFlags[0] = 1;
    // The player is level with the coin and 104 to its right, so the whole pull of 1.2 goes into
    // vx and vy stays near 0.
    g_mpcX = coin->x + 104; // the box's edge counts
    g_mpcY = coin->y;
    Frames(1, coin, HIT_FLOOR);
    EXPECT_EQ(coin->count1, 0) << "no bounce inside the box";
    EXPECT_NEAR(coin->vx, 1.2f, 1e-4f) << "at the player, 1.2 a frame";
    EXPECT_NEAR(coin->vy, 0.0f, 1e-3f);
    made.clear();
    g_mpcX = 5000; // out of reach: no flight, no more glints
    // aux counts the frames of flight; starting from 19, the next frame reaches 20, where a glint
    // is made and a bounce is used up.
    coin->aux = 19;
    g_mpcX = coin->x + 50;
    Frames(1, coin);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].request.pool, UNIT_KIND_SRT);
    EXPECT_EQ(made[0].request.row, 18);
    EXPECT_EQ(made[0].request.param, 1);
    EXPECT_EQ(made[0].request.x, g_mpcX);
    EXPECT_EQ(coin->count1, 1) << "a bounce used at 20 frames of flight";
    // The same step from 59 to 60 still uses up a bounce but makes no glint.
    coin->aux = 59;
    made.clear();
    Frames(1, coin);
    EXPECT_TRUE(made.empty()) << "no glint at 60";
    EXPECT_EQ(coin->count1, 2);
}

TEST_F(NpcPickupTest, HealerTimers) {
    struct Case {
        const char* what;
        int32_t row, param;
        int32_t gone;       // frame it is removed in, or -1
        int32_t firstBlink; // first frame hidden, or -1
    };
    // Frames are counted from 1, so 361 means 360 frames survived. In the timed rows the blinking
    // starts 60 frames before the end: 301 to 361, 361 to 421.
    const Case cases[] = {
        {"timed worm", ROW_WORM, 1, 361, 301},     {"drifting worm", ROW_WORM, 0, -1, -1},
        {"drop worm", ROW_DROP, 1, 421, 361},      {"drop worm without timer", ROW_DROP, 0, -1, -1},
        {"small bubble", ROW_BUBBLE, 1, 361, 301}, {"large bubble", ROW_BUBBLE, 2, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FldUnit* u = Npc(c.row, c.param);
        int32_t gone = -1, firstBlink = -1;
        // 1000 frames reach well past the longest timer of 421, so a -1 left over stands for no
        // timer.
        for (int32_t n = 1; n <= 1000 && gone < 0; ++n) {
            Frames(1, u);
            // Removal is tested first, so the draw bits of a unit already gone are not taken for a
            // blink.
            if (!u->flags) {
                gone = n;
            } else if (firstBlink < 0 && (u->drawBits & UNIT_DRAW_HIDDEN)) {
                firstBlink = n;
            }
        }
        EXPECT_EQ(gone, c.gone);
        EXPECT_EQ(firstBlink, c.firstBlink);
        u->flags = 0;
    }
}

TEST_F(NpcPickupTest, DriftFollowsTheStream) {
    struct Case {
        int32_t mode;
        float dx;
    };
    const Case cases[] = {
        {BG_MODE_STREAM_L, -1}, {BG_MODE_STREAM_R, 1}, {BG_MODE_NONE, 0}, {BG_MODE_STREAM_LR, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        g_bgMode = c.mode;
        FldUnit* worm = Npc(ROW_WORM, 0);
        // Frames steps the bubble as well, though it is handed the worm. With the stream to the
        // left, five frames bring them to 95 and 195.
        FldUnit* bubble = Npc(ROW_BUBBLE, 2, 0, 200, 100);
        Frames(5, worm);
        EXPECT_EQ(worm->x, 100 + 5 * c.dx);
        EXPECT_EQ(bubble->x, 200 + 5 * c.dx);
        EXPECT_EQ(worm->y, 100.0f);
        worm->flags = bubble->flags = 0;
    }
}

TEST_F(NpcPickupTest, WormsByParam) {
    FldUnit* diagonal = Npc(ROW_WORM, 21);
    EXPECT_EQ(diagonal->mode, 20);
    EXPECT_EQ(diagonal->damage, -2);
    // The ceiling blocks vy alone: it comes out as +2, downwards, while vx keeps its 2.
    Frames(1, diagonal, HIT_CEILING);
    EXPECT_EQ(diagonal->vx, 2.0f) << "only the blocked component turns";
    EXPECT_EQ(diagonal->vy, 2.0f);
    EXPECT_EQ(Column(diagonal), 2);
    EXPECT_EQ(Row(diagonal), 2);
    // Param 5 falls back to mode 0. Negative damage heals, so its 0 has no effect on life.
    FldUnit* other = Npc(ROW_WORM, 5);
    EXPECT_EQ(other->mode, 0);
    EXPECT_EQ(other->damage, 0) << "an unknown param heals nothing";
    EXPECT_EQ(Npc(ROW_WORM, 1)->damage, -1);
    EXPECT_EQ(Npc(ROW_DROP, 0)->damage, -1);
    EXPECT_EQ(Npc(ROW_BUBBLE, 1)->damage, -1);
    EXPECT_EQ(Npc(ROW_BUBBLE, 3)->damage, -2);
}

TEST_F(NpcPickupTest, TheCollectibleAndItsFlag) {
    g_gameFlags->Set(0);
    FldUnit* flagless = Npc(ROW_COLLECT, 0);
    EXPECT_EQ(flagless->mode, 0) << "flag 0 is none, even when set";
    g_gameFlags->Set(40);
    FldUnit* flagged = Spawn(UNIT_KIND_NPC, ROW_COLLECT, 300, 100);
    // flagNo is filled in after the spawn, so INIT is sent here for the routine to start with the
    // number in place; with flag 40 set it picks mode 11.
    flagged->flagNo = 40;
    FldUnit_Send(flagged, UNIT_MSG_INIT, 0, nullptr);
    EXPECT_EQ(flagged->mode, 11);

    g_mpcX = 300 + 6;
    g_mpcY = 100 - 6;
    Frames(1, flagged);
    EXPECT_EQ(flagged->mode, 11) << "no reaction while the flag is set";
    EXPECT_EQ(Row(flagged), 3);
    g_gameFlags->Clear(40);
    // The player is still 6 away on both axes, so clearing the flag is enough for the touch to
    // count.
    Frames(2, flagged);
    EXPECT_EQ(flagged->mode, 10) << "collectible again once the flag is clear";
    EXPECT_EQ(PlayedCount(26), 1);
    EXPECT_NE(flagged->stateBits & UNIT_STATE_NOT_COUNTED, 0);
    EXPECT_FALSE(g_gameFlags->Test(40)) << "the routine never sets the flag";
    // Other requests may have been made too, so the list is searched for one at the unit's own x
    // of 300, not the player's 306.
    bool effect = false;
    for (const Made& m : made) {
        effect |= m.request.pool == UNIT_KIND_SRT && m.request.row == 8 && m.request.x == 300;
    }
    EXPECT_TRUE(effect);
    // A unit that followed the context would land at x 0.
    field->ctx.x = 0;
    field->ctx.y = 0;
    FldUnit_Send(flagged, UNIT_MSG_PLACE, 0, &field->ctx);
    EXPECT_EQ(flagged->x, 300.0f) << "PLACE keeps its own position";
}

TEST_F(NpcPickupTest, TheBounceHealerTurnsAndCanBeShot) {
    FldUnit* healer = Npc(ROW_HEALER, 0);
    EXPECT_EQ(healer->damage, -3);
    healer->life = 2;
    // x goes from 100 to 99.5 in this same frame, so the speed turns before it is applied.
    Frames(1, healer, HIT_RIGHT);
    EXPECT_EQ(healer->vx, -0.5f);
    EXPECT_EQ(healer->vy, 0.5f);
    EXPECT_EQ(healer->x, 99.5f);
    FldUnit* shot = Spawn(UNIT_KIND_BLLT, 0, healer->x, healer->y);
    ASSERT_NE(shot, nullptr);
    shot->damage = 1;
    FldUnit_Send(healer, UNIT_MSG_HIT, (intptr_t)shot, &field->ctx);
    EXPECT_EQ(healer->life, 1);
}

} // namespace

// Scripted scene props: the blinkers, the two-frame picture, the jewel display and its count-up, the
// bubbling prop, the carrier with its five drifters.
#include "support/units_env.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/unit_msg.h"

#include <string>
#include <vector>

namespace {

// Drives scripted props with MODE messages and checks frame by frame what they show, play and
// release. Each test spawns a prop at (100, 100), sends it a mode number and steps the whole
// field. The picture or visibility after each frame is often gathered as one character in a
// string, so an entire sequence is compared at once and a mismatch shows the frame at fault. A
// message and the frames after it belong together: most expectations count from the frame
// following the message.
constexpr int32_t ROW_STATIC = 51, ROW_BLINK_IN = 52, ROW_BUBBLER = 53, ROW_CARRIER = 54, ROW_BLINK_OUT = 55,
                  ROW_TWO_FRAME = 56, ROW_JEWELS = 57, ROW_DRIFTER = 58;

class NpcPropsTest : public UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        for (FldUnitTableRow& row : g_npcTable) {
            row.cellW = row.cellH = 16;
        }
        // Both copies of the player's position are moved far from the props at (100, 100).
        g_mpcX = g_mpcY = 5000;
        player().x = player().y = 5000;
    }
    // This Npc and the Frames below hide those of UnitsTest, so calls here take no position, unit
    // or hit bits. EXPECT is used because ASSERT cannot leave a function that returns a value; a
    // null unit is reported and still returned.
    FldUnit* Npc(int32_t row, int32_t param = 0, int32_t dir = 0) {
        FldUnit* u = Spawn(UNIT_KIND_NPC, row, 100, 100, dir, param);
        EXPECT_NE(u, nullptr);
        return u;
    }
    void Frames(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            Frame(0, 0, false);
        }
    }
    static int32_t Column(const FldUnit* u) { return (int32_t)u->parts[0].src.left / 16; }
    // The animation frame is not subtracted here, so the row changes as a vertical strip plays.
    static int32_t Row(const FldUnit* u) { return (int32_t)u->parts[0].src.top / 16; }
    static bool Hidden(const FldUnit* u) { return (u->drawBits & UNIT_DRAW_HIDDEN) != 0; }
    // "1" shown, "0" hidden, one letter a frame.
    std::string Shown(FldUnit* u, int32_t frames) {
        std::string out;
        for (int32_t i = 0; i < frames; ++i) {
            // The state is read after the frame has run, so character n - 1 belongs to frame n.
            Frames(1);
            out += Hidden(u) ? '0' : '1';
        }
        return out;
    }
    void Mode(FldUnit* u, int32_t mode) { FldUnit_Send(u, UNIT_MSG_MODE, mode, nullptr); }
};

TEST_F(NpcPropsTest, TheBlinkInShowsItselfAfterSixtyFramesOfBlinking) {
    FldUnit* u = Npc(ROW_BLINK_IN);
    EXPECT_TRUE(Hidden(u));
    EXPECT_EQ(Shown(u, 30), std::string(30, '0'));
    Mode(u, 7);
    EXPECT_EQ(u->mode, 0) << "unlisted arguments are ignored";
    Mode(u, 1);
    const std::string s = Shown(u, 70);
    // count2 1..59: hidden when (count2 / 2) is odd; shown from 60 on.
    std::string want;
    // Gives 1001100 and so on: n = 1 is shown, 2 and 3 are hidden, 4 and 5 shown. These 59 and the
    // 11 after them make the 70 frames.
    for (int32_t n = 1; n <= 59; ++n) {
        want += (n / 2) % 2 ? '0' : '1';
    }
    want += std::string(11, '1');
    EXPECT_EQ(s, want);
    EXPECT_EQ(PlayedCount(41), 1);
    EXPECT_EQ(Column(u), 0);
    EXPECT_EQ(Row(u), 0);
}

TEST_F(NpcPropsTest, TheBlinkOutByMode) {
    FldUnit* u = Npc(ROW_BLINK_OUT);
    // The prop places itself 16 below its spawn point.
    EXPECT_EQ(u->y, 116.0f);
    EXPECT_TRUE(Hidden(u));
    Mode(u, 0);
    EXPECT_FALSE(Hidden(u));
    Mode(u, 2);
    EXPECT_TRUE(Hidden(u));
    // Shown again first, so that the blinking of mode 1 does not start from the hidden state left
    // by mode 2.
    Mode(u, 0);
    Mode(u, 1);
    const std::string s = Shown(u, 200);
    std::string want;
    // Frames 1 to 179 blink and the last 21 of the 200 stay hidden. 178 and 179 are hidden by the
    // blink too, as 89 is odd.
    for (int32_t n = 1; n < 180; ++n) {
        want += (n / 2) % 2 ? '0' : '1';
    }
    want += std::string(21, '0');
    EXPECT_EQ(s, want);
    // Mode 0 here goes with a hidden prop, while the message with argument 0 shows it, so the mode
    // field alone does not tell which it is.
    EXPECT_EQ(u->mode, 0);
    EXPECT_EQ(PlayedCount(41), 1);
}

TEST_F(NpcPropsTest, StillPicturesAndTheBubbler) {
    FldUnit* still = Npc(ROW_STATIC);
    FldUnit* two = Npc(ROW_TWO_FRAME);
    FldUnit* bubbler = Npc(ROW_BUBBLER);
    EXPECT_GE(bubbler->count2, 0);
    EXPECT_LT(bubbler->count2, 120);
    // The starting count differs from spawn to spawn within 0 to 119; setting it to 0 fixes the
    // frame of the first bubble.
    bubbler->count2 = 0;
    Frames(1);
    EXPECT_EQ(Column(still), 0);
    EXPECT_EQ(Column(two), 0);
    Mode(two, 1);
    Frames(1);
    EXPECT_EQ(Column(two), 1);
    Mode(two, 2);
    Frames(1);
    EXPECT_EQ(Column(two), 1) << "other arguments ignored";
    made.clear();
    // Three frames have run since the count was set to 0, so these 118 end on the 121st.
    Frames(118);
    ASSERT_EQ(made.size(), 1u) << "count2 above 120: the 121st frame";
    // frameNo has already moved on when Frames returns, so the last frame run is frameNo - 1.
    EXPECT_EQ(made[0].frame, frameNo - 1);
    EXPECT_EQ(made[0].request.pool, UNIT_KIND_SRT);
    EXPECT_EQ(made[0].request.row, 11);
    EXPECT_EQ(made[0].request.x, 100.0f);
    // Another full 121 frames to the second bubble show that the count starts again from 0.
    Frames(121);
    EXPECT_EQ(made.size(), 2u);
}

TEST_F(NpcPropsTest, TheJewelDisplay) {
    struct Case {
        uint8_t jewels;
        int32_t column;
    };
    // The column is the number of jewels minus 2 and not below 0: 1 gives 0, 5 gives 3, 11 gives
    // 9.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {5, 3}, {11, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jewels);
        g_jewels = c.jewels;
        FldUnit* u = Npc(ROW_JEWELS);
        EXPECT_EQ(u->y, 106.0f);
        Frames(1);
        EXPECT_EQ(Column(u), 5);
        EXPECT_EQ(Row(u), 0);
        Mode(u, 1);
        Frames(1);
        EXPECT_EQ(Column(u), 5);
        EXPECT_EQ(Row(u), 1);
        Mode(u, 2);
        g_jewels = 200; // read at the MODE only
        Frames(1);
        EXPECT_EQ(Column(u), c.column);
        EXPECT_EQ(Row(u), 0);
        u->flags = 0;
    }
}

TEST_F(NpcPropsTest, TheJewelCountRisesByOne) {
    g_jewels = 5;
    FldUnit* u = Npc(ROW_JEWELS);
    Mode(u, 2);
    Mode(u, 3);
    std::string columns;
    std::vector<int32_t> soundAt;
    for (int32_t n = 1; n <= 200; ++n) {
        // Sounds are cleared before each frame, so the count below speaks of frame n alone.
        ClearSounds();
        Frames(1);
        // One digit is enough as long as the column stays below 10.
        columns += (char)('0' + Column(u));
        if (PlayedCount(41)) {
            soundAt.push_back(n);
        }
    }
    std::string want(59, '3');
    // Five jewels are column 3 and six are column 4. From 60 to 119 even frames show the old count
    // and odd ones the new, then it stays new: 59 + 60 + 81 = 200 frames.
    for (int32_t n = 60; n < 120; ++n) {
        want += n & 1 ? '4' : '3';
    }
    want += std::string(81, '4');
    EXPECT_EQ(columns, want);
    EXPECT_EQ(soundAt, (std::vector<int32_t>{60}));
}

TEST_F(NpcPropsTest, TheCarrierFlickersThenReleasesFiveDriftersAndDriftsOff) {
    FldUnit* c = Npc(ROW_CARRIER);
    Frames(1);
    EXPECT_EQ(Column(c), 0);
    Mode(c, 9);
    Mode(c, 1);
    std::string flicker;
    for (int32_t n = 1; n <= 62; ++n) {
        Frames(1);
        flicker += (char)('0' + Column(c));
    }
    std::string want;
    // Odd frames show column 1 and even ones column 0 up to 59. The three characters after that
    // are frame 60, still 0, and the steady 1 of frames 61 and 62.
    for (int32_t n = 1; n < 60; ++n) {
        want += (char)('0' + (n & 1));
    }
    want += "011";
    EXPECT_EQ(flicker, want);

    Mode(c, 2);
    made.clear();
    frameNo = 0;
    Frames(29);
    EXPECT_EQ(Column(c), 1);
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(c->x, 100.0f);
    // The 30th frame does three things at once: it changes the picture, takes the first step of
    // (-0.5, 0.25) and asks for the drifters.
    Frames(1);
    EXPECT_EQ(Column(c), 2);
    EXPECT_EQ(c->x, 99.5f);
    EXPECT_EQ(c->y, 100.25f);
    // Pushed (0, 0), (1, 1), (1, 2), (1, 3), (0, 4); the drain makes the last pushed first.
    ASSERT_EQ(made.size(), 5u);
    const int32_t dirs[5] = {0, 1, 1, 1, 0};
    for (int32_t i = 0; i < 5; ++i) {
        // Counting back from 4 undoes the reversed order, so i is the param here.
        const UnitRequest& r = made[(size_t)(4 - i)].request;
        EXPECT_EQ(r.row, ROW_DRIFTER);
        EXPECT_EQ(r.param, i);
        EXPECT_EQ(r.dir, dirs[i]);
        EXPECT_EQ(r.x, 99.0f);
        EXPECT_EQ(r.y, 111.0f);
        EXPECT_EQ(r.owner, nullptr);
        EXPECT_TRUE(made[(size_t)i].made);
    }
    // So the drifters lie in the slots after the carrier with params 4, 3, 2, 1, 0.
    const std::vector<FldUnit*> drifters = Active(UNIT_KIND_NPC, ROW_DRIFTER);
    ASSERT_EQ(drifters.size(), 5u);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(drifters[(size_t)i]->param, 4 - i);
        // The carrier holds slot 0, so the first one made, param 4, gets slot 1 and param 0 gets
        // slot 5.
        EXPECT_EQ(drifters[(size_t)i], &field->npcs[(size_t)(1 + i)]);
    }
    Frames(10);
    // Ten more steps of (-0.5, 0.25) from (99.5, 100.25).
    EXPECT_EQ(c->x, 94.5f);
    EXPECT_EQ(c->y, 102.75f);
    EXPECT_EQ(Active(UNIT_KIND_NPC, ROW_DRIFTER).size(), 5u) << "released once";
}

TEST_F(NpcPropsTest, DriftersBySpeedAndPhase) {
    struct Case {
        int32_t param;
        float vx, vy;
        uint8_t frame, wait;
    };
    // Param 5 lies past the five drifters the carrier releases and gets no speed.
    const Case cases[] = {{0, 0.24f, -0.3f, 0, 0}, {1, 0.1f, 0.2f, 0, 0},    {2, 0.35f, 0.4f, 1, 3},
                          {3, 0.52f, -0.1f, 0, 8}, {4, -0.1f, -0.08f, 1, 6}, {5, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        FldUnit* d = Npc(ROW_DRIFTER, c.param);
        EXPECT_EQ(d->vx, c.vx);
        EXPECT_EQ(d->vy, c.vy);
        EXPECT_EQ(d->parts[0].frame, c.frame);
        EXPECT_EQ(d->parts[0].wait, c.wait);
        Frames(3);
        // Added up one step at a time, as the frames do; 3 * c.vx could round differently and fail
        // the exact comparison.
        EXPECT_EQ(d->x, 100.0f + c.vx + c.vx + c.vx);
        EXPECT_EQ(d->y, 100.0f + c.vy + c.vy + c.vy);
        Mode(d, 1);
        EXPECT_EQ(d->mode, 10);
        Frames(1);
        EXPECT_EQ(d->vx, c.vx) << "its speed never changes";
        d->flags = 0;
    }
    // The two-cell strip below (0, 0), 11 frames a cell; facing right, the next picture column.
    FldUnit* right = Npc(ROW_DRIFTER, 0, 1);
    std::string cells;
    for (int32_t n = 1; n <= 24; ++n) {
        Frames(1);
        cells += (char)('0' + Row(right));
    }
    // The first cell is seen for 10 frames, as the change falls in the 11th; the second fills
    // frames 11 to 21 and the strip then starts over.
    EXPECT_EQ(cells, std::string(10, '0') + std::string(11, '1') + "000");
    EXPECT_EQ(Column(right), 1);
}

} // namespace

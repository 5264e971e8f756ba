// The effect kinds: lifetimes, motions, the explosion's scatter, and the sample cells they show.
#include "engine/rand.h"
#include "field/field_bg.h"
#include "field/req_unit.h"
#include "platform/plat_surface.h"
#include "support/field_env.h"
#include "support/test_env.h"
#include "units/effect.h"
#include "units/mpc.h"
#include "units/unit_msg.h"

#include <string>
#include <vector>

namespace {

// Spawns one effect at a time outside the field and steps it by hand, checking its position,
// speed, strip cell, flags and the requests it makes. Spawn fills the fixture's single unit from a
// request, Act sends it one act message, and anything it asks for lands in the fixture's queue,
// which Requests drains. The kind tables, player block, background mode and random seed are
// globals that the effects depend on, so SetUp fixes them and TearDown puts them back. Where
// chance is involved, a test seeds the generator, draws the expected numbers itself, then seeds it
// again before the effect draws.
class EffectTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ResetKindTables();
        ResetPlayerBlock();
        Rand_Seed(1);
        g_bgMode = BG_MODE_NONE;
        ctx.requests = &requests;
        // Cells of 8 x 8 below (0, 0), so that a test can read the frame from the source rectangle.
        for (FldUnitTableRow& row : g_srtTable) {
            row.cellW = row.cellH = 8;
        }
    }
    void TearDown() override {
        g_bgMode = BG_MODE_NONE;
        ResetKindTables();
        ResetPlayerBlock();
        Rand_Seed(1);
        HeadlessTest::TearDown();
    }
    // An effect made as the field makes one from a request.
    FldUnit* Spawn(int32_t row, float x = 100, float y = 50, int32_t dir = 0, int32_t param = 0) {
        // Unit and part are reused, so a second Spawn replaces the first effect and the returned
        // pointer then shows the new one. Zeroing the unit also clears its part pointer, which has
        // to be set again before FldUnit_Spawn.
        unit = FldUnit{};
        part = FldUnitPart{};
        unit.parts = &part;
        unit.partCount = 1;
        UnitRequest r{};
        r.pool = UNIT_KIND_SRT;
        r.row = (uint16_t)row;
        r.x = x;
        r.y = y;
        r.dir = dir;
        r.param = (uint8_t)param;
        EXPECT_TRUE(FldUnit_Spawn(&unit, r));
        return &unit;
    }
    void Act() { FldUnit_Send(&unit, UNIT_MSG_ACT, 0, &ctx); }
    // Acts until the effect is gone; the number of acts, or -1 past `limit`.
    int32_t Lifetime(int32_t limit = 1000) {
        // The act that clears the flags is counted too, so an effect that ends in its first act
        // has a lifetime of 1.
        for (int32_t acts = 1; acts <= limit; ++acts) {
            Act();
            if (unit.flags == 0) {
                return acts;
            }
        }
        return -1;
    }
    std::vector<UnitRequest> Requests() {
        std::vector<UnitRequest> out;
        UnitRequest r{};
        while (requests.Pop(&r)) {
            // Each popped request goes to the front, so the vector holds them in the reverse of
            // the order Pop gives. The queue is empty afterwards.
            out.insert(out.begin(), r);
        }
        return out;
    }

    ReqUnit requests;
    FldUnitCtx ctx{};
    FldUnit unit{};
    FldUnitPart part{};
};

TEST_F(EffectTest, EveryRowEndsWhenItsStripOrTimerDoes) {
    // Strip (n, w) ends in act n x (w + 1); the others by their timers.
    const int32_t lifetimes[SRT_ROW_COUNT] = {
        15,  // 0 strip (5, 2)
        6,   // 1 strip (3, 1)
        15,  // 2 strip (5, 2)
        42,  // 3 strip (2, 20)
        3,   // 4 strip (1, 2)
        28,  // 5 strip (4, 6)
        9,   // 6 strip (3, 2)
        8,   // 7 strip (4, 1)
        16,  // 8 strip (4, 3)
        36,  // 9 strip (6, 5)
        -2,  // 10 by its height, below
        9,   // 11 strip (3, 2)
        127, // 12 8 frames rising, then 120 held
        12,  // 13 strip (4, 2)
        25,  // 14 strip (5, 4)
        28,  // 15 strip (4, 6)
        160, // 16 its timer
        13,  // 17 parameter 0: timer 13
        16,  // 18 strip (4, 3)
    };
    for (int32_t row = 0; row < SRT_ROW_COUNT; ++row) {
        if (lifetimes[row] < 0) {
            continue;
        }
        for (int32_t dir : {0, 1}) {
            Spawn(row, 100, 50, dir);
            EXPECT_EQ(Lifetime(), lifetimes[row]) << "row " << row << " dir " << dir;
            // The explosion of row 17 leaves its bursts in the queue, and draining it keeps them
            // from piling up over the rows.
            Requests();
        }
    }
}

TEST_F(EffectTest, AmbientBubblesStartAnywhereLowAndEndAboveFortyEight) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        Rand_Seed(seed);
        // The requested position is far outside the ranges checked next, so passing them shows
        // that the bubble draws its own start and ignores the request.
        Spawn(10, -500, -500);
        EXPECT_GE(unit.x, 16.0f);
        EXPECT_LE(unit.x, 255.0f);
        EXPECT_GE(unit.y, 144.0f);
        EXPECT_LE(unit.y, 223.0f);
        EXPECT_LE(part.frame, 1);
        EXPECT_LE(part.wait, 3);
        float lastY = unit.y;
        int32_t acts = 0;
        while (unit.flags && acts < 1000) {
            // Keeps the height from before each act. After the loop it must still be at least 48
            // while unit.y is below it, which pins the removal to the very act that crossed the
            // line.
            lastY = unit.y;
            Act();
            ++acts;
            if (unit.flags) {
                EXPECT_GE(unit.y, 48.0f);
                // Cells 2 and 3 of its column.
                EXPECT_TRUE(part.src.top == 16.0f || part.src.top == 24.0f) << part.src.top;
            }
        }
        EXPECT_EQ(unit.flags, 0);
        EXPECT_GE(lastY, 48.0f);
        EXPECT_LT(unit.y, 48.0f) << "removed by the act that took it above 48";
    }
}

TEST_F(EffectTest, SparksSlowDownOrFlyBackSpeedingUpUnlessTheStreamCarriesThem) {
    Spawn(5, 100, 50, 1, 0);
    // With direction 1 the spark starts 10 x -3 from the requested x, at 70, and flies back at
    // -0.23 x -3 = 0.69. The act moves first and scales the speed afterwards: x becomes 70.69,
    // then the speed grows by 1.04.
    const float v = -0.23f * -3.0f;
    EXPECT_EQ(unit.x, 70.0f) << "ten steps ahead";
    EXPECT_EQ(unit.vx, v);
    Act();
    EXPECT_EQ(unit.x, 70.0f + v);
    EXPECT_EQ(unit.vx, v * 1.04f);

    g_bgMode = BG_MODE_STREAM_RL;
    Spawn(5, 100, 50, 1, 0);
    Act();
    Act();
    EXPECT_EQ(unit.vx, v) << "a stream keeps its speed";
    g_bgMode = BG_MODE_MUDDY;

    struct Case {
        int32_t param;
        float vx, vy;
    };
    // With direction 0 the parameter picks the way: 0 left, 1 up, 2 right, 3 down. The first act
    // moves the full 3 pixels, and only then does the speed drop to 2.76.
    const Case cases[] = {{0, -3, 0}, {1, 0, -3}, {2, 3, 0}, {3, 0, 3}};
    for (const Case& c : cases) {
        Spawn(5, 100, 50, 0, c.param);
        Act();
        EXPECT_EQ(unit.x, 100.0f + c.vx) << c.param;
        EXPECT_EQ(unit.y, 50.0f + c.vy) << c.param;
        EXPECT_EQ(unit.vx, c.vx * 0.92f) << c.param;
        EXPECT_EQ(unit.vy, c.vy * 0.92f) << c.param;
    }
}

TEST_F(EffectTest, ExplosionsScatterBurstsOnTheirTimer) {
    struct Case {
        int32_t param, size, bursts;
    };
    // Parameters 4, 3 and 2 give boxes of 64, 48 and 32, and the others tried here give 16. For
    // parameter 3 the five bursts come at timer values 16, 12, 8, 4 and 0, each with x from 76 up
    // to but not including 124.
    const Case cases[] = {{4, 64, 6}, {3, 48, 5}, {2, 32, 4}, {0, 16, 4}, {9, 16, 4}};
    for (const Case& c : cases) {
        Spawn(17, 100, 50, 0, c.param);
        EXPECT_EQ(unit.param, c.size);
        std::vector<int32_t> timers;
        while (unit.flags) {
            Act();
            // The queue is not drained during the run, so a count above the number of timers noted
            // means that this act made a burst.
            if (requests.GetCount() > timers.size()) {
                timers.push_back(unit.count2);
            }
        }
        EXPECT_EQ((int32_t)timers.size(), c.bursts) << c.param;
        for (size_t i = 0; i < timers.size(); ++i) {
            EXPECT_EQ(timers[i], 4 * (c.bursts - 1 - (int32_t)i)) << c.param;
        }
        EXPECT_EQ(unit.count2, 0);
        for (const UnitRequest& r : Requests()) {
            EXPECT_EQ(r.pool, UNIT_KIND_SRT);
            EXPECT_EQ(r.row, 2);
            EXPECT_GE(r.x, 100.0f - c.size / 2);
            EXPECT_LT(r.x, 100.0f + c.size / 2);
            EXPECT_GE(r.y, 50.0f - c.size / 2);
            EXPECT_LT(r.y, 50.0f + c.size / 2);
        }
    }
}

TEST_F(EffectTest, ScatterDrawsXFirstAndTakesIntegerHalves) {
    Rand_Seed(7);
    // The same seed gives the same two numbers again, the first for x and the second for y.
    // Integer halves of 7 and 5 are 3 and 2, so x falls in 7.5 to 13.5 and y in 18 to 22, both
    // ends included.
    const int a = Rand_Next(), b = Rand_Next();
    Rand_Seed(7);
    Effect_Scatter(9, 10.5f, 20, 7, 5, &requests);
    std::vector<UnitRequest> r = Requests();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].row, 9);
    EXPECT_EQ(r[0].x, 10.5f - 3 + (float)(a % 7));
    EXPECT_EQ(r[0].y, 20.0f - 2 + (float)(b % 5));
    // A remainder by zero is undefined in C++, so an empty box cannot go through the formula above
    // and has to leave the position as it was.
    Effect_Scatter(9, 10, 20, 0, 0, &requests);
    r = Requests();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].x, 10.0f) << "an empty box scatters nowhere";
    EXPECT_EQ(r[0].y, 20.0f);
}

TEST_F(EffectTest, StartsAndMotions) {
    // The pop faces by the parity of its draw.
    for (unsigned seed = 1; seed <= 4; ++seed) {
        Rand_Seed(seed);
        const int r = Rand_Next();
        Rand_Seed(seed);
        Spawn(1);
        EXPECT_EQ(unit.dir, r % 2 == 0 ? 1 : 0);
    }

    Spawn(6, 100, 50);
    // Here too the move uses the old speed: 0.5 down first, then the speed falls to 0.45.
    Act();
    EXPECT_EQ(unit.y, 50.5f);
    EXPECT_EQ(unit.vy, 0.5f * 0.9f);

    Spawn(7, 100, 50, 0);
    Act();
    EXPECT_EQ(unit.x, 103.0f);
    EXPECT_EQ(unit.vx, 3.0f * 0.83f);
    Spawn(7, 100, 50, 1);
    EXPECT_EQ(unit.vx, -3.0f);

    Rand_Seed(3);
    // A draw modulo 64 maps to a speed from -0.5 to just under 0.5. A remainder of 48 gives (1.5 -
    // 1) x 0.5 = 0.25, and the start three steps ahead is then x 100.75. The x draw has to come
    // before the y draw.
    const float dvx = ((float)(Rand_Next() % 64) / 32.0f - 1.0f) * 0.5f;
    const float dvy = ((float)(Rand_Next() % 64) / 32.0f - 1.0f) * 0.5f;
    Rand_Seed(3);
    Spawn(9, 100, 50);
    EXPECT_EQ(unit.vx, dvx);
    EXPECT_EQ(unit.vy, dvy);
    EXPECT_EQ(unit.x, 100.0f + 3.0f * dvx);
    EXPECT_EQ(unit.y, 50.0f + 3.0f * dvy);

    Spawn(3, 100, 50);
    Act();
    EXPECT_EQ(unit.y, 50.0f - 0.2f);
    Spawn(14, 100, 50);
    Act();
    EXPECT_EQ(unit.y, 49.5f);

    // Direction 1 only turns the motion to the right. The source cell stays in the left column,
    // where a mirrored effect would take another one.
    Spawn(15, 100, 50, 1);
    EXPECT_EQ(unit.drawBits, UNIT_DRAW_NO_MIRROR);
    Act();
    EXPECT_EQ(unit.x, 101.0f);
    EXPECT_EQ(part.src.left, 0.0f) << "never mirrored";
    Spawn(15, 100, 50, 0);
    EXPECT_EQ(unit.vx, -1.0f);

    // With parameter 1 the effect moves to the position in g_mpcX and g_mpcY when it acts. With 0
    // it stays where it was requested.
    g_mpcX = 12;
    g_mpcY = 34;
    Spawn(18, 100, 50, 0, 1);
    Act();
    EXPECT_EQ(unit.x, 12.0f);
    EXPECT_EQ(unit.y, 34.0f);
    Spawn(18, 100, 50, 0, 0);
    Act();
    EXPECT_EQ(unit.x, 100.0f);

    Spawn(12, 100, 50);
    // Twenty acts go well past the rise, so a hold that kept moving would show in y.
    for (int i = 0; i < 20; ++i) {
        Act();
    }
    EXPECT_EQ(unit.y, 43.0f) << "seven pixels up, then held";
    EXPECT_EQ(unit.mode, 1);
    EXPECT_EQ(part.src.top, 0.0f);
}

TEST_F(EffectTest, TheBlinkerBlinksForSixtyFourFramesThenStays) {
    Spawn(16);
    std::string pattern;
    for (int frame = 1; frame < 160; ++frame) {
        Act();
        ASSERT_EQ(unit.flags, UNIT_ACTIVE) << frame;
        pattern += (unit.drawBits & UNIT_DRAW_HIDDEN) ? '-' : '#';
    }
    // One blink is 32 frames: 24 shown, 7 hidden, 1 shown. The effect is hidden in frames 25 to 31
    // and 57 to 63 and shown from 64 to 159, which makes 159 characters; the act after them
    // removes it.
    const std::string blink = std::string(24, '#') + std::string(7, '-') + '#';
    EXPECT_EQ(pattern, blink + std::string(24, '#') + std::string(7, '-') + std::string(96, '#'));
    Act();
    EXPECT_EQ(unit.flags, 0) << "gone at 160";
}

// The sample tables and picture: every cell an effect shows lies on the sheet and is drawn.
class SampleEffectCells : public EffectTest {
protected:
    bool WantsSampleResources() const override { return true; }
};

TEST_F(SampleEffectCells, EveryCellShownIsOnTheSheetAndDrawn) {
    // Has to come before the first Spawn, as the cells checked below are those of the loaded
    // tables and not the 8 x 8 ones from SetUp.
    ASSERT_TRUE(FldUnitTable_Load());
    const std::vector<uint8_t> bytes = ReadFileBytes(folder->Resource("img/fuFixPtcle.bmp"));
    PlatBitmap sheet;
    ASSERT_TRUE(Plat_DecodeBmp(bytes.data(), bytes.size(), &sheet));
    // The sheet's top left pixel is taken as the key colour, so a cell counts as drawn once one of
    // its pixels differs from it.
    const uint32_t key = sheet.pixels[0];
    for (int32_t row = 0; row < SRT_ROW_COUNT; ++row) {
        if (row == 17) {
            continue; // the explosion shows no cell: it only scatters bursts
        }
        EXPECT_EQ(g_srtTable[row].surface, 3) << row;
        for (int32_t dir : {0, 1}) {
            Spawn(row, 100, 50, dir, 1);
            int32_t acts = 0;
            // The limit of 400 acts ends the loop even if an effect does not; the longest lifetime
            // listed above is 160.
            while (unit.flags && acts++ < 400) {
                Act();
                // The act that ends an effect leaves no cell to show, so its source rectangle is
                // not checked.
                if (!unit.flags) {
                    break;
                }
                const FRect& s = part.src;
                // These four bounds are fatal assertions because the scan below indexes the pixels
                // with them, and a cell off the sheet would read outside the picture.
                ASSERT_GE(s.left, 0.0f) << row;
                ASSERT_GE(s.top, 0.0f) << row;
                ASSERT_LE(s.right, (float)sheet.width) << row;
                ASSERT_LE(s.bottom, (float)sheet.height) << row;
                bool drawn = false;
                for (int y = (int)s.top; y < (int)s.bottom && !drawn; ++y) {
                    for (int x = (int)s.left; x < (int)s.right && !drawn; ++x) {
                        drawn = sheet.pixels[(size_t)y * (size_t)sheet.width + (size_t)x] != key;
                    }
                }
                ASSERT_TRUE(drawn) << "row " << row << " dir " << dir << " cell at " << s.left << ","
                                   << s.top;
            }
            Requests();
        }
    }
}

} // namespace

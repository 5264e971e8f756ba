/*
 * Checks elapsed seconds on a clock that the test sets, a tick counter saved to a file, two angle
 * helpers and a 16-bit random generator. The clock is set before the timer is created, because the
 * timer's first reading must find no time passed. Counter values go through real files in the
 * fixture's temp folder, which tests the byte layout and short reads as well.
 */
#include "engine/timing.h"
#include "platform/headless/headless.h"
#include "support/test_env.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double PI = 3.14159265358979;

class TimingTest : public HeadlessTest {};

TEST_F(TimingTest, ElapsedOnTheHeadlessClock) {
    // The third case crosses the 32-bit limit: 0xFFFFFF00 + 0x200 wraps to 0x100, yet the unsigned
    // difference is still 0x200, or 512 ms.
    struct Case {
        uint32_t start;
        uint32_t step;
        float seconds;
    } cases[] = {{1000, 250, 0.25f}, {0, 0, 0.0f}, {0xFFFFFF00u, 0x200, 0.512f}, {5, 17, 0.017f}};
    for (const Case& c : cases) {
        Headless_SetTick(c.start);
        TickTimer timer;
        EXPECT_FLOAT_EQ(timer.Elapsed(), 0.0f);
        Headless_AdvanceTick(c.step);
        EXPECT_FLOAT_EQ(timer.Elapsed(), c.seconds) << c.start;
        EXPECT_FLOAT_EQ(timer.Elapsed(), 0.0f) << "each call stamps";
    }
}

TEST_F(TimingTest, PlayCounterCountsAndSurvivesASave) {
    PlayCounter counter(1);
    for (int i = 0; i < 3600; ++i) {
        counter.Tick();
    }
    EXPECT_EQ(counter.GetValue(), 3600);
    std::string path = folder->Path() + "/temp/counter";
    FILE* fp = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(counter.Write(fp));
    // The argument is the amount a Tick adds, not the starting value: one tick of -7 gives -7, as
    // 3600 ticks of 1 give 3600.
    PlayCounter negative(-7);
    negative.Tick();
    ASSERT_TRUE(negative.Write(fp));
    // Closing flushes the buffered bytes, so this must come before the file is read back. Each
    // value takes four bytes, low byte first (3600 = 0x0E10).
    std::fclose(fp);
    EXPECT_EQ(ReadFileBytes(path), (std::vector<uint8_t>{0x10, 0x0E, 0, 0, 0xF9, 0xFF, 0xFF, 0xFF}));

    PlayCounter loaded(1);
    fp = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(loaded.Read(fp));
    EXPECT_EQ(loaded.GetValue(), 3600);
    ASSERT_TRUE(loaded.Read(fp));
    EXPECT_EQ(loaded.GetValue(), -7);
    EXPECT_FALSE(loaded.Read(fp)) << "end of file";
    EXPECT_EQ(loaded.GetValue(), -7);
    std::fclose(fp);
    loaded.Reset();
    EXPECT_EQ(loaded.GetValue(), 0);
    EXPECT_FALSE(loaded.Read(nullptr));
    EXPECT_FALSE(loaded.Write(nullptr));
}

TEST_F(TimingTest, ShortPlayCounterLeavesTheValue) {
    std::string path = folder->Path() + "/temp/short";
    WriteFileBytes(path, {1, 2, 3});
    PlayCounter counter(1);
    counter.Tick();
    FILE* fp = std::fopen(path.c_str(), "rb");
    EXPECT_FALSE(counter.Read(fp));
    std::fclose(fp);
    EXPECT_EQ(counter.GetValue(), 1);
}

TEST(AngleTest, FromVector) {
    // Angles run from 0 up to a full turn, so a tiny negative y gives nearly 2 * PI instead of a
    // value just below 0.
    struct Case {
        double x, y, angle;
    } cases[] = {
        {0, 0, 0},           {0, 5, PI / 2},    {0, -5, 3 * PI / 2}, {-1, 0, PI},
        {3, 0, 0},           {1, 1, PI / 4},    {-1, 1, 3 * PI / 4}, {-1, -1, 5 * PI / 4},
        {1, -1, 7 * PI / 4}, {1, 1e-12, 1e-12}, {1, -1e-12, 2 * PI},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Angle_FromVector(c.x, c.y), c.angle, 1e-8) << c.x << "," << c.y;
    }
}

TEST(AngleTest, Diff) {
    // The result is b - a, moved by a full turn when it passes half a turn: 6.2 - 0.1 = 6.1
    // becomes about -0.183.
    struct Case {
        double a, b, diff;
    } cases[] = {
        {0.1, 6.2, 6.1 - 6.283185307178},
        {6.2, 0.1, 6.283185307178 - 6.1},
        {1.0, 2.0, 1.0},
        {2.0, 1.0, -1.0},
        {0.0, 0.0, 0.0},
        {0.0, 3.2, 3.2 - 6.283185307178},
        {3.2, 0.0, 6.283185307178 - 3.2},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Angle_Diff(c.a, c.b), c.diff, 1e-9) << c.a << " -> " << c.b;
    }
    EXPECT_NEAR(Angle_Diff(0.1, 6.2), -0.183, 0.001);
    EXPECT_NEAR(Angle_Diff(6.2, 0.1), 0.183, 0.001);
}

TEST(Random16Test, StepAddsAndSwapsBytes) {
    uint16_t state[2] = {0x1234, 0x0101};
    EXPECT_EQ(Random16_Step(state), 0x3513); // 0x1335 swapped
    EXPECT_EQ(state[1], 0x1234);
    EXPECT_EQ(Random16_Step(state), 0x4747); // 0x3513 + 0x1234 = 0x4747
    uint16_t wrap[2] = {0xFFFF, 0x0002};
    EXPECT_EQ(Random16_Step(wrap), 0x0100); // 0x0001 swapped
    // Two zero words would add and swap to zero at each step, and the generator would never leave
    // 0.
    static_assert(RANDOM16_SEED0 != 0 || RANDOM16_SEED1 != 0);
}

TEST(Random16Test, NextMapsIntoTheRange) {
    Random16 r(RANDOM16_SEED0, RANDOM16_SEED1);
    uint16_t mirror[2] = {RANDOM16_SEED0, RANDOM16_SEED1};
    for (int i = 0; i < 200; ++i) {
        // One mirror step per Next call keeps both sequences together. The range -3 to 4 holds 8
        // values, hence the remainder by 8.
        uint16_t t = Random16_Step(mirror);
        uint16_t v = r.Next(-3, 4);
        EXPECT_EQ((int16_t)v, -3 + (int32_t)t % 8);
    }
    Random16 empty(1, 2);
    EXPECT_EQ(empty.Next(5, 4), 5) << "a range of zero width gives low instead of dividing by zero";
}

} // namespace

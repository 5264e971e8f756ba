// Field backgrounds: the layouts of the 20 modes, their motion, the mode names and the stream sound,
// the parallax codes, the wrapped drawing (queued and on the back buffer) and the field-pack header.
#include "app/main_window.h"
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/rand.h"
#include "engine/screen.h"
#include "field/field_bg.h"
#include "platform/common/audio_mixer.h"
#include "platform/headless/headless.h"
#include "sound/se_bank.h"
#include "support/draw_env.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Expected state of one laid-out piece. The position is the piece's centre, because drawing takes
// half the source rectangle off it: a 32 x 32 cell centred at 148 is queued at 132.
struct PieceCase {
    float x, y, vx, vy;
    FRect src;
};

// Expected state of one queued item. Unlike a piece's position, x and y here are the top-left
// corner on the view, after the camera, the wrap and the rounding.
struct ItemCase {
    float x, y;
    int32_t left, top, right, bottom;
};

// Compares floats exactly, with no tolerance, so an expected value has to come from the same float
// steps as the code under test. That is why the tables hold numbers such as -10000.451f instead of
// -10000.45f.
void ExpectPiece(const BgPiece& p, const PieceCase& e) {
    EXPECT_EQ(p.x, e.x);
    EXPECT_EQ(p.y, e.y);
    EXPECT_EQ(p.vx, e.vx);
    EXPECT_EQ(p.vy, e.vy);
    EXPECT_EQ(p.src.left, e.src.left);
    EXPECT_EQ(p.src.top, e.src.top);
    EXPECT_EQ(p.src.right, e.src.right);
    EXPECT_EQ(p.src.bottom, e.src.bottom);
}

// The position and the source rectangle are both compared, so an item at the right place with the
// wrong picture part fails too.
void ExpectItem(const TexItem& i, const ItemCase& e) {
    EXPECT_EQ(i.x, e.x);
    EXPECT_EQ(i.y, e.y);
    EXPECT_EQ(i.left, e.left);
    EXPECT_EQ(i.top, e.top);
    EXPECT_EQ(i.right, e.right);
    EXPECT_EQ(i.bottom, e.bottom);
}

// The game's generator, written out again: the layouts must draw from it in their own order.
class Lcg {
public:
    // Unsigned arithmetic wraps at 32 bits, which the sequence relies on, and bits 16 to 30 are
    // the answer, so results run from 0 to 32767. From state 1 the first step gives 2745024, which
    // shifted by 16 is 41.
    int Next() {
        m_state = m_state * 214013u + 2531011u;
        return (int)((m_state >> 16) & 0x7FFF);
    }

private:
    // Starts at 1 to match Rand_Seed(1); a test has to reseed the game's generator at the moment
    // it makes a new Lcg, or the two sequences run apart.
    uint32_t m_state = 1;
};

// Writes all three width entries together, so the answer does not depend on which of them is in
// use. A test that calls it also has to pass the same width to SetViewSize, since the background
// is told its view separately.
void SetWidth(int32_t width) {
    g_screenWidths[0] = g_screenWidths[1] = g_screenWidths[2] = width;
}

// Base of the tests here: a fresh background with a 320 x 240 view, a drawing front end with slots
// 0 and 1, and the generator at seed 1. Nothing is loaded into the slots, so tests built directly
// on it look at queued items, not at pixels.
class FieldBgTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        g_draw = new QvDraw(10, 3);
        g_draw->CreateTexture(0, 4095, 320, 240);
        // Slot 1 is there for the alternative slot that SetAltSlot switches to; the other drawing
        // goes to slot 0.
        g_draw->CreateTexture(1, 16, 320, 240);
        Rand_Seed(1);
        // The published mode is a global and outlives a test, so it is put back to 0 before the
        // new background is made.
        g_bgMode = 0;
        bg = std::make_unique<FieldBg>();
        bg->SetViewSize(320, 240);
    }
    void TearDown() override {
        // The fixture's members would be destroyed only after TearDown has finished. The explicit
        // reset makes the background go first, while the sound bank and the base class's
        // environment still exist.
        bg.reset();
        delete g_seBank;
        g_seBank = nullptr;
        // The widths are globals too; a test that ended at 480 would otherwise hand that width to
        // the next one.
        SetWidth(320);
        DrawingTest::TearDown();
    }
    // Copies the items in the order they were queued, so the result stays valid after ClearQueues
    // or another Draw.
    std::vector<TexItem> Queued(int32_t slot = 0) const {
        const Tex* tex = g_draw->GetTexture(slot);
        return std::vector<TexItem>(tex->GetItems(), tex->GetItems() + tex->GetCount());
    }
    void Updates(int n) {
        for (int i = 0; i < n; ++i) {
            bg->Update();
        }
    }
    std::unique_ptr<FieldBg> bg;
};

// One background runs through all modes in turn, so this also covers changing from any row's mode
// to the next. The layout is checked after three updates, which brings the motion into the same
// comparison.
TEST_F(FieldBgTest, EveryModeLaysOutItsPiecesAndMovesThem) {
    struct Case {
        const char* name;
        int32_t count;
        PieceCase first, last; // after three updates
    };
    // A row's index is the mode number, so the order matters. StreamL's first piece starts at x 41
    // and moves -8.9375 three times, to 14.1875. FullFix carries a speed of -8 but stays at
    // -10080, while FullScroll goes from -10080 to -10104. SouTest moves by 0.4 and 0.3 an update
    // though both its speeds are 0.
    const Case cases[BG_MODE_COUNT] = {
        {"None", 0, {}, {}},
        {"StreamL",
         24,
         {14.1875f, 140.375f, -8.9375f, -0.875f, {432, 256, 448, 272}},
         {46.03125f, 93.84375f, -7.65625f, 0.28125f, {416, 256, 432, 272}}},
        {"StreamR",
         24,
         {67.8125f, 140.375f, 8.9375f, -0.875f, {432, 256, 448, 272}},
         {91.96875f, 93.84375f, 7.65625f, 0.28125f, {416, 256, 432, 272}}},
        {"StreamLR",
         24,
         {14.4875f, 140.375f, -8.787499f, -0.875f, {432, 256, 448, 272}},
         {46.331253f, 93.84375f, -7.5062494f, 0.28125f, {416, 256, 432, 272}}},
        {"StreamRL",
         24,
         {67.5125f, 140.375f, 8.787499f, -0.875f, {432, 256, 448, 272}},
         {91.66875f, 93.84375f, 7.5062494f, 0.28125f, {416, 256, 432, 272}}},
        {"Muddy", 9, {-10000, 120, 0, 0, {256, 256, 416, 288}}, {-9680, 160, 0, 0, {256, 288, 416, 304}}},
        {"Sand", 9, {-10000, 412, 0, 0, {256, 304, 416, 312}}, {-9680, 456, 0, 0, {256, 328, 416, 376}}},
        {"Clouds",
         2,
         {-10000.75f, 64, -0.25f, 0, {416, 272, 472, 296}},
         {-10000.451f, 96, -0.15f, 0, {472, 272, 496, 288}}},
        {"Misty", 6, {-9968, 14, 0, 0, {416, 304, 496, 316}}, {-9732, 226, 0, 0, {416, 304, 496, 316}}},
        {"Moon", 40, {-10000, 62, 0, 0, {320, 388, 480, 512}}, {470, 72, 0, 0, {456, 320, 461, 325}}},
        {"FullFix", 8, {-10080, 120, -8, 0, {592, 0, 912, 240}}, {-9840, 360, -8, 0, {512, 0, 992, 240}}},
        {"FullScroll", 8, {-10104, 120, -8, 0, {592, 0, 912, 240}}, {-9864, 360, -8, 0, {512, 0, 992, 240}}},
        {"32x32", 144, {-10192, 0, 0, 0, {128, 416, 160, 448}}, {-10416, 256, 0, 0, {128, 416, 160, 448}}},
        {"32x48", 96, {-10192, 24, 0, 0, {288, 464, 320, 512}}, {-10416, 264, 0, 0, {288, 464, 320, 512}}},
        {"64x32", 82, {-10336, 0, 0, 0, {240, 432, 304, 464}}, {-10720, 288, 0, 0, {240, 432, 304, 464}}},
        {"48x48", 66, {-9912, 24, 0, 0, {240, 464, 288, 512}}, {-10168, 264, 0, 0, {240, 464, 288, 512}}},
        {"48x64", 55, {-9912, 32, 0, 0, {192, 448, 240, 512}}, {-10168, 288, 0, 0, {192, 448, 240, 512}}},
        {"64x64", 45, {-10336, 32, 0, 0, {128, 448, 192, 512}}, {-10592, 288, 0, 0, {128, 448, 192, 512}}},
        {"80x80", 28, {-9960, 40, 0, 0, {48, 432, 128, 512}}, {-9720, 280, 0, 0, {48, 432, 128, 512}}},
        {"SouTest",
         15,
         {-9998.799f, 60.899998f, 0, 0, {0, 0, 160, 120}},
         {-10158.799f, 300.89996f, 0, 0, {0, 0, 160, 120}}},
    };
    for (int32_t mode = 0; mode < BG_MODE_COUNT; ++mode) {
        const Case& c = cases[mode];
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(g_bgModeNames[mode], c.name);
        // Each mode starts from the same seed, because the stream rows were worked out from the
        // first numbers of the sequence; without it they would depend on how many numbers earlier
        // modes took.
        Rand_Seed(1);
        // -1 is no mode's number, so the check of g_bgMode below can pass only if SetMode wrote
        // it, even for mode 0.
        g_bgMode = -1;
        EXPECT_EQ(bg->SetMode(c.name, 0), mode);
        EXPECT_EQ(bg->GetMode(), mode);
        EXPECT_EQ(g_bgMode, mode);
        // Stops the test on a wrong count, because the last piece is then looked up by that count.
        ASSERT_EQ(bg->GetPieceCount(), c.count);
        Updates(3);
        // "None" has no pieces, and count - 1 would be index -1.
        if (c.count > 0) {
            ExpectPiece(bg->GetPieces()[0], c.first);
            ExpectPiece(bg->GetPieces()[c.count - 1], c.last);
        }
    }
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

// Looks at single pieces inside the layouts, where a row or a set ends. In "32x32" the first set
// is 9 rows of 11, indices 0 to 98: index 10 stands at -10192 + 10 * 32 = -9872, and index 11 is
// back at -10192, one row lower.
TEST_F(FieldBgTest, GridRowsBreakAndSetsFollowEachOther) {
    struct Case {
        const char* name;
        int updates;
        int32_t index;
        float x, y;
    };
    // The SouTest sums are spelled out as five additions on purpose. Near 10000 a float moves in
    // steps of about 0.001, so adding 0.4 five times, as five updates do, may not give the same
    // value as adding 2 once.
    const Case cases[] = {
        {"32x32", 0, 10, -9872, 0},    // the row's last piece ...
        {"32x32", 0, 11, -10192, 32},  // ... and the next row steps back
        {"32x32", 0, 98, -9872, 256},  // the first set's last piece
        {"32x32", 0, 99, -10544, 0},   // the second set starts after it
        {"32x32", 0, 104, -10544, 32}, // rows of five
        {"64x32", 0, 81, -10720, 288}, // a row of one after eight of three
        {"80x80", 0, 20, -9800, 40},
        {"80x80", 0, 22, -9800, 120},
        {"SouTest", 0, 3, -9520, 180}, // no step back: the rows run on
        {"SouTest", 0, 9, -10000, 60},
        {"SouTest", 5, 9, -10000.0f + 0.4f + 0.4f + 0.4f + 0.4f + 0.4f,
         60.0f + 0.3f + 0.3f + 0.3f + 0.3f + 0.3f},
        {"SouTest", 5, 14, -10160.0f + 0.4f + 0.4f + 0.4f + 0.4f + 0.4f,
         300.0f + 0.3f + 0.3f + 0.3f + 0.3f + 0.3f},
        {"FullFix", 5, 0, -10080, 120},
        {"FullFix", 0, 3, -9760, 360},
        {"FullScroll", 5, 3, -9800, 360},
        {"FullScroll", 5, 6, -10360, 360},
        {"Moon", 4, 0, -10000, 62},  // the sky stands
        {"Moon", 4, 2, -10082, 105}, // the waves run at -0.5, -1, -2 and -4
        {"Moon", 4, 5, -9764, 134},
        {"Moon", 4, 15, -9528, 161},
        {"Moon", 4, 17, -9536, 208},
        {"Moon", 4, 18, 252, 36}, // the stars stand
        {"Clouds", 2, 0, -10000.5f, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " piece " + std::to_string(c.index));
        // Setting the mode again lays the pieces out afresh, so the motion of one case does not
        // carry into the next.
        bg->SetMode(c.name, 0);
        Updates(c.updates);
        EXPECT_EQ(bg->GetPieces()[c.index].x, c.x);
        EXPECT_EQ(bg->GetPieces()[c.index].y, c.y);
    }
}

// The pieces live in one array that a mode fills only as far as it needs. Code that walks it has
// to stop at the piece count, since what lies beyond is left over from an earlier mode.
TEST_F(FieldBgTest, PiecesAModeDoesNotWriteKeepTheirContents) {
    bg->SetMode("32x32", 0);
    bg->SetMode("Clouds", 0);
    // "Clouds" writes indices 0 and 1, so index 2 is still the third "32x32" cell: -10192 + 2 * 32
    // = -10128.
    EXPECT_EQ(bg->GetPieces()[2].x, -10128);
    EXPECT_EQ(bg->GetPieces()[2].src.left, 128);
    bg->Draw(0, 0);
    // The left-over cells are not drawn: two pieces, two items.
    EXPECT_EQ(g_draw->GetQueuedCount(0), 2);
}

// Rebuilds each particle from a second copy of the generator. After seed 1 the first five numbers
// are 41, 18467, 6334, 26500 and 19169, which give x 41, y 18467 % 88 + 68 = 143, speed 62 / 32 +
// 7 = 8.9375, vertical speed 4 / 32 - 1 = -0.875 and, being odd, the cell at 432.
TEST_F(FieldBgTest, StreamParticlesDrawPositionSpeedsAndCellFromTheGamesRandInThatOrder) {
    for (const char* name : {"StreamL", "StreamR", "StreamLR", "StreamRL"}) {
        SCOPED_TRACE(name);
        Rand_Seed(1);
        Lcg lcg;
        const int32_t mode = bg->SetMode(name, 0);
        // StreamRL starts out to the right and turns later, so its layout has the signs of
        // StreamR; StreamLR likewise begins like StreamL.
        const bool rightward = mode == BG_MODE_STREAM_R || mode == BG_MODE_STREAM_RL;
        for (int i = 0; i < 24; ++i) {
            SCOPED_TRACE(i);
            // Each number is taken in a statement of its own. Inside one call's argument list C++
            // would not fix the order of the Next calls, and the order is what is being tested.
            const float x = (float)(lcg.Next() % 320);
            const float y = (float)(lcg.Next() % 88 + 68);
            // The remainder is at most 63, so speeds run from 7 to 8.96875; the bounds checked
            // below follow from this.
            const float speed = (float)(lcg.Next() % 64) / 32.0f + 7.0f;
            const float vy = (float)(lcg.Next() % 64) / 32.0f - 1.0f;
            const float left = lcg.Next() % 2 ? 432.0f : 416.0f;
            const BgPiece& p = bg->GetPieces()[i];
            ExpectPiece(p, {x, y, rightward ? speed : -speed, vy, {left, 256, left + 16, 272}});
            EXPECT_GE(std::fabs(p.vx), 7.0f);
            EXPECT_LT(std::fabs(p.vx), 9.0f);
        }
        // Exactly five numbers a particle.
        EXPECT_EQ(Rand_Next(), lcg.Next());
    }
}

TEST_F(FieldBgTest, StreamParticlesTurnAtTheirBands) {
    struct Case {
        float y, vy;
        float vyAfter, yAfter;
    };
    const Case cases[] = {
        {170, 0.5f, -0.5f, 169.5f},  // below 168 moving down: up again
        {168.5f, 0.5f, -0.5f, 168},  //
        {168, 0.5f, 0.5f, 168.5f},   // at the band: goes on
        {170, -0.5f, -0.5f, 169.5f}, // already moving up
        {77, -0.5f, 0.5f, 77.5f},    // above 78 moving up: down again
        {78, -0.5f, -0.5f, 77.5f},   //
        {60, 0.5f, 0.5f, 60.5f},     // moving down from above: goes on
        {50, 0, 0, 50},              // no vertical motion never turns
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << " " << c.vy);
        bg->SetMode("StreamL", 0);
        // A reference into the background's own array: the values written here are what Update
        // moves, and the results are read back through it.
        BgPiece& p = bg->GetPieces()[5];
        p.y = c.y;
        p.vy = c.vy;
        // Taken before the update. The layout comes from a generator that runs on from case to
        // case, so x and vx differ each time and cannot be written in the table.
        const float x = p.x, vx = p.vx;
        bg->Update();
        EXPECT_EQ(p.vy, c.vyAfter);
        EXPECT_EQ(p.y, c.yAfter);
        EXPECT_EQ(p.x, x + vx);
    }
}

// The speed changes by 0.05 in each of the first 299 updates, 14.95 in all. As particles start at
// 7 to just under 9, that is enough to turn each of them round: -8.9375 ends near 6.
TEST_F(FieldBgTest, TurningStreamsChangeSpeedFor299Frames) {
    for (const char* name : {"StreamLR", "StreamRL"}) {
        SCOPED_TRACE(name);
        const bool rightFirst = std::string(name) == "StreamRL";
        bg->SetMode(name, 0);
        // The step points against the starting direction.
        const float step = rightFirst ? -0.05f : 0.05f;
        std::vector<float> start;
        for (int i = 0; i < 24; ++i) {
            start.push_back(bg->GetPieces()[i].vx);
            EXPECT_EQ(start.back() > 0, rightFirst);
        }
        // Stops one update short, so the last change can be seen alone. Comparing one addition
        // with the value at 298 also avoids repeating 299 rounded additions.
        Updates(298);
        std::vector<float> at298;
        for (int i = 0; i < 24; ++i) {
            at298.push_back(bg->GetPieces()[i].vx);
        }
        bg->Update();
        // The second name gets here with 299 as well, so SetMode starts the counter again from 0.
        EXPECT_EQ(bg->GetCounter(), 299);
        for (int i = 0; i < 24; ++i) {
            const float v = bg->GetPieces()[i].vx;
            EXPECT_EQ(v, at298[i] + step);
            EXPECT_EQ(v > 0, !rightFirst) << i; // turned round
        }
        Updates(50);
        // The counter halts at 300 and does not run on with the 51 updates. The update that takes
        // it from 299 to 300 no longer changes the speed.
        EXPECT_EQ(bg->GetCounter(), 300);
        for (int i = 0; i < 24; ++i) {
            EXPECT_EQ(bg->GetPieces()[i].vx, at298[i] + step) << i; // the change stops at 300
        }
    }
}

// Shows that the background's own mode and the published one can differ. An unknown or null name
// sets the own mode to 0 but leaves g_bgMode at its old value; only the name "None" publishes 0.
// Code that reads g_bgMode alone can therefore see a mode that is no longer drawn.
TEST_F(FieldBgTest, ModeNamesAreCaseSensitiveAndAnUnknownNameKeepsThePublishedMode) {
    struct Case {
        const char* name;
        int32_t mode;      // answered and kept
        int32_t published; // g_bgMode afterwards, which was 9
        const char* error;
    };
    const Case cases[] = {
        {"Moon", 9, 9, ""},
        {"moon", 0, 9, "inv-bgmod:moon"},
        {"Bogus", 0, 9, "inv-bgmod:Bogus"},
        {"StreamL ", 0, 9, "inv-bgmod:StreamL "},
        {nullptr, 0, 9, ""},
        {"", 0, 9, ""},
        {"None", 0, 0, ""},
        {"SouTest", 19, 19, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        // The error is global and would otherwise still be set from the case before, failing the
        // rows that expect none.
        g_errorInfo->Reset();
        // Puts both modes at 9 first, so a kept value can be told from one written as 0.
        bg->SetMode("Moon", 0);
        EXPECT_EQ(bg->SetMode(c.name, 0), c.mode);
        EXPECT_EQ(bg->GetMode(), c.mode);
        EXPECT_EQ(g_bgMode, c.published);
        EXPECT_STREQ(g_errorInfo->IsSet() ? g_errorInfo->GetText() : "", c.error);
        bg->Draw(0, 0);
        if (c.mode == 0) {
            EXPECT_EQ(g_draw->GetQueuedCount(0), 0);
        }
        // Items stay queued until cleared; those of a drawn mode would spoil the count of 0 in the
        // next case.
        g_draw->ClearQueues();
    }
}

// The loop outlives a change between named modes, even to one without a stream, and is stopped by
// an unknown or a null name. A mode change in the game therefore does not silence the stream
// unless the name resolves to nothing.
TEST_F(FieldBgTest, TheStreamSoundLoopsWhileAStreamMovesAndStopsOnlyWithoutAMode) {
    g_seBank = new SeBank(SE_SLOT_COUNT);
    ASSERT_TRUE(g_seBank->CreateWave(40, SE_WAVE_PULSE, 0.5f));
    using Calls = std::vector<std::pair<int, int>>;
    // Returns the calls since the last time and empties the log, so each comparison sees its own
    // part only.
    auto calls = [] {
        Calls out;
        for (const HeadlessAudioCall& c : Headless_AudioCalls()) {
            out.push_back({c.kind, c.slot});
        }
        Headless_ClearAudioCalls();
        return out;
    };
    const Calls loop = {{AUDIO_CALL_PLAY_LOOP, 40}}, stop = {{AUDIO_CALL_STOP, 40}}, none;
    struct Case {
        const char* what;
        const char* first; // a mode set and updated
        const char* next;  // then this mode set and updated
        Calls onFirst, onNext;
    };
    const Case cases[] = {
        {"a stream loops once", "StreamL", "StreamR", loop, none},
        {"another named mode keeps it", "StreamLR", "Moon", loop, none},
        {"\"None\" is a name", "StreamRL", "None", loop, none},
        {"an unknown name stops it", "StreamL", "Sea", loop, stop},
        {"no name stops it", "StreamR", nullptr, loop, stop},
        {"no stream, nothing to stop", "Moon", nullptr, none, none},
        {"a mode without a stream never starts it", "Clouds", "80x80", none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A loop may still be running from the case before, for example after "StreamLR" then
        // "Moon". It is stopped through the bank, and the call after it throws away the log of
        // that stop.
        g_seBank->StopLoop(40);
        calls();
        bg->SetMode(c.first, 0);
        // The loop starts in Update, not in SetMode, so a mode has to be updated to be heard. The
        // second update shows that a running loop is not started again: the log holds one entry.
        Updates(2);
        EXPECT_EQ(calls(), c.onFirst);
        bg->SetMode(c.next, 0);
        Updates(2);
        EXPECT_EQ(calls(), c.onNext);
    }
}

// The tens digit picks the factor for x and the units digit the one for y: 1 to 5 stand for 0.11,
// 0.22, 0.35, 0.68 and 1, and 0 gives none. Code 45 is therefore 0.68 and 1. A digit above 5
// counts as 0, as in 56, and negative codes give 0 for both.
TEST_F(FieldBgTest, ParallaxCodesPickTheirFactors) {
    struct Case {
        int32_t code;
        float x, y;
    };
    const Case cases[] = {{0, 0, 0},        {9, 0, 0},  {23, 0.22f, 0.35f}, {56, 1.0f, 0},
                          {60, 0, 0},       {-1, 0, 0}, {10, 0.11f, 0},     {45, 0.68f, 1.0f},
                          {55, 1.0f, 1.0f}, {99, 0, 0}, {-23, 0, 0},        {14, 0.11f, 0.68f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Neither -1 is a possible factor, so an answer of 0 has to have been written by the call.
        float x = -1, y = -1;
        FieldBg_ParallaxFactors(c.code, &x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

// The steps build on each other and cannot be reordered. A code is kept even when the name is
// unknown or "None", and 60 is kept although both of its factors are 0.
TEST_F(FieldBgTest, TheParallaxCodeLastsUntilALaterCodeAboveZero) {
    struct Step {
        const char* name;
        int32_t code;
        int32_t kept;
    };
    const Step steps[] = {{"Moon", 0, 0},    {"Moon", 23, 23}, {"Moon", 0, 23},
                          {"32x32", -1, 23}, {"Nope", 45, 45}, {nullptr, 0, 45},
                          {"None", 60, 60},  {"64x64", 9, 9},  {"StreamL", 0, 9}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << (s.name ? s.name : "(null)") << " " << s.code);
        bg->SetMode(s.name, s.code);
        EXPECT_EQ(bg->GetParallax(), s.kept);
    }
    // The drawing follows the code: 23 takes 0.22 of the camera's x and 0.35 of its y.
    bg->SetMode("32x32", 23);
    bg->Draw(1000, 100);
    // Copies the item out; a reference into the temporary vector would dangle once the statement
    // ends.
    const TexItem first = Queued()[0];
    // -10192 - 220 wraps by 352 to 148, 0 - 35 by 272 to 237; the item is half a cell up and left.
    ExpectItem(first, {132, 221, 128, 416, 160, 448});
}

// Traces the whole way from layout to queue at both widths. For "32x32" at 320, -10192 - 350 wraps
// by 352 to 18, less half a cell is 2; only the first set of 99 is queued. At 480 the period is
// 512 and all 144 are. Streams take the camera whole instead of by the code: 41 - 1000 wraps by
// 336 to 49, queued at 41. Moon and FullScroll ignore the camera.
TEST_F(FieldBgTest, EveryModeQueuesItsPiecesWrappedAroundTheView) {
    struct Drawn {
        int32_t count;
        ItemCase first, last;
    };
    struct Case {
        const char* name;
        Drawn narrow, wide;
    };
    const Case cases[] = {
        {"StreamL",
         {24, {41, 91, 432, 256, 448, 272}, {69, 41, 416, 256, 432, 272}},
         {48, {25, 91, 432, 256, 448, 272}, {229, 41, 416, 256, 432, 272}}},
        {"StreamR",
         {24, {41, 91, 432, 256, 448, 272}, {69, 41, 416, 256, 432, 272}},
         {48, {25, 91, 432, 256, 448, 272}, {229, 41, 416, 256, 432, 272}}},
        {"StreamLR",
         {24, {41, 91, 432, 256, 448, 272}, {69, 41, 416, 256, 432, 272}},
         {48, {25, 91, 432, 256, 448, 272}, {229, 41, 416, 256, 432, 272}}},
        {"StreamRL",
         {24, {41, 91, 432, 256, 448, 272}, {69, 41, 416, 256, 432, 272}},
         {48, {25, 91, 432, 256, 448, 272}, {229, 41, 416, 256, 432, 272}}},
        {"Muddy",
         {9, {-20, 76, 256, 256, 416, 288}, {120, 108, 256, 288, 416, 304}},
         {18, {300, 76, 256, 256, 416, 288}, {120, 108, 256, 288, 416, 304}}},
        {"Sand",
         {9, {-20, 108, 256, 304, 416, 312}, {-100, 132, 256, 328, 416, 376}},
         {18, {300, 108, 256, 304, 416, 312}, {-100, 132, 256, 328, 416, 376}}},
        {"Clouds",
         {2, {250, 16, 416, 272, 472, 296}, {158, 44, 472, 272, 496, 288}},
         {4, {442, 16, 416, 272, 472, 296}, {102, 44, 472, 272, 496, 288}}},
        {"Misty",
         {6, {112, 56, 416, 304, 496, 316}, {-52, 16, 416, 304, 496, 316}},
         {12, {-48, 56, 416, 304, 496, 316}, {428, 16, 416, 304, 496, 316}}},
        {"Moon",
         {26, {0, 0, 320, 388, 480, 512}, {5, 37, 448, 320, 455, 327}},
         {34, {160, 0, 320, 388, 480, 512}, {468, 70, 456, 320, 461, 325}}},
        {"FullFix",
         {4, {290, -204, 592, 0, 912, 240}, {-30, 36, 592, 0, 912, 240}},
         {4, {-350, -204, 512, 0, 992, 240}, {130, 36, 512, 0, 992, 240}}},
        {"FullScroll",
         {4, {0, 0, 592, 0, 912, 240}, {-320, -240, 592, 0, 912, 240}},
         {4, {0, 0, 512, 0, 992, 240}, {-480, -240, 512, 0, 992, 240}}},
        {"32x32",
         {99, {2, 52, 128, 416, 160, 448}, {-30, 36, 128, 416, 160, 448}},
         {144, {194, 52, 128, 416, 160, 448}, {162, 36, 128, 416, 160, 448}}},
        {"32x48",
         {66, {2, 84, 288, 464, 320, 512}, {-30, 36, 288, 464, 320, 512}},
         {96, {194, 84, 288, 464, 320, 512}, {162, 36, 288, 464, 320, 512}}},
        {"64x32",
         {54, {34, 52, 240, 432, 304, 464}, {-30, 36, 240, 432, 304, 464}},
         {82, {162, 52, 240, 432, 304, 464}, {2, 68, 240, 432, 304, 464}}},
        {"48x48",
         {48, {18, 84, 240, 464, 288, 512}, {-14, 36, 240, 464, 288, 512}},
         {66, {274, 84, 240, 464, 288, 512}, {226, 36, 240, 464, 288, 512}}},
        {"48x64",
         {40, {18, 100, 192, 448, 240, 512}, {-14, 52, 192, 448, 240, 512}},
         {55, {274, 100, 192, 448, 240, 512}, {226, 52, 192, 448, 240, 512}}},
        {"64x64",
         {30, {34, 100, 128, 448, 192, 512}, {-30, 52, 128, 448, 192, 512}},
         {45, {162, 100, 128, 448, 192, 512}, {130, 52, 128, 448, 192, 512}}},
        {"80x80",
         {20, {50, 116, 48, 432, 128, 512}, {-30, 36, 48, 432, 128, 512}},
         {28, {290, 116, 48, 432, 128, 512}, {210, 36, 48, 432, 128, 512}}},
        {"SouTest",
         {9, {130, 156, 0, 0, 160, 120}, {-30, 36, 0, 0, 160, 120}},
         {15, {450, 156, 0, 0, 160, 120}, {-30, 36, 0, 0, 160, 120}}},
    };
    // Camera (1000, 300), parallax code 34: factors 0.35 and 0.68.
    for (const Case& c : cases) {
        for (int32_t width : {320, 480}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width));
            const Drawn& e = width == 320 ? c.narrow : c.wide;
            // Both sizes are set before the mode and the drawing, because the expected counts and
            // wrap periods belong to one width.
            SetWidth(width);
            bg->SetViewSize((float)width, 240);
            // Streams draw their places from the generator, so both widths need the same start to
            // be comparable.
            Rand_Seed(1);
            bg->SetMode(c.name, 34);
            g_draw->ClearQueues();
            bg->Draw(1000, 300);
            const std::vector<TexItem> items = Queued();
            // Stops here on a wrong count; front and back of an empty vector would be undefined.
            ASSERT_EQ((int32_t)items.size(), e.count);
            ExpectItem(items.front(), e.first);
            ExpectItem(items.back(), e.last);
        }
    }
    // Without a mode nothing is queued.
    bg->SetMode("None", 0);
    g_draw->ClearQueues();
    bg->Draw(1000, 300);
    EXPECT_EQ(g_draw->GetQueuedCount(0), 0);
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

// The period is the view plus the piece: 320 + 40 and 240 + 20. A piece therefore leaves the view
// completely before it comes back on the other side. For example 100 - 380 = -280 wraps to 80, and
// less half the width is 60.
TEST_F(FieldBgTest, APieceWrapsByWholePeriodsHoweverFarAway) {
    struct Case {
        float x, y, offsetX, offsetY;
        float itemX, itemY; // top-left corner of the queued 40 x 20 piece
    };
    // Periods 360 across and 260 down; centres land in [-20, 340) and [-10, 250).
    const Case cases[] = {
        {100, 50, 0, 0, 80, 40},          {-20, -10, 0, 0, -40, -20},
        {340, 250, 0, 0, -40, -20},       // the far edge belongs to the near side
        {339.9f, 249.9f, 0, 0, 319, 239}, // made whole first, downwards
        {-20.5f, -10.5f, 0, 0, 319, 239}, {100, 50, 380, 280, 60, 20},
        {-1.0e9f, 3.0e8f, 0, 0, 60, 30},  {100, 50, 1.0e9f, -1.0e9f, 188, 14},
    };
    // The last row shows that the offset is taken off in float, where values near 1e9 are 64
    // apart: 100 - 1e9 becomes -1e9 + 128, which wraps to 208 and is queued at 188. The wrap
    // cannot bring back what this rounding lost.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " less " << c.offsetX << "," << c.offsetY);
        g_draw->ClearQueues();
        BgPiece piece{0, c.x, c.y, 0, 0, {10, 20, 50, 40}};
        bg->DrawPiece(piece, c.offsetX, c.offsetY);
        ASSERT_EQ(g_draw->GetQueuedCount(0), 1);
        ExpectItem(Queued()[0], {c.itemX, c.itemY, 10, 20, 50, 40});
    }
    // A position that is not a number is not drawn; the sound test's background goes to slot 1.
    g_draw->ClearQueues();
    // No number of periods brings NAN into range, so the piece has to be dropped before its place
    // is made whole.
    BgPiece piece{0, NAN, 0, 0, 0, {10, 20, 50, 40}};
    bg->DrawPiece(piece, 0, 0);
    EXPECT_EQ(g_draw->GetQueuedCount(0), 0);
    // With a real x the same piece can be drawn, so the check on the slots is not confused with
    // the dropped one.
    piece.x = 100;
    bg->SetAltSlot(true);
    bg->DrawPiece(piece, 0, 0);
    // Slot 0 stays empty: the alternative slot replaces it and does not get a second copy.
    EXPECT_EQ(g_draw->GetQueuedCount(0), 0);
    EXPECT_EQ(g_draw->GetQueuedCount(1), 1);
}

// Here the wrap period is a whole number of cells, 288 = 6 * 48 down, 400 = 5 * 80 across and 320
// = 4 * 80 down, so the rows or columns have to meet exactly after wrapping. A row rounded the
// other way would leave a gap or an overlap of one pixel.
TEST_F(FieldBgTest, AFractionalOffsetKeepsGridRowsAndColumnsWholeStepsApart) {
    // Rows and columns that exactly fill their wrap period: 32 x 48 and 48 x 48 down, 80 x 80 both ways.
    struct Case {
        const char* name;
        float step;
        bool across;
    };
    for (const Case& c : {Case{"32x48", 48, false}, Case{"48x48", 48, false}, Case{"80x80", 80, true},
                          Case{"80x80", 80, false}}) {
        SCOPED_TRACE(testing::Message() << c.name << (c.across ? " across" : " down"));
        g_draw->ClearQueues();
        bg->SetMode(c.name, 34);
        bg->Draw(523, 171); // offsets 183.05 and 116.28
        // Collects each row or column place once. Two pieces of one row that were rounded
        // differently would show up as two places one pixel apart and fail the step check.
        std::vector<float> places;
        for (const TexItem& item : Queued()) {
            const float v = c.across ? item.x : item.y;
            if (std::find(places.begin(), places.end(), v) == places.end()) {
                places.push_back(v);
            }
        }
        std::sort(places.begin(), places.end());
        // Guards the loop below, which would pass without checking anything if fewer than two
        // places were found. Four is what 80 x 80 gives down the view.
        ASSERT_GE(places.size(), 4u);
        for (size_t i = 1; i < places.size(); ++i) {
            EXPECT_EQ(places[i] - places[i - 1], c.step) << places[i];
        }
    }
}

// One colour per region of a 992 x 512 picture, the rest grey; drawn and read back from the buffer.
class FieldBgPixelTest : public FieldBgTest {
protected:
    // KEY is the colour left out when the picture is drawn. REST fills what no tested mode should
    // show, so a single such pixel on the buffer means a wrong source rectangle.
    static constexpr uint32_t KEY = 0xFF00FF, REST = 0x404040;
    // Splits the parts into halves or bands of different colours, so a sample tells not just which
    // piece covers a pixel but which side of it.
    void WriteFixture() {
        struct Region {
            int32_t l, t, r, b;
            uint32_t colour;
        };
        std::vector<Region> regions = {
            {512, 0, 592, 240, 0x800000},   {912, 0, 992, 240, 0x800000},   // wide panel's outer parts
            {592, 0, 752, 240, 0x008000},   {752, 0, 912, 240, 0x000080},   // narrow panel's halves
            {320, 388, 480, 512, 0x808000},                                 // moon sky
            {240, 464, 264, 512, 0x00FF00}, {264, 464, 288, 512, 0x00FFFF}, // 48 x 48 cell's halves
            {256, 256, 336, 288, 0xC0C000}, {336, 256, 416, 288, 0xC0C080}, // muddy strips' halves
            {256, 288, 336, 304, 0xC000C0}, {336, 288, 416, 304, 0xC080C0},
            {416, 320, 474, 352, 0xFFFFFF}, // stars
        };
        // Five edges bound four wave rows of 35, 23, 30 and 64 pixels. On screen the rows begin at
        // 88, 123, 146 and 176, which is where the Moon samples change colour.
        const int32_t tops[5] = {360, 395, 418, 448, 512};
        for (uint32_t k = 0; k < 4; ++k) {
            // The middle 320 columns get one colour per row and the 80 on either side another, so
            // the samples can tell the 320-wide wave part from the 480-wide one.
            regions.push_back({592, tops[k], 912, tops[k + 1], 0xA00001 + k});
            regions.push_back({512, tops[k], 592, tops[k + 1], 0xB00001 + k});
            regions.push_back({912, tops[k], 992, tops[k + 1], 0xB00001 + k});
        }
        std::vector<uint32_t> pixels((size_t)992 * 512, REST);
        for (const Region& g : regions) {
            for (int32_t y = g.t; y < g.b; ++y) {
                for (int32_t x = g.l; x < g.r; ++x) {
                    pixels[(size_t)y * 992 + (size_t)x] = g.colour;
                }
            }
        }
        // The top-left pixel sets the picture's colour key. Left grey, it would make REST itself
        // transparent and the final count meaningless.
        pixels[0] = KEY;
        WritePicture("bgFixture", 992, 512, pixels);
    }
};

// Samples sit in pairs on both sides of a colour edge, which pins the place to the pixel. For
// FullFix at 320 the halves meet at 160; with code 55 a camera x of 100 moves that to 60, between
// the samples at 59 and 60.
TEST_F(FieldBgPixelTest, ModesLandOnTheBackBufferAtBothWidthsAndTwoCameras) {
    struct Sample {
        int32_t x, y;
        uint32_t colour;
    };
    struct Case {
        const char* name;
        int32_t width, code;
        float camX, camY;
        std::vector<Sample> samples;
    };
    const Case cases[] = {
        {"FullFix",
         320,
         55,
         0,
         0,
         {{0, 0, 0x008000}, {159, 120, 0x008000}, {160, 120, 0x000080}, {319, 239, 0x000080}}},
        {"FullFix",
         320,
         55,
         100,
         50,
         {{59, 10, 0x008000}, {60, 10, 0x000080}, {219, 200, 0x000080}, {220, 200, 0x008000}}},
        {"FullFix",
         480,
         55,
         0,
         0,
         {{79, 0, 0x800000}, {80, 0, 0x008000}, {399, 239, 0x000080}, {400, 239, 0x800000}}},
        {"FullFix",
         480,
         55,
         100,
         50,
         {{139, 5, 0x008000}, {140, 5, 0x000080}, {459, 100, 0x800000}, {460, 100, 0x008000}}},
        {"Moon",
         320,
         0,
         0,
         0,
         {{100, 87, 0x808000},
          {100, 88, 0xA00001},
          {100, 123, 0xA00002},
          {100, 146, 0xA00003},
          {100, 176, 0xA00004},
          {214, 70, 0xFFFFFF}}},
        {"Moon",
         320,
         0,
         100,
         50,
         {{100, 87, 0x808000}, {100, 88, 0xA00001}, {100, 239, 0xA00004}, {214, 70, 0xFFFFFF}}},
        {"Moon",
         480,
         0,
         0,
         0,
         {{79, 100, 0xB00001},
          {80, 100, 0xA00001},
          {399, 150, 0xA00003},
          {400, 150, 0xB00003},
          {214, 70, 0xFFFFFF},
          {470, 72, 0xFFFFFF}}},
        {"Moon",
         480,
         0,
         100,
         50,
         {{79, 239, 0xB00004}, {80, 239, 0xA00004}, {340, 30, 0xFFFFFF}, {470, 72, 0xFFFFFF}}},
        {"48x48",
         320,
         55,
         0,
         0,
         {{15, 0, 0x00FFFF}, {16, 0, 0x00FF00}, {23, 239, 0x00FF00}, {24, 239, 0x00FFFF}}},
        // Eight cells of 48 in a period of 368: where the wrap overlaps, a cell shows only its part.
        {"48x48",
         320,
         55,
         100,
         50,
         {{283, 100, 0x00FFFF}, {284, 100, 0x00FF00}, {291, 100, 0x00FF00}, {292, 100, 0x00FFFF}}},
        {"48x48",
         480,
         55,
         0,
         0,
         {{23, 0, 0x00FF00}, {24, 0, 0x00FFFF}, {455, 100, 0x00FF00}, {456, 100, 0x00FFFF}}},
        {"48x48",
         480,
         55,
         100,
         50,
         {{19, 0, 0x00FF00}, {20, 0, 0x00FFFF}, {451, 239, 0x00FF00}, {452, 239, 0x00FFFF}}},
        {"Muddy",
         320,
         0,
         0,
         0,
         {{79, 120, 0xC0C000}, {80, 120, 0xC0C080}, {160, 80, 0xC000C0}, {240, 80, 0xC080C0}, {100, 100, 0}}},
        {"Muddy",
         320,
         0,
         100,
         50,
         {{29, 70, 0xC0C000}, {30, 70, 0xC0C080}, {11, 30, 0xC000C0}, {12, 110, 0xC080C0}, {100, 100, 0}}},
        {"Muddy",
         480,
         0,
         0,
         0,
         {{320, 120, 0xC0C000}, {400, 120, 0xC0C080}, {320, 80, 0xC000C0}, {400, 80, 0xC080C0}}},
        {"Muddy",
         480,
         0,
         100,
         50,
         {{349, 70, 0xC0C000}, {350, 70, 0xC0C080}, {331, 30, 0xC000C0}, {332, 110, 0xC080C0}}},
    };
    WriteFixture();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.name << " at " << c.width << ", camera " << c.camX << "," << c.camY);
        // The order matters: the screen and slot 0 are made again at the case's width, then the
        // picture is loaded into the slot, and only then is the background told its size and mode.
        SetWidth(c.width);
        Screen_Create(c.width, 480, c.width, 240);
        Screen_SetViewMode(SCREEN_VIEW_UPRIGHT_GAME);
        g_draw->CreateTexture(0, 4095, (float)c.width, 240);
        ASSERT_TRUE(g_draw->LoadTexture(0, 10, "img", "bgFixture", true));
        bg->SetViewSize((float)c.width, 240);
        // A code of 0 keeps the 55 of earlier cases. That does no harm here: Moon ignores the
        // camera, and Muddy takes fixed parts of its x, half for one strip and 0.68 for others, so
        // 100 moves them by 50 and 68.
        bg->SetMode(c.name, c.code);
        // Black is no region's colour, so the Muddy samples that expect 0 prove the gap between
        // the strips is left undrawn.
        ClearBuffer(0);
        bg->Draw(c.camX, c.camY);
        g_draw->FlushTexture(0);
        for (const Sample& s : c.samples) {
            EXPECT_EQ(Pixel(s.x, s.y), s.colour) << s.x << "," << s.y;
        }
        // Nothing of the picture outside its regions shows.
        EXPECT_EQ(CountOf(REST), 0);
    }
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

// A field pack's header as the loader reads it.
class FieldHeaderTest : public FieldBgTest {
protected:
    // Builds the bytes in file order: each name as a length byte and its characters without a
    // terminator, two 16-bit numbers with the low byte first, then four single bytes. A name has
    // to stay below 256 characters to fit its length byte.
    static std::vector<uint8_t> Header(const std::vector<std::string>& names, uint16_t gridX, uint16_t gridY,
                                       uint8_t area, uint8_t red, uint8_t green, uint8_t blue) {
        std::vector<uint8_t> out;
        for (const std::string& n : names) {
            out.push_back((uint8_t)n.size());
            out.insert(out.end(), n.begin(), n.end());
        }
        for (uint16_t v : {gridX, gridY}) {
            out.push_back((uint8_t)v);
            out.push_back((uint8_t)(v >> 8));
        }
        for (uint8_t b : {area, red, green, blue}) {
            out.push_back(b);
        }
        return out;
    }
    // Goes through a real file in the resource folder, replaced on each call, and answers false if
    // it does not open. The three result pointers may be null, as the length test uses it.
    bool Read(const std::vector<uint8_t>& bytes, uint8_t* area, uint16_t* gridX, uint16_t* gridY) {
        folder->WriteResource("field/test.qvpack", bytes);
        InputFile file("field", "test.qvpack", "rb");
        return file.IsOpen() && bg->ReadHeader(file, area, gridX, gridY);
    }
    // The order is that of the header: title, tileset, then the neighbours left, right, up and
    // down.
    const std::vector<std::string> kNames = {"Reef Gate", "reefParts", "west", "east", "", "dmCave0"};
};

TEST_F(FieldHeaderTest, KeepsNamesAndColourAndSetsTheModeNone) {
    g_seBank = new SeBank(SE_SLOT_COUNT);
    ASSERT_TRUE(g_seBank->CreateWave(40, SE_WAVE_PULSE, 0.5f));
    // Gives the background a mode, a code and a running loop first, so it can be seen which of
    // them the header read resets and which it leaves.
    bg->SetMode("StreamL", 12);
    bg->Update();
    // Drops the call that started the loop; from here on a stop or a new start would be the
    // header's doing.
    Headless_ClearAudioCalls();
    uint8_t area = 0;
    uint16_t gridX = 0, gridY = 0;
    // The two bytes of 0x0102 differ, so reading them in the wrong order would give 0x0201 and
    // fail.
    ASSERT_TRUE(Read(Header(kNames, 0x0102, 7, 3, 255, 51, 0), &area, &gridX, &gridY));
    EXPECT_EQ(area, 3);
    EXPECT_EQ(gridX, 0x0102);
    EXPECT_EQ(gridY, 7);
    EXPECT_STREQ(bg->GetTitle(), "Reef Gate");
    EXPECT_STREQ(bg->GetTilesetName(), "reefParts");
    EXPECT_STREQ(bg->GetNeighbour('l'), "west");
    EXPECT_STREQ(bg->GetNeighbour('r'), "east");
    EXPECT_STREQ(bg->GetNeighbour('u'), "");
    EXPECT_STREQ(bg->GetNeighbour('d'), "dmCave0");
    // Directions are lower-case letters; anything else is answered with "?" and can be told from a
    // neighbour that has no name.
    EXPECT_STREQ(bg->GetNeighbour('L'), "?");
    EXPECT_STREQ(bg->GetNeighbour(0), "?");
    EXPECT_EQ(bg->GetColour()[0], 1.0f);
    // Colour bytes are kept as fractions of 255; written back as a pixel, 255, 51 and 0 make
    // 0xFF3300.
    EXPECT_EQ(bg->GetColour()[1], 51.0f / 255.0f);
    EXPECT_EQ(bg->GetColour()[2], 0.0f);
    // "None" by name: the mode and g_bgMode are 0, the parallax code stays, the stream sound goes on.
    EXPECT_EQ(bg->GetMode(), 0);
    EXPECT_EQ(g_bgMode, 0);
    EXPECT_EQ(bg->GetParallax(), 12);
    EXPECT_TRUE(Headless_AudioCalls().empty());
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();

    bg->ClearToColor();
    EXPECT_EQ(Pixel(0, 0), 0xFF3300u);
    // The last row of a 480-line buffer, well below the 240 lines of the view: the clear covers
    // the whole buffer.
    EXPECT_EQ(Pixel(319, 479), 0xFF3300u);
}

// A read either succeeds completely or leaves the kept names and the mode alone, so a caller can
// go on with the old field after a failure.
TEST_F(FieldHeaderTest, AShortHeaderOrALongNameFailsAndKeepsTheOldNames) {
    const std::vector<uint8_t> good = Header(kNames, 1, 2, 3, 4, 5, 6);
    ASSERT_TRUE(Read(good, nullptr, nullptr, nullptr));
    // A good read has just set the mode to None. Moon makes a failed read that resets the mode
    // visible.
    bg->SetMode("Moon", 0);
    // Cuts the 47 bytes at each possible place, from an empty file to one missing only the last
    // colour byte, so a read that checks its input in some places only would be caught.
    for (size_t size = 0; size < good.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(Read({good.begin(), good.begin() + (std::ptrdiff_t)size}, nullptr, nullptr, nullptr));
    }
    struct Case {
        size_t index;
        size_t length; // the first length that does not fit
    };
    // The title takes at most 31 characters and the other names tried here 15; each is tested at
    // the longest length that fits and at one more.
    for (const Case& c : {Case{0, 32}, Case{1, 16}, Case{2, 16}, Case{5, 16}}) {
        SCOPED_TRACE(c.index);
        std::vector<std::string> names = kNames;
        names[c.index] = std::string(c.length - 1, 'a');
        EXPECT_TRUE(Read(Header(names, 1, 2, 3, 4, 5, 6), nullptr, nullptr, nullptr));
        EXPECT_EQ(std::string(c.index == 0   ? bg->GetTitle()
                              : c.index == 1 ? bg->GetTilesetName()
                                             : bg->GetNeighbour(c.index == 2 ? 'l' : 'd')),
                  names[c.index]);
        // The successful read above stored the long name and set the mode to None. Both are put
        // back, so the checks at the end compare against known values.
        ASSERT_TRUE(Read(good, nullptr, nullptr, nullptr));
        bg->SetMode("Moon", 0);
        names[c.index] = std::string(c.length, 'a');
        EXPECT_FALSE(Read(Header(names, 1, 2, 3, 4, 5, 6), nullptr, nullptr, nullptr));
    }
    // A failed read changes nothing it keeps.
    EXPECT_STREQ(bg->GetTilesetName(), "reefParts");
    EXPECT_STREQ(bg->GetNeighbour('d'), "dmCave0");
    EXPECT_EQ(bg->GetMode(), BG_MODE_MOON);
}

} // namespace

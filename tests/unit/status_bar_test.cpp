// The status bar: gauge fills and blinking, what each binding shows, the money box and the header.
#include "app/main_window.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/word_table.h"
#include "game/status_bar.h"
#include "support/test_env.h"

#include <vector>

namespace {

// Binds gauges and bars to plain variables and compares the sprites they queue, not drawn pixels,
// with expected source rectangles and positions. The bar keeps the addresses it is given, so a
// test only assigns to a bound field and the next call sees it. Update compares the values with
// those last seen and steps the blink counters, while Draw queues the pieces in slot 5. Queued
// pieces pile up until ClearQueues, so a test that draws again clears first or it would find the
// old ones.
class StatusBarTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_draw = new QvDraw(10, 3);
        g_draw->CreateTexture(5, 4095, 480, 240);
        g_draw->SetGrid(5, 8, 12);
        g_draw->SetFont(5, 8, 5);
        g_draw->CreateRectList(0, 10, 0, 0, 0, 255);
        // The widths are globals that outlive the fixture, and the last test sets them to 480.
        // They are set here and put back in TearDown, since positions such as the money box's
        // depend on them.
        for (int32_t& w : g_screenWidths) {
            w = 320;
        }
    }
    void TearDown() override {
        delete g_draw;
        g_draw = nullptr;
        for (int32_t& w : g_screenWidths) {
            w = 320;
        }
        HeadlessTest::TearDown();
    }
    // Returns a copy, so it stays valid after ClearQueues. Pointers from Find lead into that copy
    // and dangle once the vector is reassigned.
    static std::vector<TexItem> Sprites() {
        const Tex* tex = g_draw->GetTexture(5);
        return std::vector<TexItem>(tex->GetItems(), tex->GetItems() + tex->GetCount());
    }
    // The queued piece whose source starts at (left, top); null when none.
    static const TexItem* Find(const std::vector<TexItem>& sprites, int left, int top) {
        // The first match wins. The life and boss fills share the source corner (1072, 0), so this
        // cannot tell them apart.
        for (const TexItem& s : sprites) {
            if (s.left == left && s.top == top) {
                return &s;
            }
        }
        return nullptr;
    }
    int32_t money = 1234;
    int16_t lifeMax = 3, life = 3, mealMax = 4, meal = 1, bossMax = 100, boss = 50;
};

TEST_F(StatusBarTest, FillWidthsAreClampedToTheBar) {
    struct Case {
        int16_t value, maximum;
        int32_t width, fill;
    };
    // Fills round down: 1 of 3 on 40 pixels is 40 / 3 = 13, and 2 of 3 is 80 / 3 = 26. A zero or
    // negative maximum gives 0 without dividing. 32767 * 136 does not fit in 16 bits, so the
    // product needs a wider type.
    const Case cases[] = {
        {3, 3, 40, 40},    {1, 3, 40, 13}, {2, 3, 40, 26},       {5, 3, 40, 40},     {-2, 3, 40, 0},
        {2, 0, 40, 0},     {0, 0, 40, 0},  {7, 4, 40, 40},       {50, 100, 136, 68}, {200, 100, 136, 136},
        {-5, 100, 136, 0}, {1, -3, 40, 0}, {32767, 1, 136, 136}, {-32768, 1, 40, 0},
    };
    for (const Case& c : cases) {
        // Bind takes the maximum first, and pointers to writable values, hence these copies of the
        // const case.
        int16_t value = c.value, maximum = c.maximum;
        StatusGauge gauge;
        gauge.Bind(&maximum, &value);
        EXPECT_EQ(gauge.FillWidth(c.width), c.fill) << c.value << "/" << c.maximum << " of " << c.width;
    }
    StatusGauge unbound;
    EXPECT_EQ(unbound.FillWidth(40), 0);
}

TEST_F(StatusBarTest, HealingBlinksFor14FramesAndDamageDoesNot) {
    StatusBar bar;
    bar.Bind(&money, &lifeMax, &life, &mealMax, &meal);
    life = 1;
    bar.Update();
    // Damage counts up from below zero: 13 more updates reach 0 and the 14th shows that it stays
    // there.
    EXPECT_EQ(bar.Life().Flash(), -13);
    std::vector<bool> blinks;
    for (int frame = 0; frame < 14; ++frame) {
        EXPECT_FALSE(bar.Life().Blinks());
        bar.Update();
    }
    EXPECT_EQ(bar.Life().Flash(), 0);
    life = 3;
    // A positive counter blinks while its bit 1 is set: 11 is binary 1011, 9 is 1001. The sign
    // matters too, as -13 also has that bit set in two's complement.
    for (int frame = 0; frame < 16; ++frame) {
        bar.Update();
        blinks.push_back(bar.Life().Blinks());
    }
    // Counters 13 down to 0: the bar shows its blink picture at 11, 10, 7, 6, 3 and 2.
    const std::vector<bool> expected{false, false, true, true, false, false, true,  true,
                                     false, false, true, true, false, false, false, false};
    EXPECT_EQ(blinks, expected);

    // The blink piece lies 136 pixels right for life, 40 for meal.
    life = 1;
    // The bar must see the drop to 1 first, or going from 3 to 2 would count as damage. The three
    // updates after the rise bring both counters to 13, 12 and then 11, a blinking value.
    bar.Update();
    life = 2;
    meal = 2;
    bar.Update();
    bar.Update();
    bar.Update();
    ASSERT_TRUE(bar.Life().Blinks());
    bar.Draw(24, 16, true);
    const std::vector<TexItem> sprites = Sprites();
    EXPECT_NE(Find(sprites, 1208, 0), nullptr);
    EXPECT_NE(Find(sprites, 1384, 0), nullptr);
    // The blink piece replaces the normal fill instead of being laid over it.
    EXPECT_EQ(Find(sprites, 1072, 0), nullptr);
}

TEST_F(StatusBarTest, BindingANewValueNeverBlinks) {
    StatusBar bar;
    int16_t other = 9;
    bar.Bind(&money, &lifeMax, &life, &mealMax, &meal);
    // Life goes from 3 to 9 here, which would look like healing if the old value were still the
    // one compared against.
    bar.Bind(&money, &lifeMax, &other, &mealMax, &meal);
    bar.Update();
    EXPECT_EQ(bar.Life().Flash(), 0);
}

TEST_F(StatusBarTest, TheFieldBarsAtTheirPieces) {
    StatusBar bar;
    bar.Bind(&money, &lifeMax, &life, &mealMax, &meal);
    bar.BindBoss(&bossMax, &boss);
    life = 2; // 26 pixels of 40
    bar.Draw(24, 16, true);
    std::vector<TexItem> sprites = Sprites();
    struct Piece {
        int left, top, width, height;
        float x, y; // top-left corner in the view
    };
    // Backgrounds and the money box are given as centre minus half their size, 48 - 36 = 12 for
    // the life background. Fills start at a fixed left edge, so only their right end moves.
    const Piece pieces[] = {
        {992, 0, 72, 24, 48 - 36, 24 - 12},    // life background
        {1072, 0, 26, 8, 42, 29 - 4},          // life fill
        {1344, 0, 10, 8, 42, 18 - 4},          // meal fill: 1 of 4
        {1072, 8, 56, 16, 280 - 28, 24 - 8},   // money box
        {1128, 8, 168, 16, 216 - 84, 224 - 8}, // boss background
    };
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.left);
        const TexItem* s = Find(sprites, p.left, p.top);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->right - s->left, p.width);
        EXPECT_EQ(s->bottom - s->top, p.height);
        EXPECT_EQ(s->x, p.x);
        EXPECT_EQ(s->y, p.y);
    }
    // The boss fill is the life fill piece, 68 wide, from x 162.
    int bossFills = 0;
    // Told from the life fill by width: 50 of 100 on 136 pixels is 68, while life's is 26.
    for (const TexItem& s : sprites) {
        if (s.left == 1072 && s.top == 0 && s.right - s.left == 68) {
            ++bossFills;
            EXPECT_EQ(s.x, 162);
        }
    }
    EXPECT_EQ(bossFills, 1);
    EXPECT_EQ(g_moneyBoxX, 280);

    // Above the maximum, below 0: the fills stay within their bars.
    life = 30;
    meal = -7;
    boss = 500;
    g_draw->ClearQueues();
    bar.Draw(24, 16, true);
    sprites = Sprites();
    for (const TexItem& s : sprites) {
        // Row 0 from x 1072 on holds only fills here, as the life background starts at 992 and the
        // boss background in row 8. A fill at x 162 is the boss's.
        if (s.top == 0 && s.left >= 1072) {
            EXPECT_LE(s.right - s.left, s.x == 162 ? 136 : 40);
            EXPECT_NE(s.left, 1344) << "no meal fill below 0";
        }
    }

    // Not allowed, or a boss at 0: no boss bar.
    boss = 0;
    g_draw->ClearQueues();
    bar.Draw(24, 16, true);
    sprites = Sprites();
    EXPECT_EQ(Find(sprites, 1128, 8), nullptr);
    boss = 10;
    g_draw->ClearQueues();
    bar.Draw(24, 16, false);
    sprites = Sprites();
    EXPECT_EQ(Find(sprites, 1128, 8), nullptr);
}

TEST_F(StatusBarTest, ZeroMaximumMoneyAloneAndWidescreen) {
    StatusBar bar;
    EXPECT_EQ(*bar.GetMoney(), 0) << "made pointing at its own zero";
    bar.Draw(24, 16, true);
    EXPECT_EQ(g_draw->GetQueuedCount(5), 0) << "unbound: nothing";

    lifeMax = 0;
    bar.Bind(&money, &lifeMax, &life, &mealMax, &meal);
    bar.Draw(24, 16, true);
    std::vector<TexItem> sprites = Sprites();
    EXPECT_NE(Find(sprites, 992, 0), nullptr) << "the background";
    EXPECT_EQ(Find(sprites, 1072, 0), nullptr) << "no life fill";
    EXPECT_NE(Find(sprites, 1344, 0), nullptr);
    const int withNumber = (int)sprites.size();

    // Null gauge pointers unbind the bars, and even a boss at 50 of 100 with its bar allowed then
    // stays hidden.
    bar.Bind(&money, nullptr, nullptr, nullptr, nullptr);
    bar.BindBoss(&bossMax, &boss);
    g_draw->ClearQueues();
    bar.Draw(24, 16, true);
    EXPECT_EQ(g_draw->GetQueuedCount(5), 0) << "the money alone hides every bar and the money box";
    EXPECT_GT(withNumber, 4);

    // The header still shows the money; a missing word and header print nothing.
    bar.DrawHeader();
    EXPECT_EQ(g_draw->GetRectCount(0), 2);
    // The queue was empty before DrawHeader, so everything in it is the header's. The money is
    // padded to eight characters, and its four spaces count as glyphs.
    const int glyphs = g_draw->GetQueuedCount(5) - 8; // two frames of four strips
    EXPECT_EQ(glyphs, 8) << "\"    1234\" after an empty word, no header";

    // A null money pointer returns the bar to its own zero; the 1234 bound before is not kept.
    bar.Bind(nullptr, &lifeMax, &life, &mealMax, &meal);
    EXPECT_EQ(*bar.GetMoney(), 0);

    for (int32_t& w : g_screenWidths) {
        w = 480;
    }
    bar.Bind(&money, &lifeMax, &life, &mealMax, &meal);
    g_draw->ClearQueues();
    bar.Draw(24, 16, true);
    // The box keeps 40 pixels from the right edge: 320 - 40 = 280 before, 480 - 40 = 440 now.
    EXPECT_EQ(g_moneyBoxX, 440);
    sprites = Sprites();
    const TexItem* box = Find(sprites, 1072, 8);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->x, 440 - 28);
    const TexItem* back = Find(sprites, 992, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->x, 12) << "the bars keep their place";
}

} // namespace

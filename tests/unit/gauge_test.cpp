// The damage numbers, frame by frame: sums shown in one entry, fresh entries after the quiet spell,
// numbers left behind by killed units, the eight-entry limit, the coin and heal places, and serials that
// come round.
#include "engine/lang_setting.h"
#include "engine/qv_draw.h"
#include "engine/word_table.h"
#include "field/fld_unit.h"
#include "field/gauge.h"
#include "support/draw_env.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives the damage numbers without a game: each test builds units by hand, sets their running
// sums, passes them to a gauge and steps it one Update per frame. The gauge copies a sum into an
// entry, follows the unit while it is alive, and queues glyphs in texture slot 5 when drawn. The
// helpers turn those glyphs back into text. The drawing object, language setting and word table
// are globals, and the word table exists only in a test that asks for it.
class GaugeTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        g_draw = new QvDraw(QVDRAW_TEXTURE_SLOTS, QVDRAW_RECT_LISTS);
        g_draw->CreateTexture(5, 4095, 320, 240);
        // Cells of 8 by 12 pixels, the same size that Queued uses to turn a glyph back into its
        // character.
        g_draw->SetGrid(5, 8, 12);
        g_draw->SetFont(5, 8, 5);
        g_langSetting = new LangSetting;
        g_langSetting->SetFolder("text_EN");
    }
    void TearDown() override {
        delete g_systemWords;
        g_systemWords = nullptr;
        delete g_langSetting;
        g_langSetting = nullptr;
        DrawingTest::TearDown();
    }
    void UseMoneySign(const std::string& sign) {
        std::string text;
        // Word 8 is the money sign, and each word ends with a caret and a line break. The others
        // read "w0", "w1" and so on, so a wrong index would show up in the drawn text.
        for (int i = 0; i < WORD_COUNT_SYSTEM; ++i) {
            text += (i == 8 ? sign : "w" + std::to_string(i)) + "^\n";
        }
        folder->WriteResourceText("text_EN/system.txt", text);
        // The words are written before the new table is built, and the old table is freed so that
        // a second call does not leak it.
        delete g_systemWords;
        g_systemWords = new WordTable(WORD_TABLE_SYSTEM);
    }
    static FldUnit Unit(uint8_t serial, float x, float y) {
        FldUnit u{};
        u.flags = UNIT_ACTIVE;
        u.serial = serial;
        u.x = x;
        u.y = y;
        return u;
    }
    static void Frames(Gauge& gauge, int n) {
        for (int i = 0; i < n; ++i) {
            gauge.Update();
        }
    }
    static int ActiveCount(const Gauge& gauge) {
        int n = 0;
        for (int i = 0; i < GAUGE_ENTRY_COUNT; ++i) {
            n += gauge.GetEntry(i)->active;
        }
        return n;
    }
    // The ASCII glyphs queued in slot 5, left to right, with the first one's corner.
    static std::string Queued(float* x = nullptr, float* y = nullptr) {
        std::vector<std::pair<float, char>> glyphs;
        const Tex* tex = g_draw->GetTexture(5);
        for (int32_t i = 0; i < tex->GetCount(); ++i) {
            const TexItem& t = tex->GetItems()[i];
            // Column and row of the cell give the code: left 32, top 0 is 32 + 0 + 4 = 36, the
            // dollar sign.
            glyphs.emplace_back(t.x, (char)(32 + t.top / 12 * 32 + t.left / 8));
            // This is the corner of the glyph queued first, taken before sorting. With an empty
            // queue the caller's values stay as they were.
            if (i == 0 && x && y) {
                *x = t.x;
                *y = t.y;
            }
        }
        std::sort(glyphs.begin(), glyphs.end());
        std::string text;
        for (const auto& g : glyphs) {
            text += g.second;
        }
        return text;
    }
};

TEST_F(GaugeTest, QuickHitsAddUpInOneEntryAndAQuietSpellEndsIt) {
    Gauge gauge;
    FldUnit enemy = Unit(7, 100, 50);
    enemy.stateBits = UNIT_STATE_NUMBERS;
    enemy.lifePop = -2;
    ASSERT_TRUE(gauge.Add(&enemy, GAUGE_KIND_LIFE));
    Frames(gauge, 30);
    // The unit keeps the running sum and the gauge takes it over as it is. Adding it to the entry
    // would give -6 instead of -4.
    enemy.lifePop = -4; // the second hit of 2 within 60 frames
    ASSERT_TRUE(gauge.Add(&enemy, GAUGE_KIND_LIFE));
    EXPECT_EQ(ActiveCount(gauge), 1);
    EXPECT_EQ(gauge.GetEntry(0)->value, -4);
    EXPECT_EQ(gauge.GetEntry(0)->age, 0);
    // The second hit set the age back to 0, so the 60 frames count from there and not from the
    // first hit.
    Frames(gauge, 60);
    EXPECT_TRUE(gauge.GetEntry(0)->active) << "60 frames after the last change";
    Frames(gauge, 1);
    EXPECT_FALSE(gauge.GetEntry(0)->active) << "61 frames after it";
    Frames(gauge, 9);
    enemy.lifePop = -2; // the unit's sum has expired too
    ASSERT_TRUE(gauge.Add(&enemy, GAUGE_KIND_LIFE));
    EXPECT_EQ(gauge.GetEntry(0)->value, -2);
    EXPECT_EQ(gauge.GetEntry(0)->age, 0);

    // Life and money of one unit are two numbers.
    enemy.moneyPop = 3;
    // An entry belongs to a unit and a kind together, so the money opens a second entry beside the
    // life number.
    ASSERT_TRUE(gauge.Add(&enemy, GAUGE_KIND_MONEY));
    EXPECT_EQ(ActiveCount(gauge), 2);
}

TEST_F(GaugeTest, AKilledUnitsNumberStaysWhereItWas) {
    Gauge gauge;
    FldUnit enemy = Unit(9, 100, 50);
    enemy.lifePop = -3;
    ASSERT_TRUE(gauge.Add(&enemy, GAUGE_KIND_LIFE));
    // The height is set by Add itself, before any update: 50 - 20 = 30.
    EXPECT_EQ(gauge.GetEntry(0)->y, 30.0f);
    enemy.x = 110;
    Frames(gauge, 1);
    EXPECT_EQ(gauge.GetEntry(0)->x, 110.0f) << "it follows";
    enemy.flags = 0; // killed, and the slot moves on
    enemy.x = 300;
    // The entry still points to the unit and finds it inactive, so it detaches and keeps its last
    // place. The new x of 300 is not taken over.
    Frames(gauge, 1);
    const GaugeEntry* e = gauge.GetEntry(0);
    EXPECT_EQ(e->state, GAUGE_DETACHED);
    EXPECT_EQ(e->x, 110.0f);
    EXPECT_EQ(e->y, 30.0f);
    enemy.flags = UNIT_ACTIVE; // the slot is taken again, by a unit with another serial
    enemy.serial = 10;
    // With the two frames before, this makes 60 since the hit, so detaching did not restart the
    // age. The new unit in the slot does not attract the old number either.
    Frames(gauge, 58);
    EXPECT_TRUE(e->active);
    EXPECT_EQ(e->x, 110.0f);
    Frames(gauge, 1);
    EXPECT_FALSE(e->active) << "61 frames after the hit";
}

TEST_F(GaugeTest, TheNinthUnitShowsNoNumber) {
    Gauge gauge;
    std::vector<FldUnit> units;
    // The vector is filled before the first Add because the gauge keeps pointers to the units, and
    // a growing vector would move them.
    for (int i = 0; i < 9; ++i) {
        units.push_back(Unit((uint8_t)(i + 1), 16.0f * i, 40));
        units.back().lifePop = -1;
    }
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(gauge.Add(&units[(size_t)i], GAUGE_KIND_LIFE)) << i;
    }
    EXPECT_FALSE(gauge.Add(&units[8], GAUGE_KIND_LIFE));
    // A full gauge refuses new units only; the entry already held by this unit is found before a
    // free one is needed.
    EXPECT_TRUE(gauge.Add(&units[3], GAUGE_KIND_LIFE)) << "a shown unit still refreshes its entry";
    EXPECT_FALSE(gauge.Add(nullptr, GAUGE_KIND_LIFE));
}

TEST_F(GaugeTest, CoinAndHealPlaces) {
    UseMoneySign("$");
    Gauge gauge;
    FldUnit player = Unit(0, 160, 120);
    player.moneyPop = 5;
    ASSERT_TRUE(gauge.Add(&player, GAUGE_KIND_MONEY));
    Frames(gauge, 1);
    // Money is placed 16 to the right and 8 above the unit: 160 + 16 = 176 and 120 - 8 = 112.
    EXPECT_EQ(gauge.GetEntry(0)->x, 176.0f);
    EXPECT_EQ(gauge.GetEntry(0)->y, 112.0f);
    g_draw->ClearQueues();
    // The arguments are the view origin, which is subtracted from the entry's place: 176 - 100 =
    // 76 and 112 - 50 = 62.
    gauge.Draw(100, 50);
    float x = 0, y = 0;
    EXPECT_EQ(Queued(&x, &y), "$5");
    EXPECT_EQ(x, 76.0f);
    EXPECT_EQ(y, 62.0f);

    // A second gauge keeps the coin out of this queue, so the text read back is the heal alone.
    Gauge heals;
    player.lifePop = 2;
    ASSERT_TRUE(heals.Add(&player, GAUGE_KIND_LIFE));
    Frames(heals, 1);
    EXPECT_EQ(heals.GetEntry(0)->x, 160.0f);
    EXPECT_EQ(heals.GetEntry(0)->y, 100.0f);
    g_draw->ClearQueues();
    heals.Draw(0, 0);
    EXPECT_EQ(Queued(&x, &y), "+2");
    EXPECT_EQ(x, 160.0f);
    EXPECT_EQ(y, 100.0f);

    // A loss shows its minus sign; without word tables the money shows no sign.
    player.lifePop = -12;
    // The entry is still active, so its value goes from 2 to -12 without waiting for an update.
    heals.Add(&player, GAUGE_KIND_LIFE);
    g_draw->ClearQueues();
    heals.Draw(0, 0);
    EXPECT_EQ(Queued(), "-12");
    delete g_systemWords;
    g_systemWords = nullptr;
    g_draw->ClearQueues();
    gauge.Draw(0, 0);
    EXPECT_EQ(Queued(), "5");
}

TEST_F(GaugeTest, AReusedSerialGetsItsOwnEntry) {
    Gauge gauge;
    FldUnit old = Unit(5, 40, 40);
    old.lifePop = -1;
    ASSERT_TRUE(gauge.Add(&old, GAUGE_KIND_LIFE));
    // No update runs between the kill and the next Add, so entry 0 is still attached when the same
    // serial arrives.
    old.flags = 0;                     // killed this frame, before the numbers update
    FldUnit fresh = Unit(5, 200, 100); // 255 spawns later, in another slot
    fresh.lifePop = -3;
    // Matching by serial alone would pick entry 0 and turn its -1 into -3. The unit's address
    // differs, so a new entry is opened.
    ASSERT_TRUE(gauge.Add(&fresh, GAUGE_KIND_LIFE));
    EXPECT_EQ(gauge.GetEntry(0)->value, -1) << "the old unit's number is not overwritten";
    EXPECT_EQ(gauge.GetEntry(1)->value, -3);
    EXPECT_EQ(gauge.GetEntry(1)->unit, &fresh);
    // Now the update notices the kill: entry 0 detaches at x 40, while entry 1 stays with its live
    // unit at 100 - 20 = 80.
    Frames(gauge, 1);
    EXPECT_EQ(gauge.GetEntry(0)->state, GAUGE_DETACHED);
    EXPECT_EQ(gauge.GetEntry(0)->x, 40.0f);
    EXPECT_EQ(gauge.GetEntry(1)->state, GAUGE_ATTACHED);
    EXPECT_EQ(gauge.GetEntry(1)->y, 80.0f);
}

} // namespace

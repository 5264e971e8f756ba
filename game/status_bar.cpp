/*
 * Draws the status display (life, meal, money and a boss bar) and a page header with the money.
 * The gauges watch variables they do not own through pointers, which must stay valid while bound.
 * After binding, Update compares each value with the last one seen and runs the flash, and Draw
 * turns the result into fill widths and blink pictures. PutFill uses g_draw untested, so the
 * drawing methods check it first.
 */
#include "game/status_bar.h"

#include "app/main_window.h"
#include "engine/qv_draw.h"
#include "engine/word_table.h"

#include <cstring>

StatusBar* g_statusBar = nullptr;
// The same as Draw computes for a screen 320 wide; Draw sets it anew on each call, even when it
// then draws nothing.
int32_t g_moneyBoxX = 280;

namespace {

constexpr int32_t FONT_SLOT = 5;
constexpr int32_t BAR_WIDTH = 40;
constexpr int32_t BOSS_BAR_WIDTH = 136;
constexpr int8_t FLASH_FRAMES = 14;
constexpr int WORD_MONEY = 3;

constexpr FRect LIFE_BACK = {992, 0, 1064, 24};
constexpr FRect MONEY_BOX = {1072, 8, 1128, 24};
constexpr FRect BOSS_BACK = {1128, 8, 1296, 24};
// The blink picture of a fill lies to the right of the normal one, by 136 for life and 40 for
// meals. Life and boss bar take their normal fill from the same place.
constexpr float LIFE_FILL_LEFT = 1072, LIFE_BLINK_LEFT = 1072 + 136;
constexpr float MEAL_FILL_LEFT = 1344, MEAL_BLINK_LEFT = 1344 + 40;
constexpr float BOSS_FILL_LEFT = 1072;

// A fill piece `width` wide from the sheet's row 0, its left edge at `left` of the view.
void PutFill(float sheetLeft, int32_t width, float left, float y) {
    if (width > 0) {
        // The sprite is placed by its centre: a width of 20 at left 42 is centred at 52 and covers
        // 42 to 62.
        g_draw->PutSprite(FONT_SLOT, (float)width / 2.0f + left, y,
                          FRect{sheetLeft, 0, sheetLeft + (float)width, 8});
    }
}

// The text must not be null, as strlen would read it; DrawHeader puts in an empty text first.
int32_t Encoding(const char* text) {
    return QvDraw::IsUtf8(text, (int32_t)std::strlen(text));
}

} // namespace

// --- StatusGauge ------------------------------------------------------------------------------------------

void StatusGauge::Bind(int16_t* maximum, int16_t* value) {
    m_maximum = maximum;
    m_value = value;
    if (m_value) {
        // Starting from the current value keeps the binding itself from looking like a change and
        // flashing.
        m_last = *m_value;
    }
    m_flash = 0;
}

void StatusGauge::Update() {
    if (!m_value) {
        return;
    }
    // The sign records the direction: a rise starts at 14, a loss at -14, and a new change
    // restarts the count. The step towards 0 follows in the same call, so 13 or -13 is left after
    // it.
    if (*m_value > m_last) {
        m_flash = FLASH_FRAMES;
    } else if (*m_value < m_last) {
        m_flash = -FLASH_FRAMES;
    }
    m_last = *m_value;
    if (m_flash > 0) {
        --m_flash;
    } else if (m_flash < 0) {
        ++m_flash;
    }
}

int32_t StatusGauge::FillWidth(int32_t width) const {
    const int32_t maximum = Maximum();
    // Avoids a division by zero; the bar is then empty.
    if (maximum == 0) {
        return 0;
    }
    // Multiplied before dividing to keep precision: 10 of 16 at width 40 gives 400 / 16 = 25. A
    // value above the maximum is held at the full width, a negative one at 0.
    const int32_t fill = (int32_t)Value() * width / maximum;
    return fill < 0 ? 0 : (fill > width ? width : fill);
}

// --- StatusBar --------------------------------------------------------------------------------------------

StatusBar::StatusBar() = default;

void StatusBar::Bind(int32_t* money, int16_t* lifeMax, int16_t* life, int16_t* mealMax, int16_t* meal) {
    // The replacement lets Draw and DrawHeader read *m_money without a test.
    m_money = money ? money : &m_noMoney;
    m_life.Bind(lifeMax, life);
    m_meal.Bind(mealMax, meal);
}

void StatusBar::BindBoss(int16_t* maximum, int16_t* value) {
    m_boss.Bind(maximum, value);
}

void StatusBar::Update() {
    m_life.Update();
    m_meal.Update();
    m_boss.Update();
}

void StatusBar::Draw(float, float, bool bossAllowed) {
    g_moneyBoxX = g_screenWidths[1] - 40;
    // Life decides for the whole display: while it is unbound, money and boss bar are not drawn
    // either.
    if (!g_draw || !m_life.IsBound()) {
        return;
    }
    g_draw->PutSprite(FONT_SLOT, 48, 24, LIFE_BACK);
    PutFill(m_life.Blinks() ? LIFE_BLINK_LEFT : LIFE_FILL_LEFT, m_life.FillWidth(BAR_WIDTH), 42, 29);
    g_draw->PrintText(28, 23, 0, "%2d", m_life.Value());
    if (m_meal.IsBound()) {
        PutFill(m_meal.Blinks() ? MEAL_BLINK_LEFT : MEAL_FILL_LEFT, m_meal.FillWidth(BAR_WIDTH), 42, 18);
    }
    g_draw->PutSprite(FONT_SLOT, (float)g_moneyBoxX, 24, MONEY_BOX);
    g_draw->PrintText((float)(g_moneyBoxX - 14), 17, 0, "%6d", *m_money);
    // A boss value of 0 hides the bar altogether instead of showing it empty.
    if (bossAllowed && m_boss.IsBound() && m_boss.Value() != 0) {
        g_draw->PutSprite(FONT_SLOT, 216, 224, BOSS_BACK);
        PutFill(BOSS_FILL_LEFT, m_boss.FillWidth(BOSS_BAR_WIDTH), 162, 224);
    }
}

void StatusBar::DrawHeader() {
    if (!g_draw) {
        return;
    }
    // Centres a page 320 wide: a screen width of 480 gives 80.
    const float x0 = (float)((g_screenWidths[1] - 320) / 2);
    // A missing text prints as nothing.
    const char* header = m_header ? m_header : "";
    const char* word = g_words ? g_words->GetWord(WORD_MONEY) : nullptr;
    if (!word) {
        word = "";
    }
    g_draw->PutFrame(FRect{x0 + 16, 8, x0 + 200, 24});
    // The text goes in through "%s", so a percent sign in it is not taken as a format.
    g_draw->PrintText(x0 + 24, 10, Encoding(header), "%s", header);
    g_draw->PutFrame(FRect{x0 + 216, 8, x0 + 304, 24});
    g_draw->PrintText(x0 + 224, 10, Encoding(word), "%s %7d", word, *m_money);
}

// The status bar: life, meal, money and the boss gauge over the field, and the header line of the item
// screen and the shop. It shows values it does not own, through pointers the field and the bosses bind.
#pragma once

#include <cstdint>

// One bar: the bound value and maximum, and a flash counter that blinks the bar while the value rises.
class StatusGauge {
public:
    void Bind(int16_t* maximum, int16_t* value);
    // Follows the value: 14 when it rose, -14 when it fell, then one step toward 0.
    void Update();
    bool IsBound() const { return m_value != nullptr; }
    const int16_t* Bound() const { return m_value; }
    int16_t Value() const { return m_value ? *m_value : 0; }
    int16_t Maximum() const { return m_maximum ? *m_maximum : 0; }
    int8_t Flash() const { return m_flash; }
    // value x width / maximum, truncated and kept within 0 to width; 0 for a maximum of 0.
    int32_t FillWidth(int32_t width) const;
    // The bar shows its blink picture in this frame.
    bool Blinks() const { return m_flash > 0 && (m_flash / 2) % 2 == 1; }

private:
    int16_t* m_value = nullptr;
    int16_t* m_maximum = nullptr;
    int16_t m_last = 0;
    int8_t m_flash = 0;
};

// x of the money box: the view's right edge less 40.
extern int32_t g_moneyBoxX;

class StatusBar {
public:
    StatusBar();
    // Money, life maximum, life, meal threshold and meal; null gauges hide everything over the field.
    void Bind(int32_t* money, int16_t* lifeMax, int16_t* life, int16_t* mealMax, int16_t* meal);
    // A unit's life maximum and life, or null for none.
    void BindBoss(int16_t* maximum, int16_t* value);
    void SetHeader(const char* text) { m_header = text; }
    void Update();
    // The field's bars; x and y are not used.
    void Draw(float x, float y, bool bossAllowed);
    // The caption and the money of the item screen and the shop.
    void DrawHeader();

    const int32_t* GetMoney() const { return m_money; }
    const char* GetHeader() const { return m_header; }
    const int16_t* GetLife() const { return m_life.Bound(); }
    const int16_t* GetBossLife() const { return m_boss.Bound(); }
    const StatusGauge& Life() const { return m_life; }
    const StatusGauge& Meal() const { return m_meal; }
    const StatusGauge& Boss() const { return m_boss; }

private:
    int32_t m_noMoney = 0;
    int32_t* m_money = &m_noMoney;
    const char* m_header = "";
    StatusGauge m_life, m_meal, m_boss;
};

extern StatusBar* g_statusBar;

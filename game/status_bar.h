// The status bar: life, meal, money and the boss gauge over the field.
//
// Stand-in: keeps what the field binds; draws nothing yet.
#pragma once

#include <cstdint>

class StatusBar {
public:
    StatusBar() = default;
    // Money, life maximum, life, meal threshold and meal; null gauges hide everything but the money.
    void Bind(int32_t* money, int16_t* lifeMax, int16_t* life, int16_t* mealMax, int16_t* meal);
    // A unit's life maximum and life, or null for none.
    void BindBoss(int16_t* maximum, int16_t* value);
    const int32_t* GetMoney() const { return m_money; }
    const int16_t* GetLife() const { return m_life; }
    const int16_t* GetBossLife() const { return m_bossLife; }
    // One frame of the gauges' animation.
    void Update();
    // The bar over the field; the boss gauge only when `boss` allows it.
    void Draw(bool boss);
    // The header line alone (the item screen).
    void DrawHeader();
    void SetHeader(const char* text);

private:
    int32_t* m_money = nullptr;
    int16_t* m_lifeMax = nullptr;
    int16_t* m_life = nullptr;
    int16_t* m_mealMax = nullptr;
    int16_t* m_meal = nullptr;
    int16_t* m_bossMax = nullptr;
    int16_t* m_bossLife = nullptr;
};

extern StatusBar* g_statusBar;

#include "game/status_bar.h"

StatusBar* g_statusBar = nullptr;

// Stand-in: see the header.
void StatusBar::Bind(int32_t* money, int16_t* lifeMax, int16_t* life, int16_t* mealMax, int16_t* meal) {
    m_money = money;
    m_lifeMax = lifeMax;
    m_life = life;
    m_mealMax = mealMax;
    m_meal = meal;
}

// Stand-in: see the header.
void StatusBar::BindBoss(int16_t* maximum, int16_t* value) {
    m_bossMax = maximum;
    m_bossLife = value;
}

#include "units/mpc.h"

float g_mpcX = 0, g_mpcY = 0;
float g_cameraFocusX = 0, g_cameraFocusY = 0;
int32_t g_money = 0;
int16_t g_mpcLifeMax = 0;
int16_t g_mpcLife = 0;
int16_t g_mealNext = 0;
int16_t g_meal = 0;
uint8_t g_mealLevel = 0;
uint8_t g_jewels = 0;
uint8_t g_partner = 0;
uint8_t g_mpcState = 0;
uint8_t g_thumb = 0;
uint8_t g_mpcDashing = 0;
uint8_t g_toggleFlags[TOGGLE_COUNT] = {};
uint8_t g_mpcStrokeHold = 0;
uint8_t g_mpcTailCounter = 0;
uint8_t g_mpcDeadEventStarted = 0;

const WeaponRow g_weaponTable[WEAPON_COUNT] = {
    {0, 0, ""},     {1, 2, "Bbl1"}, {2, 3, "Stn1"}, {3, 5, "Lsr2"}, {4, 4, "BblW"},  {5, 4, "Lsr1"},
    {6, 3, "Bbl2"}, {7, 2, "Msl1"}, {8, 2, "Lsr3"}, {9, 2, "Psn1"}, {10, 1, "Dsh1"},
};

const int16_t g_mealTable[MEAL_LEVEL_COUNT] = {4, 6, 8, 12};

int16_t Mpc_MealThreshold(int32_t level) {
    return level >= 0 && level < MEAL_LEVEL_COUNT ? g_mealTable[level] : 0;
}

// Stand-in: the player's states, physics and pick-ups come with the player's routine.
bool Mpc_Act(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return false;
}

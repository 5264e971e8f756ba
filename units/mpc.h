// The player character: its act routine, the player state block that the field, the events, the status
// bar, the shop and the save profile share, the weapon table and the meal thresholds.
#pragma once

#include "field/fld_unit.h"

#include <cstdint>

// --- The player state block -------------------------------------------------------------------------------
extern float g_mpcX, g_mpcY;                 // the player's position, copied after every handled message
extern float g_cameraFocusX, g_cameraFocusY; // the point the camera follows while it follows the player
extern int32_t g_money;
extern int16_t g_mpcLifeMax;
extern int16_t g_mpcLife;
extern int16_t g_mealNext; // meal threshold of the current level
extern int16_t g_meal;
extern uint8_t g_mealLevel;
extern uint8_t g_jewels;
extern uint8_t g_partner;  // 1 while the partner is with the player
extern uint8_t g_mpcState; // MpcState
extern uint8_t g_thumb;
extern uint8_t g_mpcDashing;
constexpr int TOGGLE_COUNT = 6;
extern uint8_t g_toggleFlags[TOGGLE_COUNT]; // [0] magnet, [1] shield, [2] to [5] saved with them
extern uint8_t g_mpcStrokeHold;
extern uint8_t g_mpcTailCounter;
extern uint8_t g_mpcDeadEventStarted;

enum MpcState : uint8_t {
    MPC_NORMAL = 1,
    MPC_DASH = 3,
    MPC_DEAD = 99,
};

struct WeaponRow {
    uint8_t shotType; // the gun's parameter
    uint8_t maxShots; // live shots at most
    const char* name; // compared by the weapon test of the events and by the shop
};

constexpr int WEAPON_COUNT = 11; // weapon 0 is none
extern const WeaponRow g_weaponTable[WEAPON_COUNT];

// The weapon of a number; numbers outside the table are weapon 0.
int32_t Mpc_WeaponOf(intptr_t number);

constexpr int MEAL_LEVEL_COUNT = 20;
extern const int16_t g_mealTable[MEAL_LEVEL_COUNT];
// The threshold of a meal level: the table's entry, 0 past its end. The one lookup of the table.
int16_t Mpc_MealThreshold(int32_t level);

// The new-game values of the block (life stays as it is).
void Mpc_ResetStats();
uint8_t Mpc_IsDeadEventStarted();

// One drawn cell of a player part: its source and its offset from the unit (mirrored facing right).
struct MpcPartCell {
    FRect src;
    float dx, dy;
};
constexpr int MPC_PART_COUNT = 4;
constexpr int MPC_PART_FRAMES = 8;
// Cells of the body, shield, fins and tail by frame; frame 0 of the last three is empty.
extern const MpcPartCell g_mpcPartCells[MPC_PART_COUNT][MPC_PART_FRAMES];
// Puts a part at the unit: the cell of its frame, moved 24 pixels right to the mirrored cell facing right.
void Mpc_PlaceDrawRect(const MpcPartCell (*table)[MPC_PART_FRAMES], int32_t part, FldUnit* unit);

void Mpc_AddLife(FldUnit* unit, FldUnitCtx* ctx, int16_t n);
void Mpc_AddMoney(FldUnit* unit, FldUnitCtx* ctx, int16_t n);
void Mpc_Damage(FldUnit* unit, int32_t n, FldUnitCtx* ctx);
void Mpc_TouchHealer(FldUnit* unit, FldUnit* other, FldUnitCtx* ctx);
void Mpc_TouchCoin(FldUnit* unit, FldUnit* other, FldUnitCtx* ctx);
void Mpc_TouchWorm(FldUnit* unit, FldUnit* other, FldUnitCtx* ctx);

// The three states' frames.
void Mpc_ActNormal(FldUnit* unit, const FldInput* input, FldUnitCtx* ctx);
void Mpc_ActDash(FldUnit* unit, const FldInput* input, FldUnitCtx* ctx);
void Mpc_ActDead(FldUnit* unit);

// The player's act routine.
bool Mpc_Act(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);

// The shot kinds: the act routine of each row of g_blltTable (the comment gives the row), and the gun
// (row 2) that the player, the partner and armed NPCs make, which fires the others.
#pragma once

#include "field/fld_unit.h"

class ReqUnit;

// Pushes a shot request (pool 2, the row) at the unit's position with its direction, the parameter and
// the unit's owner as owner. False when the request stack is full.
bool Shot_Fire(FldUnit* unit, int32_t row, int32_t param, ReqUnit* requests);

bool BlltAct_Spread3(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);     // 0
bool BlltAct_Stone(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);       // 1
bool BlltAct_Gun(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);         // 2
bool BlltAct_Straight(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);    // 3
bool BlltAct_Spread5(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);     // 4
bool BlltAct_Blast(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);       // 5
bool BlltAct_Accel(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);       // 6
bool BlltAct_Accel2(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);      // 7
bool BlltAct_Diagonal(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);    // 8
bool BlltAct_Cloud(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);       // 9
bool BlltAct_Directional(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx); // 10
bool BlltAct_Spread3b(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);    // 11
bool BlltAct_Bomb(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);        // 12
bool BlltAct_Dash(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);        // 13
bool BlltAct_ChargedDash(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx); // 14

// Ends a dash or charged dash: the carried owner shows its own cells again, and the shot is removed
// (FldUnit_Kill). The field ends both dash kinds this way whenever an event or key lock is in force.
void Shot_EndDash(FldUnit* dash);

// The messages a unit's act routine receives, their default handling, and the helpers every routine uses.
#pragma once

#include "field/fld_unit.h"

#include <cstdint>

// The second argument of every act routine.
enum UnitMsg : int32_t {
    UNIT_MSG_INIT = 0,    // arg 0, no ctx; default: true
    UNIT_MSG_PLACE = 1,   // arg 0, ctx x, y = corrected position; default: takes it, true
    UNIT_MSG_HIT = 2,     // arg = the other FldUnit*, ctx; default: true
    UNIT_MSG_ACT = 3,     // arg = const FldInput* (may be null), ctx; default: true
    UNIT_MSG_DRAWPOS = 4, // arg 0, no ctx; default: part 0 takes the unit's position, true
    UNIT_MSG_WARP = 5,    // arg 0, ctx x, y = new position; default: false
    UNIT_MSG_RESET = 6,   // arg 0, no ctx; default: false
    UNIT_MSG_EQUIP = 7,   // arg = weapon 0 to 10, no ctx; default: false
    UNIT_MSG_VANISH = 8,  // arg 0, no ctx; default: false
    UNIT_MSG_MODE = 9,    // arg = a 16-bit signed mode, sign-extended, no ctx; default: true
    UNIT_MSG_MONEY = 10,  // arg = a 16-bit signed amount, sign-extended, ctx; default: false
};

// Calls the unit's act routine; when it has none or the routine returns false, the default handling.
// The only way a unit receives a message. The unit must not be null.
bool FldUnit_Send(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);
bool FldUnit_DefaultAct(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);

// The end of the unit's owner links (the unit itself without an owner). Shots count on its liveShots.
FldUnit* FldUnit_RootOwner(FldUnit* unit);
// Removes a unit (flags = 0) and lowers its root owner's liveShots by one unless it is 0.
void FldUnit_Kill(FldUnit* unit);
// True when the other unit's centre lies in [x - left, x + right] x [y - up, y + down] of the unit.
bool FldUnit_OtherInBox(const FldUnit* unit, const FldUnit* other, float left, float up, float right,
                        float down);
// True when the unit's picture cell lies wholly outside the camera view widened by the margins.
bool FldUnit_IsOffView(const FldUnit* unit, float marginX, float marginY);
// True when g_mpcX, g_mpcY lie in [x - left, x + right] x [y - up, y + down] of the unit.
bool FldUnit_PlayerInBox(const FldUnit* unit, float left, float up, float right, float down);
// frame = rand() mod frames, wait = rand() mod waits (both at least 1).
void FldUnit_RandomizeAnim(FldUnitPart* part, int32_t frames, int32_t waits);
// Steps part 0 through a strip of cells (mode 0 reset, 1 hold at the end, 2 loop, 3 remove at the end)
// and sets its source rectangle.
void FldUnit_Animate(FldUnit* unit, int32_t mode, int32_t col, int32_t row, int32_t frames, int32_t wait);
void FldUnit_SetFrame(FldUnit* unit, int32_t col, int32_t row);
void FldUnit_AnimateStrip(FldUnit* unit, int32_t mode, int32_t frames, int32_t wait);
